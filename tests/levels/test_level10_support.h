// Shared helpers of the level-10 suites: opening the level, choosing and taking the spider,
// sliding a finger in small steps, laying threads on the strands, eating the leaf and rubbing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Garden_PH100.h"
#include "MyContactListener.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/sprite.h"
#include "tests/support/game_driver.h"
#include "tests/support/sound_helpers.h"

namespace level10 {

using engine::Vec2;
using tbtest::GameDriver;

const Vec2 kCentre(512, 384);
const Vec2 kSpiderHome(616, 384);
// The far ends of the strands, ring order.
const Vec2 kStrandEnd[Garden_PH100::kStrands] = {
    {0, 384}, {256, 768}, {768, 768}, {1024, 384}, {768, 0}, {256, 0},
};
// Strands laid one after the other when the spider goes round the web from the start.
const int kRound[15] = {4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0};

inline Garden_PH100* levelOf(const GameDriver& d)
{
    return dynamic_cast<Garden_PH100*>(d.layer());
}

// Straight into the level without the road; `settle` seconds later (touches come on at 4.0 s).
inline Garden_PH100* openLevel(GameDriver& d, double settle = 4.1)
{
    engine::Director::get().replaceScene(Garden_PH100::scene());
    if (!d.waitForLayer("Garden_PH100", 2.0))
        return nullptr;
    d.runFor(settle);
    return levelOf(d);
}

// A point on strand k, `r` units out from the centre.
inline Vec2 strandPoint(int k, float r)
{
    const Vec2 dir = (kStrandEnd[k] - kCentre).normalized();
    return kCentre + dir * r;
}

// Moves the finger from a to b in steps of at most `maxStep` units, one frame each; it stays down.
inline void glide(GameDriver& d, int finger, const Vec2& a, const Vec2& b, float maxStep = 3.0f)
{
    const int steps = std::max(1, static_cast<int>(std::ceil(a.distance(b) / maxStep)));
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        d.move(finger, i == steps ? b : a + (b - a) * t);
        d.step();
    }
}

// Taps the hit area of choice n (1 or 2) where it hangs.
inline void chooseSpider(GameDriver& d, Garden_PH100* level, int n)
{
    d.tap(GameDriver::worldCenter(level->choiceHitArea(n)));
}

// Chooses spider n, waits for it to walk to the web and puts a finger on it (finger 0 stays down).
inline bool chooseAndTake(GameDriver& d, Garden_PH100* level, int n = 1)
{
    chooseSpider(d, level, n);
    if (level->chosenSpider() != n)
        return false;
    d.runFor(2.1);
    d.down(0, kSpiderHome);
    d.step();
    return level->dragMode() == 1;
}

// With the spider held at `from`, slides to strand k at radius r and waits there until a thread
// is laid (at most `frames` frames). Returns the threads laid meanwhile.
inline int layOn(GameDriver& d, Garden_PH100* level, Vec2& from, int k, float r, int frames = 10)
{
    const int before = level->threadCount();
    const Vec2 to = strandPoint(k, r);
    glide(d, 0, from, to);
    from = to;
    for (int i = 0; i < frames && level->threadCount() == before; ++i)
        d.step();
    return level->threadCount() - before;
}

// From a fresh level: choose, take and lay the first `threads` threads going round the web.
// Returns where the finger (still down) is.
inline Vec2 spin(GameDriver& d, Garden_PH100* level, int threads)
{
    Vec2 at = kSpiderHome;
    EXPECT_TRUE(chooseAndTake(d, level));
    for (int i = 0; i < threads; ++i)
        EXPECT_EQ(layOn(d, level, at, kRound[i], i % 2 ? 150.0f : 170.0f), 1) << "thread " << i + 1;
    return at;
}

// A web of fifteen threads, completed by one more move, the finger lifted, and the caterpillar
// view built 4.0 s later.
inline bool toCaterpillarView(GameDriver& d, Garden_PH100* level)
{
    Vec2 at = spin(d, level, 15);
    glide(d, 0, at, at + Vec2(2, 0));
    d.up(0, at + Vec2(2, 0));
    d.step();
    d.runFor(4.1);
    return level->isCaterpillarViewOn();
}

// Centre of the caterpillar's box now.
inline Vec2 caterpillarPoint(Garden_PH100* level)
{
    const engine::Rect box = level->caterpillar()->getBoundingBox();
    return Vec2(box.getMidX(), box.getMidY());
}

// With finger 0 on the caterpillar at `from`, eats along every check point in order.
inline Vec2 eatLeaf(GameDriver& d, Garden_PH100* level, Vec2 from)
{
    for (int n = 0; n < Garden_PH100::kCheckPoints && !level->isLeafDone(); ++n) {
        const Vec2 to = level->checkSprite(n)->getPosition();
        glide(d, 0, from, to, 8.0f);
        from = to;
    }
    return from;
}

// `moves` move events inside rub area B, finger 0 down.
inline void rubOnB(GameDriver& d, int moves)
{
    for (int i = 0; i < moves; ++i) {
        d.move(0, Vec2(612, i % 2 ? 400.0f : 420.0f));
        d.step();
    }
}

using tbtest::count;

// Number of recorded contacts between the spider and strand k, either order.
inline int strandContacts(const Garden_PH100* level, int k)
{
    int n = 0;
    for (const MyContact& c : level->contactListener()->contacts)
        if ((c.fixtureA == level->spiderFixture() && c.fixtureB == level->strandFixture(k)) ||
            (c.fixtureB == level->spiderFixture() && c.fixtureA == level->strandFixture(k)))
            ++n;
    return n;
}

}  // namespace level10
