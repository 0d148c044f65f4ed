// Level 7, turning the pots in the top view and picking the ripe bunches into the basket: when a
// pot can be taken, how it follows the finger, the count of moves, the loop sound, the basket,
// the pause after each pick and the end.
#include "tests/levels/test_level7_support.h"

using namespace level7;

namespace {

// Puts the game at the start of the turning stage before each case. The cases drive the driver d
// with touches and read the level's inner state through the probe. Pots are numbered from 0 in the
// probe's calls, while selectedPot() holds the number plus one, so that 0 can mean no pot is held.
class Level7Turning : public ::testing::Test {
protected:
    void SetUp() override
    {
        level = openLevel(d);
        // A fatal failure in SetUp keeps the test body from running, so no case gets to use a null
        // level.
        ASSERT_NE(level, nullptr);
        // The probe member starts out without a level, so it has to be given one before the jump
        // is handed the probe.
        probe.g = level;
        ASSERT_TRUE(jumpToTurning(d, probe));
    }

    Vec2 centre(int k) const { return probe.topPot(k)->getPosition(); }

    GameDriver d;
    Garden_PH7* level = nullptr;
    Garden_PH7Probe probe;
};

// Replaces the base SetUp without calling it, so the level is opened once and the jump goes to the
// harvest, while the driver, level and probe members are shared.
class Level7Harvest : public Level7Turning {
protected:
    void SetUp() override
    {
        level = openLevel(d);
        ASSERT_NE(level, nullptr);
        probe.g = level;
        ASSERT_TRUE(jumpToHarvest(d, probe));
    }
};

}  // namespace

TEST(Level7TopView, TouchesBeforeTheTurningStageSelectNothing)
{
    GameDriver d;
    Garden_PH7* level = openLevel(d);
    ASSERT_NE(level, nullptr);
    Garden_PH7Probe probe{level};
    ASSERT_TRUE(jumpToInsects(d, probe));
    // Marks every insect but the spider (index 12) as killed and sets the counter to 15, so the
    // single tap on the spider's square is the sixteenth kill and ends the insect step.
    for (int n = 0; n < Garden_PH7::kInsects; ++n)
        if (n != 12)
            probe.killed(n) = 1;
    probe.killedCounter() = 15;
    d.tap(kSpiderSquareCentre);
    ASSERT_TRUE(d.runUntil([&] { return probe.topView()->getPositionX() == 0.0f; }, 1.0));

    // The top view covers the room, but its pots cannot be taken until the stage begins.
    const Vec2 pot = probe.topPot(1)->getPosition();
    // A full press, drag and release: neither the selection nor the move count may change, and the
    // hint must stay, because a touch that takes no pot must not hide it.
    press(d, pot);
    moveTo(d, pot + Vec2(40, 40));
    EXPECT_EQ(probe.selectedPot(), 0);
    EXPECT_EQ(probe.moveCounter(1), 0.0f);
    release(d, pot + Vec2(40, 40));
    EXPECT_TRUE(probe.circlingHint()->isVisible());

    ASSERT_TRUE(d.runUntil([&] { return probe.stage() == 1; }, 1.5));
    // The same point as before now takes the pot, so the stage alone made the difference. Pot
    // index 1 reads as 2.
    press(d, pot);
    EXPECT_EQ(probe.selectedPot(), 2);
    release(d, pot);
}

TEST_F(Level7Turning, TakingAPotSoundsAndHidesTheCirclingHint)
{
    EXPECT_TRUE(probe.circlingHint()->isVisible());
    d.clearEvents();
    press(d, centre(3));
    EXPECT_EQ(probe.selectedPot(), 4);
    EXPECT_EQ(count(d.sounds(), "phase7_pick.mp3"), 1);
    EXPECT_FALSE(probe.circlingHint()->isVisible());
    // A second finger on another pot does not take it while one is held.
    press(d, centre(0), 1);
    EXPECT_EQ(probe.selectedPot(), 4);
    // Lifting the finger that holds nothing must not let go of the pot; only the first finger's
    // release does.
    release(d, centre(0), 1);
    EXPECT_EQ(probe.selectedPot(), 4);
    release(d, centre(3));
    EXPECT_EQ(probe.selectedPot(), 0);
}

TEST_F(Level7Turning, PotTurnsWithThePreviousPointOfTheFinger)
{
    // The finger starts right of the centre, at angle 0. The first move therefore sets 0, the
    // second, coming from straight above, sets -90, and the third, coming from the left, sets
    // -180. Counter-clockwise travel gives negative rotation, and the picture runs one move behind
    // the finger.
    const Vec2 c = centre(1);
    press(d, c + Vec2(60, 0));
    // Each move sets the angle of the point the finger came from: 0, then 90 degrees.
    moveTo(d, c + Vec2(0, 60));
    for (engine::Sprite* part : {probe.topPot(1), probe.topLeaves(1), probe.topHalfRipe(1), probe.topRipe(1)})
        EXPECT_NEAR(part->getRotation(), 0.0f, 0.01f);
    moveTo(d, c + Vec2(-60, 0));
    for (engine::Sprite* part : {probe.topPot(1), probe.topLeaves(1), probe.topHalfRipe(1), probe.topRipe(1)})
        EXPECT_NEAR(part->getRotation(), -90.0f, 0.01f);
    moveTo(d, c + Vec2(0, -60));
    EXPECT_NEAR(probe.topPot(1)->getRotation(), -180.0f, 0.01f);
    EXPECT_EQ(probe.moveCounter(1), 3.0f);
    // Only the held pot turns.
    EXPECT_EQ(probe.topPot(0)->getRotation(), 0.0f);
    release(d, c + Vec2(0, -60));
}

TEST_F(Level7Turning, LeavingTheBoxPausesTheCountButKeepsThePot)
{
    const Vec2 c = centre(2);
    press(d, c + Vec2(60, 0));
    circle(d, c, 10);
    EXPECT_EQ(probe.moveCounter(2), 10.0f);
    // Out of the pot's box (260 wide): the count rests, the pot stays taken.
    for (int j = 0; j < 5; ++j)
        moveTo(d, c + Vec2(200.0f + 5.0f * j, 0));
    EXPECT_EQ(probe.moveCounter(2), 10.0f);
    EXPECT_EQ(probe.selectedPot(), 3);
    EXPECT_FALSE(overlayVisible(level));
    // Back inside the box the count goes on from 10 without a new press, giving 15.
    circle(d, c, 5);
    EXPECT_EQ(probe.moveCounter(2), 15.0f);
    release(d, c + Vec2(60, 0));
    EXPECT_TRUE(overlayVisible(level));
    // The count is kept for the next time.
    EXPECT_EQ(probe.moveCounter(2), 15.0f);
}

TEST_F(Level7Turning, FiftiethMoveSnapsBackAndRipensOnce)
{
    const Vec2 c = centre(4);
    press(d, c + Vec2(60, 0));
    // Stops one move short of the goal. The rotation must not be zero here, or the later check for
    // a snap back to zero would prove nothing.
    circle(d, c, Garden_PH7::kTurnMoves - 1);
    EXPECT_EQ(probe.turned(4), 0);
    EXPECT_NE(probe.topPot(4)->getRotation(), 0.0f);
    EXPECT_TRUE(probe.topHalfRipe(4)->isVisible());
    d.clearEvents();
    // The last move is made alone, after the events are cleared, so the sound counted below can
    // come only from it.
    circle(d, c, 1, 0, 0.3 * (Garden_PH7::kTurnMoves - 1));
    EXPECT_EQ(probe.turned(4), 1);
    EXPECT_EQ(probe.turnedPots(), 1);
    for (engine::Sprite* part : {probe.topPot(4), probe.topLeaves(4), probe.topHalfRipe(4), probe.topRipe(4)})
        EXPECT_EQ(part->getRotation(), 0.0f);
    EXPECT_FALSE(probe.topHalfRipe(4)->isVisible());
    EXPECT_TRUE(probe.topRipe(4)->isVisible());
    EXPECT_EQ(count(d.sounds(), "Partical_small.mp3"), 1);
    const std::vector<engine::Node*> stars = d.byParticleFile("star.plist");
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars.front()->getParent(), level);
    EXPECT_TRUE(near(stars.front()->getPosition(), c));

    // More circling does nothing.
    circle(d, c, 10);
    // The count stays at kTurnMoves instead of running on, so the ripening cannot be set off a
    // second time.
    EXPECT_EQ(probe.moveCounter(4), static_cast<float>(Garden_PH7::kTurnMoves));
    EXPECT_EQ(probe.topPot(4)->getRotation(), 0.0f);
    EXPECT_EQ(probe.turnedPots(), 1);
    release(d, c + Vec2(60, 0));
}

TEST_F(Level7Turning, DragSoundLoopsWhileTurningAndStopsByItsId)
{
    const Vec2 c = centre(0);
    d.clearEvents();
    press(d, c + Vec2(60, 0));
    EXPECT_TRUE(d.details(Kind::Loop).empty());  // taking the pot is not yet turning it
    circle(d, c, 20);
    const std::vector<std::string> loops = d.details(Kind::Loop);
    ASSERT_EQ(loops.size(), 1u);
    // A loop event reads as file name, space, id, while a stop event holds the id alone. The id
    // stays readable after the release, which is how the stop can be matched to its loop.
    EXPECT_EQ(loops.front(), "phase7_Drag.mp3 " + std::to_string(probe.dragSoundId()));
    EXPECT_EQ(probe.dragSound(), 1);
    release(d, c + Vec2(60, 0));
    EXPECT_EQ(probe.dragSound(), 0);
    EXPECT_EQ(count(d.details(Kind::Stop), std::to_string(probe.dragSoundId())), 1);

    // The next turning starts a new loop.
    press(d, c + Vec2(60, 0));
    circle(d, c, 2);
    // The events were not cleared in between, so two means the first loop plus one new one.
    EXPECT_EQ(d.details(Kind::Loop).size(), 2u);
    release(d, c + Vec2(60, 0));
}

TEST_F(Level7Turning, SixthPotBringsTheBasketAndTheHarvest)
{
    // Five pots are marked as turned and the counter is set to match, so one real turning is the
    // sixth.
    for (int k = 0; k < 5; ++k)
        probe.turned(k) = 1;
    probe.turnedPots() = 5;
    // An earlier burst still running would be counted along with the one expected below.
    ASSERT_TRUE(waitForBurstsToEnd(d, "puzzleSuccess.plist"));
    const Vec2 c = centre(5);
    press(d, c + Vec2(60, 0));
    circle(d, c, Garden_PH7::kTurnMoves);
    // Taken before the release, so the delays are measured from the finishing move.
    const double done = d.totalTime();
    release(d, c + Vec2(60, 0));
    EXPECT_EQ(d.byParticleFile("puzzleSuccess.plist").size(), 1u);
    EXPECT_FALSE(probe.hand(3)->isVisible());

    ASSERT_TRUE(d.runUntil([&] { return probe.hand(3)->isVisible(); }, 1.5));
    EXPECT_NEAR(d.totalTime() - done, 1.0, kSlack);
    EXPECT_TRUE(near(probe.basket()->getPosition(), Vec2(0, 0)));
    ASSERT_TRUE(d.runUntil([&] { return probe.topView()->getPositionX() == Garden_PH7::kParked; }, 0.5));
    EXPECT_NEAR(d.totalTime() - done, 1.01, kSlack);
    // The top view is already gone, yet the stage changes only about half a second later.
    EXPECT_EQ(probe.stage(), 1);
    ASSERT_TRUE(d.runUntil([&] { return probe.stage() == 2; }, 1.0));
    EXPECT_NEAR(d.totalTime() - done, 1.5, kSlack);
}

TEST_F(Level7Harvest, PickSlidesTheBasketUnderTheBunchAndDropsItIn)
{
    EXPECT_TRUE(probe.hand(3)->isVisible());
    engine::Sprite* bunch = probe.redBunch(3);
    const float x = bunch->getPositionX();
    d.clearEvents();
    d.tap(bunch->getPosition());
    EXPECT_EQ(probe.picked(3), 1);
    EXPECT_EQ(probe.busy(), 1);
    EXPECT_EQ(count(d.sounds(), "phase7_strawberry pick.mp3"), 1);
    EXPECT_FALSE(probe.hand(3)->isVisible());
    d.runFor(0.3);
    // The basket's position is an offset from its home: a bunch at x = 712 would leave it at 0,
    // one at x = 500 would move it to -212.
    EXPECT_TRUE(near(probe.basket()->getPosition(), Vec2(x - 712, 0)));
    EXPECT_TRUE(bunch->isVisible());
    EXPECT_FALSE(probe.basketBunch(3)->isVisible());
    // By about 0.55 s the bunch has dropped to y = 170, where it is hidden and its twin in the
    // basket is shown instead.
    d.runFor(0.25);
    EXPECT_TRUE(near(bunch->getPosition(), Vec2(x, 170)));
    EXPECT_FALSE(bunch->isVisible());
    EXPECT_TRUE(probe.basketBunch(3)->isVisible());
    for (int i = 0; i < 6; ++i) {
        if (i != 3) {
            EXPECT_FALSE(probe.basketBunch(i)->isVisible()) << "basket bunch " << i + 1;
        }
    }
}

TEST_F(Level7Harvest, SecondTapWithinASecondOfAPickIsIgnored)
{
    d.tap(probe.redBunch(0)->getPosition());
    ASSERT_EQ(probe.picked(0), 1);
    const double picked = d.totalTime();
    // At 0.8 s the pause of one second is still running, so this tap must be lost.
    d.runFor(0.8);
    d.tap(probe.redBunch(5)->getPosition());
    EXPECT_EQ(probe.picked(5), 0);
    EXPECT_EQ(probe.pickedCounter(), 1);

    ASSERT_TRUE(d.runUntil([&] { return probe.busy() == 0; }, 1.0));
    EXPECT_NEAR(d.totalTime() - picked, 1.0, kSlack);
    // A picked bunch answers no more; any other one does, in any order.
    d.tap(probe.redBunch(0)->getPosition());
    // Still 1 also shows that the ignored tap was not kept and carried out once the pause ended.
    EXPECT_EQ(probe.pickedCounter(), 1);
    d.tap(probe.redBunch(5)->getPosition());
    EXPECT_EQ(probe.picked(5), 1);
    EXPECT_EQ(probe.pickedCounter(), 2);
}

TEST_F(Level7Harvest, SixthPickEndsTheLevelTwoSecondsLater)
{
    const int order[6] = {2, 5, 0, 4, 1, 3};
    for (int n = 0; n < 6; ++n) {
        // Each pick needs the pause of the one before to be over, or its tap would be ignored and
        // the counter would fall behind.
        ASSERT_TRUE(d.runUntil([&] { return probe.busy() == 0; }, 1.5));
        if (n == 5)
            d.clearEvents();
        // With the events cleared just before the sixth tap, the times read below belong to the
        // last pick and not to an earlier one.
        d.tap(probe.redBunch(order[n])->getPosition());
        ASSERT_EQ(probe.pickedCounter(), n + 1);
    }
    const double last = timeOf(d, Kind::Sound, "phase7_strawberry pick.mp3");
    EXPECT_DOUBLE_EQ(timeOf(d, Kind::Sound, "Partical_small.mp3"), last);
    EXPECT_EQ(d.byParticleFile("puzzleSuccess.plist").size(), 1u);
    // Just short of the two seconds the level must still be on.
    d.runFor(1.9);
    EXPECT_EQ(d.layerClass(), "Garden_PH7");
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 2.0));
    // The map arrives after the 2.0 s wait and a 0.5 s fade, and the slack is doubled because two
    // delays add up.
    EXPECT_NEAR(timeOf(d, Kind::Scene, "GARDEN_LEVEL_PHASE") - last, 2.0 + 0.5, 2 * kSlack);
}
