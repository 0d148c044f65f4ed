// The title screen: the title flies in, the garden pans into view, play leads to the level map.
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

class HelloWorld : public ScreenLayer<HelloWorld> {
public:
    // Set-up: the host's pop-up on, globals for the title, the layout, the music state, the
    // language rule, the timed entry. Called once by create().
    bool init() override;

    // Timed steps of the entry and the ambient animations, in the order they first run.
    void Title_Entry_Animation();
    void Title_Sound();
    void Set_Touch_On();
    void Title_Effect();
    void Shower_Particles();
    void Flower_Animation();
    void Ant_Animation();
    void Sun_Animation();
    void Play_Btn_Entry();
    void Cloud_Animations();
    // Put a drifting cloud (and the rain under the black cloud) back at its start.
    void Cloud_0_Pos();
    void Cloud_1_Pos();
    void Cloud_2_Pos();
    void Cloud_3_Pos();
    void Black_Cloud_Pos();

    // Menu callbacks of the play, settings, radio and language buttons.
    void play_Action(engine::Node* sender);
    void Setting_Action(engine::Node* sender);
    void sound_Action(engine::Node* sender);
    void Multi_Lang_Action(engine::Node* sender);
    // One-shot, 1.0 s after play: the level map through a 0.5 s fade.
    void Level_Screen();

    // The banner squeeze: applied at once on set-up, then animated whenever the host reports
    // a new room (checked every frame; dt is ignored).
    void ScaleMyView_Init();
    void ScaleMyView(float dt);

    // Taps on the scenery (first touch of the set, in the world layer's space); moved and ended
    // only record the point.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    // Closes the language overlay, else the settings pop-up, else asks the host to exit.
    void keyBackClicked() override;

    // States of the settings pop-up; popUpState() reads the current one (tests).
    static constexpr int kPopUpOpen = 0;
    static constexpr int kPopUpClosed = 1;
    int popUpState() const { return popUp_state; }

protected:
    friend class MadeLayer<HelloWorld>;
    HelloWorld() = default;
    ~HelloWorld() override = default;

private:
    void buildLayout();
    void buildButtons();
    void applyMusicState();
    void applyLanguage();
    void runTitleJelly(bool forever);
    void runHouseJelly();
    void squashFlower(int k);
    void shakeTree(engine::Sprite* tree, float lastStep);
    void closePopUp();
    void pulseRadio();
    static void restart(engine::ParticleSystem* system);

    engine::Layer* world = nullptr;

    engine::Sprite* sky = nullptr;
    engine::Sprite* land = nullptr;
    engine::Sprite* farm = nullptr;
    engine::Sprite* front_bush = nullptr;
    engine::Sprite* tree_1 = nullptr;
    engine::Sprite* tree_2 = nullptr;
    engine::Sprite* house = nullptr;
    engine::Sprite* back_fence = nullptr;
    engine::Sprite* flowers[5] = {};
    engine::Sprite* ant = nullptr;
    engine::Sprite* sun_rays = nullptr;
    engine::Sprite* sun_face_A = nullptr;
    engine::Sprite* sun_face_B = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* bush_1 = nullptr;
    engine::Sprite* bush_2 = nullptr;
    engine::Sprite* title_flower_1 = nullptr;
    engine::Sprite* title_flower_2 = nullptr;
    engine::Sprite* water_pot = nullptr;
    engine::Sprite* rake = nullptr;
    engine::Sprite* clouds[8] = {};
    engine::Sprite* black_cloud = nullptr;
    engine::Sprite* tree_hit_areas[4] = {};

    engine::ParticleSystem* music_notes = nullptr;
    engine::ParticleSystem* shower = nullptr;
    engine::ParticleSystem* leaves = nullptr;
    engine::ParticleSystem* dry_leaves_1 = nullptr;
    engine::ParticleSystem* dry_leaves_2 = nullptr;
    engine::ParticleSystem* rain = nullptr;

    engine::Menu* play_menu = nullptr;
    engine::MenuItemImage* play_item = nullptr;
    engine::Menu* setting_menu = nullptr;
    engine::MenuItemImage* setting_item = nullptr;
    engine::Menu* radio_menu = nullptr;
    engine::MenuItemImage* radio_item = nullptr;
    engine::Sprite* pop_up = nullptr;
    engine::Menu* language_menu = nullptr;
    engine::MenuItemImage* language_item = nullptr;

    int popUp_state = kPopUpClosed;
    engine::Vec2 touch_point;
};
