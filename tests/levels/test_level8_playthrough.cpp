// Level 8 played from the level map's card 8: the opening line, each of the ten pieces taken
// from the shelf with a finger and dropped into its own bin, the sparkles, bin sounds and
// praise, the success burst, the closing line and the way back to the level map.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Globals.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "test_level8_support.h"
#include "tests/support/tour.h"
#include "tests/support/visibility.h"

using engine::Vec2;
using engine::events::Kind;
using tbtest::GameDriver;
using namespace level8;
using tbtest::expectShown;
using tbtest::tourShot;

namespace {

// When the level's set-up ran: its analytics report.
std::optional<double> setUpTime(const GameDriver& d)
{
    for (const engine::events::Event& e : d.events(Kind::Host))
        if (e.details.find("Tindlebrook_GARBAUGE_COLLECTOR") != std::string::npos)
            return e.time;
    return std::nullopt;
}

// The sound each bin makes after a right drop, and how long after it.
struct BinSound {
    const char* file;
    double delay;
};
const BinSound kBinSounds[kBins] = {
    {"fall 2.mp3", 0.3}, {"fall 1.mp3", 0.3}, {"plough.mp3", 0.3},
    {"VIEW_8_Junk fall.mp3", 0.0}, {"VIEW_8_Junk fall.mp3", 0.0},
};

// The playthrough itself, run plain and with the visibility check.
void playFromCardEight(GameDriver& d)
{
    ASSERT_TRUE(d.goToLevelMap());
    d.clearEvents();
    ASSERT_TRUE(d.enterLevel(8));
    GARBAUGE_COLLECTOR* level = levelOf(d);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Which_level, 8);
    const std::optional<double> start = setUpTime(d);
    ASSERT_TRUE(start);

    // The opening line 2.0 s after set-up; meanwhile the pieces come to rest on the shelf.
    d.runFor(2.6);
    const std::vector<double> opening = soundTimes(d, kOpening);
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_NEAR(opening[0] - *start, 2.0, 2.5 * kFrame);
    // On the shelf or on a piece that lies on it.
    for (int n = 1; n <= kPieces; ++n) {
        b2Body* body = level->garbageBody(n);
        EXPECT_GT(lowestPoint(body), 470.0f) << "piece " << n;
        EXPECT_LT(lowestPoint(body), 700.0f) << "piece " << n;
    }

    tourShot(d, "08-opening");
    // A bin is drawn as its back, its front and its label: one object to the eye.
    for (int k = 1; k <= kBins; ++k) {
        std::vector<engine::Node*> bin;
        for (const char* part : {"BACK", "FRONT", "LABEL"}) {
            const std::vector<engine::Node*> found =
                d.byTexture(std::string("GARBAGE_DUSTBIN_") + part + "_" + std::to_string(k) + ".png");
            bin.insert(bin.end(), found.begin(), found.end());
        }
        expectShown(d, bin, "sorting: bin " + std::to_string(k));
    }

    std::set<int> left;
    for (int n = 1; n <= kPieces; ++n)
        left.insert(n);
    double lastDrop = 0.0;
    int sortedIn[kBins] = {};
    // A child's way: take a piece, carry it to its bin, let go; a piece that misses (thrown
    // off a neighbour, or into the wrong bin) is simply tried again.
    int attempts = 0;
    while (!left.empty()) {
        ASSERT_LT(++attempts, 30) << "the pieces cannot be sorted";
        // A piece that a finger can take now and pull straight down, else any it can take.
        int n = 0;
        Vec2 p;
        for (int pass = 0; pass < 2 && !n; ++pass)
            for (int m : left)
                if (takePoint(level, m, p) && (pass == 1 || clearBelow(level, m))) {
                    n = m;
                    break;
                }
        ASSERT_NE(n, 0) << "no piece can be taken";
        SCOPED_TRACE("piece " + std::to_string(n));
        const int k = binOf(n);
        d.clearEvents();

        Vec2 at;
        expectShown(d, level->garbageSprite(n), "sorting: piece " + std::to_string(n));
        ASSERT_TRUE(carryOver(d, level, 0, n, k, &at));
        EXPECT_EQ(count(d.sounds(), "VIEW_8_pick.mp3"), 1);
        const bool heldAtLift = level->isDragging();
        if (heldAtLift) {
            EXPECT_FALSE(d.firstByTag(900)->isVisible()) << "the overlay shows during the drag";
            // Held under the shelf, through which it was pulled.
            EXPECT_LT(level->garbageBody(n)->GetPosition().y * GARBAUGE_COLLECTOR::kPtm, 440.0f);
        }

        engine::Sprite* sprite = level->garbageSprite(n);
        d.up(0, at);
        if (!d.runUntil([&] { return sprite->getTag() == 0 || level->garbageSprite(n) != sprite; },
                        1.5) ||
            sprite->getTag() != 0) {
            // Missed: it lies somewhere to be taken again, or a new copy falls in.
            EXPECT_EQ(praiseCount(d), 0);
            d.runFor(0.6);
            continue;
        }
        EXPECT_EQ(count(d.sounds(), "VIEW_8_Drag.mp3"), heldAtLift ? 1 : 0);
        EXPECT_EQ(level->garbageSprite(n), sprite) << "a right drop is not replaced";
        left.erase(n);

        // Sparkles at the bin's target with their sound, the bin's sound, one praise line.
        bool sparkle = false;
        for (engine::Node* s : d.byParticleFile("sparkles.plist"))
            sparkle = sparkle || s->getPosition() == Vec2(binX(k), 150);
        EXPECT_TRUE(sparkle);
        EXPECT_GE(count(d.sounds(), kBurstSound), 1);
        EXPECT_EQ(praiseCount(d), 1);
        EXPECT_EQ(correctingCount(d), 0);
        d.runFor(0.4);
        const std::vector<double> binSound = soundTimes(d, kBinSounds[k - 1].file);
        ASSERT_EQ(binSound.size(), 1u);
        const std::vector<double> burst = soundTimes(d, kBurstSound);
        ASSERT_FALSE(burst.empty());
        lastDrop = burst[0];
        EXPECT_NEAR(binSound[0] - burst[0], kBinSounds[k - 1].delay, 2.5 * kFrame);
        if (!left.empty()) {
            EXPECT_TRUE(d.firstByTag(900)->isVisible());
            EXPECT_FALSE(level->isLevelWon());
            EXPECT_EQ(level->binCount(k), ++sortedIn[k - 1]);
        }
        // The sorted piece stays in its bin and can no longer be taken.
        EXPECT_FALSE(takes(level, level->garbageBody(n), GameDriver::worldCenter(sprite)));
    }

    // The tenth drop: the burst at the centre at once, touches off; all effects stopped and
    // the closing line at 2.0 s; the level map after 3.5 s and its 0.5 s fade.
    EXPECT_TRUE(level->isLevelWon());
    tourShot(d, "08-end", 0.6);
    ASSERT_EQ(d.byParticleFile("puzzleSuccess.plist").size(), 1u);
    EXPECT_EQ(d.byParticleFile("puzzleSuccess.plist")[0]->getPosition(), Vec2(512, 384));
    EXPECT_FALSE(level->isTouchEnabled());
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 6.0));
    const std::vector<double> closing = soundTimes(d, kClosing);
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_NEAR(closing[0] - lastDrop, 2.0, 2.5 * kFrame);
    std::optional<double> stopAll;
    for (const engine::events::Event& e : d.events(Kind::Stop))
        if (e.details == "all" && e.time <= closing[0])
            stopAll = e.time;
    ASSERT_TRUE(stopAll);
    EXPECT_NEAR(*stopAll, closing[0], 1e-9);
    std::optional<double> map;
    for (const engine::events::Event& e : d.events(Kind::Scene))
        if (e.details == "GARDEN_LEVEL_PHASE")
            map = e.time;
    ASSERT_TRUE(map);
    EXPECT_NEAR(*map - lastDrop, 4.0, 3.5 * kFrame);
}

TEST(Level8Playthrough, FromCardEightEveryPieceIntoItsBinAndBackToTheMap)
{
    GameDriver d;
    tbtest::TourRecording tour(d, "level08", "level 8 from its card on the level map to its end");
    playFromCardEight(d);
}

TEST(Level8Visibility, EveryTouchedObjectShows)
{
    GameDriver d(tbtest::visibilityOptions());
    tbtest::VisibilityCheck check(d, 8);
    playFromCardEight(d);
}

}  // namespace
