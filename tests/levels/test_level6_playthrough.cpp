// Level 6 played from the level map's card 6: the opening line, the basket over the nine seeds,
// the rake over them again, the can until the field is green, the twelve leaves onto their
// heaps, the mower over the lawn, the success burst, the closing line and back to the map.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Globals.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "test_level6_support.h"
#include "tests/support/tour.h"
#include "tests/support/visibility.h"

using engine::Vec2;
using engine::events::Kind;
using namespace level6;
using tbtest::expectShown;
using tbtest::tourShot;

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::optional<double> setUpTime(const GameDriver& d)
{
    for (const engine::events::Event& e : d.events(Kind::Host))
        if (e.details.find("Tindlebrook_PHASE6_GardenSeed") != std::string::npos)
            return e.time;
    return std::nullopt;
}

bool sparkleAt(const GameDriver& d, const Vec2& p)
{
    for (engine::Node* n : d.byParticleFile("sparkles.plist"))
        if (n->getPosition() == p)
            return true;
    return false;
}

int praiseCount(const GameDriver& d)
{
    int praised = 0;
    for (const std::string& s : d.sounds())
        praised += isPraise(s) ? 1 : 0;
    return praised;
}

// The playthrough itself, run plain and with the visibility check.
void playFromCardSix(GameDriver& d)
{
    ASSERT_TRUE(d.goToLevelMap());
    d.clearEvents();
    ASSERT_TRUE(d.enterLevel(6));
    Level* level = levelOf(d);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Which_level, 6);
    const std::optional<double> start = setUpTime(d);
    ASSERT_TRUE(start);
    engine::Node* overlay = d.firstByTag(900);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), level);
    EXPECT_EQ(overlay->getLocalZOrder(), 450000);
    Finger f{d, 0, {}};

    // The opening line 1.0 s after set-up; the basket has slid in by then.
    d.runFor(1.2);
    const std::vector<double> opening = soundTimes(d, kOpening);
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_NEAR(opening[0] - *start, 1.0, 2.5 * kFrame);
    EXPECT_EQ(level->waitingBasket()->getPosition(), kBasketAt);
    tourShot(d, "06-opening");
    expectShown(d, level->waitingBasket(), "sowing: the waiting basket");

    // Sowing: the basket in hand follows the finger, each seed pops up once.
    d.clearEvents();
    f.down(kBasketAt);
    EXPECT_EQ(level->currentStep(), 1);
    EXPECT_FALSE(level->waitingBasket()->isVisible());
    EXPECT_TRUE(level->basketInHand()->isVisible());
    EXPECT_EQ(level->basketInHand()->getPosition(), kBasketAt);
    EXPECT_EQ(count(d.sounds(), "VIEW_9_Pick.mp3"), 1);
    for (int i = 0; i < Level::kSeeds - 1; ++i) {
        f.slideTo(kSeedSpots[i] + kSowFinger);
        EXPECT_EQ(level->seedSprite(i)->getVertexZ(), Level::kSeedSown) << "seed " << i;
        EXPECT_FALSE(overlay->isVisible());
    }
    EXPECT_EQ(level->seedCount(), Level::kSeeds - 1);
    d.runFor(0.6);
    EXPECT_FLOAT_EQ(level->seedSprite(0)->getScale(), 1.0f);
    const std::vector<std::string> seedsLoop = loopIds(d, "VIEW_6_seeds.mp3");
    ASSERT_EQ(seedsLoop.size(), 1u);
    f.slideTo(kSeedSpots[8] + kSowFinger);
    // The ninth seed may be reached before the end of the slide: the basket stops there.
    const Vec2 lastSown = level->basketInHand()->getPosition();
    EXPECT_EQ(level->currentStep(), 2);
    EXPECT_EQ(level->seedCount(), 0);
    EXPECT_EQ(count(d.details(Kind::Stop), seedsLoop[0]), 1);
    EXPECT_EQ(count(d.sounds(), "VIEW_8_wonderfull.mp3"), 1);
    EXPECT_EQ(count(d.sounds(), "Partical_small.mp3"), 1);
    EXPECT_TRUE(sparkleAt(d, lastSown));
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_FALSE(level->seedStream()->isVisible());
    f.up();
    const double sown = soundTimes(d, "Partical_small.mp3").at(0);

    // The basket leaves to the right, the rake comes in; touches are back after 2.2 s.
    d.runFor(2.0);
    EXPECT_FALSE(level->isTouchEnabled());
    d.runFor(0.7);
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(level->basketInHand()->getPosition(), Vec2(1200, lastSown.y));
    EXPECT_FLOAT_EQ(level->basketInHand()->getRotation(), 60.0f);
    EXPECT_EQ(level->rake()->getPosition(), Vec2(752, 234));
    EXPECT_EQ(praiseCount(d), 2);  // the "wonderfull" at once, one drawn 1.0 s later
    for (const engine::events::Event& e : d.events(Kind::Sound))
        if (isPraise(e.details) && e.details != "VIEW_8_wonderfull.mp3") {
            EXPECT_NEAR(e.time - sown, 1.0, 2.5 * kFrame);
        }

    // Raking covers the seeds again.
    d.clearEvents();
    expectShown(d, level->rake(), "raking: the waiting rake");
    for (int i = 0; i < Level::kSeeds; ++i)
        expectShown(d, level->seedSprite(i), "raking: sown seed " + std::to_string(i + 1));
    f.down(kRakeAt);
    EXPECT_EQ(level->currentStep(), 3);
    EXPECT_EQ(count(d.sounds(), "VIEW_9_Pick.mp3"), 1);
    for (int i = 0; i < Level::kSeeds; ++i) {
        f.slideTo(kSeedSpots[i] + kRakeFinger);
        EXPECT_EQ(level->seedSprite(i)->getVertexZ(), Level::kSeedRaked) << "seed " << i;
        EXPECT_FALSE(level->seedSprite(i)->isVisible());
    }
    const std::vector<std::string> ploughLoop = loopIds(d, "VIEW_6_plough.mp3");
    ASSERT_EQ(ploughLoop.size(), 1u);
    EXPECT_EQ(level->currentStep(), 4);
    EXPECT_GE(count(d.details(Kind::Stop), ploughLoop[0]), 1);
    EXPECT_TRUE(sparkleAt(d, level->hitArea()->getPosition()));
    EXPECT_EQ(level->rake()->getPosition() + Vec2(-50, 40), level->hitArea()->getPosition());
    EXPECT_FALSE(level->isTouchEnabled());
    f.up();
    d.runFor(3.6);
    EXPECT_EQ(level->can()->getPosition(), Vec2(512, 112));
    EXPECT_EQ(level->rake()->getPositionX(), 1200.0f);

    // Watering: 127 moves over the field turn it fully green.
    d.clearEvents();
    expectShown(d, level->can(), "watering: the waiting can");
    f.down(kCanAt);
    EXPECT_EQ(level->currentStep(), 5);
    water(f, 1);
    EXPECT_TRUE(level->shower()->isVisible());
    EXPECT_EQ(level->can()->getPosition(), f.at);
    EXPECT_EQ(level->can()->getLocalZOrder(), 100);
    EXPECT_EQ(loopIds(d, "shower.m4a").size(), 1u);
    water(f, 125);
    EXPECT_EQ(level->wateredField()->getOpacity(), 252);
    water(f, 1);
    EXPECT_EQ(level->wateredField()->getOpacity(), 255);
    EXPECT_TRUE(overlay->isVisible());
    const double full = d.totalTime();
    f.up();
    ASSERT_TRUE(d.runUntil([&] { return level->currentStep() == 6; }, 1.0));
    EXPECT_NEAR(d.totalTime() - full, 0.5, 2.5 * kFrame);
    EXPECT_FALSE(level->isTouchEnabled());
    d.step(2);
    EXPECT_EQ(count(d.sounds(), "Partical_small.mp3"), 1);
    d.runFor(2.3);
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(level->can()->getPosition(), Vec2(512, -112));
    for (int kind = 1; kind <= Level::kLeafKinds; ++kind) {
        EXPECT_EQ(level->heapSprite(kind)->getOpacity(), 255);
        for (int n = 1; n <= Level::kLeavesPerKind; ++n)
            EXPECT_EQ(level->leafSprite(kind, n)->getOpacity(), 255);
    }

    // The leaves, each onto the heap of its kind; a complete heap sparkles.
    d.clearEvents();
    for (int kind = 1; kind <= Level::kLeafKinds; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        for (int n = 1; n <= Level::kLeavesPerKind; ++n) {
            if (level->isLeafDone(kind, n))
                continue;
            const int before = level->heapCount(kind);
            expectShown(d, level->leafSprite(kind, n),
                        "sorting: leaf " + std::to_string(kind) + "." + std::to_string(n));
            carryLeaf(f, level, kind, n, kind);
            EXPECT_TRUE(level->isLeafDone(kind, n)) << "leaf " << n;
            EXPECT_EQ(level->heapCount(kind), before + 1);
        }
        EXPECT_TRUE(level->isHeapComplete(kind));
        EXPECT_TRUE(sparkleAt(d, kHeapSpots[kind - 1]));
    }
    EXPECT_EQ(count(d.sounds(), "VIEW_12_Swish 1.mp3"), 12);
    EXPECT_EQ(level->currentStep(), 8);
    const double sorted = d.totalTime();

    // The lawn fades in and the mower drives in with its engine running.
    d.runFor(4.1);
    EXPECT_EQ(level->lawn()->getOpacity(), 255);
    EXPECT_TRUE(level->mowerLayer()->isVisible());
    EXPECT_EQ(level->mowerLayer()->getPosition(), kMowerAt);
    const std::vector<std::string> cutter = loopIds(d, "View_6_grass_cutter_sound.m4a");
    ASSERT_EQ(cutter.size(), 1u);
    for (const engine::events::Event& e : d.events(Kind::Loop))
        if (e.details.rfind("View_6_grass_cutter_sound.m4a", 0) == 0) {
            EXPECT_NEAR(e.time - sorted, 3.5, 2.5 * kFrame);
        }
    for (int kind = 1; kind <= Level::kLeafKinds; ++kind)
        EXPECT_EQ(level->heapSprite(kind)->getOpacity(), 0);

    // Mowing: 117 moves over the lawn.
    d.clearEvents();
    expectShown(d, level->mowerBody(), "mowing: the mower");
    f.down(kMowerAt);
    EXPECT_EQ(level->currentStep(), 9);
    EXPECT_EQ(level->mownLawn()->getOpacity(), 0);
    // Taking the mower starts its engine anew: one loop, never two.
    const std::vector<std::string> engineLoop = loopIds(d, "View_6_grass_cutter_sound.m4a");
    ASSERT_EQ(engineLoop.size(), 1u);
    EXPECT_EQ(count(d.details(Kind::Stop), cutter[0]), 1);
    mow(f, 116);
    EXPECT_EQ(level->mownLawn()->getOpacity(), 232);
    EXPECT_FALSE(level->isAllDone());
    EXPECT_EQ(level->mowerLayer()->getPosition(), f.at);
    EXPECT_EQ(level->brush()->getPosition(), f.at);
    mow(f, 1);
    EXPECT_EQ(level->mownLawn()->getOpacity(), 255);
    EXPECT_TRUE(level->isAllDone());
    EXPECT_FALSE(level->isTouchEnabled());
    const double mown = d.totalTime();
    const std::vector<engine::Node*> bursts = d.byParticleFile("puzzleSuccess.plist");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->getPosition(), Vec2(512, 384));
    EXPECT_EQ(bursts[0]->getLocalZOrder(), 100);
    EXPECT_EQ(count(d.sounds(), "VIEW_DONEParticle 2.mp3"), 1);
    f.up();
    tourShot(d, "06-end", 0.8);

    // The closing line after 1.0 s, the level map 2.5 s (and the 0.5 s fade) after the end;
    // the engine ran until the map stopped every effect.
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 5.0));
    std::optional<double> map;
    for (const engine::events::Event& e : d.events(Kind::Scene))
        if (e.details == "GARDEN_LEVEL_PHASE")
            map = e.time;
    ASSERT_TRUE(map);
    EXPECT_NEAR(*map - mown, 3.0, 3.5 * kFrame);
    const std::vector<double> closing = soundTimes(d, kClosing);
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_NEAR(closing[0] - mown, 1.0, 2.5 * kFrame);
    EXPECT_EQ(praiseCount(d), 0);
    EXPECT_EQ(count(d.details(Kind::Stop), engineLoop[0]), 0);
    EXPECT_GE(count(d.details(Kind::Stop), "all"), 1);
}

TEST(Level6Playthrough, FromCardSixThroughEveryChoreAndBackToTheMap)
{
    GameDriver d;
    tbtest::TourRecording tour(d, "level06", "level 6 from its card on the level map to its end");
    playFromCardSix(d);
}

TEST(Level6Visibility, EveryTouchedObjectShows)
{
    GameDriver d(tbtest::visibilityOptions());
    tbtest::VisibilityCheck check(d, 6);
    playFromCardSix(d);
}

}  // namespace
