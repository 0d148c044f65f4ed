/*
 * Makes a menu that activates its item on touch down instead of on release. touchBegan() claims
 * the touch, fires the item and enters the tracking state; from then on the other handlers only
 * move the highlight. Ending or cancelling goes through dropSelection(), which returns to the
 * waiting state so that the next touch can be taken.
 */
#include "MenuTouchDown.h"

#include <cstdarg>

#include "engine/director.h"
#include "engine/log.h"

MenuTouchDown* MenuTouchDown::create()
{
    return createWithArray({});
}

MenuTouchDown* MenuTouchDown::create(engine::MenuItem* item, ...)
{
    std::vector<engine::MenuItem*> items;
    va_list args;
    va_start(args, item);
    // The caller must end the list with nullptr, or va_arg reads past the arguments. A null first
    // item gives an empty menu.
    for (engine::MenuItem* next = item; next != nullptr; next = va_arg(args, engine::MenuItem*)) {
        items.push_back(next);
    }
    va_end(args);
    return createWithArray(items);
}

MenuTouchDown* MenuTouchDown::createWithArray(const std::vector<engine::MenuItem*>& items)
{
    MenuTouchDown* menu = new MenuTouchDown();
    if (!menu->initWithItems(items)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

void MenuTouchDown::registerWithTouchDispatcher()
{
    engine::Director::get().getInputDispatcher().addTargetedHandler(this, 0, false);
}

bool MenuTouchDown::touchBegan(engine::Touch* touch)
{
    // While one finger is tracked, a second one is refused here.
    if (state_ != State::Waiting || !enabled_ || !isVisibleWithAncestors()) {
        return false;
    }
    engine::MenuItem* item = itemForTouch(touch);
    if (item == nullptr) {
        return false;
    }
    // State and selection are set before activate(), so the item's callback runs with the menu
    // already tracking.
    state_ = State::TrackingTouch;
    selectedItem_ = item;
    item->selected();
    item->activate();
    return true;
}

void MenuTouchDown::touchMoved(engine::Touch* touch)
{
    ENGINE_ASSERT(state_ == State::TrackingTouch, "[MenuTouchDown touchMoved] -- invalid state");
    engine::MenuItem* item = itemForTouch(touch);
    if (item == selectedItem_) {
        return;
    }
    if (selectedItem_ != nullptr) {
        selectedItem_->unselected();
    }
    // Null when the finger has slid off the items. Sliding onto another item highlights it without
    // firing it.
    selectedItem_ = item;
    if (selectedItem_ != nullptr) {
        selectedItem_->selected();
    }
}

void MenuTouchDown::touchEnded(engine::Touch*)
{
    ENGINE_ASSERT(state_ == State::TrackingTouch, "[MenuTouchDown touchEnded] -- invalid state");
    dropSelection();
}

void MenuTouchDown::touchCancelled(engine::Touch*)
{
    ENGINE_ASSERT(state_ == State::TrackingTouch, "[MenuTouchDown touchCancelled] -- invalid state");
    dropSelection();
}

void MenuTouchDown::dropSelection()
{
    if (selectedItem_ != nullptr) {
        selectedItem_->unselected();
    }
    selectedItem_ = nullptr;
    state_ = State::Waiting;
}
