// Shared helpers of the level-4 suites: reaching the level, where a field point is on screen,
// and holding or dragging fingers at 1/60 s a frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "View_4.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "tests/support/game_driver.h"
#include "tests/support/sound_helpers.h"

namespace level4 {

using tbtest::GameDriver;

inline View_4* levelOf(const GameDriver& d)
{
    return dynamic_cast<View_4*>(d.layer());
}

// Straight to level 4 without the road, one frame in.
inline View_4* openLevel(GameDriver& d)
{
    engine::Director::get().replaceScene(View_4::scene());
    if (!d.waitForLayer("View_4", 2.0))
        return nullptr;
    d.step();
    return levelOf(d);
}

// The screen point (design units) of a field point while the layer scrolls (no banner squeeze).
inline engine::Vec2 onScreen(const View_4* level, const engine::Vec2& field)
{
    return field + level->getPosition();
}

// A finger moved from a to b in `steps` moves, one frame each; it stays down.
inline void slide(GameDriver& d, int finger, const engine::Vec2& a, const engine::Vec2& b, int steps)
{
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        d.move(finger, a + (b - a) * t);
        d.step();
    }
}

using tbtest::count;

inline int visibleWheat(const View_4* level)
{
    int n = 0;
    for (int i = 0; i < View_4::kWheatPlaced; ++i)
        n += level->wheat[i]->isVisible() ? 1 : 0;
    return n;
}

}  // namespace level4
