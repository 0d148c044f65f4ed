// The language box: eleven language buttons over the title or the level map. The opener adds it
// at z 100000 and keeps it in `multi` (title) or `multi2` (level map); those pointers are cleared
// when the overlay is destroyed.
#pragma once

#include "ScreenLayer.h"

namespace engine {
class Node;
class Sprite;
class MenuItemImage;
}

class LanguageSelection : public MadeLayer<LanguageSelection> {
public:
    // Tags of the items that are not languages (languages use their number 0..10).
    static constexpr int kBackgroundTag = 1000;
    static constexpr int kCloseTag = 1001;

    // Set-up: the host's home-screen pop-up off and its "more" button hidden, touches on, the box
    // built. Called once by create().
    bool init() override;

    // Callback of every item; decides by the item's tag (1001 close, 0..10 a language,
    // 1000 the background, which only swallows taps).
    void Button_TouchMethod(engine::Node* item);

    // The three only record the touch point.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

protected:
    friend class MadeLayer<LanguageSelection>;
    LanguageSelection() = default;
    ~LanguageSelection() override;

private:
    void recordTouch(const engine::TouchSet& touches);
    void parkOutOfSight();

    engine::MenuItemImage* background = nullptr;
    engine::Sprite* box = nullptr;
    engine::MenuItemImage* closeItem = nullptr;
    engine::MenuItemImage* languageItems[11] = {};
    engine::Vec2 touchPoint;
};
