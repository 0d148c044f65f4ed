/*
 * Builds a gear button and a pop-up that is present from the start but scaled to nothing, then
 * opens and closes it by scaling. One flag, setting_btn_tag, tells which way the next gear tap
 * goes, and the blocker is scaled together with the pop-up. The music wish lives outside the
 * overlay, so init reads it back and sets the picture and the player to match. The menu button
 * hands over to LevelFrame.
 */
#include "Setting_Button.h"

#include "Globals.h"
#include "LevelFrame.h"
#include "ZULImage.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/ease.h"
#include "engine/menu.h"
#include "engine/sprite.h"

using namespace engine;

namespace {

const char* const kClick = "OTHER BUTTON.mp3";
const char* const kSoundOn = "MAIN_Sound_On.png";
const char* const kSoundOff = "MAIN_Sound_Off.png";
const char* const kBlocker = "GARDEN_LEVEL_ipad_transprant-bg.png";
const char* const kPopUp = "Setting_Popup.png";
const char* const kMenu = "MAIN_Menu.png";
const char* const kGear = "MAIN_setting-button.png";

// One item alone in a menu at `position`, menu anchor (0, 0).
Menu* menuWith(MenuItemImage* item, const Vec2& position)
{
    Menu* menu = Menu::create(item);
    menu->setPosition(position);
    menu->setAnchorPoint(Vec2(0.0f, 0.0f));
    return menu;
}

}  // namespace

bool Setting_Button::init()
{
    if (!Layer::init())
        return false;
    // 1 means closed and 0 means open. The flag is not a member of this class, so each new overlay
    // sets it back to match its closed pop-up.
    setting_btn_tag = 1;

    // The blocker: at scale 1 it covers the screen and takes every tap no button takes.
    blocker_item = MenuItemImage::create(kBlocker, kBlocker, this, &Setting_Button::trans_func);
    blocker_item->setTag(kBlockerTag);
    blocker_item->setOpacity(1);
    // Scale 0 leaves the blocker no area, so the level can be touched until the pop-up opens.
    blocker_item->setScale(0.0f);
    blocker_menu = menuWith(blocker_item, Vec2(512.0f, 384.0f));
    addChild(blocker_menu, 100);

    pop_up = Sprite::create(kPopUp);
    pop_up->setPosition(Vec2(512.0f, 384.0f));
    pop_up->setScale(0.0f);
    addChild(pop_up, 101, kPopUpTag);
    const Size popUpSize = pop_up->getContentSize();

    menu_item = MenuItemImage::create(kMenu, kMenu, this, &Setting_Button::func_menu_action);
    // The two buttons sit 80 points either side of the pop-up's middle. As its children they grow
    // and shrink with it.
    menu_menu = menuWith(menu_item, Vec2(popUpSize.width / 2 - 80.0f, popUpSize.height / 2));
    pop_up->addChild(menu_menu);

    sound_item = MenuItemImage::create(kSoundOn, kSoundOn, this, &Setting_Button::func_sound_action);
    sound_menu = menuWith(sound_item, Vec2(popUpSize.width / 2 + 80.0f, popUpSize.height / 2));
    pop_up->addChild(sound_menu);

    gear_item = MenuItemImage::create(kGear, kGear, this, &Setting_Button::func_setting_action);
    gear_item->setScale(0.75f, 1.0f);
    gear_menu = menuWith(gear_item, Vec2(80.0f, 687.0f));
    // The gear lies far above the blocker (100) and the pop-up (101), so it can still be tapped to
    // close them.
    addChild(gear_menu, 100000);

    // A new overlay follows the music wish the player left in the last one.
    showSoundPicture(music);
    if (music)
        Audio::get().resumeBackgroundMusic();
    else
        Audio::get().pauseBackgroundMusic();

    Audio::get().setEffectsVolume(1.0f);
    setTouchEnabled(true);
    return true;
}

std::vector<std::string> Setting_Button::setUpPictures()
{
    // This list must follow init: the sound-on picture is always in it because the sound item is
    // built with it, and the sound-off one is added only when showSoundPicture will swap it in.
    // That makes five names with music on, six with it off.
    std::vector<std::string> names = {kBlocker, kPopUp, kMenu, kSoundOn, kGear};
    if (!music)
        names.push_back(kSoundOff);
    return names;
}

void Setting_Button::touchesBegan(const TouchSet& touches) { recordTouch(touches); }
void Setting_Button::touchesMoved(const TouchSet& touches) { recordTouch(touches); }
void Setting_Button::touchesEnded(const TouchSet& touches) { recordTouch(touches); }

void Setting_Button::recordTouch(const TouchSet& touches)
{
    if (!touches.empty())
        touch_point = touches.front()->getLocation();
}

void Setting_Button::func_setting_action(Node*)
{
    Audio::get().playEffect(kClick);

    // The last step leaves the gear 0.7 wide, narrower than it was built.
    gear_item->stopAllActions();
    // Four steps of 0.1 s. Stopping the old actions first keeps quick taps from running two
    // wobbles against each other.
    gear_item->runAction(Sequence::create(ScaleTo::create(0.1f, 1.05f),
                                          ScaleTo::create(0.1f, 1.0f, 1.05f),
                                          ScaleTo::create(0.1f, 1.05f, 1.0f),
                                          ScaleTo::create(0.1f, 0.7f, 1.0f)));

    if (setting_btn_tag == 1) {
        setting_btn_tag = 0;
        gear_menu->setEnabled(true);
        func_setting_button_Enable();
        blocker_item->stopAllActions();
        blocker_item->runAction(EaseBackOut::create(ScaleTo::create(0.1f, 1.0f)));
        pop_up->stopAllActions();
        // The ease overshoots a little before settling; the pop-up rests at three quarters of its
        // width and full height.
        pop_up->runAction(EaseBackOut::create(ScaleTo::create(0.1f, 0.75f, 1.0f)));
    } else if (setting_btn_tag == 0) {
        setting_btn_tag = 1;
        // This switches off the gear's menu as well, so the next line must turn it on again or the
        // pop-up could not be reopened. The two inner buttons stop reacting at once, while the
        // pop-up is still shrinking.
        func_setting_button_Disable();
        gear_menu->setEnabled(true);
        blocker_item->stopAllActions();
        blocker_item->runAction(EaseBackOut::create(ScaleTo::create(0.1f, 0.0f)));
        pop_up->stopAllActions();
        pop_up->runAction(EaseBackIn::create(ScaleTo::create(0.1f, 0.0f)));
    }
}

void Setting_Button::func_menu_action(Node*)
{
    jelly(menu_item);
    // No click is played here, unlike in the gear's handler.
    LevelFrame::leaveWithClick(LevelFrame::kLevelEndFade);
}

void Setting_Button::func_sound_action(Node*)
{
    jelly(sound_item);
    // Effects are left alone here: a level's looping sound keeps playing.
    if (music) {
        // The flag, the picture and the player change together. Switching off is silent; switching
        // on ends with a click.
        music = false;
        showSoundPicture(false);
        Audio::get().pauseBackgroundMusic();
        Audio::get().setEffectsVolume(1.0f);
    } else {
        music = true;
        showSoundPicture(true);
        // Resuming relies on the track having been started earlier; nothing in this class starts
        // it.
        Audio::get().resumeBackgroundMusic();
        Audio::get().setEffectsVolume(1.0f);
        Audio::get().playEffect(kClick);
    }
}

void Setting_Button::trans_func(Node*) {}

void Setting_Button::func_setting_button_Enable()
{
    gear_menu->setEnabled(true);
    menu_menu->setEnabled(true);
    sound_menu->setEnabled(true);
}

void Setting_Button::func_setting_button_Disable()
{
    gear_menu->setEnabled(false);
    menu_menu->setEnabled(false);
    sound_menu->setEnabled(false);
}

void Setting_Button::jelly(Node* item)
{
    item->stopAllActions();
    // The wobble ends at scale 1 on both axes, so it suits items that rest at that size. The gear
    // rests narrower and has its own steps.
    item->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f, 1.1f),
                                     ScaleTo::create(0.1f, 1.1f, 1.0f), ScaleTo::create(0.1f, 1.0f)));
}

void Setting_Button::showSoundPicture(bool on)
{
    sound_item->setNormalImage(ZULImage::imageAdd(on ? kSoundOn : kSoundOff));
}
