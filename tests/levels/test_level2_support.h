// Shared helpers of the level-2 suites: real touches and tilts at 1/60 s a frame, the pouring
// and dragging gestures, and short cuts straight into a step.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Garden_PH2.h"
#include "LevelFrame.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "tests/support/game_driver.h"
#include "tests/support/level_helpers.h"
#include "tests/support/sound_helpers.h"
#include "tests/support/visibility.h"

namespace level2 {

using tbtest::count;
using tbtest::moveTo;
using tbtest::near;
using tbtest::press;
using tbtest::release;
using tbtest::timeOf;

using engine::Vec2;
using engine::events::Kind;
using tbtest::GameDriver;

constexpr double kFrame = 1.0 / 60.0;
// One-shot timers and event stamps may land a frame either side of the exact time.
constexpr double kSlack = 2.5 * kFrame;

const Vec2 kContainerHome(765, 554);
const Vec2 kBugPlaces[4] = {{645, 640}, {651, 479}, {420, 646}, {392, 467}};
const Vec2 kRottenLeafPlaces[8] = {{668, 637}, {608, 625}, {677, 475}, {632, 481},
                                   {364, 462}, {406, 464}, {398, 640}, {432, 638}};
const Vec2 kFruitPlaces[5] = {{574, 612}, {453, 635}, {517, 549}, {570, 505}, {452, 501}};
const Vec2 kDropBoxHome(858, 157);
const Vec2 kJarRimHome(874, 249);
// A point off every object: the garden's open sky on the left.
const Vec2 kNowhere(60, 300);

inline Garden_PH2* levelOf(const GameDriver& d)
{
    return dynamic_cast<Garden_PH2*>(d.layer());
}

// Straight to level 2 without the road.
inline Garden_PH2* openLevel(GameDriver& d)
{
    engine::Director::get().replaceScene(Garden_PH2::scene());
    if (!d.waitForLayer("Garden_PH2", 2.0))
        return nullptr;
    return levelOf(d);
}

inline bool overlayVisible(const Garden_PH2* level)
{
    return level->getChildByTag(LevelFrame::kOverlayTag)->isVisible();
}

// Until the level's touch flag is on (its touches and tilt act).
inline bool waitForTouches(GameDriver& d, Garden_PH2* level, double deadline = 5.0)
{
    return d.runUntil([level] { return level->touchFlag() && level->isTouchEnabled(); }, deadline);
}

// The step's container has come in and the level takes touches.
inline bool waitForStep(GameDriver& d, Garden_PH2* level, int step, double deadline = 12.0)
{
    return d.runUntil(
        [level, step] {
            return level->pourActive(step) && level->touchFlag() &&
                   near(level->containerFront(step)->getPosition(), kContainerHome);
        },
        deadline);
}

// Holds a finger on the step's container until the step is done, then lifts it.
inline bool pourByHolding(GameDriver& d, Garden_PH2* level, int step, double deadline = 15.0)
{
    press(d, kContainerHome);
    const bool done = d.runUntil([level, step] { return level->pourDone(step); }, deadline);
    release(d, kContainerHome);
    return done;
}

// The world centre of a node's picture.
inline Vec2 centreOf(const engine::Node* node)
{
    return GameDriver::worldCenter(node);
}

// Drags from a to b in a few moves and keeps the finger down (the caller lifts it).
inline void dragHeld(GameDriver& d, const Vec2& a, const Vec2& b, int moves = 6, int finger = 0)
{
    press(d, a, finger);
    for (int k = 1; k <= moves; ++k)
        moveTo(d, a + (b - a) * (static_cast<float>(k) / moves), finger);
}

// Drags bug c to the jar rim and lifts the finger.
inline void catchBug(GameDriver& d, Garden_PH2* level, int c)
{
    const Vec2 from = centreOf(level->bug(c));
    dragHeld(d, from, kJarRimHome + Vec2(0, 20));
    release(d, kJarRimHome + Vec2(0, 20));
}

// Waits until spider i's body is on screen, then taps it.
inline bool tapSpider(GameDriver& d, Garden_PH2* level, int i, double deadline = 15.0)
{
    if (!d.runUntil([level, i] { return centreOf(level->spiderBody(i)).y < 700.0f; }, deadline))
        return false;
    tbtest::expectShown(d, level->spiderBody(i), "insects: spider " + std::to_string(i + 1));
    d.tap(centreOf(level->spiderBody(i)));
    return level->spiderTapped(i);
}

// Puts the blades of the (already grabbed) scissors on rotten leaf i.
inline Vec2 scissorsPointFor(int leaf)
{
    return kRottenLeafPlaces[leaf] + Vec2(155, 0);
}

// Drags strawberry i into the basket and lifts the finger.
inline void pickStrawberry(GameDriver& d, Garden_PH2* level, int i)
{
    const Vec2 from = centreOf(level->strawberry(i));
    dragHeld(d, from, kDropBoxHome + Vec2(0, 30));
    release(d, kDropBoxHome + Vec2(0, 30));
}

// Short cut: the opening is cut short (the sand step never comes) and the given step start
// member runs at once.
template <class Start>
inline Garden_PH2* openAt(GameDriver& d, Start start)
{
    Garden_PH2* level = openLevel(d);
    if (!level)
        return nullptr;
    level->unschedule(&Garden_PH2::Finish_Start_View);
    d.runFor(2.0);  // the garden's entrance is over
    (level->*start)();
    return level;
}

}  // namespace level2
