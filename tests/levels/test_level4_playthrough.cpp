// Level 4 played from the level map's card 4: the tractor driven across the field, the
// helicopter flown over both halves until the wheat has grown, the harvester driven to the left
// wall, the success burst and the way back to the level map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "Globals.h"
#include "engine/events.h"
#include "engine/particles.h"
#include "test_level4_support.h"
#include "tests/support/tour.h"
#include "tests/support/visibility.h"

using engine::Vec2;
using engine::events::Kind;
using tbtest::GameDriver;
using namespace level4;
using tbtest::expectShown;
using tbtest::tourShot;

namespace {

constexpr float kDriveOff = -314.159271f;

std::optional<double> lastTimeOf(const GameDriver& d, Kind kind, const std::string& details)
{
    std::optional<double> t;
    for (const engine::events::Event& e : d.events(kind))
        if (e.details == details)
            t = e.time;
    return t;
}

// The playthrough itself, run plain and with the visibility check.
void playFromCardFour(GameDriver& d)
{
    ASSERT_TRUE(d.goToLevelMap());
    d.clearEvents();
    ASSERT_TRUE(d.enterLevel(4));
    View_4* level = levelOf(d);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Which_level, 4);
    // No analytics screen in this level, and the "more" button is hidden frame after frame.
    for (const std::string& call : d.hostCalls())
        EXPECT_EQ(call.find("sendScreen"), std::string::npos) << call;
    const int hidesBefore = d.hostCallCount("hideMore");
    d.step(10);
    EXPECT_GE(d.hostCallCount("hideMore") - hidesBefore, 10);

    // Tractor step: a finger held right of the tractor drives it across the field; the trash
    // is ploughed up and the seeds are sown on the way.
    d.runFor(1.0);
    tourShot(d, "04-opening");
    expectShown(d, level->chassis_sprite, "ploughing: the tractor");
    d.down(0, Vec2(1000, 300));
    // The view follows the tractor: x = 512 - its x (as it was before the frame's physics step),
    // within [-1024, 0].
    float worstFollow = 0.0f;
    float lastX = level->chassis_sprite->getPositionX();
    ASSERT_TRUE(d.runUntil([&] {
        const float want = std::clamp(512.0f - lastX, -1024.0f, 0.0f);
        worstFollow = std::max(worstFollow, std::fabs(level->getPositionX() - want));
        lastX = level->chassis_sprite->getPositionX();
        return lastX > 1952.0f || level->tractor_gone;
    }, 40.0));
    EXPECT_LT(worstFollow, 0.01f);
    ASSERT_FALSE(level->tractor_gone);
    // Past x 1950 a touch behind the tractor changes nothing: the drive-off setting comes back.
    d.down(1, onScreen(level, Vec2(level->chassis_sprite->getPositionX() - 200.0f, 300)));
    d.step();
    ASSERT_NE(level->front_wheel_joint, nullptr);
    EXPECT_FLOAT_EQ(level->front_wheel_joint->GetMotorSpeed(), kDriveOff);
    d.up(1, Vec2(100, 300));
    d.step();
    if (level->front_wheel_joint) {
        EXPECT_FLOAT_EQ(level->front_wheel_joint->GetMotorSpeed(), kDriveOff);
    }
    ASSERT_TRUE(d.runUntil([&] { return level->tractor_gone; }, 10.0));
    const double left = d.totalTime();
    d.up(0, Vec2(1000, 300));
    EXPECT_EQ(level->chassis_body, nullptr);
    EXPECT_EQ(level->front_axle_joint, nullptr);
    EXPECT_FLOAT_EQ(level->getPositionX(), -1024.0f);
    EXPECT_FALSE(level->isTouchEnabled());
    // Each trash item is picked once: its box leaves for good.
    int picked = 0;
    for (int k = 0; k < View_4::kTrash; ++k)
        picked += level->trash_boxes[k]->getPosition() == Vec2(100000, 100000) ? 1 : 0;
    EXPECT_GE(picked, 5);
    EXPECT_EQ(count(d.sounds(), "Crane picksound.mp3"), picked);
    // No per-frame update while the tractor leaves: the "more" button is not hidden then.
    const int hides = d.hostCallCount("hideMore");
    d.runFor(2.0);
    EXPECT_EQ(d.hostCallCount("hideMore"), hides);
    int sown = 0;
    for (int i = 0; i < View_4::kSeedsPlaced; ++i)
        sown += level->seeds[i]->isVisible() ? 1 : 0;
    EXPECT_GT(sown, 400);
    EXPECT_EQ(count(d.sounds(), "great job.mp3"), 1);

    // 2.2 s later the helicopter step starts at the left half.
    ASSERT_TRUE(d.runUntil([&] { return level->watering_started; }, 3.0));
    EXPECT_NEAR(d.totalTime() - left, 2.2, 0.05);
    EXPECT_FLOAT_EQ(level->getPositionX(), 0.0f);
    EXPECT_EQ(level->helicopter->getPosition(), Vec2(100, 600));
    EXPECT_EQ(count(d.sounds(), "spinkle the water.mp3"), 1);
    d.step();

    // Fly it over the left half until more than 70 have grown: the view pans right.
    expectShown(d, level->helicopter, "watering: the helicopter");
    d.down(0, Vec2(100, 600));
    d.step();
    ASSERT_TRUE(level->helicopter_held);
    slide(d, 0, Vec2(100, 600), Vec2(100, 450), 10);
    Vec2 finger(100, 450);
    while (!level->field_panned && finger.x < 1000.0f) {
        finger.x += 8.0f;
        d.move(0, finger);
        d.step();
    }
    ASSERT_TRUE(level->field_panned);
    d.up(0, finger);
    ASSERT_TRUE(d.runUntil([&] { return level->isTouchEnabled() && level->getNumberOfRunningActions() == 0; }, 2.0));
    EXPECT_FLOAT_EQ(level->getPositionX(), -1024.0f);
    EXPECT_FALSE(level->helicopter->isFlipX());

    // The right half until more than 150 have grown: the helicopter flies off, the rest grows.
    Vec2 at = onScreen(level, level->helicopter->getPosition());
    expectShown(d, level->helicopter, "watering the right half: the helicopter");
    d.down(0, at);
    d.step();
    ASSERT_TRUE(level->helicopter_held);
    // From the left edge of the view (the field's middle) to its right edge.
    slide(d, 0, at, Vec2(0, 450), 30);
    finger = Vec2(0, 450);
    while (!level->watering_done && finger.x < 1010.0f) {
        finger.x += 8.0f;
        d.move(0, finger);
        d.step();
    }
    ASSERT_TRUE(level->watering_done);
    d.up(0, finger);
    d.step();
    EXPECT_EQ(visibleWheat(level), View_4::kWheatPlaced);
    EXPECT_TRUE(level->helicopter_gone);

    // 5.0 s of pan, then the harvester at the right edge.
    ASSERT_TRUE(d.runUntil([&] { return level->harvester_mode; }, 5.5));
    d.clearEvents();
    ASSERT_NE(level->chassis_body, nullptr);
    EXPECT_TRUE(level->chassis_sprite->isFlipX());
    d.runFor(1.0);

    // Harvester step: a finger held left of it drives it to the left wall, cutting the wheat.
    expectShown(d, level->chassis_sprite, "harvesting: the harvester");
    d.down(0, Vec2(20, 300));
    ASSERT_TRUE(d.runUntil([&] { return level->level_done; }, 40.0));
    const double done = d.totalTime();
    tourShot(d, "04-end", 1.0);
    d.up(0, Vec2(20, 300));
    EXPECT_EQ(count(d.sounds(), "Wow.mp3"), 1);
    EXPECT_EQ(count(d.sounds(), "VIEW_DONEParticle 2.mp3"), 1);
    EXPECT_EQ(count(d.sounds(), "great job.mp3"), 1);
    EXPECT_FALSE(d.byParticleFile("puzzleSuccess.plist").empty());
    d.runFor(1.0);
    // Wheat 0 to 3 stay standing; the rest was cut.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(level->wheat[i]->isVisible());
        EXPECT_EQ(level->wheat[i]->getOpacity(), 255) << i;
    }
    int cut = 0;
    for (int i = 4; i < View_4::kWheatPlaced; ++i)
        cut += level->wheat_cut[i] ? 1 : 0;
    EXPECT_GT(cut, 170);
    // The spare seeds and wheat never took part.
    for (int i = View_4::kSeedsPlaced; i < View_4::kSeeds; ++i)
        EXPECT_FALSE(level->seeds[i]->isVisible()) << i;
    for (int i = View_4::kWheatPlaced; i < View_4::kWheat; ++i)
        EXPECT_FALSE(level->wheat[i]->isVisible()) << i;

    // 2.5 s after the goal, a 0.5 s fade to the level map.
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 4.0));
    const std::optional<double> map = lastTimeOf(d, Kind::Scene, "GARDEN_LEVEL_PHASE");
    ASSERT_TRUE(map);
    EXPECT_NEAR(*map - done, 3.0, 0.05);
}

}  // namespace

TEST(Level4Playthrough, FromCardFourTractorHelicopterHarvesterAndBackToTheMap)
{
    GameDriver d;
    tbtest::TourRecording tour(d, "level04", "level 4 from its card on the level map to its end");
    playFromCardFour(d);
}

TEST(Level4Visibility, EveryTouchedObjectShows)
{
    GameDriver d(tbtest::visibilityOptions());
    tbtest::VisibilityCheck check(d, 4);
    playFromCardFour(d);
}
