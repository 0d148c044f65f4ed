/*
 * Runs a timed picture show in front of a level, driven by delays set up in init rather than by
 * the player. Card moves are queued as actions, and two of them end in a callback that speaks a
 * line. The last callback starts a timer that moves the whole layer away. Taps meanwhile land on a
 * half-dimmed menu item whose callback is empty.
 */
#include "Phase1_Hints.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/sprite.h"

using namespace engine;

bool Phase1_Hints::init()
{
    if (!Layer::init())
        return false;
    window_size = Director::get().getWinSize();

    // The same picture serves as normal and pressed image, so a tap on the blocker shows no
    // change.
    blocker_item = MenuItemImage::create("GARDEN_LEVEL_ipad_transprant-bg.png",
                                         "GARDEN_LEVEL_ipad_transprant-bg.png", this,
                                         &Phase1_Hints::BG_function);
    blocker_item->setScale(1.0f);
    blocker_item->setOpacity(150);
    blocker_menu = Menu::create(blocker_item);
    blocker_menu->setPosition(Vec2(512.0f, 384.0f));
    addChild(blocker_menu);

    const char* const pictures[3] = {"HINTS_Seeds_Planting.png", "HINTS_Sun_Raises.png",
                                     "HINTS_Watering_Plants.png"};
    const Vec2 starts[3] = {Vec2(512.0f, 384.0f), Vec2(1512.0f, 384.0f), Vec2(1512.0f, 384.0f)};
    for (int i = 0; i < 3; ++i) {
        cards[i] = Sprite::create(pictures[i]);
        cards[i]->setPosition(starts[i]);
        cards[i]->setScale(1.0f);
        addChild(cards[i]);
    }

    const Vec2 centre(512.0f, 384.0f);
    const Vec2 leftOut(-512.0f, 384.0f);
    // The first card is already in place and leaves from 3.0 to 3.5 s.
    cards[0]->runAction(Sequence::create(DelayTime::create(3.0f), MoveTo::create(0.5f, leftOut)));
    cards[1]->runAction(Sequence::create(DelayTime::create(4.0f), MoveTo::create(0.5f, centre),
                                         CallFunc::create(this, &Phase1_Hints::Hint_sound_2)));
    // This runs beside the sequence above, so its delay also counts from the start: in at 4.5 s,
    // out from 6.5 s. A change to one delay must allow for the other.
    cards[1]->runAction(Sequence::create(DelayTime::create(6.5f), MoveTo::create(0.5f, leftOut)));
    // The last card arrives at 7.5 s and has no way out of its own; it goes when Position_set
    // moves the layer.
    cards[2]->runAction(Sequence::create(DelayTime::create(7.0f), MoveTo::create(0.5f, centre),
                                         CallFunc::create(this, &Phase1_Hints::Hint_sound_3)));
    return true;
}

void Phase1_Hints::touchesBegan(const TouchSet& touches) { recordTouch(touches); }
void Phase1_Hints::touchesMoved(const TouchSet& touches) { recordTouch(touches); }
void Phase1_Hints::touchesEnded(const TouchSet& touches) { recordTouch(touches); }

void Phase1_Hints::recordTouch(const TouchSet& touches)
{
    if (!touches.empty())
        touch_point = touches.front()->getLocation();
}

void Phase1_Hints::Hint_sound_2()
{
    Audio::get().playEffect("drag the sunlight to the plants.mp3");
}

void Phase1_Hints::Hint_sound_3()
{
    Audio::get().playEffect("drag the cloud to water the plants.mp3");
    scheduleOnce(&Phase1_Hints::Position_set, 2.0f);
}

void Phase1_Hints::Position_set()
{
    // The children move with the layer, so this takes the blocker off the level too. The overlay
    // stays in the tree.
    setPosition(Vec2(kParkedX, kParkedY));
}

void Phase1_Hints::BG_function(Node*) {}
