// The level map: twelve level cards, a back button to the title and a language button. Every
// level comes back here.
#pragma once

#include "ScreenLayer.h"

namespace engine {
class Menu;
class MenuItemImage;
class Node;
class ParticleSystem;
class Scene;
class Sprite;
}

class GARDEN_LEVEL_PHASE : public ScreenLayer<GARDEN_LEVEL_PHASE> {
public:
    static constexpr int kCardCount = 12;

    bool init() override;

    // Touch-began: the back button, else a card (first touch, in the layer's space). Moved and
    // ended only record the point.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    // Closes an open language overlay, else leaves for the title at once (1.0 s fade).
    void keyBackClicked() override;

    // Timed members, in the order they first run.
    void Level_Entry();
    void Set_Touch_On();
    void Level_Effects();
    void Back_Btn_Effect();
    void Back_Btn_Action();
    void Multi_Mini_Effects();
    // Card k's member: level k's scene() through a 0.5 s fade.
    void Goto_Phase1();
    void Goto_Phase2();
    void Goto_Phase3();
    void Goto_Phase4();
    void Goto_Phase5();
    void Goto_Phase6();
    void Goto_Phase7();
    void Goto_Phase8();
    void Goto_Phase9();
    void Goto_Phase10();
    void Goto_Phase11();
    void Goto_Phase12();

    // The language button's callback: opens a language overlay (kept in multi2).
    void Multi_Lang_Action(engine::Node* sender);

    // The banner squeeze: at once on set-up, animated when the host reports a new room.
    void ScaleMyView_Init();
    void ScaleMyView(float dt);

    // For tests: the parts (owned by the layer); k from 1 to 12.
    engine::Sprite* card(int k) const { return (k >= 1 && k <= kCardCount) ? cards[k - 1] : nullptr; }
    engine::Sprite* backButton() const { return back_button; }
    engine::MenuItemImage* languageItem() const { return language_item; }
    engine::ParticleSystem* starBurst() const { return star_burst; }

protected:
    friend class MadeLayer<GARDEN_LEVEL_PHASE>;
    GARDEN_LEVEL_PHASE() = default;
    ~GARDEN_LEVEL_PHASE() override;

private:
    void recordTouch(const engine::TouchSet& touches);
    void languageButtonPulse();
    static void squashAndTurn(engine::Sprite* sprite);
    using SceneMaker = engine::Scene* (*)();
    // The next screen through a 0.5 s fade; nothing while a fade runs already.
    static void fadeTo(SceneMaker make);

    engine::Sprite* background = nullptr;
    engine::Sprite* transparent = nullptr;
    engine::Sprite* cards[kCardCount] = {};
    engine::Sprite* back_button = nullptr;
    engine::Menu* language_menu = nullptr;
    engine::MenuItemImage* language_item = nullptr;
    engine::ParticleSystem* star_burst = nullptr;
    float window_factor_x = 1.0f;
    float window_factor_y = 1.0f;
    engine::Vec2 touch_point;
};
