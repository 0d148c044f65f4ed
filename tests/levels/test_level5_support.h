// Shared helpers of the level-5 suites: finding the level, fingers at 1/60 s a frame, feeding the
// bug that is out, and reading the sounds with their times.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "FERTILISER_PHASE.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/sprite.h"
#include "tests/support/game_driver.h"
#include "tests/support/sound_helpers.h"

namespace level5 {

using tbtest::count;
using tbtest::soundTimes;
using tbtest::GameDriver;

constexpr double kFrame = 1.0 / 60.0;

// Resting points of the bugs and how far each peeps.
const engine::Vec2 kBugRest[FERTILISER_PHASE::kBugs] = {{600, 190}, {403, 260}, {781, 230}};
const float kBugRaise[FERTILISER_PHASE::kBugs] = {50, 50, 80};
// A free spot of the sky: no picture there answers a tap.
const engine::Vec2 kEmptySky(400, 600);

const char* const kPraise[4] = {"that's write.mp3", "Ph2_good job.mp3", "VIEW_8_Correct.mp3",
                                "your west will turn in to menyore now.mp3"};

inline FERTILISER_PHASE* levelOf(const GameDriver& d)
{
    return dynamic_cast<FERTILISER_PHASE*>(d.layer());
}

// Straight into the level without the road; one frame later it runs.
inline FERTILISER_PHASE* openLevel(GameDriver& d)
{
    engine::Director::get().replaceScene(FERTILISER_PHASE::scene());
    if (!d.waitForLayer("FERTILISER_PHASE", 2.0))
        return nullptr;
    return levelOf(d);
}

inline void press(GameDriver& d, int finger, const engine::Vec2& p)
{
    d.down(finger, p);
    d.step();
}

// Moves the finger from a to b in `steps` frames (it stays down).
inline void slide(GameDriver& d, int finger, const engine::Vec2& a, const engine::Vec2& b, int steps)
{
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        d.move(finger, a + (b - a) * t);
        d.step();
    }
}

inline void release(GameDriver& d, int finger, const engine::Vec2& p)
{
    d.up(finger, p);
    d.step();
}

inline engine::Vec2 boxCentre(const engine::Node* n)
{
    const engine::Rect r = n->getBoundingBox();
    return engine::Vec2(r.getMidX(), r.getMidY());
}

// The kind (1..5) of the waste piece that has a body, 0 when none.
inline int liveWaste(const FERTILISER_PHASE* level)
{
    for (int k = 1; k <= FERTILISER_PHASE::kKinds; ++k)
        if (level->wasteBody(k))
            return k;
    return 0;
}

// Number of bodies that carry a sprite (waste pieces in play).
inline int wasteBodies(const FERTILISER_PHASE* level)
{
    int n = 0;
    for (b2Body* b = level->physicsWorld()->GetBodyList(); b; b = b->GetNext())
        if (b->GetUserData().pointer)
            ++n;
    return n;
}

// Praise lines among the sounds, in order.
inline std::vector<std::string> praiseLines(const GameDriver& d)
{
    std::vector<std::string> out;
    for (const std::string& s : d.sounds())
        for (const char* p : kPraise)
            if (s == p)
                out.push_back(s);
    return out;
}

// Lets a bug out at once (as the 6 s timer would) and waits until it stands raised.
inline int peepNow(GameDriver& d, FERTILISER_PHASE* level)
{
    // A homecoming still due from an earlier peep would call this one back too soon.
    level->unschedule(&FERTILISER_PHASE::Character_To_Original_Position);
    level->Character_Peeps();
    d.runFor(0.25);
    return level->peepingBug();
}

// The live waste piece put straight onto the bug that is out (the world moves it, the level's
// own frame test decides the meal). Returns the kind eaten, 0 when nothing was there.
inline int dropOnPeepingBug(GameDriver& d, FERTILISER_PHASE* level)
{
    const int kind = liveWaste(level);
    const int c = level->peepingBug();
    if (!kind || c < 1)
        return 0;
    const engine::Vec2 at = level->bug(c)->getPosition();
    level->wasteBody(kind)->SetTransform(b2Vec2(at.x / FERTILISER_PHASE::kPtm, at.y / FERTILISER_PHASE::kPtm), 0.0f);
    d.step();
    return kind;
}

// One whole waste meal the quick way: a peep, the piece onto the bug, the next piece in the bag.
inline bool quickMeal(GameDriver& d, FERTILISER_PHASE* level)
{
    const int before = level->eatenCount();
    if (peepNow(d, level) < 1 || !dropOnPeepingBug(d, level))
        return false;
    if (level->eatenCount() != before + 1)
        return false;
    d.runFor(0.6);
    return liveWaste(level) != 0;
}

// Takes the live waste piece with a finger, lifts it over the bag walls and carries it onto bug c
// (where it stands now). The finger stays down. False when the piece could not be taken.
inline bool carryWasteTo(GameDriver& d, FERTILISER_PHASE* level, int finger, int c)
{
    const int kind = liveWaste(level);
    if (!kind)
        return false;
    const engine::Vec2 p = level->wasteSprite(kind)->getPosition();
    press(d, finger, p);
    if (!level->mouseJoint())
        return false;
    const engine::Vec2 lifted(p.x, 330.0f);
    slide(d, finger, p, lifted, 10);
    slide(d, finger, lifted, level->bug(c)->getPosition(), 12);
    return true;
}

}  // namespace level5
