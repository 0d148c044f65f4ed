// Level 5 played from the level map's card 5 with real fingers at 1/60 s a frame: the opening
// hint and line, a waste piece carried onto the bug that peeps out, the falling leaf fed to the
// next one, the door tapped so both portions fly into the bucket, taps on the scenery, and the
// back key to the level map (the level has no end of its own).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Globals.h"
#include "Setting_Button.h"
#include "engine/events.h"
#include "engine/particles.h"
#include "test_level5_support.h"
#include "tests/support/tour.h"
#include "tests/support/visibility.h"

using engine::Vec2;
using engine::events::Kind;
using namespace level5;
using tbtest::expectShown;
using tbtest::tourShot;

namespace {

// When the level's set-up ran: its analytics report.
std::optional<double> setUpTime(const GameDriver& d)
{
    for (const engine::events::Event& e : d.events(Kind::Host))
        if (e.details.find("sendScreen (Ljava/lang/String;)V Tindlebrook_FERTILISER_PHASE") != std::string::npos)
            return e.time;
    return std::nullopt;
}

// The playthrough itself, run plain and with the visibility check.
void playFromCardFive(GameDriver& d)
{
    ASSERT_TRUE(d.goToLevelMap());
    d.clearEvents();
    ASSERT_TRUE(d.enterLevel(5));
    FERTILISER_PHASE* level = levelOf(d);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Which_level, 5);
    const std::optional<double> start = setUpTime(d);
    ASSERT_TRUE(start);
    EXPECT_EQ(d.hostCallCount("mainScreenFalse"), 1);
    EXPECT_GE(d.hostCallCount("hideMore"), 1);
    engine::Node* overlay = level->getChildByTag(900);
    ASSERT_NE(dynamic_cast<Setting_Button*>(overlay), nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), 450000);

    // One waste piece lies in the bag; the hand shows the way to the heap; the opening line.
    EXPECT_EQ(wasteBodies(level), 1);
    ASSERT_TRUE(d.runUntil([&] { return level->hand()->isVisible(); }, 1.0));
    d.runFor(1.0);
    const std::vector<double> opening = soundTimes(d, "collect the manure for the crops.mp3");
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_NEAR(opening[0] - *start, 1.0, 2.5 * kFrame);
    EXPECT_EQ(level->peepingBug(), 0) << "no bug is out while the hint runs";

    // The first touch ends the hint; a bug peeps out 6 s later.
    tourShot(d, "05-opening");
    tbtest::expectScreenCovered(d, "opening");
    d.tap(kEmptySky);
    EXPECT_EQ(level->hintRunning(), 0);
    EXPECT_EQ(level->hand()->getPosition(), Vec2(10000, 10000));
    const double tapped = d.totalTime();
    ASSERT_TRUE(d.runUntil([&] { return level->peepingBug() != 0; }, 6.5));
    EXPECT_NEAR(d.totalTime() - tapped, 6.0, 3 * kFrame);
    d.runFor(0.25);

    // Carry the waste onto the bug that is out: it is eaten, praised, and a new piece drops in.
    d.clearEvents();
    const int first = level->peepingBug();
    const int kind = liveWaste(level);
    engine::Sprite* eaten = level->wasteSprite(kind);
    expectShown(d, eaten, "feeding: the waste piece");
    expectShown(d, level->bug(first), "feeding: the bug that peeps out");
    ASSERT_TRUE(carryWasteTo(d, level, 0, first));
    ASSERT_TRUE(d.runUntil([&] { return level->eatenCount() == 1; }, 0.5));
    EXPECT_EQ(level->wasteBody(kind), nullptr);
    EXPECT_EQ(level->mouseJoint(), nullptr);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(level->peepingBug(), 0);
    EXPECT_EQ(count(d.sounds(), "Drad 2.mp3"), 1);
    EXPECT_EQ(praiseLines(d), std::vector<std::string>{kPraise[0]});
    EXPECT_EQ(level->manureReady(), 1);
    release(d, 0, level->bug(first)->getPosition());
    d.runFor(0.7);
    EXPECT_FLOAT_EQ(eaten->getScale(), 0.0f) << "gone into the bug's mouth";
    EXPECT_EQ(wasteBodies(level), 1);
    EXPECT_EQ(count(d.sounds(), "Drad 3.mp3"), 1);
    EXPECT_EQ(count(d.sounds(), "Partical_small.mp3"), 1) << "the door sparkles";

    // The leaf for the next bug: take it wherever it is falling and feed it.
    ASSERT_TRUE(d.runUntil([&] { return level->peepingBug() != 0; }, 6.5));
    d.runFor(0.25);
    d.clearEvents();
    const int second = level->peepingBug();
    const Vec2 leafAt = boxCentre(level->leaf());
    expectShown(d, level->leaf(), "feeding: the falling leaf");
    expectShown(d, level->bug(second), "feeding: the next bug");
    press(d, 0, leafAt);
    ASSERT_EQ(level->leafState(), 1);
    EXPECT_FLOAT_EQ(level->leaf()->getScaleY(), 1.7f);
    slide(d, 0, leafAt, level->bug(second)->getPosition(), 12);
    EXPECT_EQ(level->leafState(), 2);
    EXPECT_EQ(level->eatenCount(), 2);
    EXPECT_TRUE(praiseLines(d).empty()) << "a leaf meal is not praised";
    release(d, 0, level->bug(second)->getPosition());
    d.runFor(0.7);
    EXPECT_EQ(level->leaf()->getPosition(), Vec2(143, 745));
    EXPECT_FLOAT_EQ(level->leaf()->getScaleX(), 1.2f);

    // Tap the door: it opens, both portions fly into the bucket, and it closes again.
    d.clearEvents();
    ASSERT_EQ(level->manureReady(), 1);
    expectShown(d, level->door(), "manure: the door");
    d.tap(Vec2(795, 201));
    EXPECT_FALSE(level->isTouchEnabled()) << "no touches while the manure is carried";
    d.runFor(2.0);
    EXPECT_EQ(count(d.sounds(), "Swoosh 2.mp3"), 2);
    EXPECT_EQ(count(d.sounds(), "Door shut.mp3"), 2);
    EXPECT_EQ(level->eatenCount(), 0);
    EXPECT_TRUE(level->bucketManure()->isVisible());
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(level->door()->getPosition(), Vec2(795, 201));
    EXPECT_EQ(level->manureReady(), 0);

    // The sunflower nods (the fence behind it stays put).
    d.clearEvents();
    expectShown(d, level->sunflower(), "scenery: the sunflower");
    d.tap(Vec2(900, 250));
    d.step(17);
    EXPECT_NEAR(level->sunflower()->getRotation(), -30.0f, 0.05f);
    d.step(18);
    EXPECT_NEAR(std::fmod(level->sunflower()->getRotation() + 720.0f, 360.0f), 0.0f, 0.05f);
    EXPECT_EQ(level->fence()->getPosition(), Vec2(519, 311));
    EXPECT_EQ(count(d.sounds(), "VIEW_8_Drag 2.mp3"), 1);

    // The rest of the scenery: a branch drops leaves, a tree squashes, the bucket bounces, a
    // heap piece wiggles.
    d.clearEvents();
    expectShown(d, level->branch(1), "scenery: branch 1");
    expectShown(d, level->tree(1), "scenery: tree 1");
    expectShown(d, level->bucketFront(), "scenery: the bucket");
    expectShown(d, level->heapPiece(4), "scenery: heap piece 4");
    d.tap(Vec2(150, 600));
    EXPECT_EQ(level->leafParticles(1)->getPosition(), Vec2(138, 766));
    d.tap(Vec2(1000, 500));
    d.tap(Vec2(680, 60));
    d.step(4);
    EXPECT_GT(level->tree(1)->getScaleX(), 1.0f);
    EXPECT_GT(level->bucketFront()->getScaleX(), 1.0f);
    d.tap(Vec2(600, 250));
    EXPECT_EQ(count(d.sounds(), "VIEW_8_Drag 2.mp3"), 1);
    d.runFor(0.5);
    EXPECT_FLOAT_EQ(level->tree(1)->getScaleX(), 1.0f);
    EXPECT_EQ(level->heapPiece(4)->getPosition(), Vec2(572.960083f, 217.170364f));
    EXPECT_EQ(level->fence()->getPosition(), Vec2(519, 311));

    // No end of its own: the back key leads to the level map through a 1.0 s fade.
    tourShot(d, "05-end");
    d.clearEvents();
    d.back();
    d.step();
    EXPECT_EQ(count(d.sounds(), "OTHER BUTTON.mp3"), 1);
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 1.2));
    EXPECT_NEAR(d.totalTime() - d.events(Kind::Sound).front().time, 1.0, 3 * kFrame);
    EXPECT_EQ(Which_level, 13);
}

}  // namespace

TEST(Level5Playthrough, FromCardFiveFeedTheBugsCarryTheManureAndBackToTheMap)
{
    GameDriver d;
    tbtest::TourRecording tour(d, "level05", "level 5 from its card on the level map, out with the back key");
    playFromCardFive(d);
}

TEST(Level5Visibility, EveryTouchedObjectShows)
{
    GameDriver d(tbtest::visibilityOptions());
    tbtest::VisibilityCheck check(d, 5);
    playFromCardFive(d);
}
