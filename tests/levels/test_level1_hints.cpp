// The planting hints over the real level 1: after a visit to the title they cover the garden
// for 9.5 s (nothing in it can be touched), then move away; entering again from the map
// shows none and the garden answers at once.
#include <gtest/gtest.h>

#include <string>

#include "Globals.h"
#include "Phase1_Hints.h"
#include "engine/events.h"
#include "test_level1_support.h"

using engine::Vec2;
using engine::events::Kind;
using namespace level1;

namespace {

Phase1_Hints* hintsOf(engine::Node* level)
{
    for (engine::Node* child : level->getChildren())
        if (auto* hints = dynamic_cast<Phase1_Hints*>(child))
            return hints;
    return nullptr;
}

// The taps a child would try first: the seed, the house, the sun and the right seed bag (last:
// a turn switches the touches off for a while).
void tryTheGarden(GameDriver& d, const Growing_Phase* level)
{
    press(d, 0, level->bigSeed()->getPosition());
    release(d, 0, level->bigSeed()->getPosition());
    d.tap(level->house()->getPosition());
    d.tap(level->rayRing()->getPosition() + Vec2(-80, 80));
    d.tap(Vec2(400, 100));
}

}  // namespace

TEST(Level1Hints, CoverTheGardenForNineAndAHalfSecondsAfterTheTitleOnly)
{
    GameDriver d;
    ASSERT_TRUE(d.goToLevelMap());
    d.clearEvents();
    ASSERT_TRUE(d.enterLevel(1));
    Growing_Phase* level = levelOf(d);
    ASSERT_NE(level, nullptr);
    Phase1_Hints* hints = hintsOf(level);
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->getLocalZOrder(), 1000);
    EXPECT_LT(hints->getLocalZOrder(), level->getChildByTag(900)->getLocalZOrder());
    EXPECT_EQ(reset_home, 0);

    double setUp = -1.0;
    for (const engine::events::Event& e : d.events(Kind::Host))
        if (e.details.find(" hideMore ") != std::string::npos)
            setUp = e.time;
    ASSERT_GE(setUp, 0.0);

    // Every few seconds while the cards show, the garden does not answer.
    for (double at : {1.0, 4.2, 7.2, 9.0}) {
        SCOPED_TRACE("at " + std::to_string(at) + " s");
        ASSERT_TRUE(d.runUntil([&] { return d.totalTime() - setUp >= at; }, 10.0));
        d.clearEvents();
        tryTheGarden(d, level);
        EXPECT_EQ(countOf(d.sounds(), "plough.mp3"), 0);
        EXPECT_EQ(countOf(d.sounds(), "fall 1.mp3"), 0);
        EXPECT_EQ(level->selectedKind(), 2);
        EXPECT_EQ(level->house()->getNumberOfRunningActions(), 0u);
        EXPECT_FALSE(level->isSeedHeld());
    }
    ASSERT_TRUE(d.runUntil([&] { return hints->getPositionX() == Phase1_Hints::kParkedX; }, 1.0));
    EXPECT_NEAR(d.totalTime() - setUp, 9.5, 4.0 / 60.0);

    // Out of the way: the same taps work.
    d.step();
    d.clearEvents();
    tryTheGarden(d, level);
    EXPECT_EQ(countOf(d.sounds(), "plough.mp3"), 1);
    EXPECT_EQ(level->selectedKind(), 3);
    EXPECT_EQ(hintsOf(level), hints) << "the overlay stays in the scene, out of sight";

    // Back to the map and in again: no hints, the garden answers at once.
    d.back();
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
    ASSERT_TRUE(d.enterLevel(1));
    level = levelOf(d);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(hintsOf(level), nullptr);
    d.step();
    d.clearEvents();
    tryTheGarden(d, level);
    EXPECT_EQ(countOf(d.sounds(), "plough.mp3"), 1);
    EXPECT_EQ(countOf(d.sounds(), "drag the sunlight to the plants.mp3"), 0);
}
