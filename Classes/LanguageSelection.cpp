/*
 * Builds a box of language buttons in which the items all report to one callback, and the callback
 * decides by the item's tag. Set-up switches off the host's controls; closing brings them back as
 * the current level requires, while picking a language stores the choice and replaces the scene.
 * Neither way out removes the overlay: it is moved far away, and isOpenMultiLanguage is cleared to
 * mark it closed. The touch handlers stand apart from this and only remember the latest point.
 */
#include "LanguageSelection.h"

#include <cstdio>

#include "Globals.h"
#include "HelloWorld.h"
#include "demoClass.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/storage.h"

namespace {

// Where each language button's menu stands, by the language number it picks.
const engine::Vec2 kLanguagePositions[11] = {
    {310, 640}, {510, 640}, {710, 640},
    {310, 490}, {510, 490}, {710, 490},
    {310, 320}, {510, 320}, {710, 320},
    {310, 170}, {510, 170},
};

}  // namespace

// Comparing with this matters: if a pointer already holds another overlay, destroying this one
// leaves it alone.
LanguageSelection::~LanguageSelection()
{
    // The openers keep plain pointers; never leave them pointing at a freed overlay.
    if (multi == this) {
        multi = nullptr;
    }
    if (multi2 == this) {
        multi2 = nullptr;
    }
}

bool LanguageSelection::init()
{
    // Checked before the host calls below, so a failed set-up leaves the host's controls as they
    // were.
    if (!engine::Layer::init()) {
        return false;
    }

    demoClass::ZULPromotion_ShowHomeScreenPopup(false);
    demoClass::ZULPromotion_HideMoreButton();
    setTouchEnabled(true);

    const engine::Size win = engine::Director::get().getWinSize();
    // Positions are written for a 1024 x 768 screen and each axis is scaled by itself. A 2048 x
    // 768 window gives fx = 2 and fy = 1, so the close button lands at (1630, 715).
    const float fx = win.width / 1024.0f;
    const float fy = win.height / 768.0f;

    // The background item covers the screen, so taps that miss the buttons end here.
    background = engine::MenuItemImage::create("PopUp_Bg.png", "PopUp_Bg.png", this,
                                               &LanguageSelection::Button_TouchMethod);
    background->setScaleX(2.0f * fx);
    background->setScaleY(1.0f * fy);
    background->setTag(kBackgroundTag);
    engine::Menu* backgroundMenu = engine::Menu::create(background);
    addChild(backgroundMenu);
    backgroundMenu->setPosition(512 * fx, 384 * fy);

    box = engine::Sprite::create("PopUp_Box.png");
    box->setPosition(512 * fx, 384 * fy);
    addChild(box);

    closeItem = engine::MenuItemImage::create("PopUp_Close.png", "PopUp_Close.png", this,
                                              &LanguageSelection::Button_TouchMethod);
    closeItem->setScaleX(0.7f * fx);
    closeItem->setScaleY(1.0f * fy);
    closeItem->setTag(kCloseTag);
    engine::Menu* closeMenu = engine::Menu::create(closeItem);
    addChild(closeMenu);
    closeMenu->setPosition(815 * fx, 715 * fy);

    // k is at once the picture number, the index into both arrays and the tag, and the callback
    // stores that tag as LanguageID. Reordering one of them alone would make a button pick the
    // wrong language.
    for (int k = 0; k < 11; ++k) {
        char file[32];
        std::snprintf(file, sizeof file, "Language_%d.png", k);
        languageItems[k] = engine::MenuItemImage::create(file, file, this,
                                                         &LanguageSelection::Button_TouchMethod);
        languageItems[k]->setScaleX(0.5f * fx);
        languageItems[k]->setScaleY(0.6f * fy);
        languageItems[k]->setTag(k);
        engine::Menu* menu = engine::Menu::create(languageItems[k]);
        addChild(menu);
        menu->setPosition(kLanguagePositions[k].x * fx, kLanguagePositions[k].y * fy);
    }
    return true;
}

// The node stays in its parent, so multi or multi2 remains set until the destructor runs; a
// non-null pointer does not mean that the box is open.
void LanguageSelection::parkOutOfSight()
{
    setPosition(564654592.0f, 56456456.0f);
}

void LanguageSelection::Button_TouchMethod(engine::Node* item)
{
    // A null item counts as the background and so does nothing.
    const int tag = item ? item->getTag() : kBackgroundTag;
    auto& audio = engine::Audio::get();

    if (tag == kCloseTag) {
        audio.playEffect("OTHER BUTTON.mp3");
        demoClass::ZULPromotion_ShowMoreButton();
        // The home-screen pop-up belongs to the title only.
        demoClass::ZULPromotion_ShowHomeScreenPopup(Which_level == 0);
        parkOutOfSight();
        isOpenMultiLanguage = 0;
        return;
    }

    if (tag >= 0 && tag <= 10) {
        audio.playEffect("OTHER BUTTON.mp3");
        isOpenMultiLanguage = 0;
        LanguageID = tag;
        // The number goes first: a run cut short between the two writes must not find "picked"
        // without the language it picked.
        auto& store = engine::Storage::get();
        store.setInt("MyMultiLanguageID", tag);
        // This flush comes before the second write so that the order also holds in the store.
        store.flush();
        store.setBool("IsLocalAppLanguage", true);
        store.flush();
        demoClass::My_LanguageCodeIs(LanguageID);
        parkOutOfSight();
        // The new scene is built here, after LanguageID and the store are written, so whatever it
        // reads from them is the new choice.
        engine::Director::get().replaceScene(HelloWorld::scene());
    }
    // The background: nothing.
}

void LanguageSelection::recordTouch(const engine::TouchSet& touches)
{
    // front() needs a non-empty set; an empty one keeps the previous point. With several touches
    // only the first counts.
    if (!touches.empty()) {
        touchPoint = touches.front()->getLocation();
    }
}

void LanguageSelection::touchesBegan(const engine::TouchSet& touches)
{
    recordTouch(touches);
}

void LanguageSelection::touchesMoved(const engine::TouchSet& touches)
{
    recordTouch(touches);
}

void LanguageSelection::touchesEnded(const engine::TouchSet& touches)
{
    recordTouch(touches);
}
