// Level 6's rules from the watered field on: each leaf onto the heap of its own kind only, leaves
// on their heaps for good, the praise after a heap, the mower's limits and its engine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "test_level6_support.h"

using engine::Vec2;
using engine::events::Kind;
using namespace level6;

namespace {

// The praise timing check below allows 2.5 of these frames, about 0.042 s, because sounds can only
// start on a frame.
constexpr double kFrame = 1.0 / 60.0;

// ---- the leaves ----

struct DropCase {
    // All three numbers count from 1, as the level's accessors do; kHeapSpots counts from 0, hence
    // the heap - 1 when a case is played.
    int kind;
    int leaf;
    int heap;
};

// All nine cases run on one level, so each starts from the state the last one left. The six wrong
// drops come first: a leaf sent home can be taken again, while one on its own heap stays there.
// Leaf 1 of kind 1 goes to heap 2 at (202, 290) and jumps home, and in the seventh case it lands
// on heap 1, taking that count from 0 to 1.
TEST_F(Level6, ALeafCountsOnlyOnTheHeapOfItsKindElseJumpsHome)
{
    ASSERT_TRUE(playTo(d, level, 6));
    const DropCase cases[] = {
        {1, 1, 2}, {1, 2, 3}, {2, 1, 1}, {2, 2, 3}, {3, 1, 1}, {3, 2, 2},
        {1, 1, 1}, {2, 1, 2}, {3, 1, 3},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " leaf " + std::to_string(c.leaf) +
                     " on heap " + std::to_string(c.heap));
        // Cleared for each case, so the pick and swish counts below belong to this leaf alone.
        d.clearEvents();
        const int before = level->heapCount(c.kind);
        f.down(level->leafSprite(c.kind, c.leaf)->getPosition());
        EXPECT_TRUE(level->isLeafHeld(c.kind, c.leaf));
        EXPECT_EQ(count(d.sounds(), "VIEW_9_Pick.mp3"), 1);
        f.slideTo(kHeapSpots[c.heap - 1], 6);
        // A carried leaf is raised to order 200, and a miss must bring it back to 10 as well as
        // home.
        EXPECT_EQ(level->leafSprite(c.kind, c.leaf)->getLocalZOrder(), 200);
        EXPECT_FALSE(d.firstByTag(900)->isVisible());
        f.up();
        EXPECT_TRUE(d.firstByTag(900)->isVisible());
        if (c.heap == c.kind) {
            EXPECT_TRUE(level->isLeafDone(c.kind, c.leaf));
            EXPECT_EQ(level->heapCount(c.kind), before + 1);
            EXPECT_EQ(count(d.sounds(), "VIEW_12_Swish 1.mp3"), 1);
        } else {
            EXPECT_FALSE(level->isLeafDone(c.kind, c.leaf));
            EXPECT_FALSE(level->isLeafHeld(c.kind, c.leaf));
            EXPECT_EQ(level->leafSprite(c.kind, c.leaf)->getPosition(),
                      level->leafHome(c.kind, c.leaf));
            EXPECT_EQ(level->leafSprite(c.kind, c.leaf)->getLocalZOrder(), 10);
            EXPECT_EQ(level->heapCount(c.kind), before);
            EXPECT_EQ(count(d.sounds(), "VIEW_12_Swish 1.mp3"), 0);
        }
    }
}

TEST_F(Level6, ALeafOnItsHeapCannotBeTakenAgain)
{
    ASSERT_TRUE(playTo(d, level, 6));
    carryLeaf(f, level, 1, 1, 1);
    ASSERT_TRUE(level->isLeafDone(1, 1));
    // Gives the leaf time to settle, since the exact position and angle are compared next.
    d.runFor(2.1);
    engine::Sprite* leaf = level->leafSprite(1, 1);
    EXPECT_EQ(leaf->getPosition(), kHeapSpots[0]);
    // Whole turns count as upright: a rotation of 360 gives fmod(720, 360) = 0.
    EXPECT_NEAR(std::fmod(leaf->getRotation() + 360.0f, 360.0f), 0.0f, 0.01f);
    d.clearEvents();
    f.down(kHeapSpots[0]);
    // Not even the pick sound may play; the slide that follows would drag the leaf along if the
    // touch had taken it.
    EXPECT_TRUE(d.sounds().empty());
    f.slideTo(Vec2(800, 600), 6);
    f.up();
    EXPECT_EQ(leaf->getPosition(), kHeapSpots[0]);
    EXPECT_EQ(level->heapCount(1), 1);
}

TEST_F(Level6, ALeafLyingOnItsHeapCountsAtTheFirstTouchEnd)
{
    ASSERT_TRUE(playTo(d, level, 6));
    // As a leaf whose turned box reaches its heap where it lies.
    level->leafSprite(3, 4)->setPosition(kHeapSpots[2] + Vec2(40, 0));
    d.clearEvents();
    // The tap lands far from the leaf, so the touch end has to test leaves that no finger holds.
    f.tap(Vec2(900, 650));
    EXPECT_TRUE(level->isLeafDone(3, 4));
    EXPECT_EQ(level->heapCount(3), 1);
    EXPECT_EQ(count(d.sounds(), "VIEW_12_Swish 1.mp3"), 1);
    for (int kind = 1; kind <= 2; ++kind)
        EXPECT_EQ(level->heapCount(kind), 0);
}

// A touch takes at most one leaf per index, and here the lower kind wins: leaf 1 of kind 1 shuts
// out leaf 1 of kind 2, while leaf 2 of kind 1 still comes along.
TEST_F(Level6, OneTouchTakesOverlappingLeavesOfDifferentIndexesOnly)
{
    ASSERT_TRUE(playTo(d, level, 6));
    // Leaf 1 of kind 1 and leaf 2 of kind 1 (same kind, other index) and leaf 1 of kind 2
    // (other kind, same index) all brought under one point.
    const Vec2 p(800, 600);
    level->leafSprite(1, 1)->setPosition(p);
    level->leafSprite(1, 2)->setPosition(p);
    level->leafSprite(2, 1)->setPosition(p);
    d.clearEvents();
    f.down(p);
    EXPECT_TRUE(level->isLeafHeld(1, 1));
    EXPECT_TRUE(level->isLeafHeld(1, 2));
    EXPECT_FALSE(level->isLeafHeld(2, 1));
    EXPECT_EQ(count(d.sounds(), "VIEW_9_Pick.mp3"), 2);
    f.slideTo(kHeapSpots[0], 6);
    f.up();
    EXPECT_TRUE(level->isLeafDone(1, 1));
    EXPECT_TRUE(level->isLeafDone(1, 2));
    EXPECT_EQ(level->heapCount(1), 2);
    // This leaf was never held, yet it leaves the point where the test put it: the touch end sends
    // home leaves that are not on their heap.
    EXPECT_EQ(level->leafSprite(2, 1)->getPosition(), level->leafHome(2, 1));
}

// ---- mowing ----

TEST_F(Level6, TheMowerMovesSidewaysOnlyAboveThreeEightyFiveAndTheEngineRunsOn)
{
    ASSERT_TRUE(playTo(d, level, 8));
    f.down(kMowerAt);
    ASSERT_EQ(level->currentStep(), 9);
    // Read only after the mower is taken, because taking it starts a new loop with a new id.
    const unsigned int engineLoop = level->cutterLoopId();
    d.clearEvents();
    f.moveTo(Vec2(600, 500));
    // At y 500 only x follows the finger and y keeps its 234. The brush is parked at y 100000, out
    // of reach of the lawn, so the opacity stays 0.
    EXPECT_EQ(level->mowerLayer()->getPosition(), Vec2(600, 234));
    EXPECT_EQ(level->brush()->getPosition(), Vec2(600, 100000));
    EXPECT_EQ(level->mowerLayer()->getLocalZOrder(), 110);
    EXPECT_EQ(level->sun()->getLocalZOrder(), 100);
    EXPECT_EQ(level->mownLawn()->getOpacity(), 0);
    // The limit itself still counts: at exactly 385 the mower follows on both axes and this one
    // move adds 2 to the opacity.
    f.moveTo(Vec2(600, 385));
    EXPECT_EQ(level->mowerLayer()->getPosition(), Vec2(600, 385));
    EXPECT_EQ(level->mownLawn()->getOpacity(), 2);
    // The finger lifts and comes back: the engine never stopped, mowing goes on.
    f.up();
    // The finger lands away from the mower, but at step 9 it need not be grabbed again. Three more
    // moves take the opacity from 2 to 2 + 3 * 2 = 8.
    f.down(Vec2(100, 600));
    EXPECT_EQ(level->currentStep(), 9);
    mow(f, 3);
    EXPECT_EQ(level->mownLawn()->getOpacity(), 8);
    f.up();
    EXPECT_EQ(count(d.details(Kind::Stop), std::to_string(engineLoop)), 0);
    EXPECT_TRUE(loopIds(d, "View_6_grass_cutter_sound.m4a").empty());
}

// Between the third heap and the mower's arrival the mower waits unseen: a tap where it waits
// takes nothing; taken while it bounces in, it stays under the finger.
TEST_F(Level6, TheMowerIsTakenOnlyOnceItIsOnView)
{
    ASSERT_TRUE(playTo(d, level, 6));
    // Sorting by hand instead of calling playTo with 8 skips its 4.1 s wait, which would end with
    // the mower already in place.
    sortAll(f, level);
    ASSERT_EQ(level->currentStep(), 8);
    ASSERT_FALSE(level->mowerLayer()->isVisible());
    d.clearEvents();
    const Vec2 waiting = level->mowerLayer()->getPosition();
    for (const Vec2& p : {Vec2(20, 20), waiting}) {
        f.down(p);
        f.moveTo(Vec2(500, 250));
        f.up();
    }
    EXPECT_EQ(level->currentStep(), 8);
    EXPECT_EQ(level->mownLawn()->getOpacity(), 0);
    EXPECT_TRUE(loopIds(d, "View_6_grass_cutter_sound.m4a").empty());
    EXPECT_EQ(level->mowerLayer()->getPosition(), waiting);

    ASSERT_TRUE(d.runUntil([&] { return level->mowerLayer()->isVisible(); }, 4.0));
    // Five frames leave the mower visible but short of its resting place.
    d.step(5);
    const Vec2 grabbed = level->mowerLayer()->getPosition();
    ASSERT_NE(grabbed, kMowerAt) << "still on its way in";
    f.down(grabbed);
    ASSERT_EQ(level->currentStep(), 9);
    // If its entrance were still running, this second would carry the mower away from the finger.
    d.runFor(1.0);
    EXPECT_EQ(level->mowerLayer()->getPosition(), grabbed);
    f.moveTo(Vec2(600, 250));
    EXPECT_EQ(level->mowerLayer()->getPosition(), Vec2(600, 250));
    f.up();
}

TEST_F(Level6, MowingOffTheLawnMowsNothing)
{
    ASSERT_TRUE(playTo(d, level, 8));
    f.down(kMowerAt);
    // The lawn's box ends at x 722; the brush is 80 wide.
    for (int i = 0; i < 5; ++i)
        f.moveTo(Vec2(800.0f + static_cast<float>(i), 300.0f));
    EXPECT_EQ(level->mownLawn()->getOpacity(), 0);
    // Centred on 760, the brush reaches left to 760 - 40 = 720, just inside the edge at 722, so
    // one move counts. Centred on 800 it began at 760 and missed.
    f.moveTo(Vec2(760, 300));
    EXPECT_EQ(level->mownLawn()->getOpacity(), 2);
    f.up();
}

TEST_F(Level6, ACompleteHeapSparklesThenOnePraiseFollows)
{
    ASSERT_TRUE(playTo(d, level, 6));
    d.clearEvents();
    for (int n = 1; n <= Level::kLeavesPerKind; ++n)
        carryLeaf(f, level, 1, n, 1);
    ASSERT_TRUE(level->isHeapComplete(1));
    EXPECT_FALSE(level->isHeapComplete(2));
    // One full heap does not move the level on; the step changes only after all three.
    EXPECT_EQ(level->currentStep(), 6);
    const std::vector<double> sparkle = soundTimes(d, "Partical_small.mp3");
    ASSERT_EQ(sparkle.size(), 1u);
    // Other sparkles may be alive at the same time, so one at this heap is enough.
    bool atHeap = false;
    for (engine::Node* n : d.byParticleFile("sparkles.plist"))
        atHeap = atHeap || n->getPosition() == kHeapSpots[0];
    EXPECT_TRUE(atHeap);
    // Long enough to hear the praise due 1.0 s after the sparkle, and a second one close behind it
    // would break the count of 1.
    d.runFor(1.2);
    int praised = 0;
    for (const engine::events::Event& e : d.events(Kind::Sound))
        if (isPraise(e.details)) {
            ++praised;
            EXPECT_NEAR(e.time - sparkle[0], 1.0, 2.5 * kFrame);
        }
    EXPECT_EQ(praised, 1);
    // The closing line belongs to the end of the level and must not follow a single heap.
    EXPECT_TRUE(soundTimes(d, kClosing).empty());
}

}  // namespace
