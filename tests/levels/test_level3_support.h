// Shared helpers of the level-3 suites: opening the level, pressing and dragging with real
// touches at 1/60 s a frame, feeding the guest and bagging the waste.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EATING_PHASE.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "tests/support/game_driver.h"

namespace level3 {

using tbtest::GameDriver;
using engine::Vec2;

inline EATING_PHASE* levelOf(const GameDriver& d)
{
    return dynamic_cast<EATING_PHASE*>(d.layer());
}

// Straight into the level without the road; `settle` seconds for the first vegetable to land.
inline EATING_PHASE* openLevel(GameDriver& d, double settle = 1.0)
{
    engine::Director::get().replaceScene(EATING_PHASE::scene());
    if (!d.waitForLayer("EATING_PHASE", 2.0))
        return nullptr;
    d.runFor(settle);
    return levelOf(d);
}

inline void press(GameDriver& d, int finger, const Vec2& a)
{
    d.down(finger, a);
    d.step();
}

// `steps` moves from a to b, one frame each (the finger stays down).
inline void moveTo(GameDriver& d, int finger, const Vec2& a, const Vec2& b, int steps = 8)
{
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        d.move(finger, a + (b - a) * t);
        d.step();
    }
}

inline void release(GameDriver& d, int finger, const Vec2& p)
{
    d.up(finger, p);
    d.step();
}

inline int countOf(const std::vector<std::string>& list, const std::string& item)
{
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

// Sprites of the bodies alive, newest first.
inline std::vector<engine::Sprite*> pieces(const EATING_PHASE* level)
{
    std::vector<engine::Sprite*> out;
    for (b2Body* b = level->physicsWorld()->GetBodyList(); b; b = b->GetNext())
        if (auto* s = reinterpret_cast<engine::Sprite*>(b->GetUserData().pointer))
            out.push_back(s);
    return out;
}

// The vegetable with a body (tag 1..999), or null.
inline engine::Sprite* vegetableOnTable(const EATING_PHASE* level)
{
    for (engine::Sprite* s : pieces(level))
        if (s->getTag() >= 1 && s->getTag() <= 999)
            return s;
    return nullptr;
}

// Waste pieces with a body, newest first.
inline std::vector<engine::Sprite*> wastePieces(const EATING_PHASE* level)
{
    std::vector<engine::Sprite*> out;
    for (engine::Sprite* s : pieces(level))
        if (s->getTag() > 1000)
            out.push_back(s);
    return out;
}

// A point of the sprite's box that no newer body's box covers (the newest is taken first).
inline bool takePoint(const EATING_PHASE* level, const engine::Sprite* target, Vec2& out)
{
    const engine::Rect box = target->getBoundingBox();
    std::vector<engine::Rect> above;
    for (engine::Sprite* s : pieces(level)) {
        if (s == target)
            break;
        above.push_back(s->getBoundingBox());
    }
    for (int iy = 1; iy < 8; ++iy)
        for (int ix = 1; ix < 8; ++ix) {
            const Vec2 p(box.getMinX() + box.size.width * ix / 8.0f, box.getMinY() + box.size.height * iy / 8.0f);
            if (std::none_of(above.begin(), above.end(), [&](const engine::Rect& r) { return r.containsPoint(p); })) {
                out = p;
                return true;
            }
        }
    return false;
}

// Lifts the vegetable over the carry bag's wall and brings it to the lips of the guest on view;
// true when it was eaten. The finger stays on the piece until the bite.
inline bool feed(GameDriver& d, EATING_PHASE* level, int finger = 0)
{
    engine::Sprite* veg = vegetableOnTable(level);
    if (!veg)
        return false;
    const int eaten = level->eatenCount();
    const Vec2 grab = veg->getPosition();
    press(d, finger, grab);
    if (level->heldTag() != veg->getTag())
        return false;
    const Vec2 up(grab.x, 420);
    const Vec2 mouth = level->lips(level->guestOnView())->getPosition();
    moveTo(d, finger, grab, up, 6);
    moveTo(d, finger, up, mouth, 8);
    d.runUntil([&] { return level->heldTag() == 0; }, 1.0);
    release(d, finger, mouth);
    // The chew follows 0.3 s after the bite.
    d.runUntil([&] { return level->eatenCount() > eaten; }, 1.0);
    return level->eatenCount() == eaten + 1;
}

// Takes the newest waste piece and carries it into the waste bag; true when it was bagged.
inline bool bagWaste(GameDriver& d, EATING_PHASE* level, engine::Sprite* piece = nullptr, int finger = 0)
{
    if (!piece) {
        std::vector<engine::Sprite*> waste = wastePieces(level);
        if (waste.empty())
            return false;
        piece = waste.front();
    }
    const int bagged = level->bagCount();
    Vec2 grab;
    if (!takePoint(level, piece, grab))
        return false;
    press(d, finger, grab);
    if (level->heldTag() != piece->getTag())
        return false;
    // The bag rises in 0.5 s; go over the walls and down into it.
    const Vec2 up(grab.x, 420);
    const Vec2 bag(level->eatenCount() >= EATING_PHASE::kGoal ? 540.0f : 760.0f, 330.0f);
    moveTo(d, finger, grab, up, 6);
    moveTo(d, finger, up, bag, 10);
    moveTo(d, finger, bag, bag - Vec2(0, 150), 10);
    d.runUntil([&] { return level->bagCount() > bagged; }, 1.0);
    release(d, finger, bag - Vec2(0, 150));
    return level->bagCount() == bagged + 1;
}

// One stroke of the scrubber over the six crumb places, `passes` times, then the finger lifts.
inline void scrub(GameDriver& d, EATING_PHASE* level, int passes, int finger = 0)
{
    const Vec2 button = GameDriver::worldCenter(level->scrubberItem());
    press(d, finger, button);
    const Vec2 places[6] = {{154, 225}, {280, 273}, {300, 215}, {315, 289}, {171, 186}, {262, 294}};
    Vec2 at = button;
    for (int pass = 0; pass < passes; ++pass)
        for (const Vec2& p : places) {
            // Jiggle on the spot: every move event over a crumb takes 5 off its opacity.
            d.move(finger, p);
            d.step();
            d.move(finger, p + Vec2(2, 0));
            d.step();
            at = p + Vec2(2, 0);
        }
    release(d, finger, at);
}

}  // namespace level3
