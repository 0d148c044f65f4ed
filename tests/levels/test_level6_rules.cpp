// Level 6's rules up to the watered field: the field as built, taking each tool only inside its
// box, sowing and raking each seed once, watering only low over the field, the voice gate,
// fingers beyond the first, and leaving from any step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Globals.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "test_level6_support.h"

using engine::Vec2;
using engine::events::Kind;
using namespace level6;

namespace {

// Checks level 6 from its set-up to the full watering, and the ways out of it. Most tests bring
// the level to a waiting step with playTo, act through the finger f or the driver d, then compare
// the level's state and the recorded events. The even steps 0, 2, 4 and 8 wait for a tool to be
// taken and the next odd step is the work with it. Events pile up until clearEvents, so its place
// decides which sounds, loops and stops a count covers.
constexpr double kFrame = 1.0 / 60.0;

// ---- the field as built ----

TEST_F(Level6, SeedsAreBareAndInvisibleUntilSown)
{
    for (int i = 0; i < Level::kSeeds; ++i) {
        engine::Sprite* seed = level->seedSprite(i);
        EXPECT_EQ(seed->getPosition(), kSeedSpots[i]) << "seed " << i;
        EXPECT_EQ(seed->getScale(), 0.0f);
        // Scale 0 gives the seed an empty box although it already stands on its spot.
        EXPECT_EQ(seed->getBoundingBox().size.width, 0.0f);
        // The vertex Z holds the seed's state, going from bare to sown to raked; sowing and raking
        // change it, so it must not be used for depth here.
        EXPECT_EQ(seed->getVertexZ(), Level::kSeedBare);
    }
    EXPECT_EQ(Which_level, 6);
    EXPECT_EQ(d.firstByTag(900)->getLocalZOrder(), 450000);
}

TEST_F(Level6, HiddenPiecesWaitWhereTheyMustNotBeHit)
{
    EXPECT_EQ(level->hitArea()->getLocalZOrder(), -10);
    // Beyond the right edge, so no seed can be met before a tool moves the hit area.
    EXPECT_EQ(level->hitArea()->getPosition(), Vec2(1212, 434));
    EXPECT_FALSE(level->basketInHand()->isVisible());
    EXPECT_EQ(level->seedStream()->getParent(), level->basketInHand());
    EXPECT_EQ(level->seedStream()->getPositionType(), engine::ParticleSystem::PositionType::Grouped);
    EXPECT_EQ(level->shower()->getParent(), level->can());
    EXPECT_FALSE(level->shower()->isVisible());
    EXPECT_EQ(level->shower()->getPositionType(), engine::ParticleSystem::PositionType::Free);
    EXPECT_EQ(level->can()->getPosition(), Vec2(512, -102));
    EXPECT_EQ(level->rake()->getPosition(), Vec2(1200, 434));
    EXPECT_FALSE(level->mowerLayer()->isVisible());
    EXPECT_EQ(level->mowerLayer()->getContentSize(), engine::Size(300, 300));
    EXPECT_EQ(level->brush()->getPosition(), Vec2(100000, 100000));
    // The brush adds no colour of its own and scales what is there by one minus its alpha: where
    // it is opaque it wipes the target out, where it is clear it leaves it alone. Until mowing it
    // is parked far from the lawn.
    EXPECT_EQ(level->brush()->getBlendFunc(),
              engine::BlendFunc(engine::blend::ZERO, engine::blend::ONE_MINUS_SRC_ALPHA));
    // The lawns, the watered field and the heaps exist from the start at opacity 0; later steps
    // only raise the opacity, so nothing has to be created in mid-play.
    EXPECT_EQ(level->mownLawn()->getOpacity(), 0);
    EXPECT_EQ(level->mownLawn()->getLocalZOrder(), 2);
    EXPECT_EQ(level->wateredField()->getOpacity(), 0);
    EXPECT_EQ(level->lawn()->getOpacity(), 0);
    for (int kind = 1; kind <= Level::kLeafKinds; ++kind) {
        EXPECT_EQ(level->heapSprite(kind)->getOpacity(), 0);
        EXPECT_EQ(level->heapSprite(kind)->getPosition(), kHeapSpots[kind - 1]);
    }
    // The basket slides in within 0.5 s.
    d.runFor(0.6);
    EXPECT_EQ(level->waitingBasket()->getPosition(), kBasketAt);
}

// A plain TEST, because it opens the level twice itself on one driver.
TEST(Level6Visits, LeafRotationsDifferFromVisitToVisitPositionsDoNot)
{
    GameDriver d;
    std::vector<float> first;
    for (int visit = 0; visit < 2; ++visit) {
        Level* level = openLevel(d);
        ASSERT_NE(level, nullptr);
        std::vector<float> rotations;
        for (int kind = 1; kind <= Level::kLeafKinds; ++kind)
            for (int n = 1; n <= Level::kLeavesPerKind; ++n) {
                engine::Sprite* leaf = level->leafSprite(kind, n);
                EXPECT_EQ(leaf->getPosition(), kLeafSpots[kind - 1][n - 1]);
                EXPECT_EQ(level->leafHome(kind, n), kLeafSpots[kind - 1][n - 1]);
                EXPECT_EQ(leaf->getOpacity(), 0);
                EXPECT_EQ(leaf->getLocalZOrder(), 10);
                const float r = leaf->getRotation();
                EXPECT_GE(r, 0.0f);
                EXPECT_LE(r, 170.0f);
                // Equal to its own floor means a whole number of degrees.
                EXPECT_EQ(r, std::floor(r));
                rotations.push_back(r);
            }
        if (visit == 0)
            first = rotations;
        else
            EXPECT_NE(rotations, first);
    }
}

// ---- taking the waiting tools ----

struct ToolCase {
    const char* name;
    int waitingStep;
    Vec2 outside;  // just beside the tool's box
    Vec2 inside;
    // One more than waitingStep for all four tools.
    int nextStep;
};

// GoogleTest finds this by argument lookup and shows the name in messages instead of the bytes of
// the struct.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

// Level6 is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class Level6Tools : public Level6, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(Level6Tools, OnlyATapInsideTheToolsBoxTakesIt)
{
    const ToolCase& c = GetParam();
    ASSERT_TRUE(playTo(d, level, c.waitingStep));
    d.clearEvents();
    // The miss comes first, while the tool still waits: it must change no step and make no sound,
    // or the hit below would prove nothing.
    f.tap(c.outside);
    EXPECT_EQ(level->currentStep(), c.waitingStep);
    EXPECT_TRUE(d.sounds().empty());
    f.down(c.inside);
    EXPECT_EQ(level->currentStep(), c.nextStep);
    // The mower answers with its engine loop, the other three tools with the pick sound.
    if (c.nextStep == 9) {
        EXPECT_EQ(loopIds(d, "View_6_grass_cutter_sound.m4a").size(), 1u);
    } else {
        EXPECT_EQ(count(d.sounds(), "VIEW_9_Pick.mp3"), 1);
    }
    f.up();
}

// Each pair brackets an edge of the box: the basket's left side lies between x 675 and 690, the
// rake's right side between 765 and 780, the can's top between y 130 and 150.
INSTANTIATE_TEST_SUITE_P(
    Tools, Level6Tools,
    ::testing::Values(ToolCase{"basket", 0, {675, 434}, {690, 434}, 1},
                      ToolCase{"rake", 2, {780, 220}, {765, 220}, 3},
                      ToolCase{"can", 4, {512, 150}, {512, 130}, 5},
                      ToolCase{"mower", 8, {752, 300}, {820, 234}, 9}),
    [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

// ---- sowing and raking ----

TEST_F(Level6, ReleasedBasketStaysAndTheNextMoveAnywhereBringsItBack)
{
    ASSERT_TRUE(playTo(d, level, 0));
    f.down(kBasketAt);
    f.slideTo(kSeedSpots[0] + kSowFinger);
    const Vec2 left = f.at;
    f.up();
    EXPECT_EQ(level->currentStep(), 1);
    EXPECT_EQ(level->basketInHand()->getPosition(), left);
    f.down(Vec2(200, 650));
    // The press alone moves nothing; the basket jumps to the finger with the first move, however
    // far away that is.
    EXPECT_EQ(level->basketInHand()->getPosition(), left);
    f.moveTo(Vec2(210, 650));
    EXPECT_EQ(level->basketInHand()->getPosition(), Vec2(210, 650));
    // The hit area runs 100 left of the basket and 50 below it: (210, 650) gives (110, 600). That
    // is why the slides add kSowFinger to a seed's spot, so that the hit area and not the finger
    // meets the seed.
    EXPECT_EQ(level->hitArea()->getPosition(), Vec2(110, 600));
    f.up();
}

TEST_F(Level6, ASeedPassedTwiceCountsOnceAndTheSeedsLoopStartsOnce)
{
    ASSERT_TRUE(playTo(d, level, 0));
    d.clearEvents();
    f.down(kBasketAt);
    f.slideTo(kSeedSpots[0] + kSowFinger);
    EXPECT_EQ(level->seedCount(), 1);
    f.slideTo(Vec2(900, 700));
    f.slideTo(kSeedSpots[0] + kSowFinger);
    EXPECT_EQ(level->seedCount(), 1);
    f.up();
    f.down(Vec2(900, 700));
    f.slideTo(kSeedSpots[0] + kSowFinger);
    f.slideTo(kSeedSpots[1] + kSowFinger);
    // Three passes over seed 0, one of them after a lift, count 1, and seed 1 makes 2.
    EXPECT_EQ(level->seedCount(), 2);
    // The seeds loop keeps playing across the lift and is not started again.
    const std::vector<std::string> seedsLoop = loopIds(d, "VIEW_6_seeds.mp3");
    ASSERT_EQ(seedsLoop.size(), 1u);
    EXPECT_EQ(count(d.details(Kind::Stop), seedsLoop[0]), 0);
    // A seed pops up and ends at full size.
    d.runFor(0.6);
    EXPECT_FLOAT_EQ(level->seedSprite(0)->getScale(), 1.0f);
    f.up();
}

TEST_F(Level6, RakingTakesOnlySownSeedsAndItsLoopStopsWithTheFinger)
{
    ASSERT_TRUE(playTo(d, level, 2));
    d.clearEvents();
    // Jumps away go in one move, so the hit area passes no other seed on the way.
    f.down(kRakeAt);
    f.moveTo(Vec2(900, 700));
    // Raking counts the seeds afresh from 0 after the sowing.
    EXPECT_EQ(level->seedCount(), 0);
    f.slideTo(kSeedSpots[0] + kRakeFinger);
    EXPECT_EQ(level->seedCount(), 1);
    EXPECT_FALSE(level->seedSprite(0)->isVisible());
    f.moveTo(Vec2(900, 700));
    f.slideTo(kSeedSpots[0] + kRakeFinger);
    // A raked seed is no longer in the sown state, so the second pass leaves the count at 1.
    EXPECT_EQ(level->seedCount(), 1);
    const std::vector<std::string> plough = loopIds(d, "VIEW_6_plough.mp3");
    ASSERT_EQ(plough.size(), 1u);
    f.up();
    // Unlike the seeds loop, which plays on across a lift, this one ends with the stroke.
    EXPECT_EQ(count(d.details(Kind::Stop), plough[0]), 1);
    // The next stroke starts the loop again.
    f.down(Vec2(900, 700));
    f.slideTo(kSeedSpots[1] + kRakeFinger);
    EXPECT_EQ(level->seedCount(), 2);
    // Both strokes are in the record, as the events were not cleared between them.
    EXPECT_EQ(loopIds(d, "VIEW_6_plough.mp3").size(), 2u);
    f.up();
}

// ---- watering ----

TEST_F(Level6, WateringAboveThreeHundredDoesNothingNotEvenMovingTheCan)
{
    ASSERT_TRUE(playTo(d, level, 4));
    d.clearEvents();
    f.down(kCanAt);
    const Vec2 can = level->can()->getPosition();
    for (int i = 0; i < 10; ++i)
        f.moveTo(Vec2(500.0f + static_cast<float>(i), 301.0f));
    // At 301 the move is refused as a whole: no can, no shower, no loop, no green. The overlay is
    // hidden all the same while the finger moves.
    EXPECT_EQ(level->can()->getPosition(), can);
    EXPECT_EQ(level->wateredField()->getOpacity(), 0);
    EXPECT_FALSE(level->shower()->isVisible());
    EXPECT_TRUE(loopIds(d, "shower.m4a").empty());
    EXPECT_FALSE(d.firstByTag(900)->isVisible());
    // The limit of 300 itself is allowed, and one accepted move adds 2.
    f.moveTo(Vec2(500, 300));
    EXPECT_EQ(level->can()->getPosition(), Vec2(500, 300));
    EXPECT_EQ(level->wateredField()->getOpacity(), 2);
    EXPECT_EQ(loopIds(d, "shower.m4a").size(), 1u);
    f.up();
    EXPECT_FALSE(level->shower()->isVisible());
    EXPECT_TRUE(d.firstByTag(900)->isVisible());
}

TEST_F(Level6, MovesAfterTheFieldIsFullDoNotPutOffTheLeaves)
{
    ASSERT_TRUE(playTo(d, level, 4));
    f.down(kCanAt);
    water(f, 126);
    EXPECT_EQ(level->wateredField()->getOpacity(), 252);
    d.clearEvents();
    water(f, 1);
    const double full = d.totalTime();
    // 126 moves at 2 each give 252; the next one ends at the full 255, not at 254.
    EXPECT_EQ(level->wateredField()->getOpacity(), 255);
    EXPECT_GE(count(d.details(Kind::Stop), "all"), 1);
    // Fifteen more moves within the half second: the first request keeps its time.
    water(f, 15);
    EXPECT_EQ(level->currentStep(), 5);
    ASSERT_TRUE(d.runUntil([&] { return level->currentStep() == 6; }, 1.0));
    // Counted from the filling move. If later moves restarted the wait, the step would change too
    // late for this check.
    EXPECT_NEAR(d.totalTime() - full, 0.5, 2.5 * kFrame);
    d.runFor(0.5);
    // One sparkle shows that the leaves step was entered once, not once for each extra move.
    EXPECT_EQ(count(d.sounds(), "Partical_small.mp3"), 1);
    EXPECT_FALSE(level->shower()->isVisible());
    f.up();
}

// ---- voices, fingers ----

TEST_F(Level6, TheVoiceGateDropsALineAskedForWhileShut)
{
    d.runFor(1.1);
    ASSERT_EQ(soundTimes(d, kOpening).size(), 1u);
    EXPECT_FALSE(level->isVoiceGateOpen());
    // At this step the call asks for the opening line, so its count shows whether the line was let
    // through.
    level->sound_APPRECIATION();
    EXPECT_EQ(soundTimes(d, kOpening).size(), 1u);
    d.runFor(1.0);
    EXPECT_TRUE(level->isVoiceGateOpen());
    // The gate is open again and the count is still 1: the refused line was dropped, not queued
    // for later.
    EXPECT_EQ(soundTimes(d, kOpening).size(), 1u);
    level->sound_APPRECIATION();
    EXPECT_EQ(soundTimes(d, kOpening).size(), 2u);
}

TEST_F(Level6, FingersBeyondTheFirstNeitherSteerNorBreakAnything)
{
    ASSERT_TRUE(playTo(d, level, 0));
    f.down(kBasketAt);
    f.slideTo(kSeedSpots[0] + kSowFinger);
    // Five more fingers (one more than the slots) come down and move; only the first steers.
    for (int id = 1; id <= 5; ++id) {
        d.down(id, Vec2(100.0f * static_cast<float>(id), 700.0f));
        d.step();
    }
    for (int frame = 0; frame < 5; ++frame) {
        for (int id = 1; id <= 5; ++id)
            d.move(id, Vec2(100.0f * static_cast<float>(id), 690.0f - static_cast<float>(frame)));
        d.step();
        // The first finger rests here, so a basket led by another finger would leave f.at.
        EXPECT_EQ(level->basketInHand()->getPosition(), f.at);
    }
    for (int id = 1; id <= 5; ++id) {
        d.up(id, Vec2(100.0f * static_cast<float>(id), 680.0f));
        d.step();
    }
    // Lifting the other fingers must not end the first one's hold: it goes on to sow seed 1
    // without a new press.
    EXPECT_EQ(level->currentStep(), 1);
    f.slideTo(kSeedSpots[1] + kSowFinger);
    EXPECT_EQ(level->basketInHand()->getPosition(), f.at);
    EXPECT_EQ(level->seedCount(), 2);
    f.up();
}

// ---- leaving from any step ----

struct LeaveCase {
    const char* name;
    std::function<void(GameDriver&, Level*, Finger&)> prepare;
    bool menuButton;  // the overlay's menu button, else the back key
    // Seconds from leaving to the map's scene event: 1.0 by the back key, 0.5 by the menu button.
    double fade;
    int clicks;  // the gear clicks too
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class Level6Leave : public Level6, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Level6Leave, TheLevelMapComesWhateverTheStep)
{
    const LeaveCase& c = GetParam();
    c.prepare(d, level, f);
    d.clearEvents();
    const double asked = d.totalTime();
    if (c.menuButton) {
        ASSERT_TRUE(d.tapWhenSteady([&] { return d.menuItemByTexture("MAIN_setting-button.png"); }));
        ASSERT_TRUE(d.tapWhenSteady([&] { return d.menuItemByTexture("MAIN_Menu.png"); }));
    } else {
        d.back();
        d.step();
    }
    EXPECT_EQ(count(d.sounds(), "OTHER BUTTON.mp3"), c.clicks);
    EXPECT_GE(count(d.details(Kind::Stop), "all"), 1);
    // Taken after the buttons were tapped, so the time spent reaching the menu button does not
    // count towards the fade.
    const double left = d.totalTime();
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
    std::optional<double> map;
    for (const engine::events::Event& e : d.events(Kind::Scene))
        if (e.details == "GARDEN_LEVEL_PHASE")
            map = e.time;
    ASSERT_TRUE(map);
    EXPECT_NEAR(*map - left, c.fade, 2.5 * kFrame);
    EXPECT_GE(left, asked);
}

// Early enough that the opening line, due 1.0 s after set-up, has not been spoken. The prepare
// functions return void, which the ASSERT macros in the others need.
void atStart(GameDriver& d, Level*, Finger&) { d.runFor(0.2); }

// Just after the ninth seed: touches are off.
void justSown(GameDriver& d, Level* level, Finger& f)
{
    ASSERT_TRUE(playTo(d, level, 0));
    sowAll(f);
    // Touches stay off for about 2.2 s after the last seed, so both ways out are tried inside that
    // time.
    ASSERT_FALSE(level->isTouchEnabled());
}

// Mid-watering, the finger down.
void watering(GameDriver& d, Level* level, Finger& f)
{
    ASSERT_TRUE(playTo(d, level, 4));
    f.down(kCanAt);
    // Thirty moves bring the green to 60 of 255, so the level is left with the field partly
    // watered and the finger lifted.
    water(f, 30);
    f.up();
}

INSTANTIATE_TEST_SUITE_P(
    Leave, Level6Leave,
    ::testing::Values(LeaveCase{"BackAtStart", atStart, false, 1.0, 1},
                      LeaveCase{"BackWhileTouchesAreOff", justSown, false, 1.0, 1},
                      LeaveCase{"BackWhileWatering", watering, false, 1.0, 1},
                      LeaveCase{"MenuWhileTouchesAreOff", justSown, true, 0.5, 2}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace
