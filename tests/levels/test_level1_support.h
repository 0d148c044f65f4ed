// Shared helpers of the level-1 suites: finding the level, pressing and dragging with real
// touches at 1/60 s a frame, and where to hold a cloud so its rain falls on a point.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Growing_Phase.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "tests/support/game_driver.h"

namespace level1 {

using tbtest::GameDriver;

inline Growing_Phase* levelOf(const GameDriver& d)
{
    return dynamic_cast<Growing_Phase*>(d.layer());
}

// Straight to level 1 without the road (no hints: the title was never shown).
inline Growing_Phase* openLevel(GameDriver& d)
{
    engine::Director::get().replaceScene(Growing_Phase::scene());
    if (!d.waitForLayer("Growing_Phase", 2.0))
        return nullptr;
    d.step();
    return levelOf(d);
}

// Finger down at a, one frame, then `steps` moves to b, one frame each (the finger stays down).
inline void press(GameDriver& d, int finger, const engine::Vec2& a)
{
    d.down(finger, a);
    d.step();
}

inline void moveTo(GameDriver& d, int finger, const engine::Vec2& a, const engine::Vec2& b, int steps = 12)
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

// Press at a, wait `hold` seconds, move to b, lift: the seed or the fertiliser bag is carried.
inline void carry(GameDriver& d, const engine::Vec2& a, const engine::Vec2& b, double hold = 0.7)
{
    press(d, 0, a);
    d.runFor(hold);
    moveTo(d, 0, a, b);
    release(d, 0, b);
}

// Where a finger holding a cloud (anchor bottom right, scaled B * 300 / y) puts its rain probe
// on `target`.
inline engine::Vec2 cloudHoldFor(const Growing_Phase* level, const engine::Sprite* cloud, const engine::Vec2& target)
{
    const engine::Size s = cloud->getContentSize();
    const float B = level->plantBaseScale();
    // probe = P + k(P) * (-w/2, h/2 - 150), k = B * 300 / P.y; solve for P.y by iteration.
    float y = std::max(300.0f, target.y + 100.0f);
    for (int i = 0; i < 60; ++i)
        y = std::max(300.0f, target.y + (150.0f - s.height / 2) * B * 300.0f / y);
    const float k = B * 300.0f / y;
    return engine::Vec2(target.x + k * s.width / 2, y);
}

// The first cloud whose box lies wholly inside x 40..980 and y 300..760, or null.
inline engine::Sprite* cloudOnScreen(const Growing_Phase* level, bool needPickable = true)
{
    for (int i = 1; i <= Growing_Phase::kCloudPairs; ++i)
        for (bool big : {true, false}) {
            engine::Sprite* c = level->cloud(i, big);
            if (needPickable && level->isCloudDone(i, big))
                continue;
            const engine::Rect r = c->getBoundingBox();
            if (r.getMinX() > 40 && r.getMaxX() < 980 && r.getMinY() >= 300 && r.getMaxY() < 760)
                return c;
        }
    return nullptr;
}

inline engine::Vec2 boxCentre(const engine::Node* n)
{
    const engine::Rect r = n->getBoundingBox();
    return engine::Vec2(r.getMidX(), r.getMidY());
}

inline int countOf(const std::vector<std::string>& list, const std::string& item)
{
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

// Vegetable sprites with a live body, newest first.
inline std::vector<engine::Sprite*> vegetables(const Growing_Phase* level)
{
    std::vector<engine::Sprite*> out;
    for (b2Body* b = level->physicsWorld()->GetBodyList(); b; b = b->GetNext())
        if (auto* s = reinterpret_cast<engine::Sprite*>(b->GetUserData().pointer))
            out.push_back(s);
    return out;
}

}  // namespace level1
