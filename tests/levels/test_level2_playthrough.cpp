// Level 2, the strawberry plant: entered from the level map's card 2, played through the four
// pours, the insects, the pruning and the picking with real touches, and back to the map.
#include "tests/levels/test_level2_support.h"

#include "Globals.h"
#include "tests/support/tour.h"
#include "tests/support/visibility.h"

using namespace level2;
using tbtest::expectShown;
using tbtest::tourShot;

namespace {

// The playthrough itself, run plain and with the visibility check.
void playFromTheCard(GameDriver& d)
{
    // A failed ASSERT_ returns from this function only, so it has to stay void, and its callers
    // should put nothing after the call that relies on the level having been finished.
    ASSERT_TRUE(d.enterLevel(2));
    Garden_PH2* level = levelOf(d);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Which_level, 2);
    bool reported = false;
    for (const std::string& call : d.hostCalls())
        reported |= call.find(" sendScreen ") != std::string::npos &&
                    call.find("Tindlebrook_Garden_PH2") != std::string::npos;
    EXPECT_TRUE(reported);
    const double start = timeOf(d, Kind::Sound, "Ph2_Morning sound.mp3");
    ASSERT_GE(start, 0.0);

    // The four pours, each by holding its container.
    const int steps[4] = {Garden_PH2::kSand, Garden_PH2::kSeed, Garden_PH2::kFertilizer,
                          Garden_PH2::kWater};
    // Matched by index with steps, so a reordering must change both arrays.
    const char* const pours[4] = {"the sand", "the seeds", "the fertiliser", "the water"};
    for (int i = 0; i < 4; ++i) {
        const int step = steps[i];
        // A container answers only once its own step is open; the seeds, for one, come 1.0 s after
        // the sand is done.
        ASSERT_TRUE(waitForStep(d, level, step)) << "step " << step;
        if (i == 0)
            tourShot(d, "02-opening");
        // The water pot is two sprites of one picture, one over the other: one object.
        std::vector<engine::Node*> container{level->containerFront(step)};
        if (step == Garden_PH2::kWater)
            container = d.byTexture("Ph2_Water_Pot.png");
        expectShown(d, container, std::string("pouring: ") + pours[i]);
        ASSERT_TRUE(pourByHolding(d, level, step)) << "step " << step;
    }
    EXPECT_GE(level->sandFill()->getScaleY(), 0.99f);
    // Exactly one of each: a step that opened twice would repeat its spoken line and count 2.
    EXPECT_EQ(count(d.sounds(), "Ph2_Take some mud in the port.mp3"), 1);
    EXPECT_EQ(count(d.sounds(), "Ph2_put some seeds in to it.mp3"), 1);
    EXPECT_EQ(count(d.sounds(), "Ph2_add some Menyore.mp3"), 1);
    EXPECT_EQ(count(d.sounds(), "Ph2_water the plant.mp3"), 1);
    ASSERT_TRUE(d.runUntil([&] { return level->timeLapsePhase() == 1; }, 1.5));
    // The water ticks fade the small plant into the medium and then the big one, so by the end of
    // the pour only the big one may be opaque.
    EXPECT_EQ(level->bigPlant()->getOpacity(), 255);
    EXPECT_EQ(level->mediumPlant()->getOpacity(), 0);

    // The first interlude, then the insects.
    ASSERT_TRUE(d.runUntil([&] { return level->dayNightLayer()->getPosition() == Vec2(1, 1); }, 4.0));
    // The insects' line comes 6.0 s after the interlude starts, which leaves a second to spare.
    ASSERT_TRUE(d.runUntil(
        [&] { return count(d.sounds(), "Ph2_the insects spoild your plant a bet.mp3") == 1; }, 7.0));
    ASSERT_TRUE(waitForTouches(d, level));
    d.runFor(0.5);  // the jar has come up
    expectShown(d, level->jarRim(), "insects: the jar");
    for (int c = 0; c < 4; ++c) {
        expectShown(d, level->bug(c), "insects: bug " + std::to_string(c + 1));
        catchBug(d, level, c);
        EXPECT_TRUE(level->bugCaught(c)) << "bug " << c + 1;
    }
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(tapSpider(d, level, i)) << "spider " << i + 1;
    // Four bugs and four spiders, one sound each.
    EXPECT_EQ(count(d.sounds(), "Ph2_Insects kill.mp3"), 8);
    // The last insect sets the phase at once, so no wait is needed here.
    EXPECT_EQ(level->timeLapsePhase(), 2);

    // The second interlude, then pruning: the blades over one leaf of each pair.
    ASSERT_TRUE(d.runUntil([&] { return near(level->scissors()->getPosition(), Vec2(958, 504)) &&
                                        level->touchFlag(); },
                           12.0));
    // Worked out before the press, because the scissors follow the finger afterwards; from (958,
    // 504) the grip is about (918, 504).
    const Vec2 grip = level->scissors()->getPosition() + Vec2(-40, 0);
    expectShown(d, level->scissors(), "pruning: the scissors");
    // Leaves pair up as 0-1, 2-3, 4-5 and 6-7, so these four touch each pair once.
    for (int leaf : {0, 3, 4, 7})
        expectShown(d, level->rottenLeaf(leaf), "pruning: rotten leaf " + std::to_string(leaf + 1));
    press(d, grip);
    EXPECT_EQ(level->dragMode(), Garden_PH2::kDragScissor);
    for (int leaf : {0, 3, 4, 7}) {
        // Offsets of 30, 20, 10 and 0 bring the blades down onto the leaf from above, with the
        // finger held throughout.
        for (int k = 1; k <= 4; ++k)
            moveTo(d, scissorsPointFor(leaf) + Vec2(0, 10.0f * (4 - k)));
    }
    release(d, scissorsPointFor(7));
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(level->leafCut(i)) << "leaf " << i + 1;
    // One snip per pair: further moves over leaves already cut add no sound.
    EXPECT_EQ(count(d.sounds(), "Ph2_Scissor 2.mp3"), 4);
    // The step's end is checked 3.0 s after the first scissors move, not after the last cut.
    ASSERT_TRUE(d.runUntil([&] { return level->timeLapsePhase() == 3; }, 4.0));
    EXPECT_EQ(count(d.sounds(), "Ph2_the plant is growing so well.mp3"), 1);

    // The third interlude, then picking the five strawberries.
    ASSERT_TRUE(d.runUntil([&] { return level->touchFlag() &&
                                        near(level->dropBox()->getPosition(), kDropBoxHome); },
                           14.0));
    d.runFor(1.2);  // every strawberry has popped up
    const std::vector<engine::Node*> basket = d.byTexture("Ph2_basket_Front.png");
    // Calling front() on an empty vector is undefined, so a missing basket is passed on as a null
    // pointer.
    expectShown(d, basket.empty() ? nullptr : basket.front(), "picking: the basket");
    for (int i = 0; i < 5; ++i) {
        expectShown(d, level->strawberry(i), "picking: strawberry " + std::to_string(i + 1));
        pickStrawberry(d, level, i);
        EXPECT_TRUE(level->strawberryPicked(i)) << "strawberry " << i + 1;
    }
    // Taken before the tour shot, so that any time the shot uses counts towards the 3.5 s below.
    const double dropped = d.totalTime();
    tourShot(d, "02-end", 1.0);
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 5.0));
    // Searching from the last drop skips the map's earlier appearance, when the level was entered
    // from it.
    const double mapAt = timeOf(d, Kind::Scene, "GARDEN_LEVEL_PHASE", dropped);
    ASSERT_GE(mapAt, 0.0);
    EXPECT_NEAR(mapAt - dropped, 3.5, 0.1);
    EXPECT_EQ(count(d.sounds(), "Ph2_Strawberry pick &_put.mp3"), 5);
    EXPECT_GE(count(d.sounds(), "Partical_small.mp3"), 6);
}

}  // namespace

TEST(Level2Playthrough, FromTheCardThroughEveryStepBackToTheLevelMap)
{
    GameDriver d;
    // Declared after the driver, so it is destroyed first, while the driver it was given still
    // exists.
    tbtest::TourRecording tour(d, "level02", "level 2 from its card on the level map to its end");
    playFromTheCard(d);
}

TEST(Level2Visibility, EveryTouchedObjectShows)
{
    GameDriver d(tbtest::visibilityOptions());
    // Created before the playthrough so that it is in place for every expectShown call.
    tbtest::VisibilityCheck check(d, 2);
    playFromTheCard(d);
}
