// Level 3 played through from the level map's card with real touches at 1/60 s a frame: feed the
// guest fifteen times, bag every waste piece, scrub the table clean, offer the glass, and the
// level returns to the level map by itself.
#include "test_level3_support.h"

#include "Globals.h"
#include "engine/events.h"
#include "tests/support/tour.h"
#include "tests/support/visibility.h"

using namespace level3;
using engine::events::Kind;
using tbtest::expectShown;
using tbtest::tourShot;

namespace {

// The next waste piece to bag, as bagWaste takes it.
void expectWasteShown(GameDriver& d, EATING_PHASE* level, int n)
{
    const std::vector<engine::Sprite*> waste = wastePieces(level);
    expectShown(d, waste.empty() ? nullptr : waste.front(), "bagging: waste piece " + std::to_string(n));
}

// The playthrough itself, run plain and with the visibility check.
void playFromTheMapCard(GameDriver& d)
{
    ASSERT_TRUE(d.goToLevelMap());
    ASSERT_TRUE(d.enterLevel(3));
    EATING_PHASE* level = levelOf(d);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Which_level, 3);
    bool reported = false;
    for (const std::string& call : d.hostCalls())
        reported |= call.find("sendScreen (Ljava/lang/String;)V Tindlebrook_EATING_PHASE") != std::string::npos;
    EXPECT_TRUE(reported);
    d.runFor(1.2);
    EXPECT_EQ(countOf(d.sounds(), "Hey feed your guest with the food.mp3"), 1);

    // The first bite, its waste piece into the bag, and a scrub that cleans the table for good.
    tourShot(d, "03-opening");
    expectShown(d, vegetableOnTable(level), "feeding: vegetable 1");
    expectShown(d, level->lips(level->guestOnView()), "feeding: the guest's lips");
    ASSERT_TRUE(feed(d, level));
    d.runFor(1.0);
    expectWasteShown(d, level, 1);
    ASSERT_TRUE(bagWaste(d, level));
    d.runFor(0.5);
    expectShown(d, level->scrubberItem(), "cleaning: the scrubber");
    for (int n = 1; n <= 6; ++n)
        if (level->crumb(n)->getOpacity() > 0)
            expectShown(d, level->crumb(n), "cleaning: crumb " + std::to_string(n));
    scrub(d, level, 4);
    d.runFor(0.6);
    EXPECT_EQ(level->cleanedFlag(), 1);

    // The glass: the guest drinks, and the glass comes back to its button.
    const engine::Vec2 glassButton = GameDriver::worldCenter(level->glassItem());
    expectShown(d, level->glassItem(), "drinking: the glass");
    press(d, 0, glassButton);
    EXPECT_EQ(level->glassState(), 1);
    moveTo(d, 0, glassButton, level->lips(1)->getPosition(), 8);
    EXPECT_EQ(level->glassState(), 2);
    release(d, 0, level->lips(1)->getPosition());
    d.runFor(1.8);
    EXPECT_TRUE(level->glassMenu()->isVisible());

    // Fourteen more bites, each waste piece bagged as it comes.
    for (int bite = 2; bite <= EATING_PHASE::kGoal; ++bite) {
        ASSERT_TRUE(d.runUntil([&] { return vegetableOnTable(level) != nullptr; }, 3.0)) << bite;
        d.runFor(0.7);
        expectShown(d, vegetableOnTable(level), "feeding: vegetable " + std::to_string(bite));
        ASSERT_TRUE(feed(d, level)) << "bite " << bite;
        d.runFor(0.8);
        expectWasteShown(d, level, bite);
        ASSERT_TRUE(bagWaste(d, level)) << "waste " << bite;
        d.runFor(0.3);
    }
    EXPECT_EQ(level->eatenCount(), 15);
    EXPECT_EQ(level->bagCount(), 15);

    // The success burst at the next check, then the level map 2.5 s later through a 0.5 s fade.
    ASSERT_TRUE(d.runUntil([&] { return !d.byParticleFile("puzzleSuccess.plist").empty(); }, 1.0));
    tourShot(d, "03-end", 0.5);
    EXPECT_GE(countOf(d.sounds(), "VIEW_DONEParticle 2.mp3"), 1);
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 4.0));
    EXPECT_EQ(Which_level, 13);
}

}  // namespace

TEST(Level3Playthrough, FromTheMapCardThroughFifteenBitesAndACleanTableBackToTheMap)
{
    GameDriver d;
    tbtest::TourRecording tour(d, "level03", "level 3 from its card on the level map to its end");
    playFromTheMapCard(d);
}

TEST(Level3Visibility, EveryTouchedObjectShows)
{
    GameDriver d(tbtest::visibilityOptions());
    tbtest::VisibilityCheck check(d, 3);
    playFromTheMapCard(d);
}
