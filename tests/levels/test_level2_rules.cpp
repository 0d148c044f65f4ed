// Level 2's rules that a playthrough does not pin down: the opening, tilt pouring, the ticks
// of each pour, the one-shot chain, the interludes, the insects, the scissors and the basket.
#include "tests/levels/test_level2_support.h"

#include "engine/audio.h"
#include "engine/texture.h"

using namespace level2;

namespace {

// Curtain runs: frames where it comes out of its parked place.
struct CurtainWatch {
    int runs = 0;
    std::vector<double> starts;
    bool shown = false;
    void look(const GameDriver& d, const Garden_PH2* level)
    {
        const bool now = level->curtain()->getPositionX() < 2000.0f;
        if (now && !shown) {
            ++runs;
            starts.push_back(d.totalTime());
        }
        shown = now;
    }
};

void runWatching(GameDriver& d, const Garden_PH2* level, CurtainWatch& w, double seconds)
{
    const double end = d.totalTime() + seconds;
    while (d.totalTime() < end - 1e-9) {
        d.step();
        w.look(d, level);
    }
}

}  // namespace

TEST(Level2Opening, NothingAnswersATouchOrATiltBeforeTheSandStep)
{
    GameDriver d;
    Garden_PH2* level = openLevel(d);
    ASSERT_NE(level, nullptr);
    const double t0 = d.totalTime();
    CurtainWatch w;
    runWatching(d, level, w, 2.5);
    const Vec2 blur = level->blurBackground()->getPosition();
    // Where the containers, the scissors and the basket will be, and the bugs' places.
    const Vec2 points[] = {kContainerHome, Vec2(900, 504), kDropBoxHome, kBugPlaces[0],
                           kFruitPlaces[2], kJarRimHome};
    d.clearEvents();
    for (const Vec2& p : points) {
        d.tap(p);
        d.drag(0, p, p + Vec2(-200, -100), 4);
        EXPECT_EQ(level->dragMode(), Garden_PH2::kDragNone);
    }
    for (int k = 0; k < 30; ++k) {
        d.tilt(-1.0, 1.0, 0.0);
        d.step();
        w.look(d, level);
    }
    EXPECT_EQ(count(d.sounds(), "OTHER BUTTON.mp3"), 0);
    EXPECT_TRUE(near(level->blurBackground()->getPosition(), blur, 0.01f));
    EXPECT_FALSE(level->touchFlag());
    // The touch flag first goes on 2.1 s after the sand step, 9.1 s in.
    ASSERT_TRUE(d.runUntil([&] { w.look(d, level); return level->touchFlag(); }, 8.0));
    EXPECT_NEAR(d.totalTime() - t0, 9.1, kSlack);
    // One curtain, at 5.2 s, over the change from the opening to the garden.
    ASSERT_EQ(w.runs, 1);
    EXPECT_NEAR(w.starts[0] - t0, 5.2, kSlack);
    EXPECT_GE(timeOf(d, Kind::Sound, "Ph2_Let's Grow some plant.mp3") - t0, 4.0 - kSlack);
}

TEST(Level2Pouring, HoldingTheSandBagTiltsItStartsTheStreamAndFillsThePotInTenths)
{
    GameDriver d;
    Garden_PH2* level = openLevel(d);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitForStep(d, level, Garden_PH2::kSand));
    d.clearEvents();
    // The hint shows the pour until the finger starts it.
    EXPECT_GT(level->hand()->getNumberOfRunningActions(), 0u);
    EXPECT_LT(level->hand()->getPositionX(), 2000.0f);
    press(d, kContainerHome);
    EXPECT_EQ(level->hand()->getNumberOfRunningActions(), 0u);
    EXPECT_GT(level->hand()->getPositionX(), 2000.0f);
    EXPECT_EQ(level->dragMode(), Garden_PH2::kDragSand);
    EXPECT_TRUE(level->pourHeld(Garden_PH2::kSand));
    const double t0 = d.totalTime();
    d.runFor(0.5);
    EXPECT_NEAR(level->containerFront(Garden_PH2::kSand)->getRotation(), -50.0f, 0.5f);
    EXPECT_NEAR(level->containerFront(Garden_PH2::kSand)->getScale(), 1.2f, 0.01f);
    ASSERT_TRUE(d.runUntil([&] { return level->pourParticle(Garden_PH2::kSand)->isActive(); }, 0.2));
    EXPECT_NEAR(timeOf(d, Kind::Loop, "") < 0 ? d.totalTime() - t0 : 0.5, 0.5, 0.1);
    bool looped = false;
    for (const std::string& s : d.details(Kind::Loop))
        looped |= s.rfind("Ph2_manure sound.mp3", 0) == 0;
    EXPECT_TRUE(looped);
    // A second finger on the bag while it pours changes nothing.
    press(d, kContainerHome + Vec2(10, 0), 1);
    EXPECT_EQ(d.details(Kind::Loop).size(), 1u);
    release(d, kContainerHome + Vec2(10, 0), 1);  // any lift, with the blur at 512: stops
    EXPECT_EQ(level->pourFlag(Garden_PH2::kSand), 0);
    release(d, kContainerHome);
    press(d, kContainerHome);
    // Every second a tenth of the full height; once full, the next tick finishes.
    std::vector<float> heights;
    for (int s = 0; s < 8 && !level->pourDone(Garden_PH2::kSand); ++s) {
        d.runFor(1.0);
        heights.push_back(level->sandFill()->getScaleY());
    }
    ASSERT_TRUE(level->pourDone(Garden_PH2::kSand));
    release(d, kContainerHome);
    ASSERT_GE(heights.size(), 5u);
    for (size_t k = 1; k + 1 < heights.size(); ++k)
        EXPECT_NEAR(heights[k] - heights[k - 1], 0.1f, 0.02f) << "tick " << k;
    EXPECT_NEAR(level->sandFill()->getScaleY(), 1.0f, 0.02f);
    EXPECT_EQ(d.details(Kind::Stop).size(), d.details(Kind::Loop).size());
    // The bag leaves, and the seeds come 1.0 s after the finish.
    d.runFor(1.7);
    EXPECT_GT(level->containerFront(Garden_PH2::kSand)->getPositionX(), 1400.0f);
    EXPECT_TRUE(level->pourActive(Garden_PH2::kSeed));
}

// Lifting the finger: the pour goes on only while the background sits in the pouring zone.
TEST(Level2Pouring, LiftingTheFingerKeepsThePourOnlyInsideThePouringZone)
{
    struct Case {
        float blurX;
        bool keepsPouring;
    };
    const Case cases[] = {{471.0f, true}, {478.0f, true}, {480.0f, true},
                          {470.5f, false}, {480.5f, false}, {490.0f, false}};
    GameDriver d;
    Garden_PH2* level = openLevel(d);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitForStep(d, level, Garden_PH2::kSand));
    for (const Case& c : cases) {
        press(d, kContainerHome);
        ASSERT_EQ(level->pourFlag(Garden_PH2::kSand), 1);
        level->blurBackground()->setPositionX(c.blurX);
        release(d, kContainerHome);
        EXPECT_EQ(level->pourFlag(Garden_PH2::kSand) == 1, c.keepsPouring) << "x " << c.blurX;
        EXPECT_FALSE(level->pourHeld(Garden_PH2::kSand));
        // Every later lift repeats the test for the same step.
        level->blurBackground()->setPositionX(500.0f);
        d.tap(kNowhere);
        EXPECT_EQ(level->pourFlag(Garden_PH2::kSand), 0) << "x " << c.blurX;
        EXPECT_EQ(level->dragMode(), Garden_PH2::kDragSand);
    }
}

TEST(Level2Pouring, TiltingPoursAtTheLeftEndAndStopsPastTheMiddleButNotUnderAFinger)
{
    GameDriver d;
    Garden_PH2* level = openLevel(d);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitForStep(d, level, Garden_PH2::kSand));
    const int sand = Garden_PH2::kSand;
    // Flat: the background drifts to the right edge and down to the bottom of its box.
    for (int k = 0; k < 200; ++k) {
        d.tilt(0.0, 0.0, -1.0);
        d.step();
    }
    EXPECT_TRUE(near(level->blurBackground()->getPosition(), Vec2(512, 483), 0.01f));
    EXPECT_EQ(level->pourFlag(sand), 0);
    // Tilted left: the background goes to x 472 and the pour starts.
    ASSERT_TRUE(d.runUntil([&] { d.tilt(-0.2, 0.0, -1.0); return level->pourFlag(sand) == 1; }, 2.0));
    EXPECT_LE(level->blurBackground()->getPositionX(), 475.0f);
    // Back to flat: it stops once the background passes x 480.
    ASSERT_TRUE(d.runUntil([&] { d.tilt(0.0, 0.0, -1.0); return level->pourFlag(sand) == 0; }, 2.0));
    EXPECT_GE(level->blurBackground()->getPositionX(), 480.0f);
    EXPECT_LE(level->blurBackground()->getPositionX(), 481.0f);
    // A finger on the bag: tilting starts or stops nothing; after the lift the tilt acts again.
    press(d, kContainerHome);
    for (int k = 0; k < 60; ++k) {
        d.tilt(0.0, 0.0, -1.0);
        d.step();
    }
    EXPECT_EQ(level->pourFlag(sand), 1);
    d.up(0, kContainerHome);
    d.step();
    EXPECT_EQ(level->pourFlag(sand), 0);  // the lift itself, with the background at 512
    level->blurBackground()->setPositionX(490.0f);
    press(d, kContainerHome);
    d.up(0, kContainerHome);
    level->blurBackground()->setPositionX(478.0f);  // lifted inside the zone: pours on
    d.step();
    ASSERT_EQ(level->pourFlag(sand), 1);
    ASSERT_TRUE(d.runUntil([&] { d.tilt(0.0, 0.0, -1.0); return level->pourFlag(sand) == 0; }, 2.0));
}

TEST(Level2Pouring, SeedsResumeTheirCountAndFertiliserCoversThem)
{
    GameDriver d;
    Garden_PH2* level = openAt(d, &Garden_PH2::Active_Seed_View);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitForStep(d, level, Garden_PH2::kSeed));
    press(d, kContainerHome);
    d.runFor(3.05);
    release(d, kContainerHome);
    EXPECT_EQ(level->pourTicks(Garden_PH2::kSeed), 3);
    for (int i = 0; i < Garden_PH2::kSeeds; ++i)
        EXPECT_EQ(level->seed(i)->getOpacity(), 0);
    d.runFor(2.0);
    EXPECT_EQ(level->pourTicks(Garden_PH2::kSeed), 3);  // stopping keeps the count
    press(d, kContainerHome);
    d.runFor(1.05);
    EXPECT_EQ(level->pourTicks(Garden_PH2::kSeed), 4);
    d.runFor(2.0);
    for (int i = 0; i < Garden_PH2::kSeeds; ++i)
        EXPECT_EQ(level->seed(i)->getOpacity(), 255) << "seed " << i + 1;
    ASSERT_TRUE(d.runUntil([&] { return level->pourDone(Garden_PH2::kSeed); }, 3.0));
    release(d, kContainerHome);

    ASSERT_TRUE(waitForStep(d, level, Garden_PH2::kFertilizer));
    EXPECT_EQ(level->dragMode(), Garden_PH2::kDragSeed);  // the old mode outlives the finger
    press(d, kContainerHome);
    EXPECT_EQ(level->dragMode(), Garden_PH2::kDragFertilizer);
    d.runFor(3.05);
    EXPECT_EQ(level->pourTicks(Garden_PH2::kFertilizer), 3);
    d.runFor(2.0);
    for (int i = 0; i < Garden_PH2::kSeeds; ++i)
        EXPECT_EQ(level->seed(i)->getOpacity(), 0) << "seed " << i + 1;
    ASSERT_TRUE(d.runUntil([&] { return level->pourDone(Garden_PH2::kFertilizer); }, 3.0));
    release(d, kContainerHome);
}

TEST(Level2Pouring, TheWaterMeterAndThePlantFollowTheTicks)
{
    GameDriver d;
    Garden_PH2* level = openAt(d, &Garden_PH2::Active_Water_View);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitForStep(d, level, Garden_PH2::kWater));
    press(d, kContainerHome);
    struct State {
        float percent;
        float smallPlantY;
        int small, medium, big;
    };
    auto now = [level] {
        return State{level->waterMeter()->getPercentage(), level->smallPlant()->getPositionY(),
                     level->smallPlant()->getOpacity(), level->mediumPlant()->getOpacity(),
                     level->bigPlant()->getOpacity()};
    };
    // The state each tick leads to, read on the frame before the next tick.
    std::vector<State> afterTick;
    State before = now();
    int ticks = 0;
    for (int f = 0; f < 8 * 60 && !level->pourDone(Garden_PH2::kWater); ++f) {
        d.step();
        const int t = level->pourTicks(Garden_PH2::kWater);
        if ((t != ticks && ticks > 0) || level->pourDone(Garden_PH2::kWater))
            afterTick.push_back(before);
        ticks = t;
        before = now();
    }
    const State expected[] = {{20, 159, 255, 0, 0}, {40, 299, 255, 0, 0}, {60, 299, 0, 255, 0},
                              {80, 299, 0, 0, 255}, {80, 299, 0, 0, 255}};
    ASSERT_EQ(afterTick.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        const State& got = afterTick[k];
        EXPECT_NEAR(got.percent, expected[k].percent, 0.5f) << "tick " << k + 1;
        EXPECT_NEAR(got.smallPlantY, expected[k].smallPlantY, 3.0f) << "tick " << k + 1;
        EXPECT_NEAR(got.small, expected[k].small, 6) << "tick " << k + 1;
        EXPECT_NEAR(got.medium, expected[k].medium, 6) << "tick " << k + 1;
        EXPECT_NEAR(got.big, expected[k].big, 6) << "tick " << k + 1;
    }
    d.runFor(1.05);
    EXPECT_NEAR(level->waterMeter()->getPercentage(), 100.0f, 0.01f);
    EXPECT_TRUE(level->pourDone(Garden_PH2::kWater));
    // The dot pops up 1.0 s after the sixth tick, before the meter slides away.
    float dotMax = 0.0f;
    for (int f = 0; f < 40; ++f) {
        d.step();
        dotMax = std::max(dotMax, level->waterMeterDot()->getScale());
    }
    EXPECT_NEAR(dotMax, 1.0f, 0.01f);
    release(d, kContainerHome);
    EXPECT_EQ(level->timeLapsePhase(), 1);
    d.runFor(1.5);
    EXPECT_LT(level->waterMeterDot()->getPositionX(), -400.0f);
}

TEST(Level2Chain, WaterDoneGivesOneCurtainAtZeroPointThreeThenTheInterludeAndTheInsects)
{
    GameDriver d;
    Garden_PH2* level = openAt(d, &Garden_PH2::Active_Water_View);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitForStep(d, level, Garden_PH2::kWater));
    press(d, kContainerHome);
    ASSERT_TRUE(d.runUntil([&] { return level->pourDone(Garden_PH2::kWater); }, 10.0));
    CurtainWatch w;
    const std::string line = "Ph2_As time passes your plants has some fruit on it.mp3";
    d.runUntil([&] { return timeOf(d, Kind::Sound, line) >= 0; }, 2.0);
    const double voiceLine = timeOf(d, Kind::Sound, line);
    ASSERT_GE(voiceLine, 0.0);
    runWatching(d, level, w, 1.5);
    release(d, kContainerHome);
    ASSERT_EQ(w.runs, 1);
    EXPECT_NEAR(w.starts[0] - voiceLine, 0.3, kSlack);
    // The interlude 2.0 s after the finish, from full night; the insects 6.0 s later, in the
    // same frame as the clearing and the next curtain.
    ASSERT_TRUE(d.runUntil([&] { return level->dayNightLayer()->getPosition() == Vec2(1, 1); }, 1.0));
    const double interlude = d.totalTime();
    EXPECT_NEAR(interlude - voiceLine, 2.0, kSlack);
    EXPECT_GE(level->nightSky()->getOpacity(), 250);
    EXPECT_LE(level->sun()->getOpacity(), 5);
    const std::string insects = "Ph2_the insects spoild your plant a bet.mp3";
    ASSERT_TRUE(d.runUntil([&] { return timeOf(d, Kind::Sound, insects) >= 0; }, 7.0));
    EXPECT_NEAR(d.totalTime() - interlude, 6.0, kSlack);
    EXPECT_GT(level->nightSky()->getPositionX(), 1000.0f);  // cleared
    EXPECT_LT(level->curtain()->getPositionX(), 2000.0f);   // and the curtain runs
}

TEST(Level2Chain, LaterInterludesLookLikeTheFirstAndLeadOnAtSixPointFive)
{
    struct Case {
        int phase;
        void (Garden_PH2::*next)();
        const char* nextLine;
    };
    const Case cases[] = {
        {2, &Garden_PH2::Active_Scissor_View, "Ph2_you need to cut the wroten lives.mp3"},
        {3, &Garden_PH2::Active_Fruit_View, nullptr},
    };
    for (const Case& c : cases) {
        GameDriver d;
        Garden_PH2* level = openAt(d, &Garden_PH2::Active_DayNight_Action);  // phase 0: nothing follows
        ASSERT_NE(level, nullptr);
        d.runFor(7.0);
        EXPECT_EQ(level->nightSky()->getOpacity(), 0);
        EXPECT_LT(level->nightSky()->getPositionX(), 1000.0f);  // never cleared in phase 0
        level->Finish_DayNight_Action();
        // The phase is set by the step before; play the step's last act directly.
        if (c.phase == 2) {
            level->Active_Bugs_View();
            for (int i = 0; i < 4; ++i)
                ASSERT_TRUE(tapSpider(d, level, i)) << "spider " << i + 1;
            d.runFor(0.6);
            for (int b = 0; b < 4; ++b)
                catchBug(d, level, b);
        } else {
            level->Active_Scissor_View();
            ASSERT_TRUE(waitForTouches(d, level));
            press(d, level->scissors()->getPosition() + Vec2(-40, 0));
            for (int leaf : {0, 2, 4, 6})
                moveTo(d, scissorsPointFor(leaf));
            release(d, scissorsPointFor(6));
            ASSERT_TRUE(d.runUntil([&] { return level->timeLapsePhase() == 3; }, 4.0));
        }
        ASSERT_EQ(level->timeLapsePhase(), c.phase);
        CurtainWatch w;
        ASSERT_TRUE(d.runUntil(
            [&] {
                w.look(d, level);
                return level->dayNightLayer()->getPosition() == Vec2(1, 1) &&
                       level->nightSky()->getPositionX() < 1000.0f;
            },
            4.0));
        const double start = d.totalTime();
        EXPECT_GE(level->nightSky()->getOpacity(), 250) << "phase " << c.phase;
        EXPECT_LE(level->sun()->getOpacity(), 5) << "phase " << c.phase;
        EXPECT_GE(level->moon()->getOpacity(), 250) << "phase " << c.phase;
        w.runs = 0;
        w.starts.clear();
        runWatching(d, level, w, 6.2);
        ASSERT_EQ(w.runs, 1) << "phase " << c.phase;
        EXPECT_NEAR(w.starts[0] - start, 5.0, kSlack);
        EXPECT_GT(level->nightSky()->getPositionX(), 1000.0f);  // cleared at 6.0, under the curtain
        runWatching(d, level, w, 0.4);
        EXPECT_EQ(w.runs, 1) << "phase " << c.phase;
        if (c.nextLine) {
            const double t = timeOf(d, Kind::Sound, c.nextLine, start);
            ASSERT_GE(t, 0.0);
            EXPECT_NEAR(t - start, 6.5, kSlack);
        } else {
            EXPECT_EQ(level->currentStrawberry(), -1);
            EXPECT_LT(level->dropBox()->getPositionX(), 1500.0f);  // the basket is coming in
        }
    }
}

TEST(Level2Insects, BugsAreCaughtOnTheFirstMoveThatMeetsTheJarAndComeBackWhenLetGo)
{
    GameDriver d;
    Garden_PH2* level = openAt(d, &Garden_PH2::Active_Bugs_View);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitForTouches(d, level));
    d.runFor(0.6);
    // Let go in the open: back to its place, crawling, the overlay shown again.
    const Vec2 from = centreOf(level->bug(1));
    dragHeld(d, from, Vec2(300, 300));
    EXPECT_EQ(level->dragMode(), Garden_PH2::kDragBug);
    EXPECT_FALSE(overlayVisible(level));
    EXPECT_EQ(level->bug(1)->getLocalZOrder(), 100);
    release(d, Vec2(300, 300));
    EXPECT_TRUE(overlayVisible(level));
    EXPECT_TRUE(near(level->bug(1)->getPosition(), kBugPlaces[1]));
    EXPECT_EQ(level->bug(1)->getLocalZOrder(), 19);
    EXPECT_EQ(level->currentBug(), -1);
    EXPECT_GT(level->bug(1)->getNumberOfRunningActions(), 0u);
    // Over the rim: caught on that move, with the finger still down.
    press(d, centreOf(level->bug(1)));
    moveTo(d, kJarRimHome + Vec2(0, 20));
    EXPECT_TRUE(level->bugCaught(1));
    EXPECT_EQ(level->dragMode(), Garden_PH2::kDragNone);
    // A second bug grabbed within 0.2 s: the caught one still goes into the jar.
    press(d, centreOf(level->bug(0)), 1);
    EXPECT_EQ(level->currentBug(), 0);
    d.runFor(0.3);
    EXPECT_EQ(level->bug(1)->getLocalZOrder(), 13);
    EXPECT_EQ(level->bug(0)->getLocalZOrder(), 100);
    release(d, kNowhere, 1);
    release(d, kNowhere, 0);
    // A caught bug cannot be taken again.
    d.runFor(0.5);
    press(d, centreOf(level->bug(1)));
    EXPECT_EQ(level->dragMode(), Garden_PH2::kDragNone);
    release(d, centreOf(level->bug(1)));
}

TEST(Level2Insects, TheEighthInsectEndsTheStepOnceWithPraiseBurstAndJarExit)
{
    GameDriver d;
    Garden_PH2* level = openAt(d, &Garden_PH2::Active_Bugs_View);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitForTouches(d, level));
    d.runFor(0.6);
    for (int c = 0; c < 4; ++c)
        catchBug(d, level, c);
    const char* praise[] = {"Ph2_Aa ha.mp3", "Ph2_good job.mp3", "Ph2_O oww.mp3", "Ph2_Wow.mp3",
                            "VIEW_8_wonderfull.mp3"};
    auto praised = [&] {
        int n = 0;
        for (const char* p : praise)
            n += count(d.sounds(), p);
        return n;
    };
    // Tapping a spider still coming down counts.
    ASSERT_TRUE(d.runUntil([&] { return centreOf(level->spiderBody(0)).y < 760.0f; }, 15.0));
    ASSERT_GT(level->spiderThread(0)->getNumberOfRunningActions(), 0u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tapSpider(d, level, i));
        EXPECT_EQ(praised(), 0);
        EXPECT_EQ(level->timeLapsePhase(), 0);
    }
    EXPECT_FALSE(level->spiderThread(0)->isVisible());
    EXPECT_EQ(level->spiderBody(0)->getParent(), level);
    ASSERT_TRUE(tapSpider(d, level, 3));
    EXPECT_EQ(praised(), 1);
    EXPECT_EQ(count(d.sounds(), "Partical_small.mp3"), 1);
    EXPECT_EQ(level->timeLapsePhase(), 2);
    d.runFor(1.0);
    EXPECT_TRUE(near(level->jarRim()->getPosition(), Vec2(874, 147)));
    // A tapped spider is gone for good; the bodies fall off the bottom.
    d.tap(Vec2(155, 500));
    EXPECT_EQ(count(d.sounds(), "Ph2_Insects kill.mp3"), 8);
    EXPECT_LT(level->spiderBody(3)->getPositionY(), -400.0f);
}

// One snip cuts the whole pair, whichever leaf of it the blades meet.
TEST(Level2Scissors, EachLeafCutsItsWholePairAndTheCheckRunsThreeSecondsAfterTheFirstMove)
{
    for (int leaf = 0; leaf < 8; ++leaf) {
        GameDriver d;
        Garden_PH2* level = openAt(d, &Garden_PH2::Active_Scissor_View);
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(waitForTouches(d, level));
        d.clearEvents();
        press(d, level->scissors()->getPosition() + Vec2(-40, 0));
        ASSERT_EQ(level->dragMode(), Garden_PH2::kDragScissor);
        moveTo(d, scissorsPointFor(leaf));
        const int partner = leaf ^ 1;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(level->leafCut(i), i == leaf || i == partner)
                << "leaf " << leaf + 1 << ": " << i + 1;
        EXPECT_EQ(count(d.sounds(), "Ph2_Scissor 2.mp3"), 1);
        // Over cut leaves again: no second snip.
        moveTo(d, scissorsPointFor(partner));
        EXPECT_EQ(count(d.sounds(), "Ph2_Scissor 2.mp3"), 1);
        release(d, scissorsPointFor(partner));
        EXPECT_TRUE(overlayVisible(level));
    }
}

TEST(Level2Scissors, HoldingStillAfterTheLastCutStillEndsTheStepAndKeepsTheOverlayHidden)
{
    GameDriver d;
    Garden_PH2* level = openAt(d, &Garden_PH2::Active_Scissor_View);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitForTouches(d, level));
    press(d, level->scissors()->getPosition() + Vec2(-40, 0));
    const double first = d.totalTime();
    moveTo(d, scissorsPointFor(0));
    d.runFor(1.0);
    moveTo(d, scissorsPointFor(2));
    moveTo(d, scissorsPointFor(4));
    moveTo(d, scissorsPointFor(6));
    // The finger stays down; the check still runs 3.0 s after the first move.
    ASSERT_TRUE(d.runUntil([&] { return level->timeLapsePhase() == 3; }, 3.0));
    EXPECT_NEAR(d.totalTime() - first, 3.0, kSlack + kFrame);
    EXPECT_EQ(level->dragMode(), Garden_PH2::kDragNone);
    EXPECT_FALSE(overlayVisible(level));
    release(d, scissorsPointFor(6));
    EXPECT_FALSE(overlayVisible(level));  // the strawberry step shows it again
    level->Active_Fruit_View();
    EXPECT_TRUE(overlayVisible(level));
}

// Quick cuts, one a frame: each cut's snip starts while an earlier one shows the closed blades,
// yet the scissors are open again 0.3 s after the last cut, and stay so.
TEST(Level2Scissors, QuickCutsLeaveTheScissorsOpenAfterTheLastSnip)
{
    GameDriver d;
    Garden_PH2* level = openAt(d, &Garden_PH2::Active_Scissor_View);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitForTouches(d, level));
    auto picture = [&] { return level->scissors()->getTexture()->name(); };
    ASSERT_EQ(picture(), "Scissor_1.png");
    press(d, level->scissors()->getPosition() + Vec2(-40, 0));
    struct Pace {
        int leaf;
        int framesAfter;
    };
    // Two cuts a frame apart, then two more while the second's blades are closed.
    const Pace cuts[] = {{0, 0}, {2, 8}, {4, 0}, {6, 0}};
    for (const Pace& c : cuts) {
        moveTo(d, scissorsPointFor(c.leaf));
        d.step(c.framesAfter);
    }
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(level->leafCut(i)) << i;
    EXPECT_EQ(count(d.sounds(), "Ph2_Scissor 2.mp3"), 4);
    d.step(18);  // 0.3 s after the last cut
    EXPECT_EQ(picture(), "Scissor_1.png");
    d.runFor(0.5);
    EXPECT_EQ(picture(), "Scissor_1.png");
    release(d, scissorsPointFor(6));
}

TEST(Level2Strawberries, APickedStrawberryCanBeTakenAgainAndStillCounts)
{
    GameDriver d;
    Garden_PH2* level = openAt(d, &Garden_PH2::Active_Fruit_View);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitForTouches(d, level));
    d.runFor(1.2);
    d.clearEvents();
    dragHeld(d, centreOf(level->strawberry(0)), Vec2(700, 300));
    EXPECT_FALSE(overlayVisible(level));
    moveTo(d, kDropBoxHome + Vec2(0, 30));
    ASSERT_TRUE(level->strawberryPicked(0));
    EXPECT_TRUE(overlayVisible(level));  // shown again at the drop, finger still down
    release(d, kDropBoxHome + Vec2(0, 30));
    // Another one grabbed within 0.2 s: the picked one still goes between back and front.
    press(d, centreOf(level->strawberry(1)), 1);
    d.runFor(0.3);
    EXPECT_EQ(level->strawberry(0)->getLocalZOrder(), 29);
    EXPECT_EQ(level->strawberry(1)->getLocalZOrder(), 50);
    release(d, kNowhere, 1);
    EXPECT_TRUE(near(level->strawberry(1)->getPosition(), kFruitPlaces[1]));
    EXPECT_EQ(level->strawberry(1)->getLocalZOrder(), 20);
    // Taken out of the basket and dropped on the basket again: the same sound.
    d.runFor(0.5);
    pickStrawberry(d, level, 0);
    EXPECT_EQ(count(d.sounds(), "Ph2_Strawberry pick &_put.mp3"), 2);
    // Taken out and let go elsewhere: back on the plant, still picked.
    d.runFor(0.5);
    dragHeld(d, centreOf(level->strawberry(0)), Vec2(300, 300));
    release(d, Vec2(300, 300));
    EXPECT_TRUE(near(level->strawberry(0)->getPosition(), kFruitPlaces[0]));
    EXPECT_TRUE(level->strawberryPicked(0));
    for (int i = 1; i < 5; ++i) {
        d.runFor(0.6);  // each drop's check has run before the next
        pickStrawberry(d, level, i);
    }
    const double dropped = d.totalTime();
    ASSERT_TRUE(d.runUntil([&] { return count(d.sounds(), "Partical_small.mp3") == 1; }, 1.0));
    EXPECT_NEAR(d.totalTime() - dropped, 0.5, kSlack + kFrame);
    d.runFor(1.1);
    EXPECT_NEAR(level->strawberry(0)->getPositionX(), 1500.0f, 0.5f);  // the one on the plant too
    EXPECT_NEAR(level->dropBox()->getPositionX(), 1500.0f, 0.5f);
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
    EXPECT_NEAR(d.totalTime() - dropped, 3.5, 0.1);
}

TEST(Level2Frame, BackKeyDuringAnInterludeLeavesAfterTheFadeWithNoStepTimerLeft)
{
    GameDriver d;
    Garden_PH2* level = openAt(d, &Garden_PH2::Active_DayNight_Action);
    ASSERT_NE(level, nullptr);
    d.runFor(1.0);
    d.clearEvents();
    d.back();
    d.step();
    EXPECT_EQ(count(d.sounds(), "OTHER BUTTON.mp3"), 1);
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 2.0));
    d.runFor(8.0);
    EXPECT_EQ(d.layerClass(), "GARDEN_LEVEL_PHASE");
    EXPECT_EQ(count(d.sounds(), "Ph2_the insects spoild your plant a bet.mp3"), 0);
}

TEST(Level2Frame, ManyFingersAtOnceUseOneTouchAndNeverOverrun)
{
    GameDriver d;
    Garden_PH2* level = openLevel(d);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitForStep(d, level, Garden_PH2::kSand));
    for (int f = 0; f < 8; ++f)
        d.down(f, kContainerHome + Vec2(5.0f * f, 0));
    d.step();
    EXPECT_EQ(level->pourFlag(Garden_PH2::kSand), 1);
    for (int f = 0; f < 8; ++f)
        d.move(f, Vec2(100.0f + 50.0f * f, 100));
    d.step();
    for (int f = 0; f < 8; ++f)
        d.up(f, Vec2(100.0f + 50.0f * f, 100));
    d.step();
    EXPECT_EQ(level->pourFlag(Garden_PH2::kSand), 0);
    EXPECT_FALSE(level->pourHeld(Garden_PH2::kSand));
}
