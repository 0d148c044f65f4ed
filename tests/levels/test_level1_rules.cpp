// Level 1's rules where they are easy to get wrong: the carousel, plant scales and growth steps,
// the fertiliser, clouds and rays, vegetables and the carry bag, multi-touch and bounded touch
// slots. Every case plays on the headless engine at 1/60 s a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "Globals.h"
#include "engine/actions.h"
#include "engine/events.h"
#include "engine/touch.h"
#include "test_level1_support.h"

using engine::Vec2;
using engine::events::Kind;
using namespace level1;

namespace {

// Fixture shared by the cases. GoogleTest builds a new one for each case, so scales, harvest
// counts and recorded events never carry over. The helpers play through the same touches a player
// would use, except step(), which calls the growth rule directly.
class Level1 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // openLevel gives null when the layer has not come up within 2 s. A failed ASSERT in SetUp
        // keeps the case's body from running, so the cases use `level` without a check of their
        // own.
        level = openLevel(d);
        ASSERT_NE(level, nullptr);
        B = level->plantBaseScale();
    }

    // Turns the carousel until `kind` is selected (forward taps on the right bag).
    void select(int kind)
    {
        // Five turns bring the carousel round to where it began, so a kind that never comes up
        // ends in the ASSERT below and not in an endless loop. The 0.4 s wait outlasts the turn,
        // during which a further tap would be ignored.
        for (int i = 0; i < 5 && level->selectedKind() != kind; ++i) {
            d.tap(Vec2(400, 100));
            d.runFor(0.4);
        }
        ASSERT_EQ(level->selectedKind(), kind);
    }

    // Sows the kind that is selected at the moment, so select() has to come first for anything but
    // the starting kind 2. Callers read the plant's scale straight afterwards, which is what the
    // 0.9 s wait is for.
    void sow(int row, int column)
    {
        carry(d, level->bigSeed()->getPosition(), hole(row, column), 0.05);
        d.runFor(0.9);
    }

    // Unlike sow(), this keeps carry's default hold of 0.7 s before the bag is moved. `at` may be
    // an empty hole or a point on a plant.
    void fertilise(const Vec2& at)
    {
        carry(d, level->fertiliserBag()->getPosition(), at);
        d.runFor(0.4);
    }

    // One rain or sun step at the plant's middle, given time to finish its scale change.
    void step(int row, int column, int kind, bool rain)
    {
        // A step's scale change runs from 0.8 s to 1.3 s after the call, so 1.4 s is enough to
        // read the final scale. A shorter wait would read a value part of the way through.
        level->apply_growth(level->plant(row, column, kind)->getPosition() + Vec2(0, 30), rain);
        d.runFor(1.4);
    }

    // Design position of a hole. Rows count 1 to 4 and columns 1 to 3, with no range check:
    // hole(2, 1) reads h[1][0], which is (175, 275). The outer columns draw in by 30 a row while
    // the middle one stays at x 512.
    static Vec2 hole(int row, int column)
    {
        const Vec2 h[4][3] = {{{145, 205}, {512, 226}, {835, 209}},
                              {{175, 275}, {512, 296}, {805, 279}},
                              {{205, 345}, {512, 366}, {775, 349}},
                              {{235, 415}, {512, 436}, {745, 419}}};
        return h[row - 1][column - 1];
    }

    GameDriver d;
    // Borrowed pointer, set in SetUp; the fixture never deletes it.
    Growing_Phase* level = nullptr;
    // The level's base scale. The cloud cases express their expected scales as shares of it.
    float B = 0.0f;
};

// ---- carousel ----

struct Turn {
    // True taps the bag on the right at (400, 100), false the one on the left at (200, 100).
    bool forward;
    int selected;  // kind selected after the turn
};

// The turns cross the end of the ring both ways: forward from 5 to 1 on the fourth, and back from
// 1 to 5 on the seventh. Each turn starts from the state the one before it left, so the order of
// the table matters.
TEST_F(Level1, CarouselTurnsSelectTheBagThatComesToTheMiddle)
{
    EXPECT_EQ(level->selectedKind(), 2);
    EXPECT_EQ(level->seedBag(2)->getPosition(), Vec2(300, 100));
    // From the start: forward 3 4 5 1 2 (five turns bring the first places back), then back.
    const Turn turns[] = {{true, 3}, {true, 4}, {true, 5}, {true, 1}, {true, 2},
                          {false, 1}, {false, 5}, {true, 1}, {true, 2}};
    int n = 0;
    for (const Turn& t : turns) {
        SCOPED_TRACE("turn " + std::to_string(++n));
        d.tap(t.forward ? Vec2(400, 100) : Vec2(200, 100));
        // The selection changes with the tap itself, before the bags have finished moving; the
        // places and the z order are read only after the wait.
        EXPECT_EQ(level->selectedKind(), t.selected);
        EXPECT_FALSE(level->isTouchEnabled()) << "touches are off while the bags move";
        d.runFor(0.4);
        EXPECT_TRUE(level->isTouchEnabled());
        EXPECT_EQ(level->seedBag(t.selected)->getPosition(), Vec2(300, 100));
        EXPECT_EQ(level->seedBag(t.selected)->getLocalZOrder(), 55);
        // Kinds 2, 4 and 5 all start at (300, 100), so a place alone does not tell which bag is
        // selected. That is why the loop also checks selectedKind() and the z order of 55.
        if (n == 5) {
            // Five forward turns bring every bag back where it started.
            const Vec2 start[5] = {{230, 80}, {300, 100}, {370, 80}, {300, 100}, {300, 100}};
            for (int k = 1; k <= 5; ++k)
                EXPECT_EQ(level->seedBag(k)->getPosition(), start[k - 1]) << "bag " << k;
        }
    }
}

// Were the second tap counted, the selection would reach 4 and the turn's sound would play twice.
TEST_F(Level1, ATapWhileTheCarouselTurnsIsIgnored)
{
    d.tap(Vec2(400, 100));
    d.tap(Vec2(400, 100));
    d.runFor(0.4);
    EXPECT_EQ(level->selectedKind(), 3);
    EXPECT_EQ(countOf(d.sounds(), "fall 1.mp3"), 1);
}

// The carousel turns with touches off: a finger that lets go of the seed meanwhile still ends
// the drag once they are on again, so the seed does not follow the finger that turned it.
TEST_F(Level1, ASeedLetGoWhileTheCarouselTurnsIsNotHeldAfterTheTurn)
{
    const Vec2 away(512, 600);
    press(d, 0, level->bigSeed()->getPosition());
    moveTo(d, 0, level->bigSeed()->getPosition(), away);
    ASSERT_TRUE(level->isSeedHeld());
    // The second finger turns the carousel while the first still holds the seed. From here until
    // the turn ends the level gets no touches, so the release of finger 0 falls into that gap.
    press(d, 1, Vec2(400, 100));
    ASSERT_FALSE(level->isTouchEnabled());
    release(d, 0, away);
    d.runFor(0.4);
    ASSERT_TRUE(level->isTouchEnabled());
    d.step();
    EXPECT_FALSE(level->isSeedHeld());
    EXPECT_EQ(level->bigSeed()->getPosition(), Vec2(300, 180));
    // Finger 1 is still down from its tap on the bag. If the level still took the seed as held,
    // this drag would pull it away from its home at (300, 180).
    moveTo(d, 1, Vec2(400, 100), Vec2(600, 450));
    EXPECT_EQ(level->bigSeed()->getPosition(), Vec2(300, 180));
    EXPECT_TRUE(level->getChildByTag(900)->isVisible());
    release(d, 1, Vec2(600, 450));
}

// ---- sowing and growth ----

struct Growth {
    int kind;
    bool fertilised;
    // Plant scale once sown and before any step. It depends on the fertiliser, not on the kind.
    float sown;
    // Number of alternating rain and sun steps until the scale is above 1.0.
    int stepsToFull;
};

// The step counts follow from the scales. Kind 1 plain: 0.5208 + 3 * 0.125 = 0.8958 is not grown,
// a fourth step gives 1.0208. Kind 2 fertilised: 0.7031 + 0.175 = 0.8781 is not grown, a second
// step gives 1.0531.
TEST_F(Level1, SownScaleAndStepsToFullGrowthPerKind)
{
    const Growth cases[] = {
        {1, false, 0.5208333f, 4}, {2, false, 0.5208333f, 3}, {3, false, 0.5208333f, 3},
        {4, false, 0.5208333f, 4}, {5, false, 0.5208333f, 4}, {1, true, 0.703125f, 3},
        {2, true, 0.703125f, 2},   {3, true, 0.703125f, 2},   {4, true, 0.703125f, 3},
        {5, true, 0.703125f, 3},
    };
    // Indexed by kind, which starts at 1, so entry 0 is only a filler.
    const float stepOf[6] = {0, 0.125f, 0.175f, 0.175f, 0.125f, 0.125f};
    int slot = 0;
    for (const Growth& g : cases) {
        // The ten cases fill the holes row by row, one hole each: slot 0 is row 1 column 1, slot 9
        // is row 4 column 1. A hole is not used twice, so one case's fertiliser cannot affect
        // another.
        const int row = slot / 3 + 1, column = slot % 3 + 1;
        ++slot;
        SCOPED_TRACE("kind " + std::to_string(g.kind) + (g.fertilised ? " fertilised" : " plain"));
        select(g.kind);
        if (g.fertilised) {
            fertilise(hole(row, column));
            ASSERT_TRUE(level->isHoleFertilised(row, column));
        }
        sow(row, column);
        engine::Sprite* p = level->plant(row, column, g.kind);
        ASSERT_NEAR(p->getScale(), g.sown, 1e-5);
        int steps = 0;
        bool rain = true;
        // Rain and sun must alternate, since a second step of the same sort does nothing. The
        // limit of 10 ends the loop if a plant stops growing.
        while (p->getScale() <= 1.0f && steps < 10) {
            const float before = p->getScale();
            step(row, column, g.kind, rain);
            EXPECT_NEAR(p->getScale(), before + stepOf[g.kind], 1e-5);
            rain = !rain;
            ++steps;
        }
        EXPECT_EQ(steps, g.stepsToFull);
        // Grown: rain or sun now only makes it hop.
        const float grown = p->getScale();
        // The hop plays the same sound as a carousel turn, so the events that select() caused are
        // cleared before it is counted.
        d.clearEvents();
        step(row, column, g.kind, rain);
        EXPECT_FLOAT_EQ(p->getScale(), grown);
        EXPECT_GE(countOf(d.sounds(), "fall 1.mp3"), 1);
        // Harvest it, so that no grown plant stands in front of the next hole's probe.
        d.tap(p->getPosition() + Vec2(0, 30));
        ASSERT_TRUE(level->isHoleFree(row, column));
        d.runFor(0.6);
    }
}

// The scale goes 0.5208, 0.6958, 0.8708: one step of 0.175 for the first rain and one for the
// first sun. Repeats of either leave it alone, and the sun has to take its turn before rain would
// count again.
TEST_F(Level1, OneRainStepThenNothingUntilTheSunHasShone)
{
    sow(1, 1);
    engine::Sprite* onion = level->plant(1, 1, 2);
    ASSERT_NEAR(onion->getScale(), 0.5208333f, 1e-5);
    step(1, 1, 2, true);
    EXPECT_NEAR(onion->getScale(), 0.6958333f, 1e-5);
    step(1, 1, 2, true);
    step(1, 1, 2, true);
    EXPECT_NEAR(onion->getScale(), 0.6958333f, 1e-5);
    step(1, 1, 2, false);
    EXPECT_NEAR(onion->getScale(), 0.8708333f, 1e-5);
    step(1, 1, 2, false);
    EXPECT_NEAR(onion->getScale(), 0.8708333f, 1e-5);
}

TEST_F(Level1, AProbeAtThePlantsFootGrowsThatPlantAndNotAnEmptyKind)
{
    // Onion and potato stand where the carrot's empty (scale 0) box lies.
    for (int kind : {2, 3}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const int column = kind - 1;
        select(kind);
        sow(3, column);
        engine::Sprite* p = level->plant(3, column, kind);
        const float before = p->getScale();
        // The probe is the plant's own position, without the 30 that step() adds. That puts it
        // where the box of the unsown kind 1 lies too, and that plant's scale must stay 0.
        level->apply_growth(p->getPosition(), true);
        d.runFor(1.4);
        EXPECT_NEAR(p->getScale(), before + 0.175f, 1e-5);
        EXPECT_FLOAT_EQ(level->plant(3, column, 1)->getScale(), 0.0f) << "no carrot grows beside it";
    }
}

TEST_F(Level1, CloudPairsSetOffInTurnAndPairThirtyNeverLeaves)
{
    // The calls are made here instead of every 8 s.
    level->unschedule(&Growing_Phase::cloud_move);
    // The set-up sent pair 1; 28 more calls send pairs 2 to 29, each cloud after its own delay
    // (at most 10 s) on a 20 s crossing.
    for (int n = 2; n <= 29; ++n)
        level->cloud_move();
    // The longest delay of 10 s and the crossing of 20 s make 30 s, so after 31 s pairs 1 to 29
    // have all arrived at x 1500.
    d.runFor(31.0);
    for (int i = 1; i <= 29; ++i) {
        EXPECT_NEAR(level->cloud(i, true)->getPositionX(), 1500.0f, 0.01f) << "big cloud " << i;
        EXPECT_NEAR(level->cloud(i, false)->getPositionX(), 1500.0f, 0.01f) << "small cloud " << i;
    }
    // The 30th call starts the next cycle with pair 1 (which stays where it is); the 31st
    // puts pair 2 back at the start.
    level->cloud_move();
    d.step();
    EXPECT_NEAR(level->cloud(1, true)->getPositionX(), 1500.0f, 0.01f);
    // Pair 2 is still at the far end after the 30th call. The call after it is the one that must
    // put the pair back, so the two calls are checked apart.
    EXPECT_NEAR(level->cloud(2, true)->getPositionX(), 1500.0f, 0.01f);
    level->cloud_move();
    d.step();
    EXPECT_EQ(level->cloud(2, true)->getPosition(), Vec2(-500, 600));
    EXPECT_EQ(level->cloud(2, false)->getPosition(), Vec2(-500, 600));
    EXPECT_EQ(level->cloud(3, true)->getPositionX(), 1500.0f);
    // The first cycle passes over pair 30 and goes back to pair 1, so both its clouds still stand
    // at the start point.
    EXPECT_EQ(level->cloud(30, true)->getPosition(), Vec2(-500, 600));
    EXPECT_EQ(level->cloud(30, false)->getPosition(), Vec2(-500, 600));
}

// Both steps work out their target from 0.5208, so the result is one step, 0.6958, and not the
// 0.8708 that two steps in a row give. The second call is accepted because it is the other sort.
TEST_F(Level1, AStepAskedBeforeTheLastOneScalesReadsTheOldScale)
{
    sow(2, 2);
    engine::Sprite* onion = level->plant(2, 2, 2);
    const Vec2 middle = onion->getPosition() + Vec2(0, 30);
    level->apply_growth(middle, true);
    d.runFor(0.3);
    // The rain step's scale change starts at 0.8 s: the sun step still reads 0.5208333.
    level->apply_growth(middle, false);
    // The sun step's change ends 1.3 s after its own call, so 1.6 s covers both changes.
    d.runFor(1.6);
    EXPECT_NEAR(onion->getScale(), 0.6958333f, 1e-5);
}

// The drop points are the midpoints of two holes: (160, 240) between rows 1 and 2 on the left,
// (760, 384) between rows 3 and 4 on the right. Each hole in reach is decided for itself, so a
// sown neighbour neither blocks the free one nor is sown again.
TEST_F(Level1, ASeedOverTheBorderOfTwoFreeHolesSowsBoth)
{
    sow(1, 1);
    ASSERT_FALSE(level->isHoleFree(1, 1));
    // Between a sown hole and a free one only the free one is sown.
    carry(d, level->bigSeed()->getPosition(), (hole(1, 1) + hole(2, 1)) / 2, 0.05);
    d.runFor(0.9);
    EXPECT_FALSE(level->isHoleFree(2, 1));
    EXPECT_NEAR(level->plant(2, 1, 2)->getScale(), 0.5208333f, 1e-5);
    EXPECT_NEAR(level->plant(1, 1, 2)->getScale(), 0.5208333f, 1e-5);
    // Between two free holes both are sown.
    carry(d, level->bigSeed()->getPosition(), (hole(3, 3) + hole(4, 3)) / 2, 0.05);
    d.runFor(0.9);
    EXPECT_FALSE(level->isHoleFree(3, 3));
    EXPECT_FALSE(level->isHoleFree(4, 3));
    EXPECT_TRUE(level->isHoleFree(2, 3));
}

// The seed is back at its home when the finger lifts, with no wait in between. The markers shown
// during the drag must be hidden again as well.
TEST_F(Level1, ASeedAwayFromEveryHoleOnlyGoesHome)
{
    carry(d, level->bigSeed()->getPosition(), Vec2(512, 600), 0.05);
    EXPECT_EQ(level->bigSeed()->getPosition(), Vec2(300, 180));
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 3; ++c) {
            EXPECT_TRUE(level->isHoleFree(r, c));
            EXPECT_FALSE(level->holeMarker(r, c)->isVisible());
        }
    }
}

TEST_F(Level1, TheSeedShowsTheMarkersWhileHeldAndAnyTouchEndSowsIt)
{
    press(d, 0, level->bigSeed()->getPosition());
    EXPECT_TRUE(level->isSeedHeld());
    EXPECT_TRUE(level->holeMarker(3, 2)->isVisible());
    moveTo(d, 0, Vec2(300, 180), hole(3, 2));
    EXPECT_FALSE(level->getChildByTag(900)->isVisible()) << "the overlay hides during the drag";
    // A second finger comes and goes: its end sows the seed where it is.
    press(d, 1, Vec2(950, 500));
    // The seed is sown at its own place over hole (3, 2), not at (950, 500) where the second
    // finger lifts. Finger 0 is still down and lifts only at the end, when it holds nothing.
    release(d, 1, Vec2(950, 500));
    EXPECT_FALSE(level->isSeedHeld());
    EXPECT_FALSE(level->isHoleFree(3, 2));
    EXPECT_TRUE(level->getChildByTag(900)->isVisible());
    release(d, 0, hole(3, 2));
}

// ---- fertiliser ----

TEST_F(Level1, FertiliserOnAGrowingPlantGrowsItOneStepForEveryKind)
{
    for (int kind = 1; kind <= 5; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // Gives each kind its own hole: kinds 1 to 3 in row 1, kinds 4 and 5 in row 2. A hole
        // takes fertiliser once, so sharing one would spoil the later kinds.
        const int row = (kind - 1) / 3 + 1, column = (kind - 1) % 3 + 1;
        select(kind);
        sow(row, column);
        engine::Sprite* p = level->plant(row, column, kind);
        const float before = p->getScale();
        ASSERT_NEAR(before, 0.5208333f, 1e-5);
        d.clearEvents();
        fertilise(p->getPosition() + Vec2(0, 20));
        d.runFor(1.0);
        // The fertiliser's step is 0.125 for every kind, also for kinds 2 and 3, which grow by
        // 0.175 in rain or sun.
        EXPECT_NEAR(p->getScale(), before + 0.125f, 1e-5);
        EXPECT_TRUE(level->isHoleFertilised(row, column));
        EXPECT_EQ(countOf(d.sounds(), "PARTICLE.mp3"), 0) << "the fertiliser's step is silent";
    }
}

TEST_F(Level1, FertiliserTwiceOnAHoleAndOnAGrownPlantDoesNothing)
{
    fertilise(hole(2, 1));
    EXPECT_TRUE(level->isHoleFertilised(2, 1));
    // The second time the bag goes straight home, without the drop into the bucket.
    carry(d, level->fertiliserBag()->getPosition(), hole(2, 1));
    // Read without a wait after the drag, hence carry() and not fertilise(): the bag must be home
    // as soon as the finger lifts. The drop sound still counts 1, from the first use.
    EXPECT_EQ(level->fertiliserBag()->getPosition(), Vec2(674, 120));
    EXPECT_EQ(countOf(d.sounds(), "VIEW_9_put.mp3"), 1);

    // A grown plant in a plain hole takes no fertiliser.
    sow(4, 3);
    engine::Sprite* onion = level->plant(4, 3, 2);
    // Three alternating steps take the plant from 0.5208 to 1.0458, above the 1.0 from which it
    // counts as grown.
    step(4, 3, 2, true);
    step(4, 3, 2, false);
    step(4, 3, 2, true);
    ASSERT_GT(onion->getScale(), 1.0f);
    const float grown = onion->getScale();
    fertilise(onion->getPosition() + Vec2(0, 20));
    d.runFor(1.4);
    EXPECT_FLOAT_EQ(onion->getScale(), grown);
    EXPECT_FALSE(level->isHoleFertilised(4, 3));
}

TEST_F(Level1, FertiliserOnAPlantOfScalePointEightGrowsItToPointNineTwoFive)
{
    sow(1, 2);
    engine::Sprite* onion = level->plant(1, 2, 2);
    // The scale is set by hand, since the plant's steps do not land on 0.8. It is below 1.0, so
    // the fertiliser adds its 0.125 and gives 0.925.
    onion->setScale(0.8f);
    fertilise(onion->getPosition() + Vec2(0, 20));
    d.runFor(1.4);
    EXPECT_NEAR(onion->getScale(), 0.925f, 1e-5);
}

// ---- harvest ----

TEST_F(Level1, HarvestOnlyAboveScaleOneAndTheHoleTakesFertiliserAgain)
{
    sow(1, 1);
    engine::Sprite* onion = level->plant(1, 1, 2);
    // 0.9 and 1.01 lie on either side of the limit. The tap on the smaller plant must change
    // neither its scale nor the counter; the same tap on the larger one empties the hole at once.
    onion->setScale(0.9f);
    d.tap(onion->getPosition() + Vec2(0, 60));
    EXPECT_FLOAT_EQ(onion->getScale(), 0.9f);
    EXPECT_EQ(level->harvestCounter(), 0);
    onion->setScale(1.01f);
    d.tap(onion->getPosition() + Vec2(0, 60));
    EXPECT_FLOAT_EQ(onion->getScale(), 0.0f);
    EXPECT_TRUE(level->isHoleFree(1, 1));
    EXPECT_EQ(level->harvestCounter(), 1);
    d.runFor(0.5);
    fertilise(hole(1, 1));
    EXPECT_TRUE(level->isHoleFertilised(1, 1));
}

TEST_F(Level1, AHarvestDuringAGrowthStepLeavesTheHoleEmpty)
{
    sow(2, 3);
    engine::Sprite* onion = level->plant(2, 3, 2);
    // Starting from 0.95, the step heads for 1.125, so the plant passes 1.0 while its scale change
    // is still under way.
    onion->setScale(0.95f);
    level->apply_growth(onion->getPosition() + Vec2(0, 30), true);
    // The scale change runs from 0.8 s to 1.3 s; above 1.0 half-way through.
    ASSERT_TRUE(d.runUntil([&] { return onion->getScale() > 1.0f; }, 2.0));
    // Shows that the change has not finished when the tap comes. At 1.125 the case would only
    // repeat an ordinary harvest.
    ASSERT_LT(onion->getScale(), 1.12f);
    d.tap(onion->getPosition() + Vec2(0, 30));
    ASSERT_TRUE(level->isHoleFree(2, 3));
    // Long enough for the rest of the scale change. Were it still running after the harvest, it
    // would bring the plant back to 1.125 in a hole marked free.
    d.runFor(1.0);
    EXPECT_FLOAT_EQ(onion->getScale(), 0.0f);
}

// Which praise is expected at a given harvest. Harvests without a row, such as 7 or 12, are
// checked only for the swish sound.
struct Voice {
    int harvest;
    bool fully;
    bool tasty;
};

// Multiples of 3 bring one line of praise and multiples of 5 the other, so harvest 15 brings both.
// The vegetables are added directly, without plants, and each call counts as one harvest.
TEST_F(Level1, PraiseOnTheThirdFifthAndFifteenthHarvest)
{
    const Voice voices[] = {{1, false, false}, {2, false, false}, {3, true, false}, {4, false, false},
                            {5, false, true},  {6, true, false},  {9, true, false}, {10, false, true},
                            {14, false, false}, {15, true, true}};
    // Index of the next row to compare. It moves on only when n reaches that row's harvest, so the
    // rows must be in rising order.
    size_t next = 0;
    for (int n = 1; n <= 15; ++n) {
        d.clearEvents();
        // Spreads the vegetables between x 100 and x 460, 40 apart, and runs through kinds 1 to 5
        // in turn.
        level->add_vegetable(1, 1, 100.0f + 40.0f * (n % 10), 400.0f, (n - 1) % 5 + 1);
        const std::vector<std::string> s = d.sounds();
        EXPECT_EQ(countOf(s, "VIEW_12_Swish 1.mp3"), 1);
        if (next < std::size(voices) && voices[next].harvest == n) {
            SCOPED_TRACE("harvest " + std::to_string(n));
            EXPECT_EQ(countOf(s, "your plants have grown fully.mp3"), voices[next].fully ? 1 : 0);
            EXPECT_EQ(countOf(s, "Ph2_i am shure they must be tasty.mp3"), voices[next].tasty ? 1 : 0);
            ++next;
        }
    }
    EXPECT_EQ(next, std::size(voices));
    d.runFor(2.0);
}

// ---- vegetables, the mouse joint and the carry bag ----

TEST_F(Level1, VegetablesFallOntoTheFloorAndTheNewerOfTwoIsPickedUp)
{
    level->add_vegetable(1, 1, 300, 300, 1);
    d.runFor(0.2);
    level->add_vegetable(1, 1, 300, 300, 5);
    // Box2D puts a new body at the head of its list, so entry 0 is the one added last. In both,
    // the opacity is 255 less the kind: 250 for kind 5, 254 for kind 1.
    std::vector<engine::Sprite*> veg = vegetables(level);
    ASSERT_EQ(veg.size(), 2u);
    engine::Sprite* newer = veg[0];
    engine::Sprite* older = veg[1];
    EXPECT_EQ(newer->getOpacity(), 250);
    EXPECT_EQ(older->getOpacity(), 254);
    // A point in both boxes takes the newer one.
    const Vec2 p(300, 285);
    // The press below proves the order of choice only if the point really lies in both boxes.
    ASSERT_TRUE(newer->getBoundingBox().containsPoint(p) && older->getBoundingBox().containsPoint(p));
    press(d, 0, p);
    ASSERT_NE(level->mouseJoint(), nullptr);
    EXPECT_EQ(reinterpret_cast<engine::Sprite*>(level->mouseJoint()->GetBodyB()->GetUserData().pointer), newer);
    float stiffness = 0, damping = 0;
    // Box2D works out stiffness and damping from a frequency of 5 Hz, a damping ratio of 0.5 and
    // the masses of the two bodies. The expected values can therefore be computed only once the
    // joint exists.
    b2LinearStiffness(stiffness, damping, 5.0f, 0.5f, level->mouseJoint()->GetBodyA(),
                      level->mouseJoint()->GetBodyB());
    EXPECT_FLOAT_EQ(level->mouseJoint()->GetStiffness(), stiffness);
    EXPECT_FLOAT_EQ(level->mouseJoint()->GetDamping(), damping);
    EXPECT_FLOAT_EQ(level->mouseJoint()->GetMaxForce(), 2000.0f);
    release(d, 0, p);
    EXPECT_EQ(level->mouseJoint(), nullptr);
    // Let go, both come to rest on the floor at y 80.
    d.runFor(3.0);
    for (b2Body* b = level->physicsWorld()->GetBodyList(); b; b = b->GetNext()) {
        // Bodies without a sprite in their user data are not vegetables and are passed over.
        if (!b->GetUserData().pointer)
            continue;
        // A body may have several fixtures, so its lowest edge is the least over all of them.
        // Box2D counts in metres; kPtm turns that into the design units in which the floor is at
        // 80.
        float lowest = 1e9f;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            lowest = std::min(lowest, f->GetAABB(0).lowerBound.y * Growing_Phase::kPtm);
        EXPECT_NEAR(lowest, 80.0f, 1.5f) << "they rest on the floor";
        EXPECT_FALSE(b->IsAwake() && b->GetLinearVelocity().Length() > 0.5f);
    }
}

TEST_F(Level1, ASecondVegetableTakenDropsTheFirst)
{
    // Away from the carousel's tap areas (a tap there turns the touches off for a while).
    level->add_vegetable(1, 1, 450, 200, 2);
    level->add_vegetable(1, 1, 560, 200, 3);
    d.runFor(2.0);
    std::vector<engine::Sprite*> veg = vegetables(level);
    ASSERT_EQ(veg.size(), 2u);
    press(d, 0, veg[1]->getPosition());
    // Compared with null only. The second press destroys this joint, so the pointer must not be
    // followed after it.
    b2MouseJoint* first = level->mouseJoint();
    ASSERT_NE(first, nullptr);
    press(d, 1, veg[0]->getPosition());
    ASSERT_NE(level->mouseJoint(), nullptr);
    EXPECT_EQ(reinterpret_cast<engine::Sprite*>(level->mouseJoint()->GetBodyB()->GetUserData().pointer), veg[0]);
    int joints = 0;
    // Counts the joints in the world itself, since mouseJoint() shows only the current one and
    // would hide a first joint left behind.
    for (b2Joint* j = level->physicsWorld()->GetJointList(); j; j = j->GetNext())
        ++joints;
    EXPECT_EQ(joints, 1) << "the first joint was destroyed";
    // The end of any touch ends the drag: finger 1 lifts, and finger 0 holds nothing either.
    release(d, 1, veg[0]->getPosition());
    EXPECT_EQ(level->mouseJoint(), nullptr);
    EXPECT_EQ(level->physicsWorld()->GetJointList(), nullptr);
    release(d, 0, veg[1]->getPosition());
    EXPECT_EQ(level->physicsWorld()->GetJointList(), nullptr);
}

TEST_F(Level1, AVegetableDraggedOntoTheBagLeavesTheFingerAtOnce)
{
    level->add_vegetable(1, 1, 600, 200, 4);
    d.runFor(2.0);
    engine::Sprite* v = vegetables(level).front();
    const Vec2 a = v->getPosition();
    press(d, 0, a);
    ASSERT_NE(level->mouseJoint(), nullptr);
    d.clearEvents();
    bool bagged = false;
    for (int i = 1; i <= 60 && !bagged; ++i) {
        // One sixtieth of the way to the bag per frame. The loop stops at the first frame in which
        // the vegetable's vertex z is -1, so the checks below see the state at the moment it is
        // bagged.
        d.move(0, a + (Vec2(960, 160) - a) * (static_cast<float>(i) / 60.0f));
        d.step();
        bagged = v->getVertexZ() == -1.0f;
    }
    ASSERT_TRUE(bagged);
    EXPECT_EQ(level->mouseJoint(), nullptr);
    // The body has left the world, but the sprite lives on: `v` is still read below, when it has
    // shrunk to 0 at the bag.
    EXPECT_TRUE(vegetables(level).empty());
    // The finger goes on moving and lifts: nothing else happens.
    moveTo(d, 0, Vec2(960, 160), Vec2(980, 300), 5);
    release(d, 0, Vec2(980, 300));
    EXPECT_EQ(countOf(d.sounds(), "Weeeee.mp3"), 1);
    d.runFor(0.6);
    EXPECT_EQ(level->vegetableIcon(4)->getPosition(), Vec2(900, 140));
    EXPECT_FLOAT_EQ(v->getScale(), 0.0f);
    EXPECT_EQ(v->getPosition(), level->carryBagFront()->getPosition());
}

TEST_F(Level1, AVegetableFallingIntoTheBagWhileAnotherIsHeldDropsTheHeldOne)
{
    level->add_vegetable(1, 1, 500, 200, 1);
    d.runFor(2.0);
    press(d, 0, vegetables(level).front()->getPosition());
    ASSERT_NE(level->mouseJoint(), nullptr);
    level->add_vegetable(1, 1, 900, 300, 2);
    // The list falls to one when the second vegetable's body goes into the bag. The first keeps
    // its body but loses its joint in the same frame.
    ASSERT_TRUE(d.runUntil([&] { return vegetables(level).size() == 1; }, 3.0));
    EXPECT_EQ(level->mouseJoint(), nullptr);
    EXPECT_EQ(level->physicsWorld()->GetJointList(), nullptr);
    // The finger is still down with no joint behind it, so its moves and its lift must find
    // nothing to act on.
    moveTo(d, 0, Vec2(500, 120), Vec2(450, 200), 5);
    release(d, 0, Vec2(450, 200));
    d.runFor(0.5);
}

// ---- clouds ----

TEST_F(Level1, ACloudHeldForTwoHundredFramesTurnsWhiteAndCannotBeTakenAgain)
{
    engine::Sprite* cloud = nullptr;
    ASSERT_TRUE(d.runUntil([&] { return (cloud = cloudOnScreen(level)) != nullptr; }, 30.0));
    // The tag is the pair's number, and comparing with the pair's big cloud tells which of the two
    // was found. Both are needed to ask the level about this cloud.
    const int i = cloud->getTag();
    const bool big = cloud == level->cloud(i, true);
    const Vec2 grab = boxCentre(cloud);
    d.clearEvents();
    press(d, 0, grab);
    ASSERT_TRUE(level->isCloudRaining(i, big));
    // The grab sets a fixed share of B. The rule that ties scale to height applies once the finger
    // moves.
    EXPECT_FLOAT_EQ(cloud->getScale(), B * 0.545f);
    EXPECT_EQ(cloud->getLocalZOrder(), 302);
    const std::vector<std::string> loops = d.details(Kind::Loop);
    ASSERT_EQ(loops.size(), 1u);
    // The loop's id is the last word of the event's text. The matching stop event carries the id
    // alone, which lets the two be paired.
    const std::string loopId = loops[0].substr(loops[0].rfind(' ') + 1);

    // Held 2 s, let go, taken again: it whitens about 1.3 s later.
    d.runFor(2.0);
    release(d, 0, grab);
    EXPECT_FALSE(level->isCloudRaining(i, big));
    EXPECT_EQ(countOf(d.details(Kind::Stop), loopId), 1) << "its rain loop stops with the touch";
    // The white layer gains about 1 of opacity a frame, so 2 s at 60 frames give about 120.
    // Letting go keeps that value.
    const int kept = level->cloudWhite(i, big)->getOpacity();
    EXPECT_GE(kept, 115);
    EXPECT_LE(kept, 125);
    d.step();
    // Letting go changes the cloud's scale and place, so the point to press is read again.
    const Vec2 again = boxCentre(cloud);
    press(d, 0, again);
    ASSERT_TRUE(level->isCloudRaining(i, big));
    int frames = 0;
    while (level->isCloudRaining(i, big) && frames < 400) {
        d.step();
        ++frames;
    }
    // The cloud is done at 200 held frames in all, not 200 in one go. With 120 kept, about 80 more
    // are needed; a count that began again would take 200.
    EXPECT_NEAR(frames, 200 - kept, 3);
    EXPECT_TRUE(level->isCloudDone(i, big));
    EXPECT_EQ(level->cloudWhite(i, big)->getOpacity(), 255);
    const std::vector<std::string> loops2 = d.details(Kind::Loop);
    ASSERT_EQ(loops2.size(), 2u);
    const std::string loopId2 = loops2[1].substr(loops2[1].rfind(' ') + 1);
    EXPECT_EQ(countOf(d.details(Kind::Stop), loopId2), 1) << "white: its loop stops while still held";
    release(d, 0, again);

    // It drifts up to y 600 and off to the right; a touch on it takes nothing.
    d.runFor(1.2);
    EXPECT_NEAR(cloud->getPositionY(), 600.0f, 0.5f);
    EXPECT_FLOAT_EQ(cloud->getScale(), B);
    // How far the cloud has drifted depends on where it was caught, so the touch is tried only
    // while its middle is in view.
    if (boxCentre(cloud).x < 1000.0f) {
        press(d, 0, boxCentre(cloud));
        EXPECT_FALSE(level->isCloudRaining(i, big));
        release(d, 0, boxCentre(cloud));
    }
    d.runFor(11.0);
    EXPECT_NEAR(cloud->getPositionX(), 1500.0f, 0.5f);
}

TEST_F(Level1, ACloudDraggedLowStaysAtHeightThreeHundredWithScaleB)
{
    engine::Sprite* cloud = nullptr;
    ASSERT_TRUE(d.runUntil([&] { return (cloud = cloudOnScreen(level)) != nullptr; }, 30.0));
    const Vec2 grab = boxCentre(cloud);
    press(d, 0, grab);
    moveTo(d, 0, grab, Vec2(500, 150), 10);
    // The cloud takes the finger's x but goes no lower than y 300. Its scale is B * 300 / y, so B
    // at 300 and B / 2 at 600.
    EXPECT_EQ(cloud->getPosition(), Vec2(500, 300));
    EXPECT_FLOAT_EQ(cloud->getScale(), B);
    moveTo(d, 0, Vec2(500, 150), Vec2(500, 600), 5);
    EXPECT_FLOAT_EQ(cloud->getScale(), B / 2);
    release(d, 0, Vec2(500, 600));
}

TEST_F(Level1, TwoFingersCarryTwoCloudsAndACloudAndARay)
{
    // Wait for two clouds in view whose boxes do not meet.
    engine::Sprite* first = nullptr;
    engine::Sprite* second = nullptr;
    // Same limits as cloudOnScreen, but it needs two clouds at once. Their boxes must not meet, or
    // one finger's press could take the cloud meant for the other.
    ASSERT_TRUE(d.runUntil(
        [&] {
            std::vector<engine::Sprite*> seen;
            for (int i = 1; i <= Growing_Phase::kCloudPairs; ++i)
                for (bool big : {true, false}) {
                    engine::Sprite* c = level->cloud(i, big);
                    const engine::Rect r = c->getBoundingBox();
                    if (!level->isCloudDone(i, big) && r.getMinX() > 40 && r.getMaxX() < 980 &&
                        r.getMinY() >= 300 && r.getMaxY() < 760)
                        seen.push_back(c);
                }
            for (engine::Sprite* a : seen)
                for (engine::Sprite* b : seen)
                    if (a != b && !a->getBoundingBox().intersectsRect(b->getBoundingBox())) {
                        first = a;
                        second = b;
                        return true;
                    }
            return false;
        },
        60.0));
    const Vec2 a = boxCentre(first);
    const Vec2 b = boxCentre(second);
    press(d, 0, a);
    press(d, 1, b);
    // A cloud's or ray's vertex z holds the slot of the finger that has it, and -1 means that no
    // finger does. The moves and lifts below are matched by this number.
    ASSERT_EQ(static_cast<int>(first->getVertexZ()), 0);
    ASSERT_EQ(static_cast<int>(second->getVertexZ()), 1);
    // Both moves are sent before the one frame, so a mix-up of the fingers would show as swapped
    // or equal places.
    d.move(0, Vec2(250, 650));
    d.move(1, Vec2(800, 450));
    d.step();
    EXPECT_EQ(first->getPosition(), Vec2(250, 650));
    EXPECT_EQ(second->getPosition(), Vec2(800, 450)) << "each cloud follows only its own finger";
    EXPECT_EQ(d.details(Kind::Loop).size(), 2u) << "one rain loop per finger";

    // Finger 1 lets its cloud go and pulls ray 2 (pointing left) instead.
    release(d, 1, Vec2(800, 450));
    EXPECT_EQ(static_cast<int>(second->getVertexZ()), -1);
    EXPECT_EQ(static_cast<int>(first->getVertexZ()), 0) << "lifting the other finger keeps the cloud";
    const Vec2 sun = level->ray(2)->getPosition();
    const Vec2 rayPoint = sun - Vec2(120, 0);
    press(d, 1, rayPoint);
    EXPECT_EQ(static_cast<int>(level->ray(2)->getVertexZ()), 1);
    moveTo(d, 1, rayPoint, Vec2(400, 500), 5);
    EXPECT_EQ(first->getPosition(), Vec2(250, 650));
    // The stretch is the finger's distance from the sun divided by the ray's height less 30. On
    // release the ray turns back to its resting 90 degrees.
    EXPECT_NEAR(level->ray(2)->getScaleY(), (Vec2(400, 500) - sun).length() / (level->ray(2)->getContentSize().height - 30.0f), 1e-4);
    release(d, 1, Vec2(400, 500));
    EXPECT_FLOAT_EQ(level->ray(2)->getRotation(), 90.0f);
    release(d, 0, Vec2(250, 650));
    EXPECT_EQ(static_cast<int>(first->getVertexZ()), -1);
}

TEST_F(Level1, ATouchTakesOneCloudAndTheRestOfItsEventIsNotHandled)
{
    // Two clouds parked on one spot, a vegetable under it, and the seed for a second touch.
    engine::Sprite* big = level->cloud(5, true);
    engine::Sprite* small = level->cloud(5, false);
    for (engine::Sprite* c : {big, small}) {
        // The crossing action would go on moving the cloud away from where it is parked.
        c->stopAllActions();
        c->setPosition(Vec2(700, 450));
    }
    level->add_vegetable(1, 1, 600, 500, 1);
    // Without gravity the vegetable stays at (600, 500), under the same point as the two clouds.
    level->physicsWorld()->SetGravity(b2Vec2(0, 0));
    d.step();
    const Vec2 spot(600, 500);
    ASSERT_TRUE(big->getBoundingBox().containsPoint(spot) && small->getBoundingBox().containsPoint(spot));

    std::vector<engine::RefPtr<engine::Touch>> keep;
    engine::TouchSet set;
    for (const Vec2& p : {spot, level->bigSeed()->getPosition()}) {
        // The two touches get ids 0 and 1, and UI coordinates, as the handler expects them. `keep`
        // takes its reference before the one from `new` is given up, which keeps the touch alive
        // until the calls below are done.
        auto* t = new engine::Touch(static_cast<int>(set.size()), engine::Director::get().convertToUI(p));
        keep.emplace_back(t);
        t->release();
        set.push_back(t);
    }
    // The handler is called directly so that both touches arrive in one event; presses through the
    // driver are separate by a frame.
    level->touchesBegan(set);
    EXPECT_TRUE(level->isCloudRaining(5, true));
    EXPECT_FALSE(level->isCloudRaining(5, false)) << "a touch takes at most one cloud";
    EXPECT_EQ(level->mouseJoint(), nullptr) << "the handler stopped before the vegetables";
    EXPECT_FALSE(level->isSeedHeld()) << "the touches after it in the event are not handled";
    level->touchesEnded(set);
    EXPECT_FALSE(level->isCloudRaining(5, true));
    d.step();
}

TEST_F(Level1, ATouchOnTheFenceAndALoweredCloudStartsBoth)
{
    engine::Sprite* cloud = nullptr;
    ASSERT_TRUE(d.runUntil([&] { return (cloud = cloudOnScreen(level)) != nullptr; }, 30.0));
    const Vec2 grab = boxCentre(cloud);
    press(d, 0, grab);
    // Lowers the cloud until its box reaches over the fence. The point (200, 400) is then in both
    // boxes, which the two ASSERTs confirm.
    moveTo(d, 0, grab, Vec2(260, 300), 8);
    release(d, 0, Vec2(260, 300));
    const Vec2 both(200, 400);
    ASSERT_TRUE(cloud->getBoundingBox().containsPoint(both));
    ASSERT_TRUE(level->fence()->getBoundingBox().containsPoint(both));
    press(d, 0, both);
    // The fence does not use up the touch: it starts its shake and the cloud is still taken by
    // slot 0.
    EXPECT_EQ(level->fence()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(static_cast<int>(cloud->getVertexZ()), 0);
    release(d, 0, both);
}

// ---- sun and rays ----

TEST_F(Level1, ARayPulledStraightDownStretchesAndSnapsBack)
{
    engine::Sprite* ray = level->ray(1);
    const Vec2 sun = ray->getPosition();
    const float h = ray->getContentSize().height;
    press(d, 0, sun - Vec2(0, 100));
    moveTo(d, 0, sun - Vec2(0, 100), sun - Vec2(0, 300), 4);
    EXPECT_NEAR(ray->getScaleY(), 300.0f / (h - 30.0f), 1e-5);
    EXPECT_FLOAT_EQ(ray->getScaleX(), 0.5f);
    // A full turn is as good as none here, so the angle is compared after taking out whole
    // multiples of 360.
    EXPECT_NEAR(std::fmod(ray->getRotation(), 360.0f), 0.0f, 1e-3);
    // The tip lies under the finger.
    const Vec2 tip = ray->convertToWorldSpace(Vec2(ray->getContentSize().width / 2, h / 2 - 120));
    EXPECT_NEAR(tip.x, sun.x, 0.5f);
    // The tip is h / 2 + 120 from the sun along the unscaled ray, and that length is multiplied by
    // the stretch of 300 / (h - 30).
    EXPECT_NEAR(tip.y, sun.y - 300.0f * (h / 2 + 120.0f) / (h - 30.0f), 0.5f);
    release(d, 0, sun - Vec2(0, 300));
    EXPECT_FLOAT_EQ(ray->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(ray->getRotation(), 0.0f);
}

TEST_F(Level1, TappingTheSunTwiceWithinHalfASecondWobblesItOnce)
{
    engine::Sprite* ring = level->rayRing();
    // The ring may have actions of its own at rest, so the wobble is counted as one more than this
    // number.
    const size_t resting = ring->getNumberOfRunningActions();
    const Vec2 onRing = ring->getPosition() + Vec2(-80, 80);
    d.tap(onRing);
    EXPECT_EQ(ring->getNumberOfRunningActions(), resting + 1);
    d.runFor(0.2);
    d.tap(onRing);
    EXPECT_EQ(ring->getNumberOfRunningActions(), resting + 1);
    // By now the wobble is over and a new tap is accepted again, which the last check relies on.
    d.runFor(0.7);
    EXPECT_EQ(ring->getNumberOfRunningActions(), resting);
    d.tap(onRing);
    EXPECT_EQ(ring->getNumberOfRunningActions(), resting + 1);
}

// ---- scenery ----

TEST_F(Level1, TheHouseSquashRestartsOnEachTap)
{
    engine::Sprite* house = level->house();
    for (int i = 0; i < 3; ++i) {
        d.tap(house->getPosition());
        // A tap in mid-squash replaces the running action. Two at once would both write the scale,
        // and the house might not come back to exactly 1.
        EXPECT_EQ(house->getNumberOfRunningActions(), 1u);
    }
    d.runFor(0.5);
    EXPECT_FLOAT_EQ(house->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(house->getScaleY(), 1.0f);
    // The fence shakes five times and comes to rest where it stood.
    d.tap(level->fence()->getPosition());
    d.runFor(0.5);
    // The second tap comes while the first shake may still be moving the fence. Its resting place
    // must still be (137, 424), not wherever the tap found it.
    d.tap(level->fence()->getPosition());
    d.runFor(1.1);
    EXPECT_EQ(level->fence()->getPosition(), Vec2(137, 424));
}

// ---- bounded touch slots ----

TEST_F(Level1, FortyTouchesInOneEventAreHandledUpToTheSlotsAndNoFurther)
{
    std::vector<engine::RefPtr<engine::Touch>> keep;
    engine::TouchSet set;
    const Vec2 seed = level->bigSeed()->getPosition();
    for (int i = 0; i < 40; ++i) {
        // Only the last touch lies on the seed: it is beyond the slots and must be ignored.
        const Vec2 design = i == 39 ? seed : Vec2(20.0f + 5.0f * i, 740.0f);
        // The ids start at 1000, so they cannot pass for slot numbers.
        auto* t = new engine::Touch(1000 + i, engine::Director::get().convertToUI(design));
        keep.emplace_back(t);
        t->release();
        set.push_back(t);
    }
    // All forty touches go into one event. The seed's touch is the last, so a held seed would mean
    // that the handler had gone past its slots.
    level->touchesBegan(set);
    EXPECT_FALSE(level->isSeedHeld());
    // The moves and ends carry the same forty touches, so those two handlers have to respect the
    // limit as well.
    level->touchesMoved(set);
    level->touchesEnded(set);
    d.step();

    // The same touch within the slots takes the seed.
    std::swap(set[0], set[39]);
    // The swap has put the seed's touch first. That it now takes the seed shows that its place in
    // the event, not the touch itself, was why it was ignored before.
    level->touchesBegan(set);
    EXPECT_TRUE(level->isSeedHeld());
    level->touchesEnded(set);
    EXPECT_FALSE(level->isSeedHeld());
    d.step();
}

}  // namespace
