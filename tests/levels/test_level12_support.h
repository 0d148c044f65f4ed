// Shared helpers of the level-12 suites: finding the level, where a tool can be taken, and
// carrying a tool with a real finger at 1/60 s a frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TOOL_ARRENGE.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/sprite.h"
#include "tests/support/game_driver.h"
#include "tests/support/sound_helpers.h"

namespace level12 {

using tbtest::count;
using tbtest::soundTimes;
using tbtest::GameDriver;

// The slot positions by tool (index k - 1).
const engine::Vec2 kSlotOf[TOOL_ARRENGE::kTools] = {
    {622, 458}, {750, 616}, {449, 457}, {311, 450}, {730, 457}, {627, 617}, {672, 300},
};

inline TOOL_ARRENGE* levelOf(const GameDriver& d)
{
    return dynamic_cast<TOOL_ARRENGE*>(d.layer());
}

// Straight into the level without the road, and the tools left to fall onto the floor.
inline TOOL_ARRENGE* openLevel(GameDriver& d, double settle = 1.5)
{
    engine::Director::get().replaceScene(TOOL_ARRENGE::scene());
    if (!d.waitForLayer("TOOL_ARRENGE", 2.0))
        return nullptr;
    d.runFor(settle);
    return levelOf(d);
}

// A point that takes tool k: inside its box and outside the box of every newer tool that still
// has a body (the newest body is tried first). The box centre when it is free.
inline bool takePoint(const TOOL_ARRENGE* level, int k, engine::Vec2& out)
{
    const engine::Rect box = level->toolSprite(k)->getBoundingBox();
    auto free = [&](const engine::Vec2& p) {
        for (int j = k + 1; j <= TOOL_ARRENGE::kTools; ++j)
            if (level->toolBody(j) && level->toolSprite(j)->getBoundingBox().containsPoint(p))
                return false;
        return true;
    };
    const engine::Vec2 centre(box.getMidX(), box.getMidY());
    if (free(centre)) {
        out = centre;
        return true;
    }
    for (int i = 1; i < 10; ++i)
        for (int j = 1; j < 10; ++j) {
            const engine::Vec2 p(box.getMinX() + box.size.width * i / 10.0f,
                                 box.getMinY() + box.size.height * j / 10.0f);
            if (free(p)) {
                out = p;
                return true;
            }
        }
    return false;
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

// Takes tool k with the finger, lifts it and brings it to `target`, then holds it there for
// `hold` seconds. The finger stays down. False when the tool could not be taken.
inline bool carry(GameDriver& d, TOOL_ARRENGE* level, int finger, int k, const engine::Vec2& target,
                  double hold = 0.3)
{
    engine::Vec2 p;
    if (!takePoint(level, k, p))
        return false;
    d.down(finger, p);
    d.step();
    if (level->heldTag() != k || !level->isHolding())
        return false;
    const engine::Vec2 lifted(p.x, std::max(p.y, 380.0f));
    slide(d, finger, p, lifted, 8);
    slide(d, finger, lifted, target, 16);
    d.runFor(hold);
    return true;
}

// The lowest point of the body's fixtures, in design units.
inline float lowestPoint(b2Body* body)
{
    float low = 1e9f;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        low = std::min(low, f->GetAABB(0).lowerBound.y * TOOL_ARRENGE::kPtm);
    return low;
}

const char* const kPraise[3] = {"Ph2_good job.mp3", "VIEW_12_hey thats write.mp3",
                                "VIEW_8_wonderfull.mp3"};
const char* const kOpening = "VIEW_12_lets plase the tool in the correct plase.mp3";
const char* const kClosing = "VIEW_12_your job is done now.mp3";

}  // namespace level12
