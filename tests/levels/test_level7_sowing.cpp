// Level 7, sowing and watering: which pot a tool meets, the touch pauses after each pot, the
// water meter, tools left where they were dropped, the hands, and a second finger.
#include "tests/levels/test_level7_support.h"
#include "tests/support/case_names.h"

#include "Globals.h"

using namespace level7;

namespace {

// Each case starts from the same moment: the packet has come to rest at its home place, hand 1 is
// showing and nothing is sown yet. The probe is only a window onto the level, so it is valid as
// long as that layer is.
class Level7Sowing : public ::testing::Test {
protected:
    void SetUp() override
    {
        level = openLevel(d);
        ASSERT_NE(level, nullptr);
        probe.g = level;
        // The start is the stamp of the opening voice, not the current time, because openLevel
        // returns some frames later. A missing voice gives a negative time, which the next check
        // catches.
        start = timeOf(d, Kind::Sound, kOpeningLine);
        ASSERT_GE(start, 0.0);
        // The packet comes in and hand 1 shows; note the first frame the hand is seen.
        ASSERT_TRUE(d.runUntil(
            [this] {
                // The test for a negative value keeps the first sighting; later frames leave it
                // alone while the wait goes on for the packet to stop moving.
                if (handShownAt < 0.0 && probe.hand(0)->isVisible())
                    handShownAt = d.totalTime();
                return handShownAt >= 0.0 && probe.packet()->getNumberOfRunningActions() == 0;
            },
            3.0));
    }

    GameDriver d;
    Garden_PH7* level = nullptr;
    Garden_PH7Probe probe;
    double start = 0.0;
    // Negative means the hand has not been seen yet.
    double handShownAt = -1.0;
};

// Adds up the flags themselves, so the sum is a count of pots only while each flag is 0 or 1.
int sownCount(Garden_PH7Probe& probe)
{
    int n = 0;
    for (int i = 0; i < 6; ++i)
        n += probe.sown(i);
    return n;
}

}  // namespace

TEST_F(Level7Sowing, SetUpBuildsTheFrameAndTheRoom)
{
    EXPECT_EQ(Which_level, 7);
    engine::Node* overlay = level->getChildByTag(LevelFrame::kOverlayTag);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), 450000);
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_TRUE(level->isKeypadEnabled());
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(near(probe.pot(i)->getPosition(), kPotPlaces[i]));
        // The front row (y 170) is drawn over the back row (y 310), whose pots it partly overlaps.
        EXPECT_EQ(probe.pot(i)->getLocalZOrder(), i < 3 ? 6 : 5);
        EXPECT_FALSE(probe.redBunch(i)->isVisible());
        EXPECT_TRUE(near(probe.redBunch(i)->getPosition(), kPotPlaces[i] + Vec2(0, 200)));
        // The green bunch sits on its sprout, in the sprout's own space.
        const engine::Size sprout = probe.sprout(i)->getContentSize();
        // These divisors belong to the sprout's first picture; the bunch is a child of the sprout,
        // so its place follows from the picture's size and not from the pot's place.
        EXPECT_TRUE(near(probe.greenBunch(i)->getPosition(), Vec2(sprout.width / 1.5f, sprout.height / 1.6f)));
    }
    EXPECT_EQ(probe.meterFill()->getPercentage(), 0.0f);
    EXPECT_EQ(probe.meterBack()->getOpacity(), 0);
    EXPECT_EQ(probe.meterFill()->getOpacity(), 0);
    EXPECT_EQ(probe.topView()->getPositionX(), Garden_PH7::kParked);
    EXPECT_EQ(probe.basket()->getPositionX(), Garden_PH7::kParked);
}

TEST_F(Level7Sowing, PacketComesInAndHandOneShowsAfterTwoSeconds)
{
    EXPECT_TRUE(near(probe.packet()->getPosition(), kPacketHome));
    // The tolerance is two and a half frames, about 0.04 s.
    EXPECT_NEAR(handShownAt - start, 2.0, kSlack);
    for (int h = 1; h < 6; ++h)
        EXPECT_FALSE(probe.hand(h)->isVisible()) << "hand " << h + 1;

    press(d, kPacketHome);
    // Mode 1 is a packet drag, 2 a can drag, and 0 means nothing is held.
    EXPECT_EQ(probe.dragMode(), 1);
    EXPECT_FALSE(probe.hand(0)->isVisible());
    EXPECT_EQ(count(d.sounds(), "phase7_Drag.mp3"), 1);
    release(d, kPacketHome);
}

// A packet over two pots at once (a front pot and the one behind it) sows the lower-numbered.
struct TwoPots {
    Vec2 packetAt;
    // Both pot numbers count from 0, unlike the level's current pot.
    int sownPot;
    int otherPot;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TwoPots.
void PrintTo(const TwoPots& c, std::ostream* os)
{
    *os << "packet at (" << c.packetAt.x << ", " << c.packetAt.y << ") sows pot " << c.sownPot << " not "
        << c.otherPot;
}

// SetUp is inherited, so every parameter gets a freshly opened level.
class Level7TwoPots : public Level7Sowing, public ::testing::WithParamInterface<TwoPots> {};

TEST_P(Level7TwoPots, SowsTheLowerNumberedPot)
{
    const TwoPots c = GetParam();
    // Guards the case itself: a 90 by 110 box centred on the packet must reach the lower-numbered
    // pot, or the result would say nothing about order. For (212, 310) the box spans x 167 to 257
    // and y 255 to 365.
    ASSERT_TRUE(probe.pot(c.sownPot)->getBoundingBox().intersectsRect(
        engine::Rect(c.packetAt.x - 45, c.packetAt.y - 55, 90, 110)));
    press(d, kPacketHome);
    moveTo(d, c.packetAt);
    EXPECT_EQ(probe.sown(c.sownPot), 1);
    EXPECT_EQ(probe.sown(c.otherPot), 0);
    // The current pot counts from 1, so index 0 is reported as 1.
    EXPECT_EQ(probe.currentPot(), c.sownPot + 1);
    release(d, c.packetAt);

    // The other pot takes the packet on a later drag.
    ASSERT_TRUE(sow(d, probe, c.otherPot));
    EXPECT_EQ(sownCount(probe), 2);
}

// Each pair is one column, a front pot i and the pot i + 3 behind it.
INSTANTIATE_TEST_SUITE_P(Columns, Level7TwoPots,
                         ::testing::Values(TwoPots{{212, 310}, 0, 3}, TwoPots{{512, 310}, 1, 4},
                                           TwoPots{{812, 310}, 2, 5}),
                         tbtest::PrintedName());

TEST_F(Level7Sowing, SownPotIgnoresThePacketAndTheDragGoesOn)
{
    ASSERT_TRUE(sow(d, probe, 1));
    // sow returns as soon as the pot is marked, while touches are still off; a press made now
    // would be lost.
    ASSERT_TRUE(waitForTouches(d, level));
    d.runFor(1.0);  // the packet has poured
    // The packet rests where it poured, not at home, so its place is read just before the press.
    press(d, probe.packet()->getPosition());
    moveTo(d, potMiddle(1));
    EXPECT_EQ(probe.dragMode(), 1);
    EXPECT_EQ(count(d.sounds(), "phase7_seeds.mp3"), 1);
    EXPECT_FALSE(overlayVisible(level));
    EXPECT_TRUE(near(probe.packet()->getPosition(), potMiddle(1)));
    // A stop above the pots takes the packet clear of pot 2's picture before it goes on to the
    // next one.
    moveTo(d, Vec2(650, 650));
    moveTo(d, potMiddle(2));
    EXPECT_EQ(probe.sown(2), 1);
    // Meeting an unsown pot ends the drag during the move, before the finger lifts.
    EXPECT_EQ(probe.dragMode(), 0);
    release(d, potMiddle(2));
}

TEST_F(Level7Sowing, SowingPoursTheSeedsAndTheSproutGrows)
{
    press(d, kPacketHome);
    moveTo(d, potMiddle(4));
    // Sowing starts on the move, so the clock is read before the release adds its own time.
    const double sown = d.totalTime();
    release(d, potMiddle(4));
    // For pot index 4 this is (592, 590), and the seeds, star and sprout then share the point
    // (507, 485).
    const Vec2 packet = kPotPlaces[4] + Vec2(80, 280);
    EXPECT_TRUE(near(probe.packet()->getPosition(), packet));
    // Lifting the finger does not bring the overlay back here, as it does after a drag that met no
    // pot; it returns when the sowing finishes.
    EXPECT_FALSE(overlayVisible(level));

    d.runFor(0.25);
    EXPECT_LT(probe.packet()->getRotation(), -30.0f);  // pouring
    EXPECT_FALSE(probe.seeds(4)->isVisible());
    d.runFor(0.35);
    EXPECT_TRUE(probe.seeds(4)->isVisible());
    EXPECT_EQ(probe.sprout(4)->getScale(), 1.0f);
    // The sprout already has its full scale but is fully transparent, so scale alone does not tell
    // whether it can be seen.
    EXPECT_EQ(probe.sprout(4)->getOpacity(), 0);

    // Finish_Seeds after 1.0 s: the overlay is back and a star shows at the new sprout.
    ASSERT_TRUE(d.runUntil([&] { return !d.byParticleFile("star.plist").empty(); }, 1.0));
    EXPECT_NEAR(d.totalTime() - sown, 1.0, kSlack);
    EXPECT_TRUE(overlayVisible(level));
    EXPECT_TRUE(near(d.byParticleFile("star.plist").front()->getPosition(), packet + Vec2(-85, -105)));
    EXPECT_EQ(count(d.sounds(), "Partical_small.mp3"), 1);

    d.runFor(1.5);
    EXPECT_TRUE(near(probe.seeds(4)->getPosition(), packet + Vec2(-85, -105)));
    EXPECT_EQ(probe.seeds(4)->getScale(), 1.0f);
    EXPECT_EQ(probe.packet()->getRotation(), 0.0f);
    // About 3.1 s after the sowing the sprout has faded in and the seeds have faded out.
    d.runFor(0.6);
    EXPECT_EQ(probe.sprout(4)->getOpacity(), 255);
    EXPECT_TRUE(near(probe.sprout(4)->getPosition(), packet + Vec2(-85, -105)));
    EXPECT_EQ(probe.seeds(4)->getOpacity(), 0);
}

// The touches stay off for a while after each pot: 1.5 s after a sowing, 3.0 s after a watering.
struct TouchPause {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* step;
    bool watering;
    // Seconds from the move that meets the pot until touches are on again.
    double off;
};

void PrintTo(const TouchPause& c, std::ostream* os) { *os << c.step; }

class Level7TouchPause : public Level7Sowing, public ::testing::WithParamInterface<TouchPause> {};

TEST_P(Level7TouchPause, TouchesComeBackOnlyAfterThePause)
{
    const TouchPause c = GetParam();
    if (c.watering) {
        // The short cut returns only with the can at home and touches on, so the press below does
        // take it.
        ASSERT_TRUE(jumpToWatering(d, probe));
    }
    const Vec2 from = c.watering ? kCanHome : kPacketHome;
    press(d, from);
    moveTo(d, potMiddle(0));
    const double done = d.totalTime();
    // Touches go off with the move itself, before the finger is lifted.
    EXPECT_FALSE(level->isTouchEnabled());
    release(d, potMiddle(0));

    // A drag tried during the pause moves nothing.
    d.runFor(c.off - 0.2 - (d.totalTime() - done));
    engine::Sprite* tool = c.watering ? probe.can() : probe.packet();
    const Vec2 before = tool->getPosition();
    press(d, before);
    moveTo(d, potMiddle(1));
    release(d, potMiddle(1));
    EXPECT_TRUE(near(tool->getPosition(), before));
    EXPECT_FALSE(level->isTouchEnabled());

    ASSERT_TRUE(waitForTouches(d, level, 1.0));
    EXPECT_NEAR(d.totalTime() - done, c.off, kSlack);
    // Pot 2 takes the next drag normally, so the ignored one left no half-started state behind.
    ASSERT_TRUE(c.watering ? water(d, probe, 1) : sow(d, probe, 1));
}

INSTANTIATE_TEST_SUITE_P(Steps, Level7TouchPause,
                         ::testing::Values(TouchPause{"sowing", false, 1.5}, TouchPause{"watering", true, 3.0}),
                         [](const ::testing::TestParamInfo<TouchPause>& info) { return std::string(info.param.step); });

TEST_F(Level7Sowing, SixthSowingSendsThePacketAwayAndStartsWatering)
{
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(sow(d, probe, i));
    const double last = d.totalTime();
    ASSERT_TRUE(d.runUntil([&] { return probe.waterActive(); }, 1.5));
    // The clock was read after the last release, slightly later than the sowing itself, hence the
    // doubled tolerance.
    EXPECT_NEAR(d.totalTime() - last, 1.0, 2 * kSlack);
    EXPECT_EQ(d.byParticleFile("puzzleSuccess.plist").size(), 1u);
    EXPECT_EQ(count(d.sounds(), "phase7_add some water.mp3"), 1);
    EXPECT_EQ(probe.packet()->getRotation(), 0.0f);
    d.runFor(2.1);
    // Past the right edge of the 1024-wide screen.
    EXPECT_EQ(probe.packet()->getPositionX(), 1500.0f);
    EXPECT_TRUE(near(probe.can()->getPosition(), kCanHome));
    EXPECT_TRUE(probe.hand(1)->isVisible());
    EXPECT_EQ(probe.meterBack()->getOpacity(), 255);
    EXPECT_EQ(probe.meterFill()->getOpacity(), 255);
}

TEST_F(Level7Sowing, TheCanWaitsForTheWateringStep)
{
    // Before watering the can cannot be taken, even on screen.
    const Vec2 somewhere(300, 650);
    // With the can in plain reach, only the step can be what keeps it from being taken.
    probe.can()->setPosition(somewhere);
    press(d, somewhere);
    EXPECT_EQ(probe.dragMode(), 0);
    moveTo(d, potMiddle(0));
    release(d, potMiddle(0));
    EXPECT_EQ(probe.watered(0), 0);
    EXPECT_TRUE(near(probe.can()->getPosition(), somewhere));
}

TEST_F(Level7Sowing, MeterFillsBySixthsAndItsDotIsNeverSeen)
{
    ASSERT_TRUE(jumpToWatering(d, probe));
    float expected = 0.0f;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(water(d, probe, i)) << "pot " << i + 1;
        EXPECT_EQ(probe.meterDot()->getScale(), 0.0f);
        EXPECT_EQ(probe.meterDot()->getBoundingBox().size.width, 0.0f);
        expected += 16.67f;
        // Six steps of 16.67 add up to 100.02, so only the first five are compared with the
        // running sum (83.35 after the fifth); the last is compared with 100 below.
        if (i < 5) {
            // Long enough for the fill to finish its climb before it is read.
            d.runFor(2.6);
            EXPECT_NEAR(probe.meterFill()->getPercentage(), expected, 0.01f) << "after pot " << i + 1;
        }
    }
    // The sixth fill is cut by the step's end: the meter still shows full before it leaves.
    ASSERT_TRUE(d.runUntil([&] { return probe.insectsActive() == 1; }, 3.0));
    EXPECT_FLOAT_EQ(probe.meterFill()->getPercentage(), 100.0f);
    d.runFor(1.2);
    EXPECT_FLOAT_EQ(probe.meterFill()->getPercentage(), 100.0f);
    EXPECT_EQ(probe.meterFill()->getPositionX(), -500.0f);
    EXPECT_EQ(probe.meterBack()->getPositionX(), -500.0f);
    EXPECT_EQ(probe.meterDot()->getScale(), 0.0f);
}

TEST_F(Level7Sowing, WateringTiltsTheCanRunsTheStreamAndGrowsTheBunch)
{
    ASSERT_TRUE(jumpToWatering(d, probe));
    // Drops the events of the short cut, so the pouring sound counted below belongs to this pot.
    d.clearEvents();
    press(d, kCanHome);
    EXPECT_EQ(probe.dragMode(), 2);
    EXPECT_FALSE(probe.hand(1)->isVisible());
    moveTo(d, potMiddle(3));
    const double watered = d.totalTime();
    release(d, potMiddle(3));
    // For pot index 3 the can stands at (332, 630) and the stream at (222, 563); the stream is
    // placed at once but starts only half a second later.
    const Vec2 can = kPotPlaces[3] + Vec2(120, 320);
    EXPECT_TRUE(near(probe.can()->getPosition(), can));
    EXPECT_TRUE(near(probe.stream()->getPosition(), can + Vec2(-110, -67)));
    EXPECT_FALSE(probe.stream()->isActive());
    EXPECT_EQ(count(d.sounds(), "phase7_water-bucket-pouring.mp3"), 1);

    ASSERT_TRUE(d.runUntil([&] { return probe.stream()->isActive(); }, 1.0));
    EXPECT_NEAR(d.totalTime() - watered, 0.5, kSlack);
    ASSERT_TRUE(d.runUntil([&] { return probe.sprout(3)->getTexture()->name() == "Ph7_Leafs_Green2.png"; }, 2.0));
    EXPECT_NEAR(d.totalTime() - watered, 1.5, kSlack);
    // The sprout changes its picture half a second before the bunch appears on it.
    EXPECT_FALSE(probe.greenBunch(3)->isVisible());
    ASSERT_TRUE(d.runUntil([&] { return probe.greenBunch(3)->isVisible(); }, 1.0));
    EXPECT_NEAR(d.totalTime() - watered, 2.0, kSlack);
    // Finish_Water's star stands where the seeds fell.
    ASSERT_TRUE(d.runUntil([&] { return !d.byParticleFile("star.plist").empty(); }, 0.2));
    EXPECT_NEAR(d.totalTime() - watered, 2.0, kSlack);
    EXPECT_TRUE(near(d.byParticleFile("star.plist").back()->getPosition(), probe.seeds(3)->getPosition()));
    ASSERT_TRUE(d.runUntil([&] { return !probe.stream()->isActive(); }, 1.0));
    EXPECT_NEAR(d.totalTime() - watered, 2.5, kSlack);
    EXPECT_LT(probe.can()->getRotation(), -40.0f);  // just turning back
    d.runFor(0.55);  // and the can stands up again at 3.0 s
    EXPECT_EQ(probe.can()->getRotation(), 0.0f);
    EXPECT_EQ(probe.sprout(3)->getTexture()->name(), "Ph7_Leafs_Green2.png");
    EXPECT_EQ(probe.greenBunch(3)->getOpacity(), 255);
}

TEST_F(Level7Sowing, CanStaysWhereItWasLeftAndLiftingEndsTheDrag)
{
    ASSERT_TRUE(jumpToWatering(d, probe));
    const Vec2 left(620, 660);
    press(d, kCanHome);
    moveTo(d, left);
    EXPECT_FALSE(overlayVisible(level));
    // Only the stop sent by the release may be counted.
    d.clearEvents();
    release(d, left);
    EXPECT_EQ(probe.dragMode(), 0);
    EXPECT_TRUE(overlayVisible(level));
    EXPECT_EQ(count(d.details(Kind::Stop), "all"), 1);  // lifting the can stops every effect
    EXPECT_TRUE(near(probe.can()->getPosition(), left));

    // Where it stood before there is nothing to take now.
    press(d, kCanHome);
    EXPECT_EQ(probe.dragMode(), 0);
    // The finger crosses a pot with no tool in hand, which must not water it.
    moveTo(d, potMiddle(0));
    release(d, potMiddle(0));
    EXPECT_EQ(probe.watered(0), 0);

    // The can is taken from where it was left, so a dropped tool stays usable.
    ASSERT_TRUE(water(d, probe, 0));
}

TEST_F(Level7Sowing, PacketLeftAwayFromThePotsStaysThere)
{
    const Vec2 left(640, 660);
    press(d, kPacketHome);
    moveTo(d, left);
    release(d, left);
    EXPECT_EQ(probe.dragMode(), 0);
    EXPECT_TRUE(overlayVisible(level));
    // The wait would show a packet that slides home after a delay.
    d.runFor(0.5);
    EXPECT_TRUE(near(probe.packet()->getPosition(), left));
    EXPECT_EQ(sownCount(probe), 0);
}

TEST_F(Level7Sowing, SecondFingerNeitherStealsNorEndsTheDrag)
{
    // A resting finger holds the first touch slot; the packet is taken by the second finger.
    press(d, Vec2(300, 100), 1);
    press(d, kPacketHome, 0);
    EXPECT_EQ(probe.dragMode(), 1);
    moveTo(d, Vec2(700, 650), 0);
    // The other finger moves too, and the packet must not follow it.
    moveTo(d, Vec2(320, 90), 1);
    EXPECT_TRUE(near(probe.packet()->getPosition(), Vec2(700, 650)));
    // The resting finger lifts: the packet is still held.
    release(d, Vec2(320, 90), 1);
    EXPECT_EQ(probe.dragMode(), 1);
    EXPECT_FALSE(overlayVisible(level));
    moveTo(d, potMiddle(2), 0);
    EXPECT_EQ(probe.sown(2), 1);
    release(d, potMiddle(2), 0);
}

TEST_F(Level7Sowing, BackKeyLeavesForTheLevelMapMidStep)
{
    press(d, kPacketHome);
    moveTo(d, Vec2(700, 650));
    // Leaves only the stop and the button sound caused by the back key to be counted.
    d.clearEvents();
    d.back();
    d.step();
    EXPECT_GE(count(d.details(Kind::Stop), "all"), 1);
    EXPECT_EQ(count(d.sounds(), "OTHER BUTTON.mp3"), 1);
    // Read one frame after the key, so the tolerance below is doubled.
    const double pressed = d.totalTime();
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 2.0));
    EXPECT_NEAR(timeOf(d, Kind::Scene, "GARDEN_LEVEL_PHASE") - pressed, 1.0, 2 * kSlack);
    // The finger that held the packet is still down when the map takes over; it lifts there, and
    // one more frame delivers the event.
    d.up(0, Vec2(700, 650));
    d.step();
}
