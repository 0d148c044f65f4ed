// Shared helpers of the level-6 suites: finding the level, a finger that remembers where it is,
// and each chore of the level played with that finger at 1/60 s a frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PHASE6_GardenSeed.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/sprite.h"
#include "tests/support/game_driver.h"
#include "tests/support/sound_helpers.h"

namespace level6 {

using tbtest::count;
using tbtest::soundTimes;
using engine::Vec2;
using tbtest::GameDriver;

using Level = PHASE6_GardenSeed;

const Vec2 kSeedSpots[Level::kSeeds] = {
    {650, 350}, {510, 350}, {370, 350}, {650, 250}, {510, 250},
    {370, 250}, {650, 150}, {510, 150}, {370, 150},
};
const Vec2 kLeafSpots[Level::kLeafKinds][Level::kLeavesPerKind] = {
    {{662, 158}, {485, 137}, {494, 254}, {460, 329}},
    {{337, 242}, {294, 156}, {421, 191}, {524, 342}},
    {{571, 196}, {613, 265}, {628, 378}, {260, 147}},
};
const Vec2 kHeapSpots[Level::kLeafKinds] = {{250, 391}, {202, 290}, {171, 187}};

// Where the finger goes to pass the hit area over a seed.
const Vec2 kSowFinger(100, 50);
const Vec2 kRakeFinger(50, -40);

// Where the waiting tools are taken, once they have arrived.
const Vec2 kBasketAt(752, 434);
const Vec2 kRakeAt(700, 220);
const Vec2 kCanAt(512, 80);
const Vec2 kMowerAt(752, 234);

const char* const kPraise[4] = {"VIEW_8_wonderfull.mp3", "that's write.mp3", "fabulous work.mp3",
                                "Great work.mp3"};
const char* const kOpening = "VIEW_6_put some seeds.mp3";
const char* const kClosing = "VIEW_12_your job is done now.mp3";

inline Level* levelOf(const GameDriver& d)
{
    return dynamic_cast<Level*>(d.layer());
}

// Straight into the level without the road.
inline Level* openLevel(GameDriver& d)
{
    engine::Director::get().replaceScene(Level::scene());
    d.step();  // the replace is applied at the end of the next frame
    if (!d.waitForLayer("PHASE6_GardenSeed", 2.0))
        return nullptr;
    return levelOf(d);
}

inline bool isPraise(const std::string& s)
{
    for (const char* p : kPraise)
        if (s == p)
            return true;
    return false;
}

// Loops started with `file`: their ids, in order.
inline std::vector<std::string> loopIds(const GameDriver& d, const std::string& file)
{
    std::vector<std::string> ids;
    for (const std::string& s : d.details(engine::events::Kind::Loop))
        if (s.rfind(file + " ", 0) == 0)
            ids.push_back(s.substr(file.size() + 1));
    return ids;
}

// One finger: goes down, slides (one moved event a frame) and lifts, remembering where it is.
struct Finger {
    GameDriver& d;
    int id = 0;
    Vec2 at;

    void down(const Vec2& p)
    {
        at = p;
        d.down(id, p);
        d.step();
    }
    void moveTo(const Vec2& p)
    {
        at = p;
        d.move(id, p);
        d.step();
    }
    void slideTo(const Vec2& p, int steps = 4)
    {
        const Vec2 from = at;
        for (int i = 1; i <= steps; ++i)
            moveTo(from + (p - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    void up()
    {
        d.up(id, at);
        d.step();
    }
    void tap(const Vec2& p)
    {
        down(p);
        up();
    }
};

// Each chore, from the moment its tool can be taken, then the finger lifts (the level may
// have switched its touches off by then and never see it).
inline void sowAll(Finger& f)
{
    f.down(kBasketAt);
    for (const Vec2& seed : kSeedSpots)
        f.slideTo(seed + kSowFinger);
    f.up();
}

inline void rakeAll(Finger& f)
{
    f.down(kRakeAt);
    for (const Vec2& seed : kSeedSpots)
        f.slideTo(seed + kRakeFinger);
    f.up();
}

// `moves` moved events with the finger low over the field.
inline void water(Finger& f, int moves)
{
    for (int i = 0; i < moves; ++i)
        f.moveTo(Vec2(i % 2 ? 520.0f : 500.0f, 200.0f));
}

inline void waterAll(Finger& f)
{
    f.down(kCanAt);
    water(f, 127);
    f.up();
}

// Carries leaf n of `kind` from where it lies onto the heap `heap` and lifts the finger.
inline void carryLeaf(Finger& f, Level* level, int kind, int n, int heap)
{
    f.down(level->leafSprite(kind, n)->getPosition());
    f.slideTo(kHeapSpots[heap - 1], 6);
    f.up();
}

inline void sortAll(Finger& f, Level* level)
{
    for (int kind = 1; kind <= Level::kLeafKinds; ++kind)
        for (int n = 1; n <= Level::kLeavesPerKind; ++n)
            if (!level->isLeafDone(kind, n))
                carryLeaf(f, level, kind, n, kind);
}

// `moves` moved events with the mower low over the lawn.
inline void mow(Finger& f, int moves)
{
    for (int i = 0; i < moves; ++i)
        f.moveTo(Vec2(i % 2 ? 520.0f : 500.0f, 250.0f));
}

// Plays from the level's set-up on to the moment step `target` (0, 2, 4, 6, 8) can be played:
// the tool has arrived and touches are on again.
inline bool playTo(GameDriver& d, Level* level, int target)
{
    Finger f{d, 0, {}};
    d.runFor(0.6);
    if (target <= 0)
        return level->currentStep() == 0;
    sowAll(f);
    d.runFor(2.6);
    if (target <= 2)
        return level->currentStep() == 2 && level->isTouchEnabled();
    rakeAll(f);
    d.runFor(3.6);
    if (target <= 4)
        return level->currentStep() == 4 && level->isTouchEnabled();
    waterAll(f);
    d.runFor(2.8);
    if (target <= 6)
        return level->currentStep() == 6 && level->isTouchEnabled();
    sortAll(f, level);
    d.runFor(4.1);
    return level->currentStep() == 8;
}

// A fresh level 6, entered straight, and a finger.
class Level6 : public ::testing::Test {
protected:
    void SetUp() override
    {
        level = openLevel(d);
        ASSERT_NE(level, nullptr);
    }
    GameDriver d;
    Level* level = nullptr;
    Finger f{d, 0, {}};
};

}  // namespace level6
