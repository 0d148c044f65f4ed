// Level 7, the insect step: the insects come with the grown plants, each kind's splat, taps on
// overlapping insects, the spider's fixed square, bees flying on after a kill, and the last tap.
#include "tests/levels/test_level7_support.h"

#include "engine/node.h"

using namespace level7;

namespace {

class Level7Insects : public ::testing::Test {
protected:
    void SetUp() override
    {
        level = openLevel(d);
        ASSERT_NE(level, nullptr);
        probe.g = level;
        ASSERT_TRUE(jumpToInsects(d, probe));
        d.runFor(1.2);  // faded in, the plants have grown, the spider is on its way down
    }

    // Bees off the screen, so a tap meets only the insect a case aims at.
    void parkBees()
    {
        for (int n = 13; n < 16; ++n) {
            probe.insect(n)->stopAllActions();
            probe.insect(n)->setPosition(Vec2(Garden_PH7::kParked, Garden_PH7::kParked));
        }
    }

    int alive()
    {
        int n = 0;
        for (int i = 0; i < Garden_PH7::kInsects; ++i)
            n += probe.killed(i) ? 0 : 1;
        return n;
    }

    GameDriver d;
    Garden_PH7* level = nullptr;
    Garden_PH7Probe probe;
};

}  // namespace

TEST(Level7InsectsBefore, InsectsWaitHiddenUntilTheWateringIsDone)
{
    GameDriver d;
    Garden_PH7* level = openLevel(d);
    ASSERT_NE(level, nullptr);
    Garden_PH7Probe probe{level};
    d.runFor(2.5);
    for (int n = 0; n < Garden_PH7::kInsects; ++n) {
        EXPECT_FALSE(probe.insect(n)->isVisible()) << "insect " << n + 1;
        EXPECT_EQ(probe.insect(n)->getOpacity(), 0) << "insect " << n + 1;
    }
    // A tap on a bug's place is nothing yet.
    d.tap(Vec2(146, 491));
    EXPECT_EQ(probe.killed(1), 0);
    EXPECT_EQ(count(d.sounds(), "phase7_Insects_kill.mp3"), 0);
}

TEST_F(Level7Insects, StepShowsTheInsectsTheHandAndTheGrownPlants)
{
    EXPECT_EQ(probe.insectsActive(), 1);
    EXPECT_TRUE(probe.hand(2)->isVisible());
    const std::vector<std::string> sounds = d.sounds();
    EXPECT_EQ(count(sounds, "phase7_insects & bug.mp3") + count(sounds, kKillLine), 1);
    for (int n = 0; n < Garden_PH7::kInsects; ++n) {
        EXPECT_TRUE(probe.insect(n)->isVisible()) << "insect " << n + 1;
        EXPECT_EQ(probe.insect(n)->getOpacity(), 255) << "insect " << n + 1;
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(probe.sprout(i)->getTexture()->name(), "Ph7_Leafs_Green3.png");
        const engine::Size plant = probe.sprout(i)->getContentSize();
        EXPECT_TRUE(near(probe.greenBunch(i)->getPosition(), Vec2(plant.width / 0.97f, plant.height / 0.97f)));
    }
    // The spider comes down its thread in 2.0 s and then bobs about (512, 780).
    d.runFor(1.0);
    EXPECT_NEAR(probe.insect(12)->getPositionX(), 512.0f, 0.01f);
    EXPECT_NEAR(probe.insect(12)->getPositionY(), 780.0f, 21.0f);
}

// Each kind leaves a splat of its own tint; the splat stands above the insect, or at the touch
// for the spider.
struct Splat {
    int insect;
    engine::Color3B tint;
};

TEST_F(Level7Insects, EachKindLeavesItsOwnSplat)
{
    parkBees();
    probe.insect(13)->setPosition(Vec2(300, 650));
    const Splat cases[] = {
        {0, {200, 255, 166}}, {4, {55, 16, 93}}, {8, {255, 0, 0}}, {12, {0, 0, 0}}, {13, {255, 255, 0}},
    };
    int kills = 0;
    for (const Splat& c : cases) {
        const Vec2 p = c.insect == 12 ? Vec2(495, 575) : probe.insect(c.insect)->getPosition();
        d.tap(p);
        ++kills;
        SCOPED_TRACE("insect " + std::to_string(c.insect + 1));
        EXPECT_EQ(probe.killed(c.insect), 1);
        EXPECT_FALSE(probe.insect(c.insect)->isVisible());
        EXPECT_FALSE(probe.hand(2)->isVisible());
        EXPECT_EQ(probe.splat()->getColor(), c.tint);
        const Vec2 at = c.insect == 12 ? p : probe.insect(c.insect)->getPosition() + Vec2(0, 20);
        EXPECT_TRUE(near(probe.splat()->getPosition(), at));
        EXPECT_EQ(count(d.sounds(), "phase7_Insects_kill.mp3"), kills);
        EXPECT_EQ(probe.killedCounter(), kills);
    }
    // The splat runs its five pictures and keeps the last one where it stands.
    d.runFor(0.8);
    EXPECT_EQ(probe.splat()->getTexture()->name(), "cocroach_germs_blast_5.png");
    EXPECT_TRUE(near(probe.splat()->getPosition(), Vec2(300, 670)));
}

TEST_F(Level7Insects, OneTapOnOverlappingInsectsKillsThemAll)
{
    parkBees();
    // Bug 5 (kind 2) crawls onto bug 1 (kind 1).
    probe.insect(4)->setPosition(Vec2(860, 480));
    d.tap(Vec2(862, 482));
    EXPECT_EQ(probe.killed(0), 1);
    EXPECT_EQ(probe.killed(4), 1);
    EXPECT_EQ(probe.killedCounter(), 2);
    EXPECT_EQ(count(d.sounds(), "phase7_Insects_kill.mp3"), 2);
    // The splat ends at the later one in the insects' order.
    EXPECT_TRUE(near(probe.splat()->getPosition(), Vec2(860, 500)));
    EXPECT_EQ(probe.splat()->getColor(), engine::Color3B(55, 16, 93));

    // Tapping there again kills nothing more.
    d.tap(Vec2(862, 482));
    EXPECT_EQ(probe.killedCounter(), 2);
    EXPECT_EQ(count(d.sounds(), "phase7_Insects_kill.mp3"), 2);
}

// The spider counts only inside the fixed square from (488, 569), 50 wide and high (edges
// included), wherever the spider itself hangs.
struct SpiderTap {
    Vec2 at;
    bool kills;
};

TEST_F(Level7Insects, SpiderCountsOnlyInsideItsFixedSquare)
{
    parkBees();
    const SpiderTap cases[] = {
        {{488, 569}, true},  {{538, 619}, true},  {{488, 619}, true},  {{538, 569}, true},
        {{487, 594}, false}, {{539, 594}, false}, {{513, 568}, false}, {{513, 620}, false},
        // On the spider's own picture but outside the square.
        {{512, 700}, false},
    };
    for (const SpiderTap& c : cases) {
        probe.killed(12) = 0;
        probe.killedCounter() = 0;
        probe.insect(12)->setVisible(true);
        d.tap(c.at);
        EXPECT_EQ(probe.killed(12), c.kills ? 1 : 0) << "tap at (" << c.at.x << ", " << c.at.y << ")";
    }
    // Moved far away, it still dies in its square.
    probe.insect(12)->stopAllActions();
    probe.insect(12)->setPosition(Vec2(100, 780));
    probe.killed(12) = 0;
    d.tap(kSpiderSquareCentre);
    EXPECT_EQ(probe.killed(12), 1);
    EXPECT_TRUE(near(probe.splat()->getPosition(), kSpiderSquareCentre));
}

TEST_F(Level7Insects, KilledBeeFliesOnUnseen)
{
    engine::Sprite* bee = probe.insect(14);
    ASSERT_TRUE(d.runUntil([&] { return onScreen(bee->getPosition()); }, 20.0));
    d.tap(insectTapPoint(probe, 14));
    ASSERT_EQ(probe.killed(14), 1);
    EXPECT_FALSE(bee->isVisible());
    const Vec2 at = bee->getPosition();
    const int sounds = count(d.sounds(), "phase7_Insects_kill.mp3");
    const int dead = Garden_PH7::kInsects - alive();
    d.runFor(0.5);
    EXPECT_GT(std::fabs(bee->getPositionX() - at.x), 10.0f);
    // Its box still flies along, but a killed bee no longer answers: only a bug it happens to
    // cross could still die there.
    d.tap(insectTapPoint(probe, 14));
    EXPECT_FALSE(bee->isVisible());
    EXPECT_EQ(probe.killed(14), 1);
    EXPECT_EQ(count(d.sounds(), "phase7_Insects_kill.mp3") - sounds, Garden_PH7::kInsects - alive() - dead);
}

TEST_F(Level7Insects, SixteenthTapCoversTheRoomAndRipensTheBunches)
{
    parkBees();
    for (int n = 0; n < Garden_PH7::kInsects; ++n)
        if (n != 12)
            probe.killed(n) = 1;
    probe.killedCounter() = 15;
    ASSERT_TRUE(waitForBurstsToEnd(d, "puzzleSuccess.plist"));
    d.clearEvents();
    d.tap(kSpiderSquareCentre);
    const double tapped = timeOf(d, Kind::Sound, "phase7_Insects_kill.mp3");
    ASSERT_GE(tapped, 0.0);
    // The kill and the closing voice come in the same frame.
    EXPECT_DOUBLE_EQ(timeOf(d, Kind::Sound, kKillLine), tapped);
    EXPECT_EQ(probe.killedCounter(), 0);
    EXPECT_EQ(d.byParticleFile("puzzleSuccess.plist").size(), 1u);
    EXPECT_EQ(probe.topView()->getPositionX(), Garden_PH7::kParked);

    ASSERT_TRUE(d.runUntil([&] { return probe.topView()->getPositionX() == 0.0f; }, 1.0));
    EXPECT_NEAR(d.totalTime() - tapped, 0.5 + 0.01, kSlack);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(probe.greenBunch(i)->isVisible()) << "pot " << i + 1;
        EXPECT_TRUE(probe.redBunch(i)->isVisible()) << "pot " << i + 1;
    }
    EXPECT_EQ(probe.stage(), 0);

    ASSERT_TRUE(d.runUntil([&] { return probe.stage() == 1; }, 1.5));
    EXPECT_NEAR(d.totalTime() - tapped, 1.5, kSlack);
    const std::vector<std::string> sounds = d.sounds();
    EXPECT_EQ(count(sounds, "phase7_I love strawberry.mp3") + count(sounds, "phase7_wow so fress & juicy strawbarrys.mp3"),
              1);

    // Nothing counts any more: the step does not end twice.
    d.tap(kSpiderSquareCentre);
    d.runFor(1.6);
    EXPECT_EQ(probe.stage(), 1);
    EXPECT_EQ(count(d.sounds(), kKillLine), 1);
}
