// Level 9, the milkshake: played from the level map's card through every step and back, and the
// edges of its steps (drags released away, the voice gate, the hand, blending, two fingers).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Globals.h"
#include "Juice_maker.h"
#include "LevelFrame.h"
#include "Setting_Button.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "tests/support/case_names.h"
#include "tests/support/game_driver.h"
#include "tests/support/tour.h"
#include "tests/support/visibility.h"

using engine::Vec2;
using engine::events::Kind;
using tbtest::GameDriver;
using tbtest::expectShown;
using tbtest::tourShot;

// Reads and sets the level's private state (the class names it its friend).
struct Juice_makerProbe {
    // Borrowed from the running scene. It stays null until SetUp has checked the layer, and each
    // accessor below reads through it without a test.
    Juice_maker* j;
    // Step, hint stage and voice id come back as references, so a test can write them and put the
    // level in a state without playing up to it.
    int& step() { return j->step; }
    int& hintStage() { return j->hint_stage; }
    int& voiceId() { return j->voice_id; }
    bool bowlHeld() const { return j->bowl_held; }
    bool milkHeld() const { return j->milk_held; }
    bool capHeld() const { return j->cap_held; }
    bool jarHeld() const { return j->jar_held; }
    // The index goes straight into the level's array with no range check. The tests below use
    // slots 0, 1 and 9.
    Vec2 touchPoint(int i) const { return j->touch_points[i]; }
    engine::Sprite* bowl() const { return j->bowl; }
    engine::Sprite* bowlCopy() const { return j->bowl_copy; }
    engine::Sprite* strawberries() const { return j->strawberries; }
    engine::Sprite* milk() const { return j->milk_carton; }
    engine::Sprite* cap() const { return j->cap; }
    engine::Sprite* jar() const { return j->jar; }
    engine::Sprite* jarCopy() const { return j->jar_copy; }
    engine::Sprite* jarContents() const { return j->jar_contents; }
    engine::Sprite* pourStream() const { return j->pour_stream; }
    engine::Sprite* hand() const { return j->hand; }
    engine::Sprite* glass() const { return j->glass; }
    engine::Sprite* blenderButton() const { return j->blender_button; }
    engine::ProgressTimer* glassFill() const { return j->glass_fill; }
    engine::ProgressTimer* milkInJar() const { return j->milk_in_jar; }
};

namespace {

constexpr double kFrame = 1.0 / 60.0;
// One-shot timers and event stamps may land a frame either side of the exact time.
constexpr double kSlack = 2.5 * kFrame;

// Where the bowl, the milk and the cap are let go in steps 2 to 4. The jar of step 7 is dragged to
// kGlass instead.
const Vec2 kTarget(546, 650);
const Vec2 kCapOnJar(486, 562);
const Vec2 kCapOnCounter(208, 208);
// The bowl and its strawberries rest at slightly different points, so a released drag has to bring
// back two positions, not one.
const Vec2 kBowlHome(335, 351);
const Vec2 kStrawberriesHome(338, 354);
const Vec2 kMilkHome(792, 396);
const Vec2 kJarHome(500, 415);
const Vec2 kButton(480, 174);
// The drop point for the jar. The glass itself stands lower, at (200, 283), once step 6 is over.
const Vec2 kGlass(224, 492);

// Compared with the recorded sound names by ==, so the spelling has to match the level's exactly,
// odd words included.
const char* const kOpeningLine = "VIEW_9_Lets make some milkshake.mp3";
const char* const kLastLine = "VIEW_9_hey the delicious milkshake is hear.mp3";

::testing::AssertionResult near(const Vec2& a, const Vec2& b, float tolerance = 0.5f)
{
    // Each axis is checked on its own, so the tolerance is a square: (546.4, 650.4) counts as near
    // (546, 650) although it lies about 0.57 away.
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

int count(const std::vector<std::string>& list, const std::string& item)
{
    int n = 0;
    for (const std::string& s : list)
        n += s == item ? 1 : 0;
    return n;
}

// Time of the first event of that kind and details at or after `from`; -1 when none.
double timeOf(const GameDriver& d, Kind kind, const std::string& details, double from = 0.0)
{
    // Walks the events in the order the driver returns them and stops at the first match. The tiny
    // margin keeps an event stamped at `from` itself from being lost to rounding.
    for (const engine::events::Event& e : d.events(kind))
        if (e.details == details && e.time >= from - 1e-9)
            return e.time;
    return -1.0;
}

class Level9 : public ::testing::Test {
protected:
    Level9() = default;
    // The driver is a member of this base class and is built before a derived fixture's own
    // members, so its options have to come in through the constructor.
    explicit Level9(const GameDriver::Options& options) : d(options) {}

    void SetUp() override
    {
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so the tests
        // can use `level` and `probe` without checking them.
        ASSERT_TRUE(d.enterLevel(9));
        // The cast gives null when another layer is running, so the next assertion also proves
        // that the card led to this level.
        level = dynamic_cast<Juice_maker*>(d.layer());
        ASSERT_NE(level, nullptr);
        probe.j = level;
    }

    // Plays the real gestures from where the level stands until `step` is reached, letting
    // each step's animations finish.
    void playTo(int target)
    {
        // Does nothing when the level already stands at or past the target. A test may therefore
        // call it several times with rising targets, each call going on from where the last one
        // stopped.
        while (probe.step() < target) {
            const int before = probe.step();
            switch (before) {
            case 1: d.tap(kCapOnJar); d.runFor(1.6); break;
            case 2: d.drag(0, kBowlHome, kTarget); d.runFor(3.2); break;
            case 3: d.drag(0, kMilkHome, kTarget); d.runFor(4.8); break;
            case 4: d.drag(0, kCapOnCounter, kTarget); d.runFor(1.0); break;
            case 5: d.tap(kButton); d.runFor(3.5); break;
            case 6: d.tap(kCapOnJar); d.runFor(1.6); break;
            // No wait here, unlike the other steps: the step becomes 8 when the jar reaches the
            // glass, and playTo(8) returns with the pour still running.
            case 7: d.drag(0, kJarHome, kGlass); break;
            // A step without a gesture leaves the number as it was, so the assertion below fails
            // and ends the loop instead of letting it spin.
            default: break;
            }
            // A fatal assertion returns from playTo only. The calling test carries on, so it has
            // to check the step itself if the rest depends on it.
            ASSERT_EQ(probe.step(), before + 1) << "the gesture of step " << before;
        }
    }

    bool overlayVisible() const { return level->getChildByTag(LevelFrame::kOverlayTag)->isVisible(); }

    // The playthrough itself, run plain and with the visibility check.
    void playFromTheCard();

    GameDriver d;
    Juice_maker* level = nullptr;
    Juice_makerProbe probe{nullptr};
};

// Makes the gestures one by one rather than through playTo, because it looks at the level in the
// middle of the animations. The split waits add up to playTo's: 0.7 + 2.5 = 3.2 s for the bowl,
// 2.2 + 2.6 = 4.8 s for the milk.
void Level9::playFromTheCard()
{
    EXPECT_EQ(Which_level, 9);
    // The sound counts near the end cover what is played from here on. The opening line still
    // falls inside them, as it starts a second after the scene is set up.
    d.clearEvents();  // the card's own sounds
    EXPECT_EQ(static_cast<engine::Node*>(call_setting_juice), level->getChildByTag(LevelFrame::kOverlayTag));

    tourShot(d, "09-opening");
    expectShown(d, probe.cap(), "opening: the cap on the jar");
    d.tap(kCapOnJar);
    // The step moves on with the tap itself, while the cap is still on its way. Its resting place
    // can be checked only after the wait.
    EXPECT_EQ(probe.step(), 2);
    d.runFor(1.6);
    EXPECT_TRUE(near(probe.cap()->getPosition(), kCapOnCounter));

    expectShown(d, probe.bowl(), "strawberries: the bowl");
    expectShown(d, probe.jar(), "strawberries: the jar");
    d.drag(0, kBowlHome, kTarget);
    EXPECT_EQ(probe.step(), 3);
    // While it tips, the copy inside turns with the bowl and stays as it was built.
    d.runFor(0.7);
    EXPECT_LT(probe.bowl()->getRotation(), -10.0f);
    EXPECT_EQ(probe.bowlCopy()->getRotation(), 0.0f);
    d.runFor(2.5);
    EXPECT_TRUE(near(probe.bowl()->getPosition(), kBowlHome));
    // Poured out, the strawberries do not go home with the bowl: they stay at (481, 327), and
    // their drawing order is checked as well.
    EXPECT_TRUE(near(probe.strawberries()->getPosition(), Vec2(481, 327)));
    EXPECT_EQ(probe.strawberries()->getLocalZOrder(), 1);

    expectShown(d, probe.milk(), "milk: the carton");
    d.drag(0, kMilkHome, kTarget);
    EXPECT_EQ(probe.step(), 4);
    d.runFor(2.2);
    EXPECT_FLOAT_EQ(probe.milkInJar()->getPercentage(), 100.0f);
    d.runFor(2.6);
    EXPECT_TRUE(near(probe.milk()->getPosition(), kMilkHome));

    expectShown(d, probe.cap(), "closing: the cap on the counter");
    d.drag(0, kCapOnCounter, kTarget);
    EXPECT_EQ(probe.step(), 5);
    d.runFor(1.0);
    EXPECT_TRUE(near(probe.cap()->getPosition(), kCapOnJar));

    expectShown(d, probe.blenderButton(), "blending: the button");
    d.tap(kButton);
    EXPECT_FALSE(probe.strawberries()->isVisible());
    // Longer than the three seconds of blending, since the step turns to 6 when the blending ends
    // and not when the button is pressed.
    d.runFor(3.5);
    EXPECT_EQ(probe.step(), 6);

    expectShown(d, probe.cap(), "pouring: the cap on the jar");
    d.tap(kCapOnJar);
    EXPECT_EQ(probe.step(), 7);
    d.runFor(1.6);
    EXPECT_TRUE(near(probe.glass()->getPosition(), Vec2(200, 283)));
    // The second time, the cap is laid down at x = 728, away from kCapOnCounter at x = 208, so
    // that constant does not hold after step 6.
    EXPECT_TRUE(near(probe.cap()->getPosition(), Vec2(728, 208)));

    expectShown(d, probe.jar(), "pouring: the jar");
    expectShown(d, probe.glass(), "pouring: the glass");
    d.drag(0, kJarHome, kGlass);
    EXPECT_EQ(probe.step(), 8);
    tourShot(d, "09-end", 3.0);
    // This wait has to end before the level map replaces the scene, because the jar and the copies
    // are read through the level right after it. The last test times that change at 5.5 s from the
    // drop.
    d.runFor(4.0);
    EXPECT_TRUE(near(probe.jar()->getPosition(), kJarHome));
    // The copies never changed, whatever their parents went through.
    for (engine::Sprite* copy : {probe.bowlCopy(), probe.jarCopy()}) {
        // Compared exactly, without a tolerance: these values should never have been written, so
        // even a rounding trace would show a change.
        EXPECT_EQ(copy->getRotation(), 0.0f);
        EXPECT_EQ(copy->getScaleX(), 1.0f);
        EXPECT_EQ(copy->getScaleY(), 1.0f);
        const engine::Size parent = copy->getParent()->getContentSize();
        EXPECT_TRUE(near(copy->getPosition(), Vec2(parent.width / 2, parent.height / 2)));
    }

    const std::vector<std::string> sounds = d.sounds();
    for (const char* line : {kOpeningLine, "VIEW_9_pore some milk.mp3", "VIEW_9_switch on the mixer.mp3",
                             "VIEW_9_pore it in the glass.mp3", kLastLine})
        EXPECT_EQ(count(sounds, line), 1) << line;
    // The cap comes off the jar in step 1 and again in step 6, yet the opening sound is expected
    // once in the whole run.
    for (const char* effect : {"VIEW_9_drag swoosh.mp3", "VIEW_9_jar close.mp3", "VIEW_9_jar open.mp3",
                               "VIEW_9_Mixer on.mp3"})
        EXPECT_EQ(count(sounds, effect), 1) << effect;
    EXPECT_EQ(count(sounds, "VIEW_9_Milk pour.mp3"), 2);
    EXPECT_EQ(count(sounds, "PARTICLE.mp3"), 4);  // strawberries, milk, cap, blended
    EXPECT_EQ(count(sounds, "VIEW_DONEParticle 2.mp3"), 1);

    EXPECT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
}

TEST_F(Level9, PlaysFromTheCardThroughEveryStepBackToTheLevelMap)
{
    // Lives to the end of the test body, so the shots taken inside the playthrough fall within the
    // recording.
    tbtest::TourRecording tour(d, "level09", "level 9 from its card on the level map to its end");
    playFromTheCard();
}

// The same playthrough on the offscreen GL view, every touched object looked at.
class Level9Visibility : public Level9 {
protected:
    Level9Visibility() : Level9(tbtest::visibilityOptions()) {}
    void SetUp() override
    {
        // Made before the base SetUp, so the check is already in place while the driver goes from
        // the card into the level.
        check = std::make_unique<tbtest::VisibilityCheck>(d, 9);
        Level9::SetUp();
    }
    // Ends the check while the driver it was given is still alive.
    void TearDown() override { check.reset(); }
    std::unique_ptr<tbtest::VisibilityCheck> check;
};

TEST_F(Level9Visibility, EveryTouchedObjectShows)
{
    playFromTheCard();
}

TEST_F(Level9, OpeningHandAndLineStartWithTheScene)
{
    engine::Sprite* hand = probe.hand();
    EXPECT_TRUE(hand->isVisible());
    EXPECT_FLOAT_EQ(hand->getRotation(), 120.0f);
    EXPECT_FLOAT_EQ(hand->getScale(), 0.7f);
    // The opening path runs from beside the cap towards it and starts over.
    float highest = 0.0f;
    // Sixty frames are one second. Both bounds leave half a unit of room, and the highest x has to
    // pass 300 to show that the hand really travels and does not just stay within them.
    for (int i = 0; i < 60; ++i) {
        d.step();
        highest = std::max(highest, hand->getPositionX());
        EXPECT_GE(hand->getPositionX(), 189.5f);
        EXPECT_LE(hand->getPositionX(), 321.5f);
    }
    EXPECT_GT(highest, 300.0f);

    // SetUp has already run the scene's start, so the driver's clock cannot give that moment. The
    // stamp of the screen report to the host stands for it.
    const double setUp = timeOf(d, Kind::Host, std::string("org/tindlebrook/engine/AnalyticsBridge sendScreen "
                                                           "(Ljava/lang/String;)V Tindlebrook_Juice_maker"));
    const double line = timeOf(d, Kind::Sound, kOpeningLine);
    // A missing event gives -1, and -1 beside a line at 0.0 would look like the expected second,
    // so both times are checked first.
    ASSERT_GE(setUp, 0.0);
    ASSERT_GE(line, 0.0);
    EXPECT_NEAR(line - setUp, 1.0, kSlack);
}

TEST_F(Level9, VoiceGateDropsALineAskedForWithinASecond)
{
    // The gate is timed from the opening line, so the test starts at the frame where that line is
    // heard.
    ASSERT_TRUE(d.runUntil([&] { return count(d.sounds(), kOpeningLine) == 1; }, 2.0));
    probe.voiceId() = 2;
    d.runFor(0.5);
    // Half a second after the opening line, so this call is dropped. The next one comes at 1.1 s
    // and is heard, which also shows that a dropped call does not close the gate anew: only 0.6 s
    // lie between the two.
    level->sound_APPRECIATION();
    d.runFor(0.6);
    EXPECT_EQ(count(d.sounds(), "VIEW_9_pore some milk.mp3"), 0) << "a dropped line came later";
    level->sound_APPRECIATION();
    EXPECT_EQ(count(d.sounds(), "VIEW_9_pore some milk.mp3"), 1);
    // Out of the table: nothing is said, but the gate still closes.
    d.runFor(1.1);
    probe.voiceId() = 6;
    const size_t before = d.sounds().size();
    level->sound_APPRECIATION();
    probe.voiceId() = 3;
    // Silence after the first call alone would prove nothing about the gate. This second call has
    // a line to say, so the unchanged count shows that the first one closed it.
    level->sound_APPRECIATION();
    EXPECT_EQ(d.sounds().size(), before);
}

// Where the hand is one frame after indication().
enum class HandAt { OpeningPath, Start, WhereItStood };

struct StageCase {
    int stage;
    float rotation;
    HandAt at;
    // Read only for HandAt::Start; the other cases leave it empty.
    Vec2 start;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// StageCase.
void PrintTo(const StageCase& c, std::ostream* os) { *os << "stage " << c.stage; }

class Level9Hint : public Level9, public ::testing::WithParamInterface<StageCase> {};

TEST_P(Level9Hint, IndicationRunsOnlyTheStagesTwoToSix)
{
    const StageCase& c = GetParam();
    // Lets the hand get some way along the opening path, so that a stage that restarts a path can
    // be told from one that leaves the hand where it was.
    d.runFor(0.3);
    const Vec2 before = probe.hand()->getPosition();
    probe.hintStage() = c.stage;
    level->indication();
    d.step();
    engine::Sprite* hand = probe.hand();
    EXPECT_FLOAT_EQ(hand->getRotation(), c.rotation);
    EXPECT_TRUE(hand->isVisible());
    switch (c.at) {
    case HandAt::OpeningPath: {
        // Untouched: still going from beside the cap towards it, over and over.
        const Vec2 now = hand->getPosition();
        EXPECT_GE(now.x, 190.0f);
        EXPECT_LE(now.x, 321.0f);
        EXPECT_GE(now.y, 541.0f);
        EXPECT_LE(now.y, 545.0f);
        // Lying within the path's bounds could also mean standing still, so x has to have changed
        // three frames later.
        d.step(3);
        EXPECT_NE(hand->getPositionX(), now.x);
        break;
    }
    // Read one frame after the call, so the path has to put the hand at its start at once and have
    // moved it by no more than half a unit.
    case HandAt::Start: EXPECT_TRUE(near(hand->getPosition(), c.start)); break;
    case HandAt::WhereItStood: EXPECT_TRUE(near(hand->getPosition(), before)); break;
    }
    // Holds for stage 6 too: the hand has not left its place after one frame, but an action is
    // running on it.
    EXPECT_GT(hand->getNumberOfRunningActions(), 0u);
}

// The values take both sides of each limit, 1 and 2 below, 6 and 7 above, with 0 and -1 as further
// stages that must leave the opening path alone.
INSTANTIATE_TEST_SUITE_P(
    Stages, Level9Hint,
    ::testing::Values(StageCase{0, 120.0f, HandAt::OpeningPath, {}},
                      StageCase{1, 120.0f, HandAt::OpeningPath, {}},
                      StageCase{7, 120.0f, HandAt::OpeningPath, {}},
                      StageCase{-1, 120.0f, HandAt::OpeningPath, {}},
                      StageCase{2, 200.0f, HandAt::Start, Vec2(804, 586)},
                      StageCase{3, 200.0f, HandAt::Start, Vec2(194, 302)},
                      StageCase{4, 120.0f, HandAt::Start, Vec2(269, 171)},
                      StageCase{5, 120.0f, HandAt::Start, Vec2(190, 545)},
                      StageCase{6, 200.0f, HandAt::WhereItStood, {}}),
    tbtest::PrintedName());

// A drag released away from the target: the object goes home, the step stays.
struct ReleaseCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    // Also the index into the `objects` table of the test, so it has to be a step with a dragged
    // object: 2, 3, 4 or 7.
    int step;
    Vec2 grab;
    Vec2 away;
    Vec2 home;
    // A positive value is compared with the level's hint stage. With 0, as for the bowl, the stage
    // is not compared and the hand's rotation is checked instead.
    int hintStageAfter;  // -1: no path restarted, the hand stands where it was stopped
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class Level9Release : public Level9, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(Level9Release, ObjectGoesHomeAndTheHandComesBack)
{
    const ReleaseCase& c = GetParam();
    playTo(c.step);
    // Repeats playTo's own check, because a failure in there does not stop this test.
    ASSERT_EQ(probe.step(), c.step);
    const int stageBefore = probe.hintStage();

    d.down(0, c.grab);
    d.step();
    EXPECT_FALSE(probe.hand()->isVisible()) << "the hand hides when the object is taken";
    // Taken while the hand is hidden. The jar's case later expects it to reappear at this very
    // point.
    const Vec2 handStopped = probe.hand()->getPosition();
    // Five even moves, one a frame: the bowl's first goes from (335, 351) to (408, 320.8). The
    // whole path has to keep clear of the drop point, since a step can change during a move,
    // before the finger lifts.
    for (int i = 1; i <= 5; ++i) {
        d.move(0, c.grab + (c.away - c.grab) * (i / 5.0f));
        d.step();
        EXPECT_FALSE(overlayVisible());
    }
    d.up(0, c.away);
    d.step();
    EXPECT_EQ(probe.step(), c.step);
    EXPECT_TRUE(overlayVisible());
    EXPECT_FALSE(probe.bowlHeld() || probe.milkHeld() || probe.capHeld() || probe.jarHeld());
    EXPECT_TRUE(probe.hand()->isVisible());
    d.step();

    // Indexed by step. The steps played with a tap hold null, and the line below dereferences the
    // entry without a check.
    engine::Sprite* objects[] = {nullptr, nullptr, probe.bowl(), probe.milk(), probe.cap(),
                                 nullptr, nullptr, probe.jar()};
    EXPECT_TRUE(near(objects[c.step]->getPosition(), c.home));
    if (c.step == 2) {
        EXPECT_TRUE(near(probe.strawberries()->getPosition(), kStrawberriesHome));
        EXPECT_FLOAT_EQ(probe.hand()->getRotation(), 200.0f);  // the bowl path again
    }
    if (c.hintStageAfter < 0) {
        EXPECT_EQ(probe.hintStage(), stageBefore);
        EXPECT_EQ(probe.hand()->getNumberOfRunningActions(), 0u);
        // Visible but without actions, the hand must still be at the same point a second later, so
        // no path was started late either.
        d.runFor(1.0);
        EXPECT_TRUE(near(probe.hand()->getPosition(), handStopped));
        EXPECT_TRUE(probe.hand()->isVisible());
    } else if (c.hintStageAfter > 0) {
        EXPECT_EQ(probe.hintStage(), c.hintStageAfter);
        EXPECT_GT(probe.hand()->getNumberOfRunningActions(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drags, Level9Release,
    ::testing::Values(ReleaseCase{"bowl", 2, kBowlHome, Vec2(700, 200), kBowlHome, 0},
                      ReleaseCase{"milk", 3, kMilkHome, Vec2(900, 150), kMilkHome, 2},
                      // Back where it lay on the counter, not onto the jar.
                      ReleaseCase{"cap", 4, kCapOnCounter, Vec2(330, 100), kCapOnCounter, 3},
                      ReleaseCase{"jar", 7, kJarHome, Vec2(800, 300), kJarHome, -1}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

TEST_F(Level9, TapsOnTheCapOutsideItsStepsChangeNothing)
{
    // Rising order, because playTo cannot go back. Steps 1, 4 and 6 are left out: there the cap is
    // the object to touch.
    for (int s : {2, 3, 5, 7, 8}) {
        playTo(s);
        const Vec2 capAt = probe.cap()->getPosition();
        const size_t soundsBefore = d.sounds().size();
        // Tapped where it lies at that moment, which is on the counter in steps 2 and 3 and on the
        // jar in step 5.
        d.tap(capAt);
        d.runFor(0.2);
        EXPECT_EQ(probe.step(), s);
        EXPECT_TRUE(near(probe.cap()->getPosition(), capAt)) << "step " << s;
        EXPECT_EQ(probe.cap()->getNumberOfRunningActions(), 0u) << "step " << s;
        EXPECT_FALSE(probe.capHeld());
        if (s != 8) {  // the pour's timed sounds are still to come then
            EXPECT_EQ(d.sounds().size(), soundsBefore) << "step " << s;
        }
    }
}

TEST_F(Level9, ATapWhereTheCapLiesOverTheBowlTakesTheBowl)
{
    playTo(2);
    // Moved by hand onto the bowl so that one touch hits both, and the step has to decide which of
    // them is taken.
    probe.cap()->setPosition(kBowlHome);
    d.down(0, kBowlHome);
    d.step();
    EXPECT_TRUE(probe.bowlHeld());
    EXPECT_EQ(probe.step(), 2);
    d.up(0, kBowlHome);
    d.step();
}

TEST_F(Level9, BlendingShutsTouchesForThreeSeconds)
{
    playTo(5);
    d.tap(kButton);
    const double pressed = d.totalTime();
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_TRUE(probe.jarContents()->isVisible());
    EXPECT_FALSE(probe.milkInJar()->isVisible());
    d.runFor(1.0);
    // A second into the blending, this tap must be lost: the mixer is heard once and the step
    // stays at 5.
    d.tap(kButton);
    EXPECT_EQ(count(d.sounds(), "VIEW_9_Mixer on.mp3"), 1);
    EXPECT_EQ(probe.step(), 5);

    ASSERT_TRUE(d.runUntil([&] { return probe.step() == 6; }, 3.0));
    EXPECT_NEAR(d.totalTime() - pressed, 3.0, kSlack);
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(probe.jarContents()->getNumberOfRunningActions(), 0u);
    // The blended milkshake sparkles over the jar 0.2 s later.
    const double stopped = d.totalTime();
    ASSERT_TRUE(d.runUntil(
        [&] {
            // Other sparkles may come from the same particle file, so the position over the jar
            // picks out the right one.
            for (engine::Node* n : d.byParticleFile("sparkles.plist"))
                if (near(n->getPosition(), kJarHome))
                    return true;
            return false;
        },
        0.5));
    EXPECT_NEAR(d.totalTime() - stopped, 0.2, kSlack);
}

TEST_F(Level9, WithTwoFingersTheHeldBowlFollowsTheLastTouchOfTheSet)
{
    playTo(2);
    d.down(0, kBowlHome);
    d.step();
    d.down(1, Vec2(900, 100));
    d.step();
    ASSERT_TRUE(probe.bowlHeld());
    d.move(0, Vec2(400, 300));
    // Both moves are made before the one step, so the level gets them together. The bowl ends at
    // the second finger's point, although the first finger took it.
    d.move(1, Vec2(700, 200));
    d.step();
    EXPECT_TRUE(near(probe.bowl()->getPosition(), Vec2(700, 200)));
    EXPECT_TRUE(near(probe.touchPoint(0), Vec2(400, 300)));
    EXPECT_TRUE(near(probe.touchPoint(1), Vec2(700, 200)));
    // Either finger lifting lets the bowl go: held is one flag, not one per finger.
    d.up(1, Vec2(700, 200));
    d.step();
    EXPECT_FALSE(probe.bowlHeld());
    EXPECT_TRUE(near(probe.bowl()->getPosition(), kBowlHome));
    d.up(0, Vec2(400, 300));
    d.step();
}

TEST_F(Level9, TouchesBeyondTheTenSlotsAreIgnored)
{
    // A set larger than the engine ever sends: view pixels, y down, on a 1024 x 768 view.
    auto makeSet = [](int size, int onCap) {
        std::vector<engine::Touch*> set;
        for (int i = 0; i < size; ++i) {
            const Vec2 p = i == onCap ? kCapOnJar : Vec2(950, 100);
            // The y axis is turned over for the view: the cap at (486, 562) becomes a touch at
            // (486, 206), as 768 - 562 = 206.
            set.push_back(new engine::Touch(i, Vec2(p.x, 768 - p.y)));
        }
        return set;
    };
    // Each touch made with new holds one reference that belongs to the test, so every set has to
    // be released once after use.
    auto release = [](std::vector<engine::Touch*>& set) {
        for (engine::Touch* t : set)
            t->release();
    };

    // Index 11 is the touch on the cap, past the ten slots. The calls go straight to the level, as
    // the driver's fingers would not make such a set.
    std::vector<engine::Touch*> beyond = makeSet(12, 11);
    level->touchesBegan(beyond);
    level->touchesMoved(beyond);
    level->touchesEnded(beyond);
    release(beyond);
    EXPECT_EQ(probe.step(), 1);

    // The other side of the limit: index 9 is the last slot, and a touch there still opens the
    // jar.
    std::vector<engine::Touch*> last = makeSet(10, 9);
    level->touchesBegan(last);
    release(last);
    EXPECT_EQ(probe.step(), 2);
    EXPECT_TRUE(near(probe.touchPoint(9), kCapOnJar));
}

TEST_F(Level9, AfterThePourTheGlassFillsAndTheLevelMapFollows)
{
    playTo(7);
    double dropped = -1.0;
    d.down(0, kJarHome);
    d.step();
    // Stops at the first frame in which the step is 8, so `dropped` is the time the pour began.
    // That can come before the finger reaches the glass, and the later times are counted from it.
    for (int i = 1; i <= 10 && dropped < 0; ++i) {
        d.move(0, kJarHome + (kGlass - kJarHome) * (i / 10.0f));
        d.step();
        if (probe.step() == 8)
            dropped = d.totalTime();
    }
    ASSERT_GT(dropped, 0.0);
    d.up(0, kGlass);
    d.step();
    EXPECT_FALSE(probe.hand()->isVisible());
    EXPECT_TRUE(probe.pourStream()->isVisible());
    EXPECT_FLOAT_EQ(probe.jar()->getRotation(), -45.0f);

    // Two frames short of a second, to allow for those spent since the drop. The fill takes 2 s,
    // so it should stand at about half.
    d.runFor(1.0 - 2 * kFrame);
    // Three percent of a 2 s fill is 0.06 s, between three and four frames.
    EXPECT_NEAR(probe.glassFill()->getPercentage(), 50.0f, 3.0f);
    ASSERT_TRUE(d.runUntil([&] { return probe.glassFill()->getPercentage() >= 100.0f; }, 1.5));
    EXPECT_NEAR(d.totalTime() - dropped, 2.0, kSlack);
    // The contents sink by their height alone: the vertical scale ends at 0 while the horizontal
    // one stays at 0.8.
    EXPECT_FLOAT_EQ(probe.jarContents()->getScaleY(), 0.0f);
    EXPECT_FLOAT_EQ(probe.jarContents()->getScaleX(), 0.8f);
    d.runFor(0.1);
    EXPECT_FALSE(probe.pourStream()->isVisible());

    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 5.0));
    // Searching from `dropped` leaves out earlier sounds. A line that never came gives -1, which
    // makes the difference negative and fails the check.
    EXPECT_NEAR(timeOf(d, Kind::Sound, kLastLine, dropped) - dropped, 1.0, kSlack);
    EXPECT_NEAR(timeOf(d, Kind::Sound, "VIEW_DONEParticle 2.mp3", dropped) - dropped, 2.3, kSlack);
    // 5.0 s to the end member, then the 0.5 s fade.
    EXPECT_NEAR(timeOf(d, Kind::Scene, "GARDEN_LEVEL_PHASE", dropped) - dropped, 5.5, kSlack);
}

}  // namespace
