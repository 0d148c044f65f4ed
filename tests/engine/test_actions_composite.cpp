// Sequence, Spawn, Repeat and RepeatForever: member timing, zero-length members, restarts per
// cycle, very long repeats, and game code that stops actions from inside a call.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/ease.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "tests/support/case_names.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Probe : public Node {
public:
    static Probe* make() {
        auto* n = new Probe();
        n->init();
        n->autorelease();
        return n;
    }
    bool hasOpacity() const override { return true; }
};

class Composite : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::drain(); }

    // Steps an already started action once, as the node's action manager does.
    bool frame(Action* a) {
        a->step(kFrame);
        if (a->isDone()) {
            a->stop();
            return true;
        }
        return false;
    }
    // Starts and runs to the end; number of steps, or -1 past maxFrames.
    int run(Action* a, int maxFrames = 100000) {
        RefPtr<Action> hold(a);
        a->startWithTarget(node.get());
        for (int i = 1; i <= maxFrames; ++i)
            if (frame(a)) return i;
        return -1;
    }
    CallFunc* mark(const char* what) {
        return CallFunc::create([this, what] { log.push_back(what); });
    }
    RefPtr<Probe> node = Probe::make();
    std::vector<std::string> log;
};

TEST_F(Composite, ZeroLengthMembersAllTakeEffectOnTheFirstStepInOrder) {
    Vec2 seen;
    node->setVisible(true);
    const int steps = run(Sequence::create(
        Place::create(Vec2(1, 1)), MoveTo::create(0, Vec2(2, 2)),
        CallFunc::create([&] { seen = node->getPosition(); }), DelayTime::create(0),
        ScaleTo::create(0, 0.0f), Hide::create()));
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(seen, Vec2(2, 2));
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.0f);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(Composite, DelayThenShow) {
    node->setVisible(false);
    RefPtr<Sequence> s = Sequence::create(DelayTime::create(0.3f), Show::create());
    s->startWithTarget(node.get());
    int shownAt = 0;
    for (int i = 1; i <= 40 && !shownAt; ++i) {
        frame(s.get());
        if (node->isVisible()) shownAt = i;
    }
    EXPECT_NEAR(shownAt, 19, 1);  // first step is time 0; 0.3 s is 18 steps later
}

TEST_F(Composite, MembersRunOneAfterAnotherAndEachStartsWhenItsTurnComes) {
    // The second MoveBy must start from where the first left the node.
    RefPtr<Sequence> s = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), mark("half"),
                                          MoveBy::create(0.5f, Vec2(0, 10)), mark("end"));
    EXPECT_FLOAT_EQ(s->getDuration(), 1.0f);
    s->startWithTarget(node.get());
    s->update(0.25f);
    EXPECT_NEAR(node->getPositionX(), 5.0f, 1e-4f);
    EXPECT_TRUE(log.empty());
    s->update(0.75f);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 5.0f, 1e-4f);
    EXPECT_EQ(log, std::vector<std::string>{"half"});
    s->update(1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"half", "end"}));
}

TEST_F(Composite, LongStepSkipsAWholeMemberButStillFinishesIt) {
    RefPtr<Sequence> s = Sequence::create(MoveTo::create(0.1f, Vec2(50, 0)), mark("a"),
                                          MoveTo::create(1.0f, Vec2(50, 100)));
    s->startWithTarget(node.get());
    s->update(0.0f);
    s->update(0.5f);  // jumps past the first member in one go
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_NEAR(node->getPositionY(), 100.0f * (0.55f - 0.1f) / 1.0f, 1e-3f);
}

TEST_F(Composite, EasedSequenceOvershootsThroughItsLastMember) {
    RefPtr<EaseBackOut> e = EaseBackOut::create(Sequence::create(
        MoveTo::create(0.5f, Vec2(50, 0)), MoveTo::create(0.5f, Vec2(100, 0))));
    e->startWithTarget(node.get());
    e->update(0.75f);  // eased time 1.064: past the end, so past the target
    EXPECT_NEAR(node->getPositionX(), 106.4f, 0.1f);
    e->update(0.9f);   // and back towards it
    EXPECT_GT(node->getPositionX(), 100.0f);
    EXPECT_LT(node->getPositionX(), 106.4f);
    e->update(1.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(Composite, NestedSequencesOfAnyLength) {
    RefPtr<Sequence> s = Sequence::create(
        mark("1"), Sequence::create(mark("2"), DelayTime::create(0.1f), mark("3")),
        DelayTime::create(0.1f), Sequence::create(mark("4")), mark("5"));
    EXPECT_NEAR(s->getDuration(), 0.2f, 1e-6f);
    EXPECT_GT(run(s.get()), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(Composite, NullMembersAreLeftOut) {
    RefPtr<Sequence> s = Sequence::create(mark("a"), static_cast<FiniteTimeAction*>(nullptr),
                                          mark("b"));
    EXPECT_EQ(s->size(), 2u);
    run(s.get());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Composite, SpawnRunsMembersTogetherForTheLongestTime) {
    RefPtr<Spawn> s = Spawn::create(MoveTo::create(1.0f, Vec2(100, 0)), ScaleTo::create(0.5f, 2.0f),
                                    mark("now"));
    EXPECT_FLOAT_EQ(s->getDuration(), 1.0f);
    s->startWithTarget(node.get());
    frame(s.get());
    EXPECT_EQ(log, std::vector<std::string>{"now"});  // instants fire on the first step
    s->update(0.25f);
    EXPECT_NEAR(node->getScaleX(), 1.5f, 1e-4f);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-4f);
    s->update(0.75f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);  // the short one is complete and stays
    EXPECT_NEAR(node->getPositionX(), 75.0f, 1e-4f);
    s->update(1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Composite, SpawnOfBezierAndFadeFinishesBoth) {
    node->setOpacity(0);
    const int steps = run(Spawn::create(
        BezierTo::create(3.0f, Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)), FadeIn::create(1.0f)));
    EXPECT_NEAR(steps, 181, 1);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
}

struct RepeatCase {
    uint32_t times;
    float memberDelay;  // 0 = an instant call alone
};

// Test names show the case, not its bytes.
void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.times << " x " << c.memberDelay << " s"; }

class RepeatCounts : public Composite, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatCounts, RunsExactlyNTimes) {
    const RepeatCase& c = GetParam();
    int calls = 0;
    FiniteTimeAction* inner =
        c.memberDelay > 0.0f
            ? static_cast<FiniteTimeAction*>(Sequence::create(
                  DelayTime::create(c.memberDelay), CallFunc::create([&] { ++calls; })))
            : static_cast<FiniteTimeAction*>(CallFunc::create([&] { ++calls; }));
    RefPtr<Repeat> r = Repeat::create(inner, c.times);
    EXPECT_GT(run(r.get(), 2000), 0);
    EXPECT_EQ(calls, static_cast<int>(c.times));
    EXPECT_EQ(r->completedCycles(), c.times);
}

INSTANTIATE_TEST_SUITE_P(CompositeCases, RepeatCounts,
                         ::testing::Values(RepeatCase{1, 0.1f}, RepeatCase{2, 0.1f},
                                           RepeatCase{5, 0.05f}, RepeatCase{6, 0.3f},
                                           RepeatCase{4, 0.0f}, RepeatCase{0, 0.1f}),
                         tbtest::PrintedName());

TEST_F(Composite, RepeatRestartsItsMemberSoToActionsReadTheStartAgain) {
    // Each cycle jumps from where the last one ended; a MoveBy repeated 4 times moves 4x.
    EXPECT_GT(run(Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 4)), 0);
    EXPECT_NEAR(node->getPositionX(), 40.0f, 1e-3f);
}

TEST_F(Composite, RepeatOfScaleToRestartsFromTheCurrentScale) {
    // Shaking jelly: the sequence of absolute scales is the same every cycle.
    RefPtr<Repeat> r = Repeat::create(
        Sequence::create(ScaleTo::create(0.1f, 1.05f, 1.0f), ScaleTo::create(0.1f, 1.0f, 1.05f)), 2);
    run(r.get());
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.05f);
}

TEST_F(Composite, RepeatLargestCountKeepsExactTimeOverHours) {
    // 4294967295 one-second jumps: after 16.7 hours of frames the node has made one step per
    // second. A float clock (or float t * n) drifts by minutes over this time.
    RefPtr<Repeat> r = Repeat::create(MoveBy::create(1.0f, Vec2(1, 0)), 4294967295u);
    EXPECT_GT(r->getDuration(), 4.0e9f);
    r->startWithTarget(node.get());
    const int frames = 60 * 60000;
    for (int i = 0; i < frames; ++i) r->step(kFrame);
    EXPECT_FALSE(r->isDone());
    const double seconds = static_cast<double>(frames - 1) * static_cast<double>(kFrame);
    EXPECT_NEAR(static_cast<double>(r->completedCycles()), seconds, 2.0);
    EXPECT_NEAR(node->getPositionX(), seconds, 2.0);
}

TEST_F(Composite, RepeatInsideASequenceUsesItsTotalTime) {
    RefPtr<Sequence> s = Sequence::create(Repeat::create(MoveBy::create(0.5f, Vec2(1, 0)), 3),
                                          mark("after"));
    EXPECT_FLOAT_EQ(s->getDuration(), 1.5f);
    s->startWithTarget(node.get());
    s->update(0.5f);  // 0.75 s: half of the second cycle
    EXPECT_NEAR(node->getPositionX(), 1.5f, 1e-4f);
    EXPECT_TRUE(log.empty());
    s->update(1.0f);
    EXPECT_NEAR(node->getPositionX(), 3.0f, 1e-4f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Composite, HugeRepeatInsideASequenceJumpsAheadInsteadOfLooping) {
    // Half way through 4294967295 cycles in one update: billions of restarts would hang.
    RefPtr<Sequence> s = Sequence::create(
        Repeat::create(MoveBy::create(1.0f, Vec2(1, 0)), 4294967295u), mark("after"));
    s->startWithTarget(node.get());
    s->update(0.5f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(std::isfinite(node->getPositionX()));
    s->update(1.0f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Composite, EasedRepeatOfAJumpStaysFinite) {
    // The hand's jump in place, eased back-in-out, repeated without end in practice.
    node->setPosition(10, 10);
    RefPtr<Repeat> r =
        Repeat::create(EaseBackInOut::create(JumpBy::create(1.0f, Vec2(0, 0), 10.0f, 1)),
                       4294967295u);
    r->startWithTarget(node.get());
    float lowest = 10.0f, highest = 10.0f;
    for (int i = 0; i < 600; ++i) {
        r->step(kFrame);
        lowest = std::min(lowest, node->getPositionY());
        highest = std::max(highest, node->getPositionY());
    }
    EXPECT_FALSE(r->isDone());
    EXPECT_NEAR(highest, 20.0f, 0.5f);
    EXPECT_LT(lowest, 10.0f);  // back-in-out pulls below the line before each jump
    EXPECT_GE(r->completedCycles(), 9u);
}

TEST_F(Composite, RepeatForeverCyclesWithoutEnd) {
    int calls = 0;
    RefPtr<RepeatForever> r = RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })));
    r->startWithTarget(node.get());
    for (int i = 0; i < 60 * 10 + 1; ++i) r->step(kFrame);
    EXPECT_FALSE(r->isDone());
    EXPECT_NEAR(calls, 20, 1);
    EXPECT_NEAR(static_cast<double>(r->completedCycles()), 20.0, 1.0);
}

TEST_F(Composite, RepeatForeverRestartsToActionsEachCycle) {
    // A rotation by 360 in 6 s, forever: the angle keeps growing, one turn per cycle.
    RefPtr<RepeatForever> r = RepeatForever::create(RotateBy::create(6.0f, 360.0f));
    r->startWithTarget(node.get());
    for (int i = 0; i < 60 * 15 + 1; ++i) r->step(kFrame);
    EXPECT_NEAR(node->getRotation(), 900.0f, 1.0f);
}

TEST_F(Composite, RepeatForeverOfAnInstantRunsOncePerStep) {
    int calls = 0;
    RefPtr<RepeatForever> r = RepeatForever::create(
        Sequence::create(CallFunc::create([&] { ++calls; })));
    r->startWithTarget(node.get());
    for (int i = 0; i < 10; ++i) r->step(kFrame);
    EXPECT_EQ(calls, 10);
}

TEST_F(Composite, StopInTheMiddleStopsTheRunningMembers) {
    RefPtr<MoveTo> inner = MoveTo::create(1.0f, Vec2(10, 0));
    RefPtr<Sequence> s = Sequence::create(DelayTime::create(0.1f), inner.get());
    s->startWithTarget(node.get());
    s->update(0.5f);
    EXPECT_EQ(inner->getTarget(), node.get());
    s->stop();
    EXPECT_EQ(inner->getTarget(), nullptr);
    EXPECT_EQ(s->getTarget(), nullptr);
}

TEST_F(Composite, CallThatStopsItsOwnSequenceEndsItCleanly) {
    // Game code stopping the action that runs it (stopAllActions from a callback).
    RefPtr<Sequence> s;
    int after = 0;
    s = Sequence::create(CallFunc::create([&] { s->stop(); }),
                         CallFunc::create([&] { ++after; }), MoveTo::create(1.0f, Vec2(5, 5)));
    s->startWithTarget(node.get());
    s->step(kFrame);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(s->getTarget(), nullptr);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

TEST_F(Composite, RepeatStoppedFromInsideItsMember) {
    RefPtr<Repeat> r;
    int calls = 0;
    r = Repeat::create(CallFunc::create([&] {
                           if (++calls == 2) r->stop();
                       }),
                       10);
    r->startWithTarget(node.get());
    for (int i = 0; i < 20; ++i) r->step(kFrame);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(r->getTarget(), nullptr);
}

}  // namespace
