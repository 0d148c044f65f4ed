// Interval and instant actions on a bare node: start capture, timing, shortest-path rotation,
// fixed-end fades, jumps, Bezier paths and absolute writes.
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "tests/support/case_names.h"

using namespace engine;

namespace {

// Drives actions by hand, with no frame loop: a test creates an action, starts it on a node, moves
// it on and reads the node's values back. step() feeds frame time and suits checks of duration and
// completion; update() sets the progress directly, 0 for the start and 1 for the end, and suits
// checks of the path between. Start values are read in startWithTarget(), so that call must come
// before either. The table-driven suites derive from the same fixture and share its helper and
// clean-up.
constexpr float kFrame = 1.0f / 60.0f;

// A node with or without opacity (a plain layer has none).
class Probe : public Node {
public:
    // The new node is handed to the autorelease pool, so a caller that needs it past the next
    // drain must hold it in a RefPtr.
    static Probe* make(bool opacity) {
        auto* n = new Probe();
        n->init();
        n->opacity_ = opacity;
        n->autorelease();
        return n;
    }
    bool hasOpacity() const override { return opacity_; }

private:
    bool opacity_ = false;
};

class IntervalActions : public ::testing::Test {
protected:
    // Frees what the test left in the pool. It runs before the fixture's members are destroyed, so
    // node is still held by its RefPtr here and goes afterwards.
    void TearDown() override { AutoreleasePool::drain(); }

    // Starts the action and steps it as the node's action manager does; returns the number of
    // steps it took to finish (stop() included), or -1 if not done within maxFrames.
    int run(Action* a, Node* target, int maxFrames = 100000) {
        RefPtr<Action> hold(a);
        a->startWithTarget(target);
        for (int i = 1; i <= maxFrames; ++i) {
            a->step(kFrame);
            if (a->isDone()) {
                a->stop();
                return i;
            }
        }
        // stop() is not called on this path. A test that looks only at end values would not notice
        // the timeout; comparing the result does.
        return -1;
    }
    RefPtr<Probe> node = Probe::make(true);
};

// The first step only sets the clock to zero, so a duration of n frames takes n + 1 steps. With 60
// points to cover in one second, the second step gives 60 * 1/60 = 1 point.
TEST_F(IntervalActions, FirstStepIsTimeZeroAndOneSecondTakesSixtyMoreSteps) {
    RefPtr<MoveTo> a = MoveTo::create(1.0f, Vec2(60, 0));
    a->startWithTarget(node.get());
    a->step(kFrame);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    a->step(kFrame);
    EXPECT_NEAR(node->getPositionX(), 1.0f, 1e-4f);
    int steps = 2;
    while (!a->isDone()) {
        a->step(kFrame);
        ++steps;
    }
    EXPECT_NEAR(steps, 61, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
}

// make builds the action when the test runs, not when the static table is set up, so the action
// lands in the pool that TearDown drains.
struct ZeroCase {
    const char* name;
    std::function<Action*()> make;
    std::function<bool(Node*)> applied;
};

// Test names show the case, not its bytes.
void PrintTo(const ZeroCase& c, std::ostream* os) { *os << c.name; }

class ZeroDuration : public IntervalActions, public ::testing::WithParamInterface<ZeroCase> {};

// "At once" actions finish on their very first step with their end value applied.
TEST_P(ZeroDuration, CompletesOnFirstStep) {
    node->setOpacity(100);
    // Progress cannot be worked out as elapsed / duration here, since that would be 0 / 0; the end
    // value has to be applied without it.
    EXPECT_EQ(run(GetParam().make(), node.get()), 1);
    EXPECT_TRUE(GetParam().applied(node.get())) << GetParam().name;
}

// The By rows can compare with absolute values because the fixture's node starts at the origin
// with no rotation. DelayTime changes nothing on the node, so its check is simply true and the
// step count alone tests it.
const ZeroCase kZeroCases[] = {
    {"MoveTo", [] { return MoveTo::create(0, Vec2(5, 6)); },
     [](Node* n) { return n->getPosition() == Vec2(5, 6); }},
    {"MoveBy", [] { return MoveBy::create(0, Vec2(5, 6)); },
     [](Node* n) { return n->getPosition() == Vec2(5, 6); }},
    {"ScaleTo", [] { return ScaleTo::create(0, 0.0f); },
     [](Node* n) { return n->getScaleX() == 0.0f && n->getScaleY() == 0.0f; }},
    {"RotateTo", [] { return RotateTo::create(0, 45.0f); },
     [](Node* n) { return n->getRotation() == 45.0f; }},
    {"RotateBy", [] { return RotateBy::create(0, -30.0f); },
     [](Node* n) { return n->getRotation() == -30.0f; }},
    {"FadeOut", [] { return FadeOut::create(0.0f); },
     [](Node* n) { return n->getOpacity() == 0; }},
    {"FadeIn", [] { return FadeIn::create(0.0f); },
     [](Node* n) { return n->getOpacity() == 255; }},
    {"JumpTo", [] { return JumpTo::create(0, Vec2(7, 8), 30.0f, 2); },
     [](Node* n) { return n->getPosition() == Vec2(7, 8); }},
    {"DelayTime", [] { return DelayTime::create(0); }, [](Node*) { return true; }},
    {"Place", [] { return Place::create(Vec2(1, 2)); },
     [](Node* n) { return n->getPosition() == Vec2(1, 2); }},
};

INSTANTIATE_TEST_SUITE_P(IntervalKinds, ZeroDuration, ::testing::ValuesIn(kZeroCases),
                         [](const ::testing::TestParamInfo<ZeroCase>& i) {
                             // gtest takes only letters, digits and underscores in these names and
                             // needs them unique, so the name of a new row must keep to that.
                             return std::string(i.param.name);
                         });

TEST_F(IntervalActions, ToActionsReadTheirStartWhenStartedNotWhenBuilt) {
    RefPtr<ScaleTo> a = ScaleTo::create(1.0f, 3.0f);
    // Half way from 2 to 3 is 2.5. Had the action kept the scale it saw at creation, this change
    // would not show in the result.
    node->setScale(2.0f);  // after creation, before start
    a->startWithTarget(node.get());
    a->update(0.5f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.5f);
}

TEST_F(IntervalActions, ScaleToPerAxis) {
    node->setScale(1.0f);
    run(ScaleTo::create(0.5f, 1.0f, 0.25f), node.get());
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.25f);
}

// The turn is the target minus the start taken modulo 360, brought within half a turn either way.
// For 350 to 10 that is -340, which becomes +20, so mid is 360 and final_ is 370. The end is not
// wrapped back into 0..360, which is why 370 and -170 are expected.
struct RotateCase {
    float start, target;
    float mid;     // rotation half way
    float final_;  // rotation at the end
};

void PrintTo(const RotateCase& c, std::ostream* os) { *os << c.start << " to " << c.target; }

class RotateToPath : public IntervalActions, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateToPath, TurnsTheShortWay) {
    const RotateCase& c = GetParam();
    node->setRotation(c.start);
    RefPtr<RotateTo> a = RotateTo::create(1.0f, c.target);
    a->startWithTarget(node.get());
    a->update(0.5f);
    EXPECT_NEAR(node->getRotation(), c.mid, 1e-3f);
    a->update(1.0f);
    EXPECT_NEAR(node->getRotation(), c.final_, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    IntervalCases, RotateToPath,
    ::testing::Values(RotateCase{0, 360, 0, 0},          // a full turn target turns nothing
                      RotateCase{350, 10, 360, 370},     // +20 across 360
                      RotateCase{10, 350, 0, -10},       // -20 across 0
                      RotateCase{0, 90, 45, 90}, RotateCase{0, -90, -45, -90},
                      RotateCase{720, 90, 45, 90},       // start taken modulo 360
                      RotateCase{-45, 10, -17.5f, 10},
                      RotateCase{0, 190, -85, -170}),    // more than half a turn goes back
    tbtest::PrintedName());

TEST_F(IntervalActions, RotateByAddsToTheStart) {
    node->setRotation(30.0f);
    // No short way here: a By turn of 360 is carried out in full, 30 + 360 = 390, where RotateTo
    // turns nothing for a full turn.
    run(RotateBy::create(1.0f, 360.0f), node.get());
    EXPECT_FLOAT_EQ(node->getRotation(), 390.0f);
}

// With opacity, initial has no effect on the result: FadeIn from 255 drops to 0 on its first step.
// Half way is 255 * 0.5 = 127.5, cut to 127 in both directions. Without opacity the three expected
// values equal initial.
struct FadeCase {
    const char* name;
    bool opacity;   // the node has opacity
    int initial;
    bool fadeIn;
    int firstStep;  // opacity after the first step (time 0)
    int atHalf;
    int atEnd;
};

void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class Fades : public IntervalActions, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(Fades, RunBetweenFixedEnds) {
    const FadeCase& c = GetParam();
    RefPtr<Probe> n = Probe::make(c.opacity);
    n->setOpacity(c.initial);
    // The casts give both branches one type; the conditional operator cannot find a common base
    // for two different derived pointers by itself.
    RefPtr<ActionInterval> a = c.fadeIn ? static_cast<ActionInterval*>(FadeIn::create(1.0f))
                                        : static_cast<ActionInterval*>(FadeOut::create(1.0f));
    a->startWithTarget(n.get());
    a->step(kFrame);
    EXPECT_EQ(n->getOpacity(), c.firstStep);
    a->update(0.5f);
    EXPECT_EQ(n->getOpacity(), c.atHalf);
    a->update(1.0f);
    EXPECT_EQ(n->getOpacity(), c.atEnd);
}

INSTANTIATE_TEST_SUITE_P(
    IntervalCases, Fades,
    ::testing::Values(FadeCase{"InFromOpaque", true, 255, true, 0, 127, 255},
                      FadeCase{"InFromHalf", true, 200, true, 0, 127, 255},
                      FadeCase{"OutFromClear", true, 0, false, 255, 127, 0},
                      FadeCase{"OutFromLow", true, 10, false, 255, 127, 0},
                      FadeCase{"InOnPlainLayer", false, 100, true, 100, 100, 100},
                      FadeCase{"OutOnPlainLayer", false, 255, false, 255, 255, 255}),
    [](const ::testing::TestParamInfo<FadeCase>& i) { return std::string(i.param.name); });

TEST_F(IntervalActions, FadeOnPlainNodeStillTakesItsTime) {
    RefPtr<Probe> layer = Probe::make(false);
    // 0.5 s is 30 frames plus the time-zero step, so 31, with one frame of slack for float sums.
    EXPECT_NEAR(run(FadeOut::create(0.5f), layer.get()), 31, 1);
}

TEST_F(IntervalActions, FadeToStartsFromCurrentOpacityAndClampsOvershoot) {
    node->setOpacity(200);
    RefPtr<FadeTo> a = FadeTo::create(1.0f, 100);
    a->startWithTarget(node.get());
    a->update(0.5f);
    EXPECT_EQ(node->getOpacity(), 150);
    // 200 + (100 - 200) * 3 = -100, held at 0. Put into one byte without the clamp it would come
    // out as 156.
    a->update(3.0f);  // an overshooting ease: never wraps round
    EXPECT_EQ(node->getOpacity(), 0);
}

// t is the progress of the whole action, and the jumps share it equally. With 2 jumps, t = 0.75 is
// 1.5 jumps in, the top of the second arc: the line gives 100 * 0.75 = 75 and the arc adds its
// full height of 20.
struct JumpCase {
    Vec2 delta;
    float height;
    int jumps;
    float t;
    Vec2 expected;  // offset from the start
};

void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.jumps << " jumps of " << c.height << " at t " << c.t; }

class Jumps : public IntervalActions, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(Jumps, ArcOffsets) {
    const JumpCase& c = GetParam();
    // Starting away from the origin makes the test fail if offsets are written without the start
    // position added.
    node->setPosition(100, 200);
    RefPtr<JumpBy> a = JumpBy::create(1.0f, c.delta, c.height, c.jumps);
    a->startWithTarget(node.get());
    a->update(c.t);
    EXPECT_NEAR(node->getPositionX() - 100, c.expected.x, 1e-3f);
    EXPECT_NEAR(node->getPositionY() - 200, c.expected.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    IntervalCases, Jumps,
    ::testing::Values(JumpCase{Vec2(0, 0), 25, 1, 0.5f, Vec2(0, 25)},     // top of the arc
                      JumpCase{Vec2(0, 0), 25, 1, 1.0f, Vec2(0, 0)},      // lands
                      JumpCase{Vec2(20, 20), 10, 1, 0.5f, Vec2(10, 20)},  // line + arc
                      JumpCase{Vec2(0, 0), 20, 2, 0.25f, Vec2(0, 20)},    // top of first of two
                      JumpCase{Vec2(0, 0), 20, 2, 0.5f, Vec2(0, 0)},      // between the two
                      JumpCase{Vec2(100, 0), 20, 2, 0.75f, Vec2(75, 20)},
                      JumpCase{Vec2(0, 0), 20, 1, 0.0f, Vec2(0, 0)}),
    tbtest::PrintedName());

TEST_F(IntervalActions, JumpToTakesItsVectorAtStart) {
    node->setPosition(10, 10);
    RefPtr<JumpTo> a = JumpTo::create(1.5f, Vec2(876, 333), 20.0f, 1);
    // Moving the node between creation and start tells the two apart: from (50, 50) the middle is
    // x = 463, from (10, 10) it would be 443.
    node->setPosition(50, 50);
    a->startWithTarget(node.get());
    a->update(0.5f);
    EXPECT_NEAR(node->getPositionX(), (50 + 876) / 2.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), (50 + 333) / 2.0f + 20.0f, 1e-3f);
    a->update(1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(876, 333));
}

TEST_F(IntervalActions, JumpInPlaceEndsWhereItStarted) {
    node->setPosition(300, 400);
    // run() gives -1 on a timeout, so this proves that the action finished before the position is
    // compared.
    EXPECT_GT(run(JumpBy::create(0.2f, Vec2(0, 0), 25.0f, 1), node.get()), 0);
    EXPECT_EQ(node->getPosition(), Vec2(300, 400));
}

TEST_F(IntervalActions, BezierRunsFromTheStartPositionToTheEnd) {
    node->setPosition(-100, 0);
    // The points are positions, not offsets from the start: the curve ends at x = 500, where an
    // offset from -100 would end at 400. The middle works out at (200, 225).
    RefPtr<BezierTo> a = BezierTo::create(3.0f, Vec2(0, 300), Vec2(400, 300), Vec2(500, 0));
    a->startWithTarget(node.get());
    a->update(0.0f);
    EXPECT_EQ(node->getPosition(), Vec2(-100, 0));
    a->update(0.5f);
    // 1/8 P0 + 3/8 P1 + 3/8 P2 + 1/8 P3
    EXPECT_NEAR(node->getPositionX(), (-100 + 0 + 1200 + 500) / 8.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), (900 + 900) / 8.0f, 1e-3f);
    a->update(1.0f);
    EXPECT_NEAR(node->getPositionX(), 500.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3f);
}

TEST_F(IntervalActions, WritesAreAbsoluteSoTheLaterStepWins) {
    // Two moves at the same time: a sum would end at (-200, 0); absolute writes leave the one
    // stepped last in charge.
    RefPtr<MoveBy> first = MoveBy::create(1.0f, Vec2(100, 0));
    // Both moves take the origin as their start, since neither has stepped yet when the second one
    // starts.
    RefPtr<MoveBy> second = MoveBy::create(1.0f, Vec2(-300, 0));
    first->startWithTarget(node.get());
    second->startWithTarget(node.get());
    for (int i = 0; i <= 60; ++i) {
        first->step(kFrame);
        second->step(kFrame);
    }
    EXPECT_NEAR(node->getPositionX(), -300.0f, 1e-3f);
}

TEST_F(IntervalActions, InstantsShowHidePlace) {
    node->setVisible(false);
    run(Show::create(), node.get());
    EXPECT_TRUE(node->isVisible());
    run(Hide::create(), node.get());
    EXPECT_FALSE(node->isVisible());
    run(Place::create(Vec2(1e6f, 1e6f)), node.get());
    EXPECT_EQ(node->getPosition(), Vec2(1e6f, 1e6f));
}

TEST_F(IntervalActions, FlipXMirrorsASpriteAndLeavesOtherNodesAlone) {
    RefPtr<Sprite> sprite = Sprite::create();
    run(FlipX::create(true), sprite.get());
    EXPECT_TRUE(sprite->isFlipX());
    run(FlipX::create(false), sprite.get());
    EXPECT_FALSE(sprite->isFlipX());
    run(FlipX::create(true), node.get());  // not a sprite: nothing to flip, no harm
}

TEST_F(IntervalActions, InstantRunsOnceEvenIfSteppedAgain) {
    int calls = 0;
    RefPtr<CallFunc> a = CallFunc::create([&] { ++calls; });
    a->startWithTarget(node.get());
    a->step(kFrame);
    a->step(kFrame);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(calls, 1);
}

class Owner : public Node {
public:
    static Owner* make() {
        auto* n = new Owner();
        n->init();
        n->autorelease();
        return n;
    }
    void hit() { ++hits; }
    int hits = 0;
};

TEST_F(IntervalActions, CallFuncMemberKeepsItsObjectAlive) {
    Owner* owner = Owner::make();  // only the frame's pool holds it
    RefPtr<CallFunc> a = CallFunc::create(owner, &Owner::hit);
    AutoreleasePool::drain();      // the frame ends: the action is all that keeps it
    // owner is a raw pointer, so the lines below rely on the reference the action holds; a count
    // of 1 shows that it is the only one.
    ASSERT_EQ(owner->referenceCount(), 1u);
    a->startWithTarget(node.get());
    a->step(kFrame);
    EXPECT_EQ(owner->hits, 1);
}

TEST_F(IntervalActions, CallFuncWithAMemberOfABaseClass) {
    RefPtr<Owner> owner = Owner::make();
    owner->runAction(MoveBy::create(10.0f, Vec2(1, 1)));
    ASSERT_EQ(owner->getNumberOfRunningActions(), 1u);
    // The call goes to the object given to create(), not to the action's target: node is the
    // target, yet the actions that stop are owner's. The member may belong to a base of the
    // object's class.
    run(CallFunc::create(owner.get(), &Node::stopAllActions), node.get());
    EXPECT_EQ(owner->getNumberOfRunningActions(), 0u);
}

TEST_F(IntervalActions, FollowKeepsTheNodeInTheMiddleOfTheWindow) {
    RefPtr<Probe> world = Probe::make(false);
    RefPtr<Probe> tractor = Probe::make(true);
    tractor->setPosition(1500, 300);
    // Follow moves its target, the world, against the followed node: window centre minus the
    // tractor's position. In a window 1024 wide, a tractor at 1500 puts the world at 512 - 1500 =
    // -988.
    RefPtr<Follow> f = Follow::create(tractor.get());
    f->startWithTarget(world.get());
    f->step(kFrame);
    const Size win = Director::get().getWinSize();
    EXPECT_EQ(world->getPosition(), Vec2(win.width / 2 - 1500, win.height / 2 - 300));
    tractor->setPosition(2000, 300);
    f->step(kFrame);
    EXPECT_FLOAT_EQ(world->getPositionX(), win.width / 2 - 2000);
    // Null in gives null out, so a caller that may pass null has to check the result.
    EXPECT_EQ(Follow::create(nullptr), nullptr);
}

TEST_F(IntervalActions, StopClearsTheTargetAndKeepsValues) {
    RefPtr<MoveTo> a = MoveTo::create(1.0f, Vec2(100, 0));
    a->startWithTarget(node.get());
    a->update(0.3f);
    a->stop();
    EXPECT_EQ(a->getTarget(), nullptr);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-4f);
    a->stop();  // twice is harmless
}

}  // namespace
