// The planting hints shown over level 1: three cards slide through over a dimmed blocker,
// two of them spoken, and 9.5 s after it appeared the overlay moves out of the way. Level 1 adds
// it at z 1000; its cards start moving when it enters the running scene.
#pragma once

#include "ScreenLayer.h"

namespace engine {
class Menu;
class MenuItemImage;
class Node;
class Sprite;
}

class Phase1_Hints : public MadeLayer<Phase1_Hints> {
public:
    // Where Position_set parks the whole overlay, out of sight.
    static constexpr float kParkedX = 10000.0f;
    static constexpr float kParkedY = 10000.0f;

    bool init() override;

    // The three only record the touch point (the overlay never enables its own touches).
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // Card 2 arrived: its voice line.
    void Hint_sound_2();
    // Card 3 arrived: its voice line, and the overlay leaves 2.0 s later.
    void Hint_sound_3();
    // Parks the overlay (and its blocker) out of sight; the level's touches work again.
    void Position_set();
    // The blocker's callback: nothing, it only takes the taps.
    void BG_function(engine::Node* sender);

    // For tests: the parts (owned by the overlay).
    engine::MenuItemImage* blockerItem() const { return blocker_item; }
    engine::Sprite* card(int k) const { return (k >= 1 && k <= 3) ? cards[k - 1] : nullptr; }

protected:
    friend class MadeLayer<Phase1_Hints>;
    Phase1_Hints() = default;
    ~Phase1_Hints() override = default;

private:
    void recordTouch(const engine::TouchSet& touches);

    engine::Menu* blocker_menu = nullptr;
    engine::MenuItemImage* blocker_item = nullptr;
    engine::Sprite* cards[3] = {};
    engine::Size window_size;
    engine::Vec2 touch_point;
};
