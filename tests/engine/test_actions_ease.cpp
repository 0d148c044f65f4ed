// Ease curves at sample points, and eased actions that must extrapolate outside 0..1.
#include <gtest/gtest.h>

#include <ostream>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>

#include "engine/actions.h"
#include "engine/ease.h"
#include "engine/node.h"
#include "engine/ref.h"

using namespace engine;

namespace {

// One curve evaluated at one time. The std::function member lets curves with a second argument
// (rate or period) be wrapped in a lambda that fixes it, while one-argument curves such as backIn
// are stored directly.
struct Sample {
    const char* name;
    std::function<float(float)> curve;
    float t;
    float expected;
};

// Test names show the case, not its bytes.
void PrintTo(const Sample& c, std::ostream* os) { *os << c.name; }

// Reference values worked out by hand from the textbook equations.
const Sample kSamples[] = {
    {"in rate 1 is linear", [](float t) { return ease::in(t, 1.0f); }, 0.3f, 0.3f},
    {"in rate 2", [](float t) { return ease::in(t, 2.0f); }, 0.5f, 0.25f},
    {"in rate 0.5", [](float t) { return ease::in(t, 0.5f); }, 0.25f, 0.5f},
    {"out rate 2", [](float t) { return ease::out(t, 2.0f); }, 0.25f, 0.5f},
    {"inOut rate 2 first half", [](float t) { return ease::inOut(t, 2.0f); }, 0.25f, 0.125f},
    {"inOut rate 2 second half", [](float t) { return ease::inOut(t, 2.0f); }, 0.75f, 0.875f},
    {"backIn dips below 0", ease::backIn, 0.5f, -0.0876975f},
    {"backOut overshoots 1", ease::backOut, 0.5f, 1.0876975f},
    {"backInOut dips below 0", ease::backInOut, 0.25f, -0.0996818f},
    {"backInOut overshoots 1", ease::backInOut, 0.75f, 1.0996818f},
    {"backInOut middle", ease::backInOut, 0.5f, 0.5f},
    {"bounceOut first arc", ease::bounceOut, 0.2f, 0.3025f},
    {"bounceOut second arc", ease::bounceOut, 0.5f, 0.765625f},
    {"bounceOut third arc", ease::bounceOut, 0.8f, 0.94f},
    {"bounceOut last arc", ease::bounceOut, 0.95f, 0.98453125f},
    {"bounceIn mirrors bounceOut", ease::bounceIn, 0.5f, 0.234375f},
    {"elasticOut period 0.3 overshoots",
     [](float t) { return ease::elasticOut(t, 0.3f); }, 0.5f, 1.015625f},
    {"elasticOut period 4 is slow", [](float t) { return ease::elasticOut(t, 4.0f); }, 0.5f,
     0.9779029f},
    {"elasticOut period 2", [](float t) { return ease::elasticOut(t, 2.0f); }, 0.25f, 0.875f},
};

class EaseSample : public ::testing::TestWithParam<Sample> {};

// The tolerance is absolute and covers float rounding as well as references cut to seven decimals.
// For example, backIn at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975.
TEST_P(EaseSample, MatchesReference) {
    const Sample& s = GetParam();
    EXPECT_NEAR(s.curve(s.t), s.expected, 2e-5f) << s.name;
}

INSTANTIATE_TEST_SUITE_P(EaseRef, EaseSample, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& info) {
                             // gtest accepts only letters, digits and underscores in a parameter
                             // name, so "in rate 0.5" becomes "in_rate_0_5". The results must also
                             // stay unique: two samples that differ only in punctuation would
                             // collide.
                             std::string n = info.param.name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// A curve with no sample point, for checks that hold for the whole table.
struct Curve {
    const char* name;
    std::function<float(float)> f;
};

void PrintTo(const Curve& c, std::ostream* os) { *os << c.name; }

// These names go to gtest unchanged, so a new entry needs a unique name made of letters, digits
// and underscores.
const Curve kCurves[] = {
    {"in2", [](float t) { return ease::in(t, 2.0f); }},
    {"in05", [](float t) { return ease::in(t, 0.5f); }},
    {"out2", [](float t) { return ease::out(t, 2.0f); }},
    {"inOut2", [](float t) { return ease::inOut(t, 2.0f); }},
    {"backIn", ease::backIn},
    {"backOut", ease::backOut},
    {"backInOut", ease::backInOut},
    {"bounceIn", ease::bounceIn},
    {"bounceOut", ease::bounceOut},
    {"elasticIn", [](float t) { return ease::elasticIn(t); }},
    {"elasticOut", [](float t) { return ease::elasticOut(t); }},
    {"elasticOut4", [](float t) { return ease::elasticOut(t, 4.0f); }},
};

class EaseEnds : public ::testing::TestWithParam<Curve> {};

// Every curve starts at 0 and lands exactly on 1, so a finished action ends at its target.
TEST_P(EaseEnds, StartsAtZeroEndsAtOne) {
    // The end tolerance is twenty times tighter than the one for samples, because an error at 1
    // stays in the node's final position: 1e-6 on a move of 1000 units is 0.001.
    EXPECT_NEAR(GetParam().f(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(GetParam().f(1.0f), 1.0f, 1e-6f);
}

// No curve may produce NaN anywhere a wrapping ease could feed it, even below 0.
TEST_P(EaseEnds, DefinedOutsideUnitRange) {
    // A negative base with a fractional exponent is the typical source of NaN: pow(-0.3, 0.5) has
    // no real result, which is why "in05" is in the table. Only NaN is rejected here; the size of
    // the result is not checked.
    for (float t : {-0.3f, -0.05f, 1.05f, 1.3f}) EXPECT_FALSE(std::isnan(GetParam().f(t))) << t;
}

INSTANTIATE_TEST_SUITE_P(EaseAll, EaseEnds, ::testing::ValuesIn(kCurves),
                         [](const ::testing::TestParamInfo<Curve>& info) {
                             return std::string(info.param.name);
                         });

// backIn has its minimum at t = 2s / (3(s + 1)), about 0.42 for s = 1.70158, and backOut mirrors
// it with a peak near 0.58. Steps of 0.01 therefore land close enough to both extremes for the
// 0.002 tolerance.
TEST(EaseShape, BackOutPeaksAboveOneAndBackInDipsBelowZero) {
    float maxOut = 0.0f, minIn = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        const float t = i / 100.0f;
        maxOut = std::max(maxOut, ease::backOut(t));
        minIn = std::min(minIn, ease::backIn(t));
    }
    // The overshoot of 1.70158 is the classic "10 percent".
    EXPECT_NEAR(maxOut, 1.1f, 0.002f);
    EXPECT_NEAR(minIn, -0.1f, 0.002f);
}

// ---- eased actions ----

class Plain : public Node {
public:
    // autorelease() leaves the new node owned by the pool, so a caller that needs it beyond the
    // next drain must take a RefPtr.
    static Plain* make() {
        auto* n = new Plain();
        n->init();
        n->autorelease();
        return n;
    }
};

class EasedAction : public ::testing::Test {
protected:
    // Runs after the test body's own RefPtrs are gone but before the fixture's members are
    // destroyed, so node outlives the drain through its own reference.
    void TearDown() override { AutoreleasePool::drain(); }

    // Steps like the node's action manager: first step is time 0, then dt each.
    void runFrames(Action* a, int frames) {
        // Neither starts nor stops the action. Since elapsed time lives in the action, a second
        // call carries on where the first left off, and the frame count is only an upper limit.
        for (int i = 0; i < frames && !a->isDone(); ++i) a->step(1.0f / 60.0f);
    }
    RefPtr<Node> node = Plain::make();
};

// Half way, backOut gives 1.0876975, so x is 108.77. One frame more or less would shift x by about
// half a unit, so the 0.1 tolerance also catches a wrong frame count.
TEST_F(EasedAction, BackOutMoveOvershootsItsTarget) {
    RefPtr<Action> a = EaseBackOut::create(MoveTo::create(1.0f, Vec2(100, 0)));
    a->startWithTarget(node.get());
    runFrames(a.get(), 31);  // elapsed 0.5 s
    EXPECT_NEAR(node->getPositionX(), 108.77f, 0.1f);
    runFrames(a.get(), 100);
    EXPECT_TRUE(a->isDone());
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
}

// The eased value at 0.5 is about -0.0877, which puts x at 50 - 8.77 = 41.23. The non-zero start
// shows that the offset is added to the captured position.
TEST_F(EasedAction, BackInMoveByStartsBackwards) {
    node->setPosition(50, 50);
    RefPtr<Action> a = EaseBackIn::create(MoveBy::create(1.0f, Vec2(100, 0)));
    a->startWithTarget(node.get());
    runFrames(a.get(), 31);
    EXPECT_NEAR(node->getPositionX(), 50.0f - 8.77f, 0.1f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 50.0f);
}

TEST_F(EasedAction, ElasticJumpHopsPastTheLandingPoint) {
    // Past t = 1 a jump starts a new small arc above the line instead of clamping.
    RefPtr<JumpBy> j = JumpBy::create(1.0f, Vec2(0, 0), 20.0f, 1);
    // update() is called directly because step() could not be used to hand the jump a time outside
    // 0..1.
    j->startWithTarget(node.get());
    j->update(1.1f);
    EXPECT_NEAR(node->getPositionY(), 20.0f * 4.0f * 0.1f * 0.9f, 1e-3f);
    // The expected value needs a remainder that keeps its sign: -0.1 gives 80 * -0.1 * 1.1 = -8.8,
    // below the line. Rounding down to a fraction of 0.9 would give +7.2 instead.
    j->update(-0.1f);
    EXPECT_NEAR(node->getPositionY(), 20.0f * 4.0f * -0.1f * 1.1f, 1e-3f);
}

TEST_F(EasedAction, ElasticOutJumpToEndsOnTarget) {
    // The jump makes the landing sensitive to the ease's last value. With two hops of 20, an eased
    // end of 1 - 1e-6 would still leave an arc of about 0.00016, more than the tolerance allows.
    RefPtr<Action> a = EaseElasticOut::create(JumpTo::create(1.5f, Vec2(30, 40), 20.0f, 2), 4.0f);
    a->startWithTarget(node.get());
    runFrames(a.get(), 200);
    EXPECT_TRUE(a->isDone());
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 40.0f, 1e-4f);
}

TEST_F(EasedAction, EaseKeepsInnerDuration) {
    RefPtr<EaseIn> e = EaseIn::create(MoveBy::create(2.5f, Vec2(1, 1)), 2.0f);
    EXPECT_FLOAT_EQ(e->getDuration(), 2.5f);
    // A null inner action yields a null ease, so creation fails at once instead of at the first
    // start.
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
}

TEST_F(EasedAction, StoppingTheEaseStopsTheInnerAction) {
    RefPtr<EaseBounceOut> e = EaseBounceOut::create(MoveTo::create(1.0f, Vec2(10, 10)));
    e->startWithTarget(node.get());
    runFrames(e.get(), 5);
    // The action is stopped after five frames, well before it is done. The stop has to be passed
    // on, or the inner action would still point at the node.
    e->stop();
    EXPECT_EQ(e->getTarget(), nullptr);
    EXPECT_EQ(e->getInner()->getTarget(), nullptr);
}

}  // namespace
