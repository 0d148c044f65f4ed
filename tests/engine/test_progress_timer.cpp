// Progress bars: the shown part for midpoints and change rates, clamping, and ProgressFromTo.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine/progress_timer.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/texture.h"

using namespace engine;

namespace {

// Checks the progress timer by its numbers, with no drawing: the rectangle it shows, the
// percentage it stores, and what actions do to it. The fixture makes a timer over a 40 x 100
// picture; a table of cases covers the bar geometry, and single tests start actions on the timer
// and advance them by hand with step or update.
constexpr float kFrame = 1.0f / 60.0f;

class ProgressBar : public ::testing::Test {
protected:
    void SetUp() override {
        RefPtr<Image> image(new Image());
        image->release();
        // Unequal sides, so a mix-up of width and height shows in the expected rectangles.
        image->initWithSize(40, 100);
        texture = new Texture2D();
        texture->release();
        texture->initWithImage(*image, "bar");
        timer = ProgressTimer::create(Sprite::createWithTexture(texture.get()));
    }
    void TearDown() override { AutoreleasePool::drain(); }
    RefPtr<Texture2D> texture;
    RefPtr<ProgressTimer> timer;
};

struct BarCase {
    const char* name;
    // The midpoint is the point the bar grows from, as a fraction of the picture. The rate says
    // how far each axis follows the percentage: 1 follows it fully, 0 keeps the full length.
    Vec2 midpoint, rate;
    float percent;
    Rect shown;  // in the timer's space; the picture is 40 x 100
};

// Test names show the case, not its bytes.
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture's timer with a case from the table, so each case starts from a new timer.
class Bars : public ProgressBar, public ::testing::WithParamInterface<BarCase> {};

TEST_P(Bars, ShowsTheUncoveredPart) {
    const BarCase& c = GetParam();
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setPercentage(c.percent);
    const Rect r = timer->shownRect();
    EXPECT_NEAR(r.origin.x, c.shown.origin.x, 1e-3f) << c.name;
    EXPECT_NEAR(r.origin.y, c.shown.origin.y, 1e-3f) << c.name;
    EXPECT_NEAR(r.size.width, c.shown.size.width, 1e-3f) << c.name;
    EXPECT_NEAR(r.size.height, c.shown.size.height, 1e-3f) << c.name;
}

// The hidden length is shared out by the midpoint. FromTop at 30 %: 70 of 100 are hidden and
// midpoint y = 1 puts them all below, so y = 70. FromCentreBothAxes at 50 %: the width is 20 and
// half of the hidden 20 lies on the left, so x = 10; likewise y = 25 with height 50.
const BarCase kBars[] = {
    // Vertical fill from the bottom, full width (the game's bars).
    {"FromBottomEmpty", {0, 0}, {0, 1}, 0, {0, 0, 40, 0}},
    {"FromBottomQuarter", {0, 0}, {0, 1}, 25, {0, 0, 40, 25}},
    {"FromBottomFull", {0, 0}, {0, 1}, 100, {0, 0, 40, 100}},
    {"MidpointRightSameVertically", {1, 0}, {0, 1}, 60, {0, 0, 40, 60}},
    // Horizontal fills from either side.
    {"FromLeftHalf", {0, 0.5f}, {1, 0}, 50, {0, 0, 20, 100}},
    {"FromRightHalf", {1, 0.5f}, {1, 0}, 50, {20, 0, 20, 100}},
    // From the top, from the centre outwards.
    {"FromTop", {0, 1}, {0, 1}, 30, {0, 70, 40, 30}},
    {"FromCentreBothAxes", {0.5f, 0.5f}, {1, 1}, 50, {10, 25, 20, 50}},
};

INSTANTIATE_TEST_SUITE_P(ProgressCases, Bars, ::testing::ValuesIn(kBars),
                         [](const ::testing::TestParamInfo<BarCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(ProgressBar, PercentageIsClampedToZeroToHundred) {
    // NaN compares false with everything, so a plain range check could let it through; it has to
    // end as 0.
    const std::pair<float, float> cases[] = {{-5, 0},   {0, 0},     {42.5f, 42.5f},
                                             {100, 100}, {116.7f, 100},
                                             {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& [in, out] : cases) {
        timer->setPercentage(in);
        EXPECT_FLOAT_EQ(timer->getPercentage(), out) << in;
    }
}

TEST_F(ProgressBar, TakesTheSpritesSizeAndStartsEmpty) {
    EXPECT_EQ(timer->getContentSize(), Size(40, 100));
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0.0f);
    EXPECT_TRUE(timer->hasOpacity());
    // Without a sprite there is no timer at all, so callers get null.
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(ProgressBar, ProgressFromToRunsThePercentage) {
    RefPtr<ProgressFromTo> a = ProgressFromTo::create(2.0f, 0.0f, 100.0f);
    a->startWithTarget(timer.get());
    // The first step only starts the clock and counts as time 0, so the percentage is still the
    // from value. The 60 steps after it make 1 s of 2, hence 50.
    a->step(kFrame);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0.0f);
    for (int i = 0; i < 60; ++i) a->step(kFrame);
    EXPECT_NEAR(timer->getPercentage(), 50.0f, 0.1f);
    while (!a->isDone()) a->step(kFrame);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.0f);
}

TEST_F(ProgressBar, ProgressFromToStartsFromItsOwnFromValue) {
    // 80 must not matter: the action starts at its own 20, not at the timer's present value.
    timer->setPercentage(80);
    RefPtr<ProgressFromTo> a = ProgressFromTo::create(1.0f, 20.0f, 40.0f);
    a->startWithTarget(timer.get());
    a->update(0.0f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 20.0f);
    a->update(1.0f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 40.0f);
}

TEST_F(ProgressBar, ProgressPastHundredStaysFull) {
    RefPtr<ProgressFromTo> a = ProgressFromTo::create(2.0f, 83.35f, 100.02f);
    a->startWithTarget(timer.get());
    // The end value 100.02 is past the range, and the timer's clamp brings it to 100.
    a->update(1.0f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.0f);
}

TEST_F(ProgressBar, ProgressOnAnotherNodeDoesNothing) {
    RefPtr<Node> plain = Node::create();
    RefPtr<ProgressFromTo> a = ProgressFromTo::create(1.0f, 0.0f, 100.0f);
    // A plain node has no percentage, so the action must accept the target and leave it alone.
    a->startWithTarget(plain.get());
    a->update(0.5f);  // no crash, nothing to set
    SUCCEED();
}

TEST_F(ProgressBar, FadesActOnTheTimer) {
    timer->setOpacity(255);
    RefPtr<FadeOut> f = FadeOut::create(1.0f);
    f->startWithTarget(timer.get());
    // update takes the finished share of the action, so 1 is the end of the fade whatever its
    // duration.
    f->update(1.0f);
    EXPECT_EQ(timer->getOpacity(), 0);
}

TEST_F(ProgressBar, DescribeReportsThePercentAndPicture) {
    timer->setPercentage(33);
    NodeDescription d;
    timer->describe(d);
    ASSERT_TRUE(d.progressPercent.has_value());
    EXPECT_FLOAT_EQ(*d.progressPercent, 33.0f);
    // The name is the one the fixture gave initWithImage.
    EXPECT_EQ(d.textureName, "bar");
}

}  // namespace
