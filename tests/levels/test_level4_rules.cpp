// Level 4's rules, each from the state the real road leads to: the set-up, driving touches,
// the left wall, flying the helicopter, the end of the helicopter step, the completion test and
// the scenery's answers to taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Globals.h"
#include "MyContactListener.h"
#include "Setting_Button.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "test_level4_support.h"

using engine::Vec2;
using tbtest::GameDriver;
using namespace level4;

namespace {

// Five times pi, in radians per second: the wheel motors turn 2.5 times a second. Box2D counts
// anticlockwise as positive, so the negative value rolls the tractor to the right.
constexpr float kPi5 = 15.707963f;

// Each test gets its own driver and a level that is one frame old. The helpers play the level
// forward rather than set its flags, and they build on each other: toRightHalf needs the
// helicopter step to have begun, while toHarvesterStep plays through that step itself. A failed
// ASSERT in a helper returns from the helper alone, so the test body carries on after it.
class Level4 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A null level here is a fatal failure in SetUp, for which gtest skips the test body, so
        // the tests can use the pointer without a check of their own.
        level = openLevel(d);
        ASSERT_NE(level, nullptr);
    }

    // Drives the tractor off the field with a held finger and waits for the helicopter step.
    void toHelicopterStep()
    {
        // The chassis starts near x 170, so a finger at x 1000 is to its right and drives it to
        // the right for as long as it is held.
        d.down(4, Vec2(1000, 300));
        // The limits are simulated seconds: up to 40 for the drive, then up to 3 more until the
        // watering begins.
        ASSERT_TRUE(d.runUntil([&] { return level->tractor_gone; }, 40.0));
        d.up(4, Vec2(1000, 300));
        ASSERT_TRUE(d.runUntil([&] { return level->watering_started; }, 3.0));
        d.step();
    }

    // Grabs the helicopter with finger 0 (it stays down), low in its box: clear of the gear.
    // Returns the finger's screen point.
    Vec2 grabHelicopter()
    {
        // The offset is in field units from the helicopter's centre. The sum is turned into a
        // screen point because the driver's fingers work in screen space.
        const Vec2 at = onScreen(level, level->helicopter->getPosition() + Vec2(50, -45));
        d.down(0, at);
        d.step();
        // EXPECT and not ASSERT: gtest's fatal checks contain a plain return, which does not
        // compile in a function that returns a value.
        EXPECT_TRUE(level->helicopter_held);
        return at;
    }

    // Flies the helicopter right along y 450 until the view has panned to the right half and
    // touches are back.
    void toRightHalf()
    {
        grabHelicopter();
        // From here the finger aims at the helicopter's centre and not at the grab offset, so the
        // slide starts where the helicopter already is.
        Vec2 finger = onScreen(level, level->helicopter->getPosition());
        slide(d, 0, finger, Vec2(finger.x, 450), 5);
        finger.y = 450;
        // Eight units a frame is 480 a second. The bound at x 1000 ends the loop even when no pan
        // starts, and the check after it then reports that.
        while (!level->field_panned && finger.x < 1000.0f) {
            finger.x += 8.0f;
            d.move(0, finger);
            d.step();
        }
        ASSERT_TRUE(level->field_panned);
        d.up(0, finger);
        // The pan runs as an action on the layer. A screen point worked out before it ends would
        // be stale by the next frame, so both conditions must hold before a new grab.
        ASSERT_TRUE(d.runUntil([&] { return level->isTouchEnabled() && level->getNumberOfRunningActions() == 0; }, 2.0));
    }

    // Turns on only the visible flag, without rain and without the growing action. Calls overlap
    // and do not add up: 71 and then 151 leaves 151 visible. The count must stay within the wheat
    // array.
    void showWheat(int n)
    {
        for (int i = 0; i < n; ++i)
            level->wheat[i]->setVisible(true);
    }

    // Showing all the placed wheat ends the helicopter step at once. The 6 s limit then has to
    // cover the 5.0 s pan that leads to the harvester.
    void toHarvesterStep()
    {
        toHelicopterStep();
        showWheat(View_4::kWheatPlaced);
        ASSERT_TRUE(d.runUntil([&] { return level->harvester_mode; }, 6.0));
        d.step();
    }

    GameDriver d;
    // Borrowed from the running scene, which the director owns. It must not be used once another
    // scene has taken over.
    View_4* level = nullptr;
};

// Reads the set-up first, then lets the world run, and touches the screen last, because the first
// touch replaces the motor values checked here.
TEST_F(Level4, SetUpLeftHalfInViewTractorBrakedHelicopterParked)
{
    EXPECT_EQ(Which_level, 4);
    EXPECT_FLOAT_EQ(level->getPositionX(), 0.0f);
    ASSERT_NE(call_setting1, nullptr);
    EXPECT_EQ(level->getChildByTag(900), static_cast<engine::Node*>(call_setting1));
    EXPECT_EQ(call_setting1->getLocalZOrder(), 450000);
    // One frame of physics has already run, so the chassis may have left (170, 500) slightly. The
    // 2 units allow for that.
    EXPECT_LT(level->chassis_sprite->getPosition().distance(Vec2(170, 500)), 2.0f);
    ASSERT_NE(level->front_wheel_joint, nullptr);
    EXPECT_FLOAT_EQ(level->front_wheel_joint->GetMotorSpeed(), 0.0f);
    // A motor with target speed 0 and a large torque works as a brake. The 200 holds only until
    // the first touch: a lift later leaves 7 and 11.
    EXPECT_FLOAT_EQ(level->front_wheel_joint->GetMaxMotorTorque(), 200.0f);
    EXPECT_FLOAT_EQ(level->back_wheel_joint->GetMaxMotorTorque(), 200.0f);
    // The screen is 1024 wide and the layer is at x 0, so x 2200 is well out of view to the right.
    EXPECT_EQ(level->helicopter->getPosition(), Vec2(2200, 384));
    EXPECT_TRUE(level->helicopter->isFlipX());
    EXPECT_FLOAT_EQ(level->trees2[0]->getScaleX(), 0.0f);
    // The arrays are longer than what is planted. The spare entries must be far outside the field,
    // or they would show up as stray seeds and wheat.
    for (int i = View_4::kSeedsPlaced; i < View_4::kSeeds; ++i)
        EXPECT_EQ(level->seeds[i]->getPosition(), Vec2(10000, 1000));
    for (int i = View_4::kWheatPlaced; i < View_4::kWheat; ++i)
        EXPECT_EQ(level->wheat[i]->getPosition(), Vec2(10000, 1000));
    // The ground carries the field's surface: a dropped tractor rests on it, not below.
    d.runFor(2.0);
    EXPECT_GT(level->chassis_sprite->getPositionY(), 400.0f);
    EXPECT_FLOAT_EQ(level->getPositionX(), 0.0f);
    // The gear keeps its screen place while the field scrolls.
    d.down(0, Vec2(1000, 300));
    // The field scrolls by moving the layer left, so its x turns negative as the tractor drives
    // right.
    ASSERT_TRUE(d.runUntil([&] { return level->getPositionX() < -200.0f; }, 10.0));
    d.step();
    // The overlay is a child of the layer and has to undo the scroll: with the layer at -250 it
    // must be at 250 to stay at screen x 0.
    EXPECT_FLOAT_EQ(call_setting1->getPositionX(), -level->getPositionX());
    EXPECT_FLOAT_EQ(call_setting1->getPositionY(), 0.0f);
}

// Opens the level under eight fixed seeds, so the outcome is the same on each run. It needs no
// fixture because it has to seed the generator before each opening.
TEST(Level4Voice, TheCoinTossPicksEitherOpeningLine)
{
    GameDriver d;
    int seedsLine = 0, ploughLine = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        engine::seedRandom(seed);
        // Clears the log so that the two counts below cover this opening only.
        d.clearEvents();
        engine::Director::get().replaceScene(View_4::scene());
        ASSERT_TRUE(d.waitForLayer("View_4", 2.0));
        const int a = count(d.sounds(), "add seeds now.mp3");
        const int b = count(d.sounds(), "Comon let's plow the field.mp3");
        EXPECT_EQ(a + b, 1) << seed;
        seedsLine += a;
        ploughLine += b;
    }
    // With one line per opening already checked, these two prove that both sides of the toss
    // occurred within the eight seeds.
    EXPECT_GT(seedsLine, 0);
    EXPECT_GT(ploughLine, 0);
}

struct DriveCase {
    const char* name;
    // Zero is a case of its own: a touch exactly at the chassis counts as right of it.
    float dx;  // touch x relative to the chassis
    // Expected motor values while the finger is down. Driving left takes more torque, 15 and 22
    // against 7 and 11.
    float speed, frontTorque, backTorque;
    bool cancelled;  // the host cancels the touch instead of lifting it
};

// The cases share one level and run in order, so each starts from wherever the last drive left the
// tractor, and with the motor values that its lift left behind.
TEST_F(Level4, EveryTouchDrivesByItsSideOfTheTractorAndLiftingLetsGo)
{
    const DriveCase cases[] = {
        {"exactly at the chassis", 0.0f, -kPi5, 7.0f, 11.0f, false},
        {"right of it", 300.0f, -kPi5, 7.0f, 11.0f, false},
        {"left of it", -100.0f, kPi5, 15.0f, 22.0f, false},
        {"left of it, cancelled", -100.0f, kPi5, 15.0f, 22.0f, true},
    };
    for (const DriveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Worked out anew for each case because the tractor has moved. A fixed x could end up on
        // the other side of the chassis.
        const Vec2 field(level->chassis_sprite->getPositionX() + c.dx, 450);
        d.down(0, onScreen(level, field));
        d.step();
        EXPECT_FLOAT_EQ(level->front_wheel_joint->GetMotorSpeed(), c.speed);
        EXPECT_FLOAT_EQ(level->back_wheel_joint->GetMotorSpeed(), c.speed);
        EXPECT_FLOAT_EQ(level->front_wheel_joint->GetMaxMotorTorque(), c.frontTorque);
        EXPECT_FLOAT_EQ(level->back_wheel_joint->GetMaxMotorTorque(), c.backTorque);
        // A cancelled touch has to release the motors just as a lift does, or the tractor would
        // drive on with no finger on the screen.
        if (c.cancelled)
            d.cancel(0, onScreen(level, field));
        else
            d.up(0, onScreen(level, field));
        d.step();
        EXPECT_FLOAT_EQ(level->front_wheel_joint->GetMotorSpeed(), 0.0f);
        // After a lift the target speed is 0 with the weaker driving torques. For the left cases
        // this also proves that 15 and 22 were put back to 7 and 11.
        EXPECT_FLOAT_EQ(level->front_wheel_joint->GetMaxMotorTorque(), 7.0f);
        EXPECT_FLOAT_EQ(level->back_wheel_joint->GetMaxMotorTorque(), 11.0f);
    }
    // A tap on the pig drives as well, and the pig hops.
    d.down(0, Vec2(328, 90));
    d.step();
    // The pig at x 328 is right of the tractor, so the same touch has to do both: drive right and
    // start the hop.
    EXPECT_FLOAT_EQ(level->front_wheel_joint->GetMotorSpeed(), -kPi5);
    EXPECT_GT(level->pig->getNumberOfRunningActions(), 0u);
    d.up(0, Vec2(328, 90));
    d.step();
}

TEST_F(Level4, TheLeftWallStopsTheTractor)
{
    // At x 20 the finger stays left of the chassis even when the tractor is against the wall, so
    // the motors push for the whole 4 s.
    d.down(0, Vec2(20, 700));
    d.runFor(4.0);
    // The wall's right face is at x 62; the chassis is 86 wide each side of its centre.
    EXPECT_GT(level->chassis_sprite->getPositionX(), 140.0f);
    // The layer must not scroll past its left end, however long the tractor pushes that way.
    EXPECT_FLOAT_EQ(level->getPositionX(), 0.0f);
    d.up(0, Vec2(20, 700));
    d.step();
}

// One corner of the helicopter's allowed box. The finger is in screen units and the corner in
// field units, and the two differ by the layer's scroll.
struct CornerCase {
    const char* name;
    bool rightHalf;
    Vec2 finger;  // screen point beyond the corner
    // The box runs from x 80 to 1968 and from y 250 to 650. The field is two screens wide, 2048,
    // so both sides keep a margin of 80.
    Vec2 corner;
};

// Both left corners come first, since the view then pans to the right half once and stays there.
// On the right the layer is at -1024, so a finger at screen x 1024 means field x 2048, which is
// held at 1968.
TEST_F(Level4, AFingerBeyondACornerLeavesTheHelicopterAtThatCorner)
{
    toHelicopterStep();
    const CornerCase cases[] = {
        {"bottom left", false, Vec2(0, 0), Vec2(80, 250)},
        {"top left", false, Vec2(0, 768), Vec2(80, 650)},
        {"bottom right", true, Vec2(1024, 0), Vec2(1968, 250)},
        {"top right", true, Vec2(1024, 768), Vec2(1968, 650)},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rightHalf && !level->field_panned)
            toRightHalf();
        grabHelicopter();
        const Vec2 start = onScreen(level, level->helicopter->getPosition());
        slide(d, 0, start, c.finger, 8);
        EXPECT_EQ(level->helicopter->getPosition(), c.corner);
        // The probe decides which wheat grows and the particles show the rain, so both must be
        // held at the same limit as the helicopter.
        EXPECT_EQ(level->rain_probe->getPosition(), c.corner);
        EXPECT_EQ(level->rain_particles->getPosition(), c.corner);
        d.up(0, c.finger);
        d.step();
        EXPECT_FALSE(level->helicopter_held);
    }
}

struct FacingCase {
    const char* name;
    // The finger's change from the previous move. The facing follows this change and not where the
    // finger is.
    Vec2 step;
    // True means facing left, which is also how the parked helicopter starts.
    bool flipped;
};

// A vertical move has no change in x and so counts as not moving right. That is why up and down
// each follow a move to the right: the flip has to come back without any leftward motion.
TEST_F(Level4, TheHelicopterFacesRightOnlyWhileMovingRight)
{
    toHelicopterStep();
    Vec2 finger = grabHelicopter();
    // The rotor places are fractions of the picture's own size. For a width of 240 the big rotor
    // is at x 80 when flipped and at 150 when not.
    const float hw = level->helicopter->getContentSize().width;
    const float hh = level->helicopter->getContentSize().height;
    const FacingCase cases[] = {
        {"right", Vec2(40, 0), false},
        {"straight up", Vec2(0, 40), true},
        {"right again", Vec2(40, 0), false},
        {"straight down", Vec2(0, -40), true},
        {"left", Vec2(-40, 0), true},
    };
    for (const FacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        finger = finger + c.step;
        d.move(0, finger);
        d.step();
        EXPECT_EQ(level->helicopter->isFlipX(), c.flipped);
        EXPECT_EQ(level->big_rotor->isFlipX(), c.flipped);
        EXPECT_FALSE(level->small_rotor->isFlipX());
        EXPECT_EQ(level->big_rotor->getPosition(), c.flipped ? Vec2(hw / 3, hh) : Vec2(hw / 1.6f, hh));
        // The tail changes ends with the flip, so the small rotor jumps between the full width and
        // a twentieth of it, although its own picture is not mirrored.
        EXPECT_EQ(level->small_rotor->getPosition(), c.flipped ? Vec2(hw, hh / 1.6f) : Vec2(hw / 20, hh / 1.6f));
    }
    d.up(0, finger);
    d.step();
}

TEST_F(Level4, RainGrowsOnlyTheWheatUnderTheProbe)
{
    toHelicopterStep();
    grabHelicopter();
    // Ten frames from the helicopter's starting place at (100, 600) down to (300, 450), so that
    // the probe sweeps the left part of the field only.
    slide(d, 0, Vec2(100, 600), Vec2(300, 450), 10);
    // The probe, 100 wide, went no further right than x 300.
    for (int i = 0; i < View_4::kWheatPlaced; ++i) {
        if (level->wheat[i]->isVisible()) {
            EXPECT_LT(level->wheat[i]->getPositionX(), 360.0f) << i;
        }
    }
    const int grown = visibleWheat(level);
    // Bounds and not an exact number: enough to show that the rain works, and few enough to show
    // that it does not water the whole field.
    EXPECT_GT(grown, 10);
    EXPECT_LT(grown, 40);
    // A fresh one starts at scale 0, waits 0.5 s, then grows to 1 in 1.0 s.
    int fresh = -1;
    // Finds a piece that is visible but still at scale 0, which means it is within its 0.5 s wait.
    // The search needs one because a fully grown piece would prove nothing about the growing.
    for (int i = 0; i < View_4::kWheatPlaced && fresh < 0; ++i)
        if (level->wheat[i]->isVisible() && level->wheat[i]->getScaleX() == 0.0f)
            fresh = i;
    ASSERT_GE(fresh, 0);
    // The wait and the growth take 1.5 s together, so 1.6 s is just past the end.
    d.runFor(1.6);
    EXPECT_FLOAT_EQ(level->wheat[fresh]->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(level->wheat[fresh]->getRotation(), 0.0f);
    d.up(0, Vec2(300, 450));
    d.step();
}

// Two ways a drag must fail: the press began away from the helicopter, or it began on the
// helicopter after the watering was over.
TEST_F(Level4, ADragOffTheHelicopterOrAfterItsStepMovesNothing)
{
    toHelicopterStep();
    d.down(1, Vec2(500, 300));
    d.step();
    slide(d, 1, Vec2(500, 300), Vec2(700, 450), 8);
    EXPECT_FALSE(level->helicopter_held);
    EXPECT_EQ(level->helicopter->getPosition(), Vec2(100, 600));
    d.up(1, Vec2(700, 450));
    d.step();

    showWheat(View_4::kWheatPlaced);
    d.step();
    ASSERT_TRUE(level->watering_done);
    ASSERT_TRUE(level->helicopter_gone);
    const Vec2 at = onScreen(level, level->helicopter->getPosition());
    d.down(0, at);
    d.step();
    EXPECT_FALSE(level->helicopter_held);
    // Taken after the press has had its frame, so that only the move is measured. The check is on
    // y alone, because the fly-off may change x meanwhile.
    const Vec2 before = level->helicopter->getPosition();
    d.move(0, at + Vec2(0, -100));
    d.step();
    // Only its own fly-off moves it now.
    EXPECT_NEAR(level->helicopter->getPositionY(), before.y, 0.001f);
    d.up(0, at);
    d.step();
}

// Two thresholds are crossed in turn. With 71 pieces visible the short pan starts and touches go
// off; with 151 the watering ends while that pan is still running, and the long pan has to replace
// it.
TEST_F(Level4, WheatPastOneFiftyDuringThePanStopsItAndStartsTheLongPan)
{
    toHelicopterStep();
    showWheat(71);
    d.step();
    ASSERT_TRUE(level->field_panned);
    EXPECT_FALSE(level->isTouchEnabled());
    // Six frames are 0.1 s, early in the 1.0 s pan.
    d.step(6);
    showWheat(151);
    d.step();
    ASSERT_TRUE(level->watering_done);
    // The 1.0 s pan would have reached the right half by now; the 5.0 s one has not.
    d.runFor(1.5);
    EXPECT_GT(level->getPositionX(), -1000.0f);
    EXPECT_FALSE(level->harvester_mode);
    // 1.5 s have passed, so 4.0 more leaves half a second beyond the 5.0 s pan.
    ASSERT_TRUE(d.runUntil([&] { return level->harvester_mode; }, 4.0));
    // One screen width to the left: the right half exactly fills the view.
    EXPECT_FLOAT_EQ(level->getPositionX(), -1024.0f);
    EXPECT_TRUE(level->isTouchEnabled());
}

// The count jumps from none to all in a single frame and so passes both thresholds together. The
// step must still end once, with one closing line, whichever of the two is picked.
TEST_F(Level4, AllWheatAtOnceEndsTheHelicopterStepOnce)
{
    toHelicopterStep();
    d.clearEvents();
    showWheat(View_4::kWheatPlaced);
    d.runFor(6.0);
    const int lines = count(d.sounds(), "your crops have grown so well.mp3") +
                      count(d.sounds(), "your plants have grown so well.mp3");
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(level->harvester_mode);
    // One harvester: the parked tractor body and the new chassis carry tag 5.
    EXPECT_EQ(d.byTag(View_4::kChassisTag).size(), 2u);
    // The seeds stay in the scene after the step but must have faded out completely.
    for (int i = 0; i < View_4::kSeedsPlaced; ++i)
        EXPECT_EQ(level->seeds[i]->getOpacity(), 0) << i;
}

// The finger that flies the helicopter lifts while the view pans with touches off: once they
// are on again the helicopter is let go, and a drag begun off it moves nothing.
TEST_F(Level4, AFingerLiftedDuringThePanLetsTheHelicopterGo)
{
    toHelicopterStep();
    toRightHalf();
    d.step();
    EXPECT_FALSE(level->helicopter_held);
    const Vec2 at(900, 700);
    ASSERT_FALSE(level->helicopter->getBoundingBox().containsPoint(at - level->getPosition()));
    const Vec2 before = level->helicopter->getPosition();
    d.down(1, at);
    d.step();
    slide(d, 1, at, Vec2(600, 450), 10);
    EXPECT_EQ(level->helicopter->getPosition(), before);
    EXPECT_FALSE(level->watering_done);
    d.up(1, Vec2(600, 450));
    d.step();
}

struct ContactCase {
    const char* name;
    // A pointer to a member, so that a row names a field of the level and the loop reads whichever
    // body that field holds at the time.
    b2Body* View_4::*body;
    bool completes;
};

// Writes contact records straight into the listener, so no driving is needed. The completing row
// has to be last, because each row before it must still find the level unfinished.
TEST_F(Level4, OnlyTheFrontAxleMeetingTheLeftWallCompletesTheLevel)
{
    toHarvesterStep();
    ASSERT_NE(level->left_wall_body, nullptr);
    const ContactCase cases[] = {
        {"chassis", &View_4::chassis_body, false},
        {"front wheel", &View_4::front_wheel_body, false},
        {"back wheel", &View_4::back_wheel_body, false},
        {"back axle", &View_4::back_axle_body, false},
        {"front axle, reported second", &View_4::front_axle_body, true},
    };
    b2Fixture* wall = level->left_wall_body->GetFixtureList();
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        b2Fixture* part = (level->*(c.body))->GetFixtureList();
        // The completing record comes in the order the library may report it: axle first.
        if (c.completes)
            level->contact_listener->contacts.push_back({part, wall});
        else
            level->contact_listener->contacts.push_back({wall, part});
        // The level reads the listener's records during its update, so the result shows only after
        // a frame.
        d.step();
        EXPECT_EQ(level->level_done, c.completes);
    }
    // The four rows that do not complete must be silent, so one sound in total belongs to the
    // axle.
    EXPECT_EQ(count(d.sounds(), "VIEW_DONEParticle 2.mp3"), 1);
    EXPECT_FALSE(level->isTouchEnabled());
}

TEST_F(Level4, TheRestingTreeIsSeenOnlyAsABriefMirroredFlicker)
{
    // trees2[0] rests at scale 0: its box is the point it stands on.
    d.down(0, Vec2(28, 337));
    d.step();
    bool mirrored = false;
    float largest = 0.0f;
    // Thirty frames are half a second, enough for the whole flicker. The scale is read before each
    // step so that the first frame counts too.
    for (int f = 0; f < 30; ++f) {
        const float sx = level->trees2[0]->getScaleX(), sy = level->trees2[0]->getScaleY();
        // A mirrored picture has a negative scale, so the size is compared without its sign.
        largest = std::max({largest, std::fabs(sx), std::fabs(sy)});
        mirrored = mirrored || sx < 0.0f || sy < 0.0f;
        d.step();
    }
    EXPECT_TRUE(mirrored);
    EXPECT_LE(largest, 0.1f + 1e-4f);
    EXPECT_FLOAT_EQ(level->trees2[0]->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(level->trees2[0]->getScaleY(), 0.0f);
    d.up(0, Vec2(28, 337));
    d.step();
}

TEST_F(Level4, TappingOneHouseWhileTheOtherSquashesSetsTheOtherBack)
{
    // Drive until both houses are on screen.
    d.down(0, Vec2(1000, 700));
    // The second house is at x 1187, outside the 1024 wide screen until the field has scrolled by
    // at least 163.
    ASSERT_TRUE(d.runUntil([&] { return level->chassis_sprite->getPositionX() > 780.0f; }, 10.0));
    d.up(0, Vec2(1000, 700));
    d.step();
    d.down(0, onScreen(level, Vec2(742, 620)));
    d.step();
    d.up(0, onScreen(level, Vec2(742, 620)));
    d.step(3);
    ASSERT_GT(level->houses[0]->getNumberOfRunningActions(), 0u);
    // The first house must be caught in mid-squash. At scale 1 the check below would pass even if
    // the second tap reset nothing.
    ASSERT_NE(level->houses[0]->getScaleX(), 1.0f);
    d.down(1, onScreen(level, Vec2(1187, 620)));
    d.step();
    // Both the action and the scale must be dealt with: stopping the action alone would leave the
    // house squashed.
    EXPECT_EQ(level->houses[0]->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(level->houses[0]->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(level->houses[0]->getScaleY(), 1.0f);
    EXPECT_GT(level->houses[1]->getNumberOfRunningActions(), 0u);
    d.up(1, onScreen(level, Vec2(1187, 620)));
    d.step();
}

TEST_F(Level4, EveryTreeTapAddsItsOwnBurstAndFinishedOnesLeave)
{
    // trees1[0] stands at (70, 300) over the left corner tree: one tap, two bursts.
    std::vector<engine::RefPtr<engine::ParticleSystem>> made;
    for (int i = 0; i < 2; ++i) {
        d.tap(Vec2(70, 400));
        ASSERT_TRUE(level->green_design);
        ASSERT_TRUE(level->green_leaves);
        made.push_back(level->green_design);
        made.push_back(level->green_leaves);
    }
    // The list alternates between design and leaves, so entries 0 and 2 are the designs of the two
    // taps and entries 1 and 3 are the leaves.
    ASSERT_NE(made[0].get(), made[2].get());
    ASSERT_NE(made[1].get(), made[3].get());
    for (const auto& system : made)
        EXPECT_EQ(system->getParent(), level);
    EXPECT_EQ(made[0]->getLocalZOrder(), 1);
    EXPECT_EQ(made[1]->getLocalZOrder(), 10);
    EXPECT_EQ(made[1]->getPositionType(), engine::ParticleSystem::PositionType::Grouped);
    // Once over, a burst leaves the layer.
    d.runFor(8.0);
    for (const auto& system : made)
        EXPECT_EQ(system->getParent(), nullptr);
}

TEST_F(Level4, TheScenerysOwnTimerSquashesOneTreeOfEachKindAndOneHousePair)
{
    // The timer fires at 3.0 s, and two more frames make sure that its actions have started.
    d.runFor(3.0 + 2.0 / 60.0);
    int tree = -1;
    for (int k = 0; k < 4; ++k) {
        if (level->trees3[k]->getNumberOfRunningActions() > 0) {
            EXPECT_EQ(tree, -1) << "two trees3 squash";
            tree = k;
        }
    }
    ASSERT_GE(tree, 0);
    for (int k = 0; k < 4; ++k) {
        // The tree found above sets the index for the other two kinds: the one with that index
        // must move and the other three must rest.
        EXPECT_EQ(level->trees1[k]->getNumberOfRunningActions() > 0, k == tree) << k;
        EXPECT_EQ(level->trees2[k]->getNumberOfRunningActions() > 0, k == tree) << k;
    }
    ASSERT_TRUE(level->green_design);
    // The timer's burst is drawn at 15, while the burst of a tap is at 1.
    EXPECT_EQ(level->green_design->getLocalZOrder(), 15);
    int house = -1;
    for (int k = 0; k < 2; ++k)
        if (level->houses[k]->getNumberOfRunningActions() > 0)
            house = k;
    ASSERT_GE(house, 0);
    EXPECT_GT(level->house_shadows[house]->getNumberOfRunningActions(), 0u);
    EXPECT_GT(level->small_fences[house]->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(level->small_fences[1 - house]->getNumberOfRunningActions(), 0u);
}

// The two angles have opposite signs because Box2D turns anticlockwise for positive radians and
// the sprite clockwise for positive degrees.
struct TiltCase {
    const char* name;
    float bodyDegrees;     // the chassis body's angle before the frame
    float spriteRotation;  // the sprite's rotation after it
};

// Turns the whole vehicle rigidly about the chassis origin, so the joints hold the new tilt.
void tiltVehicle(View_4* level, float radians)
{
    const b2Vec2 c = level->chassis_body->GetPosition();
    // The turn still needed and not the target itself: from 0.1 to 0.5 radians it is 0.4, and each
    // body receives the same 0.4.
    const b2Rot turn(radians - level->chassis_body->GetAngle());
    for (b2Body* b : {level->chassis_body, level->front_axle_body, level->back_axle_body,
                      level->front_wheel_body, level->back_wheel_body}) {
        // Moves each body along a circle around the chassis origin and turns it by the same angle.
        // The chassis is its own pivot, so it stays in place and ends at the target angle. Box2D
        // forbids this during a world step, so it is called between frames.
        b->SetTransform(c + b2Mul(turn, b->GetPosition() - c), b->GetAngle() + turn.GetAngle());
        // Speeds left from before would swing the bodies away from the new tilt in the very next
        // step.
        b->SetLinearVelocity(b2Vec2_zero);
        b->SetAngularVelocity(0.0f);
    }
}

// The limit and the value set back differ by one degree. A body at 60 degrees gives a sprite at
// -60, which is beyond 45, so the sprite becomes -44 and the body 44 degrees, about 0.768 radians.
TEST_F(Level4, AChassisTiltBeyondFortyFiveIsSetBackToFortyFour)
{
    const TiltCase cases[] = {
        {"nose up", 60.0f, -44.0f},
        {"nose down", -70.0f, 44.0f},
    };
    for (const TiltCase& c : cases) {
        SCOPED_TRACE(c.name);
        b2Body* chassis = level->chassis_body;
        tiltVehicle(level, c.bodyDegrees * 0.017453292f);
        d.step();
        EXPECT_FLOAT_EQ(level->chassis_sprite->getRotation(), c.spriteRotation);
        EXPECT_NEAR(chassis->GetAngle(), -c.spriteRotation * 0.017453292f, 1e-6f);
    }
    // Within the limit the body keeps its own tilt.
    tiltVehicle(level, 0.5f);
    d.step();
    EXPECT_GT(level->chassis_sprite->getRotation(), -40.0f);
    EXPECT_LT(level->chassis_sprite->getRotation(), -15.0f);
}

TEST_F(Level4, OnlyTheFirstTouchOfASetFliesTheHelicopter)
{
    toHelicopterStep();
    grabHelicopter();
    d.down(1, Vec2(900, 300));
    d.step();
    d.move(0, Vec2(300, 500));
    // Both moves fall in the same frame and so arrive as one set. If the second finger counted,
    // the helicopter would head for (950, 300).
    d.move(1, Vec2(950, 300));
    d.step();
    EXPECT_EQ(level->helicopter->getPosition(), Vec2(300, 500));
    d.up(0, Vec2(300, 500));
    d.up(1, Vec2(950, 300));
    d.step();
}

struct BackKeyCase {
    const char* name;
    // Plays a fresh level up to the moment of the key press. The lambdas capture nothing, which is
    // what lets them convert to a plain function pointer.
    void (*reach)(GameDriver&, View_4*);
};

// The back key in any step: effects stop, one click, and the level map after a 1.0 s fade;
// whatever the level had pending dies with it.
TEST(Level4BackKey, LeavesForTheMapFromEveryStep)
{
    const BackKeyCase cases[] = {
        {"tractor leaving", [](GameDriver& d, View_4* level) {
             d.down(0, Vec2(1000, 300));
             ASSERT_TRUE(d.runUntil([&] { return level->tractor_gone; }, 40.0));
             d.up(0, Vec2(1000, 300));
             // Half a second after the tractor has gone.
             d.step(30);
         }},
        {"helicopter leaving", [](GameDriver& d, View_4* level) {
             d.down(0, Vec2(1000, 300));
             ASSERT_TRUE(d.runUntil([&] { return level->watering_started; }, 40.0));
             d.up(0, Vec2(1000, 300));
             for (int i = 0; i < View_4::kWheatPlaced; ++i)
                 level->wheat[i]->setVisible(true);
             // One second into the 5.0 s pan: the watering is over and the harvester has not come,
             // as the two checks confirm.
             d.step(60);
             ASSERT_TRUE(level->watering_done);
             ASSERT_FALSE(level->harvester_mode);
         }},
    };
    for (const BackKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A driver for each case, so that no event or finger is carried over from the one before.
        GameDriver d;
        View_4* level = openLevel(d);
        ASSERT_NE(level, nullptr);
        c.reach(d, level);
        d.clearEvents();
        const double pressed = d.totalTime();
        d.back();
        d.step();
        EXPECT_EQ(count(d.sounds(), "OTHER BUTTON.mp3"), 1);
        EXPECT_GE(count(d.details(engine::events::Kind::Stop), "all"), 1);
        ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 1.5));
        const std::vector<engine::events::Event> scenes = d.events(engine::events::Kind::Scene);
        ASSERT_EQ(scenes.size(), 1u);
        // The scene changes when the fade ends, not at the press. The 0.05 s allow for three
        // frames.
        EXPECT_NEAR(scenes[0].time - pressed, 1.0, 0.05);
        // Nothing the level had pending changes the scene again.
        d.runFor(6.0);
        // The 6 s outlast the 5.0 s pan that was running. From here on the old level pointer must
        // not be read, because its scene has been replaced.
        EXPECT_EQ(d.layerClass(), "GARDEN_LEVEL_PHASE");
        EXPECT_EQ(d.events(engine::events::Kind::Scene).size(), 1u);
    }
}

// The last of the host's "more" button calls: "showMore", "hideMore" or "".
std::string lastMoreButtonCall(const GameDriver& d)
{
    std::string last;
    for (const std::string& call : d.hostCalls()) {
        const size_t at = call.find(' ');
        const std::string method = call.substr(at + 1, call.find(' ', at + 1) - at - 1);
        if (method == "showMore" || method == "hideMore")
            last = method;
    }
    return last;
}

// The map shows the "more" button when it is built; a level 4 on its way out, through its end
// or the back key, must not hide it again during the fade.
TEST_F(Level4, AfterTheEndTheMapsMoreButtonStaysShown)
{
    toHarvesterStep();
    level->contact_listener->contacts.push_back(
        {level->left_wall_body->GetFixtureList(), level->front_axle_body->GetFixtureList()});
    d.step();
    ASSERT_TRUE(level->level_done);
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 4.0));
    d.runFor(1.0);
    EXPECT_EQ(lastMoreButtonCall(d), "showMore");
}

TEST_F(Level4, AfterTheBackKeyTheMapsMoreButtonStaysShown)
{
    d.runFor(1.0);
    d.back();
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 2.0));
    d.runFor(1.0);
    EXPECT_EQ(lastMoreButtonCall(d), "showMore");
}

}  // namespace
