// A menu whose items fire the moment the finger goes down, and that lets the same touch through
// to the layers below (it registers at priority 0 without swallowing).
#pragma once

#include <vector>

#include "engine/menu.h"

class MenuTouchDown : public engine::Menu {
public:
    // An empty touch-down menu (autoreleased), or null when the menu's set-up fails.
    static MenuTouchDown* create();
    // A touch-down menu of the items up to the terminating nullptr (autoreleased).
    static MenuTouchDown* create(engine::MenuItem* item, ...);
    static MenuTouchDown* createWithArray(const std::vector<engine::MenuItem*>& items);

    // One targeted handler at priority 0 that does not swallow.
    void registerWithTouchDispatcher() override;

    // Began: activates the item under the finger at once; claims the touch only on an item.
    bool touchBegan(engine::Touch* touch) override;
    // Moved / ended / cancelled only move or drop the selection; nothing is activated. Outside
    // tracking they write an assertion line first.
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

protected:
    MenuTouchDown() = default;
    ~MenuTouchDown() override = default;

private:
    void dropSelection();
};
