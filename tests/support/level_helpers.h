// Small helpers the level suites share: comparing points, finding when an event happened, and a
// finger that takes one frame per step.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/events.h"
#include "engine/math.h"
#include "tests/support/game_driver.h"

namespace tbtest {

// Both coordinates within `tolerance`; the failure message shows the two points.
inline ::testing::AssertionResult near(const engine::Vec2& a, const engine::Vec2& b, float tolerance = 0.5f)
{
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

// Time of the first event of that kind and details at or after `from`; -1 when none.
inline double timeOf(const GameDriver& d, engine::events::Kind kind, const std::string& details,
                     double from = 0.0)
{
    for (const engine::events::Event& e : d.events(kind))
        if (e.details == details && e.time >= from - 1e-9)
            return e.time;
    return -1.0;
}

// Finger down, one frame; a move, one frame; finger up, one frame.
inline void press(GameDriver& d, const engine::Vec2& p, int finger = 0)
{
    d.down(finger, p);
    d.step();
}
inline void moveTo(GameDriver& d, const engine::Vec2& p, int finger = 0)
{
    d.move(finger, p);
    d.step();
}
inline void release(GameDriver& d, const engine::Vec2& p, int finger = 0)
{
    d.up(finger, p);
    d.step();
}

}  // namespace tbtest
