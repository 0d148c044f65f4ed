// Shared helpers of the level-8 suites: finding the level, where a piece can be taken, and
// carrying a piece with a real finger at 1/60 s a frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GARBAUGE_COLLECTOR.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/sprite.h"
#include "tests/support/game_driver.h"
#include "tests/support/sound_helpers.h"

namespace level8 {

using tbtest::count;
using tbtest::soundTimes;
using tbtest::GameDriver;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kPieces = GARBAUGE_COLLECTOR::kPieces;
constexpr int kBins = GARBAUGE_COLLECTOR::kBins;

// The bin a piece belongs to.
inline int binOf(int n)
{
    return (n + 1) / 2;
}

inline float binX(int k)
{
    return 100.0f + 200.0f * static_cast<float>(k - 1);
}

inline GARBAUGE_COLLECTOR* levelOf(const GameDriver& d)
{
    return dynamic_cast<GARBAUGE_COLLECTOR*>(d.layer());
}

// Straight into the level without the road, the pieces left to fall onto the shelf and the
// opening line's voice gate open again.
inline GARBAUGE_COLLECTOR* openLevel(GameDriver& d, double settle = 3.0)
{
    engine::Director::get().replaceScene(GARBAUGE_COLLECTOR::scene());
    if (!d.waitForLayer("GARBAUGE_COLLECTOR", 2.0))
        return nullptr;
    d.runFor(settle);
    return levelOf(d);
}

inline engine::Sprite* spriteOf(b2Body* body)
{
    return reinterpret_cast<engine::Sprite*>(body->GetUserData().pointer);
}

// True when a touch at p takes `wanted`: the first body, newest first, whose sprite is not a
// sorted piece and whose box holds p.
inline bool takes(const GARBAUGE_COLLECTOR* level, const b2Body* wanted, const engine::Vec2& p)
{
    for (b2Body* b = level->physicsWorld()->GetBodyList(); b; b = b->GetNext()) {
        engine::Sprite* s = spriteOf(b);
        if (!s || s->getTag() == 0 || !s->getBoundingBox().containsPoint(p))
            continue;
        return b == wanted;
    }
    return false;
}

// A point that takes piece n (its centre of mass when that is free).
inline bool takePoint(const GARBAUGE_COLLECTOR* level, int n, engine::Vec2& out)
{
    const b2Body* body = level->garbageBody(n);
    if (!body)
        return false;
    // Held at its centre of mass the piece hangs still; held elsewhere it swings.
    const b2Vec2 mass = body->GetWorldCenter();
    const engine::Vec2 centre(mass.x * GARBAUGE_COLLECTOR::kPtm, mass.y * GARBAUGE_COLLECTOR::kPtm);
    if (takes(level, body, centre)) {
        out = centre;
        return true;
    }
    const engine::Rect box = level->garbageSprite(n)->getBoundingBox();
    for (int i = 1; i < 10; ++i)
        for (int j = 1; j < 10; ++j) {
            const engine::Vec2 p(box.getMinX() + box.size.width * i / 10.0f,
                                 box.getMinY() + box.size.height * j / 10.0f);
            if (takes(level, body, p)) {
                out = p;
                return true;
            }
        }
    return false;
}

// True when no other unsorted piece lies under piece n, so that it can be pulled straight down
// through the shelf (a held piece still collides with the other pieces).
inline bool clearBelow(const GARBAUGE_COLLECTOR* level, int n)
{
    const engine::Rect box = level->garbageSprite(n)->getBoundingBox();
    for (int m = 1; m <= kPieces; ++m) {
        if (m == n || !level->garbageBody(m) || level->garbageSprite(m)->getTag() == 0)
            continue;
        const engine::Rect other = level->garbageSprite(m)->getBoundingBox();
        const bool overlapsX = other.getMaxX() >= box.getMinX() - 4.0f &&
                               other.getMinX() <= box.getMaxX() + 4.0f;
        if (overlapsX && other.getMaxY() < box.getMidY())
            return false;
    }
    return true;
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

// Takes piece n with the finger, pulls it down through the shelf, carries it under the shelf
// to above bin k (high enough that even a turned piece misses the bin) and holds it there (the finger stays down at the returned point). False when
// the piece could not be taken.
inline bool carryOver(GameDriver& d, GARBAUGE_COLLECTOR* level, int finger, int n, int k,
                      engine::Vec2* where = nullptr)
{
    engine::Vec2 p;
    if (!takePoint(level, n, p))
        return false;
    d.down(finger, p);
    d.step();
    if (!level->isDragging() || !level->mouseJoint() ||
        level->mouseJoint()->GetBodyB() != level->garbageBody(n))
        return false;
    const engine::Vec2 under(p.x, 400.0f);
    const engine::Vec2 over(binX(k), 400.0f);
    const engine::Vec2 low(binX(k), 340.0f);
    slide(d, finger, p, under, 12);
    slide(d, finger, under, over, 20);
    slide(d, finger, over, low, 8);
    d.runFor(0.2);
    if (where)
        *where = low;
    return true;
}

// carryOver, then the finger lifts and the piece falls; waits up to a second and a half for a
// judgement of the piece (a new piece n, or its sprite sorted). False when it could not be
// taken. (A new body may reuse the old body's memory: the sprite tells them apart.)
inline bool dropInto(GameDriver& d, GARBAUGE_COLLECTOR* level, int finger, int n, int k)
{
    engine::Vec2 at;
    engine::Sprite* sprite = level->garbageSprite(n);
    if (!carryOver(d, level, finger, n, k, &at))
        return false;
    d.up(finger, at);
    d.runUntil([&] { return sprite->getTag() == 0 || level->garbageSprite(n) != sprite; }, 1.5);
    return true;
}

// The lowest point of the body's fixtures, in design units.
inline float lowestPoint(b2Body* body)
{
    float low = 1e9f;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        low = std::min(low, f->GetAABB(0).lowerBound.y * GARBAUGE_COLLECTOR::kPtm);
    return low;
}

const char* const kPraise[3] = {"VIEW_8_Correct.mp3", "Ph2_good job.mp3", "VIEW_8_wonderfull.mp3"};
const char* const kCorrecting[4] = {"VIEW_8_Thats_wrong.mp3", "VIEW_8_Aa aaww.mp3",
                                    "VIEW_8_Aa aa.mp3", "VIEW_8_you need to bifurcated.mp3"};
const char* const kOpening = "VIEW_8_put the garbage in the bin.mp3";
const char* const kClosing = "VIEW_8_hey you cleared all he mess.mp3";
const char* const kBurstSound = "VIEW_DONEParticle 2.mp3";

inline int countOf(const GameDriver& d, const char* const* lines, int n)
{
    int total = 0;
    for (const std::string& s : d.sounds())
        for (int i = 0; i < n; ++i)
            total += s == lines[i] ? 1 : 0;
    return total;
}

inline int praiseCount(const GameDriver& d)
{
    return countOf(d, kPraise, 3);
}

inline int correctingCount(const GameDriver& d)
{
    return countOf(d, kCorrecting, 4);
}

}  // namespace level8
