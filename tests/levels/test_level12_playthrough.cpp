// Level 12 played from the level map's card 12: the opening line, each of the seven tools taken
// with a finger and carried into its place, the praise, the sparkles, the success burst, the
// closing line and the way back to the level map.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Globals.h"
#include "engine/events.h"
#include "engine/particles.h"
#include "test_level12_support.h"
#include "tests/support/tour.h"
#include "tests/support/visibility.h"

using engine::Vec2;
using engine::events::Kind;
using tbtest::GameDriver;
using namespace level12;
using tbtest::expectShown;
using tbtest::tourShot;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// When the level's set-up ran: its analytics report.
std::optional<double> setUpTime(const GameDriver& d)
{
    for (const engine::events::Event& e : d.events(Kind::Host))
        if (e.details.find("Tindlebrook_TOOL_ARRENGE") != std::string::npos)
            return e.time;
    return std::nullopt;
}

bool isPraise(const std::string& s)
{
    for (const char* p : kPraise)
        if (s == p)
            return true;
    return false;
}

// The playthrough itself, run plain and with the visibility check.
void playFromCardTwelve(GameDriver& d)
{
    ASSERT_TRUE(d.goToLevelMap());
    d.clearEvents();
    ASSERT_TRUE(d.enterLevel(12));
    TOOL_ARRENGE* level = levelOf(d);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Which_level, 12);
    const std::optional<double> start = setUpTime(d);
    ASSERT_TRUE(start);

    // The opening line, 1.0 s after set-up; meanwhile the tools fall onto the floor (y 120).
    d.runFor(1.5);
    const std::vector<double> opening = soundTimes(d, kOpening);
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_NEAR(opening[0] - *start, 1.0, 2.5 * kFrame);
    for (int k = 1; k <= TOOL_ARRENGE::kTools; ++k) {
        const float low = lowestPoint(level->toolBody(k));
        EXPECT_GT(low, 110.0f) << "tool " << k << " fell through the floor";
        EXPECT_LT(low, 135.0f) << "tool " << k << " is not lying on the floor";
    }

    // Newest first, so no tool that still lies about covers the one taken.
    tourShot(d, "12-opening");
    for (int k = TOOL_ARRENGE::kTools; k >= 1; --k) {
        SCOPED_TRACE("tool " + std::to_string(k));
        d.clearEvents();
        expectShown(d, level->toolSprite(k), "tidying: tool " + std::to_string(k));
        expectShown(d, level->slotSprite(k), "tidying: the place of tool " + std::to_string(k));
        ASSERT_TRUE(carry(d, level, 0, k, kSlotOf[k - 1]));
        EXPECT_EQ(count(d.sounds(), "VIEW_12_pick 2.mp3"), 1);
        ASSERT_EQ(level->toolBody(k), nullptr) << "no snap";
        EXPECT_EQ(level->toolJoint(), nullptr);
        EXPECT_FALSE(level->isHolding());
        const std::vector<double> swish = soundTimes(d, "VIEW_12_Swish 1.mp3");
        ASSERT_EQ(swish.size(), 1u);
        d.up(0, kSlotOf[k - 1]);
        d.step();
        // A snapped tool is no longer held: lifting the finger drops nothing.
        EXPECT_EQ(count(d.sounds(), "VIEW_12_totch bag 1.mp3"), 0);

        if (k > 1) {
            d.runFor(1.6);
            // Into the place, upright, kept above the places.
            engine::Sprite* tool = level->toolSprite(k);
            EXPECT_NEAR(tool->getPositionX(), kSlotOf[k - 1].x, 0.01f);
            EXPECT_NEAR(tool->getPositionY(), kSlotOf[k - 1].y, 0.01f);
            EXPECT_NEAR(std::fmod(tool->getRotation(), 360.0f), 0.0f, 0.01f);
            EXPECT_EQ(tool->getLocalZOrder(), 1000);
            // A sparkle at the place 0.6 s after the snap, with its sound; praise at 1.5 s.
            const std::vector<double> burst = soundTimes(d, "VIEW_DONEParticle 2.mp3");
            ASSERT_EQ(burst.size(), 1u);
            EXPECT_NEAR(burst[0] - swish[0], 0.6, 2.5 * kFrame);
            bool sparkle = false;
            for (engine::Node* n : d.byParticleFile("sparkles.plist"))
                sparkle = sparkle || n->getPosition() == kSlotOf[k - 1];
            EXPECT_TRUE(sparkle);
            EXPECT_TRUE(d.byParticleFile("puzzleSuccess.plist").empty());
            int praised = 0;
            for (const engine::events::Event& e : d.events(Kind::Sound))
                if (isPraise(e.details)) {
                    ++praised;
                    EXPECT_NEAR(e.time - swish[0], 1.5, 2.5 * kFrame);
                }
            EXPECT_EQ(praised, 1);
            EXPECT_FALSE(level->isAllDone());
            EXPECT_TRUE(d.firstByTag(900)->isVisible());
        }
    }

    // The seventh tool: the success burst at once, the closing line in place of the praise,
    // and the level map 4.0 s (plus the 0.5 s fade) after the last snap.
    const double last = soundTimes(d, "VIEW_12_Swish 1.mp3").at(0);
    tourShot(d, "12-end", 1.0);
    EXPECT_TRUE(level->isAllDone());
    ASSERT_EQ(d.byParticleFile("puzzleSuccess.plist").size(), 1u);
    EXPECT_EQ(d.byParticleFile("puzzleSuccess.plist")[0]->getPosition(), Vec2(512, 384));
    // The last snap's sparkle, 0.6 s later, finds the level done: a second burst at the centre.
    d.runFor(0.7);
    const std::vector<engine::Node*> bursts = d.byParticleFile("puzzleSuccess.plist");
    ASSERT_EQ(bursts.size(), 2u);
    for (engine::Node* b : bursts) {
        EXPECT_EQ(b->getPosition(), Vec2(512, 384));
        EXPECT_EQ(b->getLocalZOrder(), 100);
    }
    for (engine::Node* n : d.byParticleFile("sparkles.plist"))
        EXPECT_NE(n->getPosition(), kSlotOf[0]);
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 6.0));
    std::optional<double> map;
    for (const engine::events::Event& e : d.events(Kind::Scene))
        if (e.details == "GARDEN_LEVEL_PHASE")
            map = e.time;
    ASSERT_TRUE(map);
    EXPECT_NEAR(*map - last, 4.5, 3.5 * kFrame);
    const std::vector<double> closing = soundTimes(d, kClosing);
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_NEAR(closing[0] - last, 1.5, 2.5 * kFrame);
    for (const std::string& s : d.sounds())
        EXPECT_FALSE(isPraise(s)) << s;
}

TEST(Level12Playthrough, FromCardTwelveEveryToolToItsPlaceAndBackToTheMap)
{
    GameDriver d;
    tbtest::TourRecording tour(d, "level12", "level 12 from its card on the level map to its end");
    playFromCardTwelve(d);
}

TEST(Level12Visibility, EveryTouchedObjectShows)
{
    GameDriver d(tbtest::visibilityOptions());
    tbtest::VisibilityCheck check(d, 12);
    playFromCardTwelve(d);
}

}  // namespace
