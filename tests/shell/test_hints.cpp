// The planting hints over level 1: shown on the first visit after each visit to the title,
// their cards and voices on time, the level untouchable until they move away.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Globals.h"
#include "Phase1_Hints.h"
#include "Setting_Button.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "tests/support/game_driver.h"
#include "tests/support/shell_helpers.h"

using engine::events::Kind;
using tbtest::GameDriver;

// A stand-in for level 1 that counts its touches, with the hints and the overlay as level 1
// adds them.
class HintsProbeLevel : public tbtest::ProbeLevel<HintsProbeLevel> {
public:
    // Both pointers are set in addParts() and point at children of this level, so they are good
    // just as long as the level lives.
    Setting_Button* overlay = nullptr;
    Phase1_Hints* hints = nullptr;

protected:
    void addParts() override
    {
        overlay = Setting_Button::create();
        // The same z-orders as in level 1: the overlay at 45000 lies over the hints at 1000, which
        // is why the gear can be tapped while the hints block the rest.
        addChild(overlay, 45000, 900);
        hints = Phase1_Hints::create();
        addChild(hints, 1000);
    }
};

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Looks at direct children and accepts a null level, so a null result means either no level or no
// hints in it.
Phase1_Hints* hintsOf(engine::Node* level)
{
    if (!level)
        return nullptr;
    for (engine::Node* child : level->getChildren())
        if (auto* hints = dynamic_cast<Phase1_Hints*>(child))
            return hints;
    return nullptr;
}

// Returns the first time the file was played, or nothing if it was not played since the events
// were cleared.
std::optional<double> soundTime(const GameDriver& d, const std::string& file)
{
    for (const engine::events::Event& e : d.events(Kind::Sound))
        if (e.details == file)
            return e.time;
    return std::nullopt;
}

TEST(PlantingHints, ShowOnTheFirstVisitAfterEachVisitToTheTitle)
{
    GameDriver d;
    ASSERT_TRUE(d.goToLevelMap());
    // The title leaves reset_home at 1. Level 1 shows the hints on finding it set and puts it back
    // to 0, so a second visit from the map finds 0 and shows none.
    EXPECT_EQ(reset_home, 1);
    ASSERT_TRUE(d.enterLevel(1));
    Phase1_Hints* hints = hintsOf(d.layer());
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->getLocalZOrder(), 1000);
    EXPECT_EQ(reset_home, 0);

    // Back to the map and in again: no hints.
    d.back();
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
    ASSERT_TRUE(d.enterLevel(1));
    EXPECT_EQ(hintsOf(d.layer()), nullptr);
    EXPECT_EQ(reset_home, 0);

    // Through the title once more: they show again.
    d.back();
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
    d.back();
    ASSERT_TRUE(d.waitForLayer("HelloWorld", 3.0));
    ASSERT_TRUE(d.goToLevelMap());
    ASSERT_TRUE(d.enterLevel(1));
    EXPECT_NE(hintsOf(d.layer()), nullptr);
}

// Where each card is at a time after the level's set-up (0 = the set-up's frame).
struct CardAt {
    double time;
    int card;
    float x;
};

// The samples stand on both sides of each move. Card 2, for instance, still waits at 3.95 s, is in
// the middle at 4.55 s, has not left at 6.45 s and is gone at 7.05 s. The rows need not be in
// order of time.
const CardAt kTimeline[] = {
    {2.9, 1, 512.0f},  {2.9, 2, 1512.0f},  {2.9, 3, 1512.0f}, {3.55, 1, -512.0f},
    {3.95, 2, 1512.0f}, {4.55, 2, 512.0f}, {6.45, 2, 512.0f}, {7.05, 2, -512.0f},
    {6.95, 3, 1512.0f}, {7.55, 3, 512.0f}, {9.4, 3, 512.0f},
};

TEST(PlantingHints, CardsVoicesAndTheWayOutKeepTheirTimes)
{
    GameDriver d;
    ASSERT_TRUE(d.goToLevelMap());
    d.clearEvents();
    ASSERT_TRUE(d.enterLevel(1));
    Phase1_Hints* hints = hintsOf(d.layer());
    ASSERT_NE(hints, nullptr);
    double setUp = -1.0;
    // The level calls hideMore in its set-up, so the time of that call is the zero of the
    // timeline. The -1 marks that no call was found.
    for (const engine::events::Event& e : d.events(Kind::Host))
        if (e.details.find(" hideMore ") != std::string::npos)
            setUp = e.time;
    ASSERT_GE(setUp, 0.0);

    std::vector<CardAt> pending(std::begin(kTimeline), std::end(kTimeline));
    // Stops at 9.45 s, just before the hints are due to move away at 9.5 s, so the check on their
    // position holds in every frame of the loop.
    while (d.totalTime() < setUp + 9.45) {
        d.step();
        const double t = d.totalTime() - setUp;
        for (auto it = pending.begin(); it != pending.end();) {
            // An entry is checked on the first frame at or after its time; the tiny margin keeps a
            // rounding error from putting it off by a frame. The iterator advances here or through
            // erase(), which returns the next entry, so the loop header must not advance it too.
            if (t + 1e-9 < it->time) {
                ++it;
                continue;
            }
            SCOPED_TRACE("card " + std::to_string(it->card) + " at " + std::to_string(it->time) + " s");
            EXPECT_NEAR(hints->card(it->card)->getPositionX(), it->x, 1e-3);
            EXPECT_FLOAT_EQ(hints->card(it->card)->getPositionY(), 384.0f);
            it = pending.erase(it);
        }
        EXPECT_EQ(hints->getPosition(), engine::Vec2(0.0f, 0.0f));
    }
    EXPECT_TRUE(pending.empty());

    ASSERT_TRUE(d.runUntil([&] { return hints->getPosition() != engine::Vec2(0.0f, 0.0f); }, 0.5));
    EXPECT_NEAR(d.totalTime() - setUp, 9.5, 3.5 * kFrame);
    EXPECT_EQ(hints->getPosition(), engine::Vec2(Phase1_Hints::kParkedX, Phase1_Hints::kParkedY));

    std::optional<double> first = soundTime(d, "drag the sunlight to the plants.mp3");
    std::optional<double> second = soundTime(d, "drag the cloud to water the plants.mp3");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // The voices go with the cards: the first at 4.5 s as card 2 reaches the middle, the second at
    // 7.5 s with card 3.
    EXPECT_NEAR(*first - setUp, 4.5, 3.5 * kFrame);
    EXPECT_NEAR(*second - setUp, 7.5, 3.5 * kFrame);
    // Still in the scene, out of sight, for as long as the level lasts.
    d.runFor(3.0);
    EXPECT_EQ(hintsOf(d.layer()), hints);
    EXPECT_EQ(d.layerClass(), "Growing_Phase");
}

TEST(PlantingHints, TheLevelGetsNoTouchesUntilTheHintsMoveAway)
{
    GameDriver d;
    ASSERT_TRUE(d.goToLevelMap());
    // The probe adds its hints whatever reset_home says, so it can be put on straight from the
    // map.
    engine::Director::get().replaceScene(HintsProbeLevel::scene());
    ASSERT_TRUE(d.waitForLayer("HintsProbeLevel", 1.0));
    auto* level = dynamic_cast<HintsProbeLevel*>(d.layer());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->hints->blockerItem()->getOpacity(), 150);

    const engine::Vec2 spots[] = {{512.0f, 384.0f}, {100.0f, 100.0f}, {900.0f, 650.0f}, {1000.0f, 20.0f}};
    for (int round = 0; round < 7; ++round) {
        for (const engine::Vec2& p : spots)
            d.tap(p);
        d.runFor(1.0);
    }
    // Confirms that the 28 taps fell while the hints were still in place; without this, the zero
    // count below could not be laid to them.
    ASSERT_EQ(level->hints->getPosition(), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(level->began, 0);

    // The level's gear lies above the hints and works meanwhile.
    d.tap(GameDriver::worldCenter(level->overlay->gearItem()));
    EXPECT_EQ(setting_btn_tag, 0);
    d.runFor(0.4);
    d.tap(GameDriver::worldCenter(level->overlay->gearItem()));
    EXPECT_EQ(setting_btn_tag, 1);
    d.runFor(0.4);

    // The hints are moved away, not removed, so their position is what tells that the level is
    // free.
    ASSERT_TRUE(d.runUntil([&] { return level->hints->getPosition() != engine::Vec2(0.0f, 0.0f); }, 2.0));
    d.step();
    // Counted from here, so the result does not depend on touches that reached the level earlier;
    // each of the four spots must now add one.
    const int before = level->began;
    for (const engine::Vec2& p : spots)
        d.tap(p);
    EXPECT_EQ(level->began, before + 4);
}

TEST(PlantingHints, BackKeyLeavesWhileTheyShow)
{
    GameDriver d;
    ASSERT_TRUE(d.enterLevel(1));
    ASSERT_NE(hintsOf(d.layer()), nullptr);
    // At 2 s the first card is still in the middle, so the key is pressed with the hints in full
    // view.
    d.runFor(2.0);
    d.back();
    EXPECT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
}

}  // namespace
