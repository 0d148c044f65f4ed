// The settings overlay every level carries: a gear that opens a pop-up with a button back to
// the level map and a music switch, over a blocker that keeps the level from being touched. The
// level adds it with tag 900.
#pragma once

#include <string>
#include <vector>

#include "ScreenLayer.h"

namespace engine {
class Menu;
class MenuItemImage;
class Node;
class Sprite;
}

class Setting_Button : public MadeLayer<Setting_Button> {
public:
    // Tags of the pop-up and of the blocker item.
    static constexpr int kPopUpTag = 2500;
    static constexpr int kBlockerTag = 2501;

    bool init() override;
    // The pictures init asks for, as things stand (the sound picture follows the music wish).
    static std::vector<std::string> setUpPictures();

    // The three only record the touch point.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // Menu callbacks: the gear opens / closes the pop-up, the menu button leaves for the level
    // map, the sound button switches the music; the blocker's does nothing.
    void func_setting_action(engine::Node* sender);
    void func_menu_action(engine::Node* sender);
    void func_sound_action(engine::Node* sender);
    void trans_func(engine::Node* sender);

    // Enable / disable the gear, menu-button and sound menus.
    void func_setting_button_Enable();
    void func_setting_button_Disable();

    // For tests and levels that look inside: the parts of the overlay (owned by it).
    engine::MenuItemImage* gearItem() const { return gear_item; }
    engine::MenuItemImage* menuItem() const { return menu_item; }
    engine::MenuItemImage* soundItem() const { return sound_item; }
    engine::MenuItemImage* blockerItem() const { return blocker_item; }
    engine::Sprite* popUp() const { return pop_up; }

protected:
    friend class MadeLayer<Setting_Button>;
    Setting_Button() = default;
    ~Setting_Button() override = default;

private:
    void recordTouch(const engine::TouchSet& touches);
    static void jelly(engine::Node* item);
    void showSoundPicture(bool on);

    engine::Menu* blocker_menu = nullptr;
    engine::MenuItemImage* blocker_item = nullptr;
    engine::Sprite* pop_up = nullptr;
    engine::Menu* menu_menu = nullptr;
    engine::MenuItemImage* menu_item = nullptr;
    engine::Menu* sound_menu = nullptr;
    engine::MenuItemImage* sound_item = nullptr;
    engine::Menu* gear_menu = nullptr;
    engine::MenuItemImage* gear_item = nullptr;
    engine::Vec2 touch_point;
};
