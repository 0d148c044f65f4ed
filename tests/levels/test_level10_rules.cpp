// Level 10's rules: the late touches, the web world and its strands, the thread rule (slow moves
// only, active strands only, the thread ends at the finger), the tenth-thread voice, the
// completed web and a spider taken again, the caterpillar, the rubs and the butterfly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Globals.h"
#include "engine/actions.h"
#include "engine/draw_node.h"
#include "engine/events.h"
#include "engine/render_texture.h"
#include "engine/texture.h"
#include "test_level10_support.h"

using engine::Vec2;
using engine::events::Kind;
using tbtest::GameDriver;
using namespace level10;

namespace {

class Level10 : public ::testing::Test {
protected:
    void SetUp() override
    {
        level = openLevel(d);
        ASSERT_NE(level, nullptr);
    }
    GameDriver d;
    Garden_PH100* level = nullptr;
};

TEST(Level10SetUp, TouchesWaitFourSecondsButTheBackKeyWorksAtOnce)
{
    GameDriver d;
    Garden_PH100* level = openLevel(d, 0.0);
    ASSERT_NE(level, nullptr);
    // The marker jumps onto the spider body in the first frame.
    d.step();
    EXPECT_EQ(level->spiderMarker()->getTag(), Garden_PH100::kMarkerTag);
    EXPECT_LT(level->spiderMarker()->getPosition().distance(kSpiderHome), 0.01f);
    d.runFor(3.5);
    chooseSpider(d, level, 1);
    EXPECT_EQ(level->chosenSpider(), -1) << "touches are still off";
    d.clearEvents();
    d.back();
    d.step();
    EXPECT_EQ(count(d.sounds(), "OTHER BUTTON.mp3"), 1);
    EXPECT_GE(count(d.details(Kind::Stop), "all"), 1);
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 2.0));
}

TEST_F(Level10, TheWorldHoldsASensorSpiderAndSixStrandsOfWhichTwoAreActive)
{
    b2Fixture* spider = level->spiderFixture();
    ASSERT_NE(spider, nullptr);
    EXPECT_TRUE(spider->IsSensor());
    EXPECT_EQ(spider->GetFilterData().groupIndex, -1);
    EXPECT_NEAR(spider->GetShape()->m_radius * 32.0f, 1.0f, 1e-5f);
    EXPECT_TRUE(level->spiderBody()->IsBullet());
    EXPECT_FLOAT_EQ(level->spiderBody()->GetAngularDamping(), 0.05f);
    EXPECT_EQ(level->physicsWorld()->GetGravity(), b2Vec2(0.0f, 0.0f));
    for (int k = 0; k < Garden_PH100::kStrands; ++k) {
        SCOPED_TRACE("strand " + std::to_string(k));
        const bool active = k == 2 || k == 4;
        EXPECT_EQ(level->isStrandActive(k), active);
        EXPECT_EQ(level->strandFixture(k)->GetFilterData().groupIndex, active ? 1 : -1);
        const auto* edge = static_cast<const b2EdgeShape*>(level->strandFixture(k)->GetShape());
        // Every strand has one end at the centre and one at its far end.
        const Vec2 a(edge->m_vertex1.x * 32.0f, edge->m_vertex1.y * 32.0f);
        const Vec2 b(edge->m_vertex2.x * 32.0f, edge->m_vertex2.y * 32.0f);
        EXPECT_LT(std::min(a.distance(kCentre), b.distance(kCentre)), 0.01f);
        EXPECT_LT(std::min(a.distance(kStrandEnd[k]), b.distance(kStrandEnd[k])), 0.01f);
    }
}

TEST_F(Level10, ASpiderSpriteTouchedBeforeAChoiceIsNoTake)
{
    d.tap(Vec2(1500, 384));
    d.tap(kSpiderHome);
    EXPECT_EQ(level->dragMode(), 0);
    EXPECT_EQ(level->spiderJoint(), nullptr);
    EXPECT_EQ(level->chosenSpider(), -1);
}

TEST_F(Level10, OnlyActiveStrandsTouchedOnSlowMovesLayThreads)
{
    ASSERT_TRUE(chooseAndTake(d, level));
    // Along the inactive strand 3 (the spider starts on it): a contact never even begins.
    Vec2 at = kSpiderHome;
    glide(d, 0, at, strandPoint(3, 200));
    glide(d, 0, strandPoint(3, 200), strandPoint(3, 120));
    at = strandPoint(3, 120);
    d.step(3);
    EXPECT_EQ(strandContacts(level, 3), 0);
    EXPECT_EQ(level->threadCount(), 0);

    // A fast move onto active strand 4 lays nothing, and a pause there keeps the last value.
    const Vec2 on4 = strandPoint(4, 150);
    // Short of the strand, on the side of strand 3.
    glide(d, 0, at, on4 + Vec2(12, 8), 3.0f);
    d.move(0, on4);
    d.step(6);
    EXPECT_FALSE(level->isSlowMove());
    EXPECT_EQ(strandContacts(level, 4), 1) << "the spider sits on the strand";
    EXPECT_EQ(level->threadCount(), 0);

    // A small move along it: one thread, to the finger; the ring neighbours become active.
    const Vec2 finger = strandPoint(4, 152);
    d.move(0, finger);
    d.step(3);
    EXPECT_EQ(level->threadCount(), 1);
    EXPECT_LT(level->webAnchor().distance(finger), 0.01f);
    EXPECT_EQ(level->threadLines()->segmentCount(), 1u);
    for (int k = 0; k < Garden_PH100::kStrands; ++k)
        EXPECT_EQ(level->isStrandActive(k), k == 3 || k == 5) << "strand " << k;
    EXPECT_EQ(strandContacts(level, 4), 0) << "the laying strand turned inactive";

    // Staying on it, slowly, lays no more.
    glide(d, 0, finger, strandPoint(4, 190));
    d.step(3);
    EXPECT_EQ(level->threadCount(), 1);
}

TEST_F(Level10, TwoThreadsInOneFrameSkipTheTenthThreadVoice)
{
    Vec2 at = spin(d, level, 9);
    ASSERT_EQ(level->threadCount(), 9);
    // At the centre both active strands meet the spider in the same frame.
    d.clearEvents();
    glide(d, 0, at, kCentre + Vec2(0.5f, 0.0f));
    glide(d, 0, kCentre + Vec2(0.5f, 0.0f), kCentre);
    for (int i = 0; i < 5 && level->threadCount() < 11; ++i)
        d.step();
    ASSERT_GE(level->threadCount(), 11);
    glide(d, 0, kCentre, kCentre + Vec2(60, 90), 20.0f);
    EXPECT_EQ(level->webVoiceState(), 1);
    EXPECT_EQ(count(d.sounds(), "ph10_look what happend.mp3") +
                  count(d.sounds(), "ph10_they are making there web.mp3"),
              0);
}

TEST_F(Level10, TheCompletedWebLetsTheSpiderBeTakenAgainButBuildsTheViewOnce)
{
    Vec2 at = spin(d, level, 15);
    // The fifteenth thread alone does not complete the web: the next move event does.
    EXPECT_EQ(level->dragMode(), 1);
    EXPECT_EQ(count(d.sounds(), "ph10_thats a spider web.mp3"), 0);
    glide(d, 0, at, at + Vec2(2, 0));
    EXPECT_EQ(level->dragMode(), 0);
    EXPECT_NE(level->spiderJoint(), nullptr) << "the joint stays in place";
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 1);
    d.up(0, at + Vec2(2, 0));
    d.step();

    // Taken again within the 4.0 s: the completion again, the view still once.
    d.runFor(1.0);
    const Vec2 spider = level->spiderSprite()->getPosition();
    d.down(0, spider);
    d.step();
    ASSERT_EQ(level->dragMode(), 1);
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 1);
    glide(d, 0, spider, spider + Vec2(3, 0));
    EXPECT_EQ(count(d.sounds(), "ph10_thats a spider web.mp3"), 2);
    d.up(0, spider + Vec2(3, 0));
    d.step();
    d.runFor(3.2);
    ASSERT_TRUE(level->isCaterpillarViewOn());
    d.runFor(4.5);
    EXPECT_EQ(count(d.sounds(), "ph10_Aa ha thats a caterpillar.mp3"), 1);
}

// The completed web leaves the joint in place: the spider body and its marker hold at the last
// finger point after the finger lifts, through the caterpillar view; a new take replaces it.
TEST_F(Level10, TheCompletedWebKeepsTheMarkerAtTheLastFingerPoint)
{
    Vec2 at = spin(d, level, 15);
    const Vec2 last = at + Vec2(3, 0);
    d.move(0, last);
    d.step();
    ASSERT_EQ(level->dragMode(), 0);
    d.up(0, last);
    d.step();
    for (int second = 0; second < 5; ++second) {
        d.runFor(1.0);
        EXPECT_LT(level->spiderMarker()->getPosition().distance(last), 1.0f) << "after " << second + 1 << " s";
    }
    ASSERT_TRUE(level->isCaterpillarViewOn());
    EXPECT_NE(level->spiderJoint(), nullptr);
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 1);
}

TEST_F(Level10, ASpiderStillHeldWhenTheViewComesIsLetGo)
{
    Vec2 at = spin(d, level, 15);
    glide(d, 0, at, at + Vec2(2, 0));
    d.up(0, at + Vec2(2, 0));
    d.step();
    const Vec2 spider = level->spiderSprite()->getPosition();
    d.down(0, spider);
    d.step();
    ASSERT_EQ(level->dragMode(), 1);
    const unsigned loop = level->webLoopId();
    d.runFor(4.1);
    ASSERT_TRUE(level->isCaterpillarViewOn());
    EXPECT_EQ(level->dragMode(), 0);
    EXPECT_EQ(level->spiderJoint(), nullptr);
    EXPECT_GE(count(d.details(Kind::Stop), std::to_string(loop)), 1) << "the web loop stops";
}

TEST_F(Level10, ASecondFingerOnTheHeldSpiderKeepsOneJointAndOneLoop)
{
    ASSERT_TRUE(chooseAndTake(d, level));
    const unsigned first = level->webLoopId();
    d.down(1, kSpiderHome);
    d.step();
    EXPECT_EQ(level->dragMode(), 1);
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 1);
    const unsigned second = level->webLoopId();
    EXPECT_NE(second, first);
    EXPECT_EQ(count(d.details(Kind::Stop), std::to_string(first)), 1);
    d.up(1, kSpiderHome);
    d.step();
    EXPECT_EQ(count(d.details(Kind::Stop), std::to_string(second)), 1);
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 0);
    EXPECT_TRUE(d.firstByTag(900)->isVisible());
}

class Level10Bugs : public Level10 {
protected:
    void SetUp() override
    {
        Level10::SetUp();
        // The web itself is the playthrough's; here the view is built at once.
        level->Create_BugView();
        d.runFor(3.1);
    }
};

TEST_F(Level10Bugs, OnceTakenAnyDragEatsAndAZeroLengthMoveIsHarmless)
{
    Vec2 p = caterpillarPoint(level);
    d.down(0, p);
    d.step();
    ASSERT_EQ(level->dragMode(), 2);
    glide(d, 0, p, p + Vec2(-20, 0));
    d.up(0, p + Vec2(-20, 0));
    d.step();
    EXPECT_EQ(level->dragMode(), 2) << "stays 2 after a lift";
    EXPECT_FALSE(level->isInsectsLoopOn());

    // A second finger moving while finger 0 stands still: the handler's touch has not moved.
    const Vec2 far(800, 150);
    d.down(0, far);
    d.step();
    d.down(1, Vec2(100, 100));
    d.step();
    d.move(1, Vec2(110, 100));
    d.step();
    const Vec2 brush = level->brush()->getPosition();
    EXPECT_TRUE(std::isfinite(brush.x) && std::isfinite(brush.y));
    EXPECT_EQ(level->caterpillar()->getPosition(), level->brush()->getPosition());
    // Dragging from anywhere moves the caterpillar to the finger.
    glide(d, 0, far, far + Vec2(0, 30));
    EXPECT_LT(level->caterpillar()->getPosition().distance(far + Vec2(0, 30)), 0.01f);
    EXPECT_FALSE(level->isInsectsLoopOn()) << "off the leaf, no munching";
}

TEST_F(Level10Bugs, TheLeafEatenTheCaterpillarIsNotTakenAgain)
{
    Vec2 p = caterpillarPoint(level);
    d.down(0, p);
    d.step();
    p = eatLeaf(d, level, p);
    ASSERT_TRUE(level->isLeafDone());
    for (int n = 0; n < Garden_PH100::kCheckPoints; ++n)
        EXPECT_TRUE(level->isCheckDone(n)) << n;
    d.up(0, p);
    d.step();
    d.runFor(1.1);
    EXPECT_EQ(level->caterpillar()->getPosition(), Vec2(570, 502));
    d.down(0, caterpillarPoint(level));
    d.step();
    EXPECT_EQ(level->dragMode(), 0);
    d.up(0, caterpillarPoint(level));
    d.step();
}

struct RubCase {
    const char* name;
    std::vector<Vec2> points;  // one move event each
    int rubs;
};

void PrintTo(const RubCase& c, std::ostream* os) { *os << c.name; }

class Level10Rubs : public Level10Bugs, public ::testing::WithParamInterface<RubCase> {};

TEST_P(Level10Rubs, CountsAlternateBetweenTheTwoAreas)
{
    Vec2 p = caterpillarPoint(level);
    d.down(0, p);
    d.step();
    p = eatLeaf(d, level, p);
    ASSERT_TRUE(level->isRubPhase());
    ASSERT_EQ(level->rubCount(), 0);
    for (const Vec2& q : GetParam().points) {
        d.move(0, q);
        d.step();
    }
    EXPECT_EQ(level->rubCount(), GetParam().rubs);
}

const Vec2 kA1(530, 400), kA2(530, 420), kB1(612, 400), kB2(612, 420), kOff(700, 600);

INSTANTIATE_TEST_SUITE_P(
    Rubs, Level10Rubs,
    ::testing::Values(RubCase{"OnlyB", {kB1, kB2, kB1, kB2, kB1}, 5},
                      RubCase{"OnlyA", {kA1, kA2, kA1, kA2, kA1}, 1},
                      RubCase{"AThenB", {kA1, kA2, kB1, kA1, kA2}, 3},
                      RubCase{"Outside", {kOff, kOff + Vec2(5, 0), kOff}, 0}),
    [](const ::testing::TestParamInfo<RubCase>& info) { return std::string(info.param.name); });

TEST_F(Level10Bugs, TheCocoonFormsFlickersAndTheButterflyWaitsForTheFortyFirstRub)
{
    Vec2 p = caterpillarPoint(level);
    d.down(0, p);
    d.step();
    p = eatLeaf(d, level, p);
    ASSERT_TRUE(level->isRubPhase());

    rubOnB(d, 10);
    EXPECT_FALSE(level->caterpillar()->isVisible());
    for (int n = 0; n < 2; ++n) {
        EXPECT_TRUE(level->nestShadow(n)->isVisible());
        EXPECT_EQ(level->nestShadow(n)->getOpacity(), 255);
        EXPECT_EQ(level->nestShadow(n)->getNumberOfRunningActions(), 0u) << "no flicker yet";
    }
    rubOnB(d, 1);
    EXPECT_TRUE(level->isShadowAnimOn());
    EXPECT_EQ(level->nestShadow(0)->getNumberOfRunningActions(), 1u);
    // Lifting stops the flicker; the next rub starts it again.
    d.up(0, Vec2(612, 400));
    d.step();
    EXPECT_FALSE(level->isShadowAnimOn());
    EXPECT_EQ(level->nestShadow(0)->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(d.firstByTag(900)->isVisible());

    // The butterfly's box is live while hidden, but a tap there does nothing yet.
    d.tap(Vec2(576, 221));
    EXPECT_FALSE(level->butterfly()->isVisible());
    EXPECT_EQ(count(d.sounds(), "ph10_crack.mp3"), 0);

    d.down(0, Vec2(612, 410));
    d.step();
    rubOnB(d, 29);
    EXPECT_EQ(level->rubCount(), 40);
    EXPECT_FALSE(level->isButterflyReady());
    rubOnB(d, 1);
    EXPECT_TRUE(level->isButterflyReady());
    d.up(0, Vec2(612, 400));
    d.step();
    d.runFor(1.1);
    for (int n = 0; n < 2; ++n)
        EXPECT_GT(level->nestShadow(n)->getPositionX(), 100000.0f) << "shadows faded and parked";

    // A tap anywhere in its box starts the ending.
    const engine::Rect box = level->butterfly()->getBoundingBox();
    d.tap(Vec2(box.getMinX() + 3, box.getMaxY() - 3));
    EXPECT_TRUE(level->butterfly()->isVisible());
    EXPECT_FALSE(level->isButterflyReady());
    d.runFor(2.6);
    EXPECT_GT(level->butterfly()->getPositionY(), 999.0f) << "flown away";
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 2.0));
}

// With a GL view: the leaf copied into the render texture, and erased under the brush.
TEST(Level10Drawing, TheBrushErasesTheLeafAlongTheStroke)
{
    GameDriver::Options options;
    options.gl = true;
    GameDriver d(options);
    if (!d.hasGL())
        GTEST_SKIP() << "no offscreen GL on this machine";
    Garden_PH100* level = openLevel(d, 0.1);
    ASSERT_NE(level, nullptr);
    // Straight to the view: spinning a whole web while drawing every frame takes too long.
    level->Create_BugView();
    level->Touch_On();
    d.step(2);

    auto alphaAt = [&](const Vec2& p) {
        engine::Image* image = level->leafTexture()->newImage();
        const int x = static_cast<int>(p.x);
        const int y = 767 - static_cast<int>(p.y);
        const uint8_t alpha = image->data()[(static_cast<size_t>(y) * image->width() + x) * 4 + 3];
        image->release();
        return alpha;
    };
    const Vec2 a(420, 300), b(480, 300);
    EXPECT_GT(alphaAt(Vec2(450, 300)), 200) << "the whole leaf is in the texture";
    d.down(0, caterpillarPoint(level));
    d.step();
    ASSERT_EQ(level->dragMode(), 2);
    glide(d, 0, caterpillarPoint(level), a, 30.0f);
    // Finger 1 moves while finger 0 stands still: a zero-length stroke stamps nothing.
    d.down(1, Vec2(100, 100));
    d.step();
    d.move(1, Vec2(110, 100));
    d.step();
    EXPECT_TRUE(std::isfinite(level->brush()->getPositionX()));
    glide(d, 0, a, b, 30.0f);
    EXPECT_LT(alphaAt(Vec2(450, 300)), 30) << "erased along the stroke";
    EXPECT_GT(alphaAt(Vec2(450, 420)), 200) << "untouched away from it";
}

}  // namespace
