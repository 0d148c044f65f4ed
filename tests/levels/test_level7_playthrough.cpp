// Level 7, the strawberry pots: entered from the level map's card 7, played through sowing,
// watering, the insects, the turning and the harvest with real touches, and back to the map.
#include "tests/levels/test_level7_support.h"

#include "Globals.h"
#include "tests/support/tour.h"
#include "tests/support/visibility.h"

using namespace level7;
using tbtest::expectShown;
using tbtest::tourShot;

namespace {

// The playthrough itself, run plain and with the visibility check.
void playFromTheCard(GameDriver& d)
{
    ASSERT_TRUE(d.enterLevel(7));
    Garden_PH7* level = levelOf(d);
    ASSERT_NE(level, nullptr);
    Garden_PH7Probe probe{level};
    EXPECT_EQ(Which_level, 7);
    bool reported = false;
    for (const std::string& call : d.hostCalls())
        reported |= call.find(" sendScreen ") != std::string::npos &&
                    call.find(" Tindlebrook_Garden_PH7") != std::string::npos;
    EXPECT_TRUE(reported);
    const double start = timeOf(d, Kind::Sound, kOpeningLine);
    ASSERT_GE(start, 0.0);

    // Sowing: the packet comes in and each pot takes it once.
    ASSERT_TRUE(d.runUntil([&] { return near(probe.packet()->getPosition(), kPacketHome); }, 3.0));
    const int order[6] = {4, 0, 5, 1, 3, 2};
    tourShot(d, "07-opening");
    for (int i : order)
        ASSERT_TRUE(sow(d, probe, i)) << "pot " << i + 1;
    ASSERT_TRUE(d.runUntil([&] { return probe.waterActive(); }, 2.0));
    EXPECT_EQ(count(d.sounds(), "phase7_seeds.mp3"), 6);
    EXPECT_EQ(count(d.sounds(), "phase7_add some water.mp3"), 1);
    EXPECT_EQ(d.byParticleFile("puzzleSuccess.plist").size(), 1u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(probe.sprout(i)->getScale(), 1.0f) << "sprout " << i + 1;

    // Watering: the can comes in; each pot grows its green bunch and the meter fills.
    ASSERT_TRUE(d.runUntil([&] { return near(probe.can()->getPosition(), kCanHome); }, 3.0));
    for (int i : order)
        ASSERT_TRUE(water(d, probe, i)) << "pot " << i + 1;
    ASSERT_TRUE(d.runUntil([&] { return probe.insectsActive() == 1; }, 3.0));
    EXPECT_FLOAT_EQ(probe.meterFill()->getPercentage(), 100.0f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(probe.greenBunch(i)->isVisible()) << "bunch " << i + 1;
        EXPECT_EQ(probe.sprout(i)->getTexture()->name(), "Ph7_Leafs_Green2.png");
    }
    EXPECT_EQ(count(d.sounds(), "phase7_water-bucket-pouring.mp3"), 6);

    // The insects: all sixteen tapped away.
    ASSERT_TRUE(waitForTouches(d, level));
    d.runFor(1.2);  // the plants have grown and the spider is down
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(probe.sprout(i)->getTexture()->name(), "Ph7_Leafs_Green3.png");
    ASSERT_TRUE(killAll(d, probe));
    EXPECT_EQ(count(d.sounds(), "phase7_Insects_kill.mp3"), 16);
    ASSERT_TRUE(d.runUntil([&] { return probe.stage() == 1; }, 2.0));
    EXPECT_TRUE(near(probe.topView()->getPosition(), Vec2(0, 0)));

    // Turning: every top-view pot ripens.
    for (int k = 0; k < 6; ++k) {
        expectShown(d, probe.topPot(k), "turning: top-view pot " + std::to_string(k + 1));
        turn(d, probe, k);
        EXPECT_EQ(probe.turned(k), 1) << "top-view pot " << k + 1;
        EXPECT_TRUE(probe.topRipe(k)->isVisible());
    }
    ASSERT_TRUE(d.runUntil([&] { return probe.stage() == 2; }, 2.0));
    EXPECT_TRUE(near(probe.basket()->getPosition(), Vec2(0, 0)));
    EXPECT_EQ(probe.topView()->getPositionX(), Garden_PH7::kParked);

    // The harvest: each tap slides the basket under the bunch and drops it in.
    for (int i : order) {
        ASSERT_TRUE(d.runUntil([&] { return probe.busy() == 0; }, 2.0));
        expectShown(d, probe.redBunch(i), "harvest: bunch " + std::to_string(i + 1));
        d.tap(probe.redBunch(i)->getPosition());
        EXPECT_EQ(probe.picked(i), 1) << "bunch " << i + 1;
    }
    const double lastPick = d.totalTime();
    tourShot(d, "07-end", 1.0);
    EXPECT_EQ(count(d.sounds(), "phase7_strawberry pick.mp3"), 6);
    d.runFor(0.6);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(probe.basketBunch(i)->isVisible()) << "basket bunch " << i + 1;
    // Hands 5 and 6 were never needed; the meter's dot was never seen.
    EXPECT_FALSE(probe.hand(4)->isVisible());
    EXPECT_FALSE(probe.hand(5)->isVisible());
    EXPECT_EQ(probe.meterDot()->getScale(), 0.0f);

    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 4.0));
    const double back = timeOf(d, Kind::Scene, "GARDEN_LEVEL_PHASE", lastPick);
    // 2.0 s to the end member, then the 0.5 s fade.
    EXPECT_NEAR(back - lastPick, 2.5, 0.1);
    EXPECT_EQ(d.logCount("a scene change while a fade runs is dropped"), 0);
}

}  // namespace

TEST(Level7Playthrough, FromTheCardThroughEveryStepBackToTheLevelMap)
{
    GameDriver d;
    tbtest::TourRecording tour(d, "level07", "level 7 from its card on the level map to its end");
    playFromTheCard(d);
}

TEST(Level7Visibility, EveryTouchedObjectShows)
{
    GameDriver d(tbtest::visibilityOptions());
    tbtest::VisibilityCheck check(d, 7);
    playFromTheCard(d);
}
