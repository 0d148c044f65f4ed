// Level 3's rules one by one: the room after set-up, the world, spawning, the bite and the bag,
// the scrubber, the glass, the guests' faces, the frames and pots, touch slots and the end.
#include "test_level3_support.h"

#include <cmath>
#include <map>

#include "Globals.h"
#include "engine/particles.h"
#include "engine/texture.h"

using namespace level3;

namespace {

// Each test gets a new driver and a freshly opened level. The level pointer is borrowed from the
// running scene and not deleted here, so a test that leaves for the level map must not read it
// afterwards.
class Level3 : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, which is why the bodies use
    // level without a null check of their own.
    void SetUp() override
    {
        level = openLevel(d);
        ASSERT_NE(level, nullptr);
    }
    GameDriver d;
    EATING_PHASE* level = nullptr;
};

struct Extremes {
    float low;
    float high;
};

// The smallest and largest x scale the node shows over the next `seconds`.
Extremes watchScale(GameDriver& d, const engine::Node* node, double seconds)
{
    // Both ends start at the scale shown now, so a node that does not move gives low == high and
    // the value before the first step counts too.
    Extremes e{node->getScaleX(), node->getScaleX()};
    // Adding 0.5 before the cut rounds to the nearest frame: 0.5 s gives 30.5, cut to 30. Without
    // it a product a hair under a whole number would lose a frame.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
        // The scale is read once a frame, so a peak that falls between two frames is missed by a
        // little. That is why callers compare the extremes with a tolerance of 0.01.
        d.step();
        e.low = std::min(e.low, node->getScaleX());
        e.high = std::max(e.high, node->getScaleX());
    }
    return e;
}

// Each axis is compared by itself and the limit counts as near, so the accepted area is a square
// of side 2 * eps around b, not a circle.
bool near(const Vec2& a, const Vec2& b, float eps = 0.01f)
{
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

}  // namespace

TEST_F(Level3, AfterSetUpGuestOneSitsAtTheTableAndOneVegetableLandsInTheCarryBag)
{
    EXPECT_EQ(Which_level, 3);
    EXPECT_EQ(level->guestOnView(), 1);
    EXPECT_TRUE(level->guestBodyLayer(1)->isVisible());
    EXPECT_TRUE(level->guestHeadLayer(1)->isVisible());
    EXPECT_FALSE(level->guestBodyLayer(2)->isVisible());
    EXPECT_FALSE(level->guestHeadLayer(2)->isVisible());
    EXPECT_TRUE(level->shirt(1)->isVisible());
    EXPECT_FALSE(level->shirt(2)->isVisible());
    // The waste bag starts at y -120, below the screen. After its first rise and fall it rests
    // lower, at y -150, so the two hidden places must not be mixed up.
    EXPECT_EQ(level->wasteBagFront()->getPosition(), Vec2(760, -120));
    EXPECT_TRUE(level->scrubberMenu()->isVisible());
    EXPECT_TRUE(level->glassMenu()->isVisible());
    for (int i = 1; i <= EATING_PHASE::kCrumbs; ++i)
        EXPECT_EQ(level->crumb(i)->getOpacity(), 0) << i;
    EXPECT_EQ(level->getChildByTag(900)->getLocalZOrder(), 4500);
    // call_setting is an untyped global pointer to the node with tag 900, so both ways of reaching
    // it must give the same node.
    EXPECT_EQ(call_setting, static_cast<void*>(level->getChildByTag(900)));

    ASSERT_EQ(pieces(level).size(), 1u);
    engine::Sprite* veg = vegetableOnTable(level);
    ASSERT_NE(veg, nullptr);
    // The vegetable needs time to fall and settle; its box is compared with the walls at x 455 and
    // 630 and the ground at y 110 only after that.
    d.runFor(1.5);
    // On the ground line, between the carry bag's walls.
    const engine::Rect box = veg->getBoundingBox();
    EXPECT_GE(box.getMinX(), 455.0f - 1.0f);
    EXPECT_LE(box.getMaxX(), 630.0f + 1.0f);
    EXPECT_NEAR(box.getMinY(), 110.0f, 6.0f);
}

TEST_F(Level3, TheHintHandLoopsFromTheBagTowardsTheMouthUntilTheFirstTouch)
{
    engine::Sprite* hand = level->hintHand();
    // openLevel already ran 1.0 s: the loop has just started.
    d.runFor(1.6);
    // With the 1.0 s from openLevel this is 2.6 s after set-up, when the hand stands at the mouth
    // end of its way. One second later it is back at the start, (600, 100).
    EXPECT_TRUE(hand->isVisible());
    EXPECT_TRUE(near(hand->getPosition(), Vec2(270, 330), 0.5f));
    d.runFor(1.0);
    EXPECT_TRUE(near(hand->getPosition(), Vec2(600, 100)));
    d.tap(Vec2(900, 700));
    // The hand is not hidden but parked far off the screen, so its position, and not isVisible,
    // tells that the hint is over.
    EXPECT_EQ(hand->getPosition(), Vec2(10000, 10000));
    d.runFor(4.0);
    EXPECT_EQ(hand->getPosition(), Vec2(10000, 10000)) << "never again";
}

// The generator is called directly, without frames in between, so the physics and the spawn timers
// play no part in the count. With four equal kinds, 120 draws give about 30 each with a spread
// near 4.7; the bound of 15 lies about three spreads below and leaves room for chance.
TEST_F(Level3, OnlyCarrotOnionPotatoAndPumpkinAreSpawnedAboutEquallyOften)
{
    std::map<int, int> kinds;
    for (int i = 0; i < 120; ++i) {
        level->Generate_Random_Vegetable();
        ++kinds[level->currentKind()];
    }
    // count() does not insert a key, while kinds[2] would create one with the value 0. For the
    // same reason the loop below indexes just the four kinds it expects.
    EXPECT_EQ(kinds.count(2), 0u) << "the tomato never comes";
    for (int k : {1, 3, 4, 5})
        EXPECT_GT(kinds[k], 15) << k;
}

TEST_F(Level3, TagsAndZOrdersFollowTheKindsCounters)
{
    // Ten carrots: the first nine lie inside the bag (z 191..199), the tenth in front of it.
    for (int i = 0; i < 10; ++i)
        level->Add_Vegetable1();
    // The vegetable from set-up may itself be a carrot. The tags then run from 101 to 111 instead
    // of 101 to 110, and the ten looked up here exist either way.
    for (int n = 1; n <= 10; ++n) {
        engine::Node* veg = level->getChildByTag(100 + n);
        ASSERT_NE(veg, nullptr) << n;
        EXPECT_EQ(veg->getLocalZOrder(), 190 + n);
    }
    // The tenth carrot has z 200. Asking for more than the bag front's z minus one means at least
    // the same z, so an equal value passes.
    EXPECT_GT(level->getChildByTag(110)->getLocalZOrder(), level->carryBagFront()->getLocalZOrder() - 1);
    level->Add_Waste4();
    // Waste tags are 1000 times the kind plus that kind's own counter: the first potato waste is 4
    // * 1000 + 1 = 4001, and its z starts again at 190 + 1.
    engine::Node* waste = level->getChildByTag(4001);
    ASSERT_NE(waste, nullptr);
    EXPECT_EQ(waste->getLocalZOrder(), 191);
    EXPECT_TRUE(near(waste->getPosition(), level->lips(1)->getPosition()));
}

TEST_F(Level3, ABiteEatsTheVegetableSpawnsItsWasteAndChewsAfterPointThreeSeconds)
{
    engine::Sprite* veg = vegetableOnTable(level);
    ASSERT_NE(veg, nullptr);
    // The kind is read before the bite because the next spawn overwrites currentKind, and the
    // waste counter checked below belongs to the vegetable that was eaten.
    const int kind = level->currentKind();
    d.clearEvents();
    ASSERT_TRUE(feed(d, level));
    EXPECT_EQ(level->eatenCount(), 1);
    EXPECT_EQ(level->heldTag(), 0);
    EXPECT_EQ(level->mouseJoint(), nullptr);
    EXPECT_EQ(level->wasteCount(kind), 1);
    EXPECT_EQ(countOf(d.sounds(), "Drad 3.mp3"), 1);
    EXPECT_EQ(countOf(d.sounds(), "fabulous work.mp3"), 1);
    EXPECT_EQ(countOf(d.sounds(), "Chew food.mp3"), 1);
    d.runFor(0.3);
    // An eaten vegetable is shrunk to nothing, and its sprite must still be alive here, 0.3 s
    // after the bite, for the scale to be read.
    EXPECT_FLOAT_EQ(veg->getScale(), 0.0f);
    // The crumbs came to the table, 30 dark.
    EXPECT_EQ(level->crumb(1)->getPosition(), Vec2(154, 225));
    EXPECT_EQ(level->crumb(6)->getPosition(), Vec2(262, 294));
    EXPECT_EQ(level->crumb(3)->getOpacity(), 30);
    // The next vegetable 0.89 s after the chew; the yum sound 2.0 s after it.
    EXPECT_TRUE(d.runUntil([&] { return vegetableOnTable(level) != nullptr; }, 1.0));
    EXPECT_TRUE(d.runUntil([&] { return countOf(d.sounds(), "food muming.mp3") == 1; }, 1.5));
}

// The piece is lifted straight up to y 480 first, out from between the carry bag's walls, and only
// then moved sideways to a point over the mouth. Nothing is eaten by the drag itself; the fall
// after the release has to do it.
TEST_F(Level3, AReleasedVegetableFallingPastTheLipsIsStillEaten)
{
    engine::Sprite* veg = vegetableOnTable(level);
    ASSERT_NE(veg, nullptr);
    const Vec2 grab = veg->getPosition();
    const Vec2 mouth = level->lips(1)->getPosition();
    press(d, 0, grab);
    moveTo(d, 0, grab, Vec2(grab.x, 480), 6);
    moveTo(d, 0, Vec2(grab.x, 480), Vec2(mouth.x, 560), 8);
    // A Box2D mouse joint pulls the body with a limited, springy force instead of placing it, so
    // the vegetable lags behind the finger and needs a moment to catch up.
    d.runFor(0.3);
    release(d, 0, Vec2(mouth.x, 560));
    EXPECT_EQ(level->mouseJoint(), nullptr);
    EXPECT_EQ(level->heldTag(), veg->getTag()) << "the held tag survives the release";
    EXPECT_TRUE(d.runUntil([&] { return level->eatenCount() == 1; }, 2.0));
}

TEST_F(Level3, TheWasteBagRisesForAWastePieceAndGoesDownTwoSecondsAfterTheRelease)
{
    ASSERT_TRUE(feed(d, level));
    d.runFor(1.0);
    std::vector<engine::Sprite*> waste = wastePieces(level);
    ASSERT_EQ(waste.size(), 1u);
    Vec2 grab;
    ASSERT_TRUE(takePoint(level, waste.front(), grab));
    d.clearEvents();
    press(d, 0, grab);
    EXPECT_EQ(level->heldTag(), waste.front()->getTag());
    EXPECT_EQ(countOf(d.sounds(), "Collect the west part in the bag.mp3"), 1) << "first waste grab";
    d.runFor(0.6);
    EXPECT_TRUE(near(level->wasteBagFront()->getPosition(), Vec2(760, 120)));
    EXPECT_TRUE(near(level->wasteBagBack()->getPosition(), Vec2(760, 120)));
    // While held, the waste piece is raised from its spawn z near 191 to 4500, so it is drawn over
    // the bags.
    EXPECT_EQ(waste.front()->getLocalZOrder(), 4500);
    release(d, 0, grab);
    // The bag waits 2.0 s after the lift: at 1.9 s it is still up, and at 2.6 s it has finished
    // its way down to y -150.
    d.runFor(1.9);
    EXPECT_TRUE(near(level->wasteBagFront()->getPosition(), Vec2(760, 120)));
    d.runFor(0.7);
    EXPECT_TRUE(near(level->wasteBagFront()->getPosition(), Vec2(760, -150)));
    // A touch anywhere raises it again: the last held object is still the waste piece.
    press(d, 0, Vec2(900, 60));
    d.runFor(0.6);
    EXPECT_TRUE(near(level->wasteBagFront()->getPosition(), Vec2(760, 120)));
    release(d, 0, Vec2(900, 60));

    // The second grab plays only the pick sound, and the piece goes into the bag.
    d.clearEvents();
    ASSERT_TRUE(bagWaste(d, level, waste.front()));
    EXPECT_EQ(countOf(d.sounds(), "Collect the west part in the bag.mp3"), 0);
    EXPECT_EQ(countOf(d.sounds(), "Drad 2.mp3"), 1);
    // Bagging clears the held tag, whereas a plain release keeps it. That is the difference
    // between this state and the one that let a touch anywhere raise the bag above.
    EXPECT_EQ(level->heldTag(), 0);
    // The integer division drops the counter and leaves the kind: tag 3001 gives icon 3.
    EXPECT_TRUE(level->wasteIcon(waste.front()->getTag() / 1000)->isVisible());
    d.runFor(0.5);
    EXPECT_FLOAT_EQ(waste.front()->getScale(), 0.0f);
}

// The vegetable is newer than the waste piece, so the frame's walk meets the held waste piece as
// the body it goes to next: the walk must step past it before it is destroyed.
TEST_F(Level3, BaggingAWastePieceLeavesTheNextVegetableGrabbable)
{
    ASSERT_TRUE(feed(d, level));
    ASSERT_TRUE(d.runUntil([&] { return vegetableOnTable(level) != nullptr; }, 2.0));
    d.runFor(0.8);
    ASSERT_TRUE(bagWaste(d, level));
    // One piece is left, the new vegetable: the bite has already taken the first vegetable's body
    // out of the world, and the bag now takes the waste piece's.
    EXPECT_EQ(pieces(level).size(), 1u) << "only the waste piece's body went";
    d.runFor(0.5);
    ASSERT_TRUE(feed(d, level));
    EXPECT_EQ(level->eatenCount(), 2);
}

// A waste piece lying where the bag rises is bagged by the bag's own move; the newer vegetable is
// visited first, so the walk's next body is the one that goes.
TEST_F(Level3, TheRisingBagTakesAWastePieceLyingInItsWayWhileANewerVegetableLies)
{
    ASSERT_TRUE(feed(d, level));
    ASSERT_TRUE(d.runUntil([&] { return vegetableOnTable(level) != nullptr; }, 2.0));
    engine::Sprite* waste = wastePieces(level).front();
    b2Body* body = nullptr;
    // Each physics body carries its sprite's address in its user data, and there is no way back
    // from sprite to body, so the list is walked and the addresses compared.
    for (b2Body* b = level->physicsWorld()->GetBodyList(); b; b = b->GetNext())
        if (reinterpret_cast<engine::Sprite*>(b->GetUserData().pointer) == waste)
            body = b;
    ASSERT_NE(body, nullptr);
    // Box2D puts a new body at the head of its list. If the head is not the waste piece, something
    // newer stands before it, which is the order this test needs.
    ASSERT_NE(level->physicsWorld()->GetBodyList(), body) << "the vegetable is newer";
    // The world uses 32 points to the metre, so the point (760, 160) becomes (23.75, 5.0). It lies
    // on the column where the waste bag comes up.
    body->SetTransform(b2Vec2(760.0f / 32.0f, 160.0f / 32.0f), 0.0f);
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    // A sleeping body is not simulated and SetTransform does not wake it, so without this call the
    // piece could hang at y 160 instead of falling.
    body->SetAwake(true);
    d.runFor(0.5);
    ASSERT_LT(waste->getPositionY(), 200.0f);
    // The press both holds the piece and calls the bag. The finger stays where it is, so the
    // contact comes from the bag's rise to y 120 and not from a drag.
    press(d, 0, waste->getPosition());
    ASSERT_EQ(level->heldTag(), waste->getTag());
    EXPECT_TRUE(d.runUntil([&] { return level->bagCount() == 1; }, 1.0));
    release(d, 0, waste->getPosition());
    EXPECT_NE(vegetableOnTable(level), nullptr);
}

TEST_F(Level3, AGrabbedBodyNoLongerTurns)
{
    engine::Sprite* veg = vegetableOnTable(level);
    ASSERT_NE(veg, nullptr);
    b2Body* body = nullptr;
    for (b2Body* b = level->physicsWorld()->GetBodyList(); b; b = b->GetNext())
        if (reinterpret_cast<engine::Sprite*>(b->GetUserData().pointer) == veg)
            body = b;
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->IsFixedRotation());
    press(d, 0, veg->getPosition());
    EXPECT_TRUE(body->IsFixedRotation());
    release(d, 0, veg->getPosition());
    // The release does not undo the lock: once grabbed, a body keeps its angle for good, even
    // while it falls.
    EXPECT_TRUE(body->IsFixedRotation());
}

TEST_F(Level3, ASecondFingerOnAnotherBodyLetsGoOfTheFirst)
{
    ASSERT_TRUE(feed(d, level));
    ASSERT_TRUE(d.runUntil([&] { return vegetableOnTable(level) != nullptr; }, 2.0));
    d.runFor(1.0);
    engine::Sprite* veg = vegetableOnTable(level);
    engine::Sprite* waste = wastePieces(level).front();
    Vec2 a, b;
    ASSERT_TRUE(takePoint(level, veg, a));
    ASSERT_TRUE(takePoint(level, waste, b));
    press(d, 0, a);
    b2MouseJoint* first = level->mouseJoint();
    ASSERT_NE(first, nullptr);
    press(d, 1, b);
    ASSERT_NE(level->mouseJoint(), nullptr);
    EXPECT_EQ(level->heldTag(), waste->getTag());
    int joints = 0;
    // The level's own pointer shows only the newest joint. Walking the world's list also finds one
    // the level has lost track of, which would make the count 2.
    for (b2Joint* j = level->physicsWorld()->GetJointList(); j; j = j->GetNext())
        ++joints;
    EXPECT_EQ(joints, 1) << "the first joint must not stay pinned";
    // The newer finger is lifted first, so finger 0 ends when its joint is long gone. Its release
    // must find nothing to destroy, and the world ends with no joints.
    release(d, 1, b);
    release(d, 0, a);
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 0);
}

TEST_F(Level3, MoreTouchesThanSlotsAreIgnoredNotWrittenOutOfBounds)
{
    // The engine gives at most five fingers; a set larger than the slots must still be safe.
    engine::TouchSet set;
    // The RefPtr takes its own reference before release() drops the one from new, so keep alone
    // holds each touch alive until the test ends. In the other order the touch would be deleted at
    // once.
    std::vector<engine::RefPtr<engine::Touch>> keep;
    for (int i = 0; i < 14; ++i) {
        auto* t = new engine::Touch(i, Vec2(100.0f + i, 700.0f));
        keep.emplace_back(t);
        t->release();
        set.push_back(t);
    }
    // Touch 12 lies on a wall frame: past the slots, it must not choose guest 2.
    set[12]->moveTo(engine::Director::get().convertToUI(level->wallFrame(3)->getPosition()));
    // The handlers are called directly because a set of 14 cannot come through the engine's input.
    // All three phases get the same set, as each of them has to stop at the last slot.
    level->touchesBegan(set);
    level->touchesMoved(set);
    level->touchesEnded(set);
    d.step(2);
    EXPECT_EQ(level->heldTag(), 0);
    EXPECT_EQ(level->guestOnView(), 1);
}

struct KindCase {
    const char* name;
    int kind;
    const char* vegetable;
    const char* waste;
    Vec2 spawn;
};

// Googletest finds this overload through the type of its argument and prints the case's name in a
// failure message instead of its raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// Level3 already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class Level3Kinds : public Level3, public ::testing::WithParamInterface<KindCase> {};

TEST_P(Level3Kinds, EachKindSpawnsItsPicturesWithItsTagsAndOutlines)
{
    const KindCase& c = GetParam();
    // The first vegetable is eaten so the new one lands alone in the bag.
    ASSERT_TRUE(feed(d, level));
    d.step();
    // The pieces are added by direct calls, because the random spawner never gives a tomato and
    // this test covers all five kinds.
    switch (c.kind) {
    case 1: level->Add_Vegetable1(); level->Add_Waste1(); break;
    case 2: level->Add_Vegetable2(); level->Add_Waste2(); break;
    case 3: level->Add_Vegetable3(); level->Add_Waste3(); break;
    case 4: level->Add_Vegetable4(); level->Add_Waste4(); break;
    default: level->Add_Vegetable5(); level->Add_Waste5(); break;
    }
    // The counter is read after the add, so it names the newest piece. If the eaten vegetable was
    // carrot 101, the new carrot is 100 * 1 + 2 = 102.
    auto* veg = dynamic_cast<engine::Sprite*>(level->getChildByTag(100 * c.kind + level->vegetableCount(c.kind)));
    auto* waste = dynamic_cast<engine::Sprite*>(level->getChildByTag(1000 * c.kind + level->wasteCount(c.kind)));
    ASSERT_NE(veg, nullptr);
    ASSERT_NE(waste, nullptr);
    EXPECT_EQ(veg->getTexture()->name(), c.vegetable);
    EXPECT_EQ(waste->getTexture()->name(), c.waste);
    // The position is compared before another frame runs, since the physics moves the picture away
    // from its spawn point from the next step on.
    EXPECT_EQ(veg->getPosition(), c.spawn);
    for (engine::Sprite* s : {veg, waste}) {
        b2Body* body = nullptr;
        for (b2Body* b = level->physicsWorld()->GetBodyList(); b; b = b->GetNext())
            if (reinterpret_cast<engine::Sprite*>(b->GetUserData().pointer) == s)
                body = b;
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_NE(body->GetFixtureList(), nullptr) << s->getTexture()->name() << " has its outline";
    }
    // Between the carry bag's walls on the ground line before the next one drops. The carrot and
    // the tomato start lower than half their height and are pushed up out of the line first.
    d.runFor(0.75);
    const engine::Rect box = veg->getBoundingBox();
    EXPECT_GE(box.getMinX(), 455.0f - 1.0f);
    EXPECT_LE(box.getMaxX(), 630.0f + 1.0f);
    EXPECT_NEAR(box.getMinY(), 110.0f, 8.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Level3Kinds,
    ::testing::Values(KindCase{"carrot", 1, "carrot-with-plant.png", "CARROT_WASTE.png", {550, 160}},
                      KindCase{"tomato", 2, "tomato-with-plant.png", "TOMATO_WASTE.png", {550, 160}},
                      KindCase{"onion", 3, "onion-with-plant.png", "ONION_WASTE.png", {550, 250}},
                      KindCase{"potato", 4, "potato-with-plant.png", "POTATO_WASTE.png", {550, 250}},
                      KindCase{"pumpkin", 5, "pumpkin-with-plant.png", "PUMPKIN_WASTE.png", {550, 250}}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// ---- the guests ----

struct FollowCase {
    const char* name;
    int guest;
    int follower;
    // The finger's distance is taken from (512, 434), so a touch on (1024, 768) is (512, 334)
    // away. A factor of 0.01 gives (5.12, 3.34), the eyeballs' 0.02 gives (10.24, 6.68), and
    // -0.005 moves horns and ears the other way by (-2.56, -1.67).
    Vec2 offset;  // at a touch on (1024, 768)
};

void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class Level3Faces : public Level3, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(Level3Faces, AFollowerMovesByItsFactorOfTheFingerFromTheCentre)
{
    const FollowCase& c = GetParam();
    // Only the guest on view follows the finger, so guest 2 has to be brought in before the touch.
    if (c.guest == 2)
        level->Frame_Giraffe_1();
    const Vec2 rest = level->restPosition(c.guest, c.follower);
    EXPECT_EQ(rest, level->follower(c.guest, c.follower)->getPosition());
    press(d, 0, Vec2(1024, 768));
    EXPECT_TRUE(near(level->follower(c.guest, c.follower)->getPosition(), rest + c.offset, 0.02f))
        << level->follower(c.guest, c.follower)->getPositionX() << ","
        << level->follower(c.guest, c.follower)->getPositionY();
    // On the centre point the distance is zero, so the follower must stand at its rest place with
    // the finger still down.
    moveTo(d, 0, Vec2(1024, 768), Vec2(512, 434), 3);
    EXPECT_TRUE(near(level->follower(c.guest, c.follower)->getPosition(), rest, 0.02f));
    // The finger is lifted in the far corner, where the follower is well off its rest place, so
    // the check after 0.6 s proves a real move back.
    moveTo(d, 0, Vec2(512, 434), Vec2(0, 0), 3);
    release(d, 0, Vec2(0, 0));
    d.runFor(0.6);
    EXPECT_TRUE(near(level->follower(c.guest, c.follower)->getPosition(), rest, 0.02f)) << "back at rest";
}

INSTANTIATE_TEST_SUITE_P(
    Followers, Level3Faces,
    ::testing::Values(FollowCase{"guest1_face", 1, 0, {5.12f, 3.34f}},
                      FollowCase{"guest1_lips", 1, 8, {5.12f, 3.34f}},
                      FollowCase{"guest1_eyeball", 1, 9, {10.24f, 6.68f}},
                      FollowCase{"guest1_horn", 1, 11, {-2.56f, -1.67f}},
                      FollowCase{"guest1_ear", 1, 14, {-2.56f, -1.67f}},
                      FollowCase{"guest2_eyebrow", 2, 5, {5.12f, 3.34f}},
                      FollowCase{"guest2_eyeball", 2, 10, {10.24f, 6.68f}},
                      FollowCase{"guest2_ear", 2, 12, {-2.56f, -1.67f}}),
    [](const ::testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

TEST_F(Level3, AGuestsBodyDoesNotFollowAndTheOtherGuestStaysStill)
{
    const Vec2 guest2Face = level->follower(2, 0)->getPosition();
    press(d, 0, Vec2(1000, 700));
    EXPECT_EQ(level->follower(2, 0)->getPosition(), guest2Face);
    release(d, 0, Vec2(1000, 700));
}

struct FrameCase {
    const char* name;
    int frame;
    int guest;
    bool shirt2;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class Level3Frames : public Level3, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(Level3Frames, TappingAWallFrameChoosesItsGuest)
{
    const FrameCase& c = GetParam();
    engine::Sprite* frame = level->wallFrame(c.frame);
    d.clearEvents();
    d.tap(frame->getPosition());
    EXPECT_EQ(level->guestOnView(), c.guest);
    EXPECT_EQ(level->guestHeadLayer(1)->isVisible(), c.guest == 1);
    EXPECT_EQ(level->guestHeadLayer(2)->isVisible(), c.guest == 2);
    EXPECT_EQ(level->guestBodyLayer(2)->isVisible(), c.guest == 2);
    // The shirts are checked only for guest 1. For the giraffe frames the shirt2 field has no
    // meaning and is left false.
    if (c.guest == 1) {
        EXPECT_EQ(level->shirt(2)->isVisible(), c.shirt2);
        EXPECT_EQ(level->shirt(1)->isVisible(), !c.shirt2);
    }
    EXPECT_EQ(countOf(d.sounds(), "Partical_small.mp3"), 1);
    // There is one burst node, which is moved to the tapped frame, so its position tells which
    // frame was hit last.
    EXPECT_EQ(level->successBurst()->getPosition(), frame->getPosition());
    const Extremes e = watchScale(d, frame, 0.5);
    EXPECT_NEAR(e.low, 0.7f, 0.01f);
    EXPECT_NEAR(frame->getScale(), 1.0f, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Frames, Level3Frames,
                         ::testing::Values(FrameCase{"lower_left_bear_shirt1", 1, 1, false},
                                           FrameCase{"upper_right_bear_shirt2", 2, 1, true},
                                           FrameCase{"upper_left_giraffe", 3, 2, false},
                                           FrameCase{"lower_right_giraffe", 4, 2, false}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST_F(Level3, BackToShirtOneAfterShirtTwoAndTheGiraffesFaceFollowsFromThen)
{
    d.tap(level->wallFrame(2)->getPosition());
    EXPECT_TRUE(level->shirt(2)->isVisible());
    d.tap(level->wallFrame(1)->getPosition());
    EXPECT_TRUE(level->shirt(1)->isVisible());
    EXPECT_FALSE(level->shirt(2)->isVisible());
    d.tap(level->wallFrame(4)->getPosition());
    // The tap that chose the giraffe also starts the followers' move back to rest; the wait lets
    // it finish before the next touch is measured.
    d.runFor(0.6);
    const Vec2 rest = level->restPosition(2, 0);
    press(d, 0, Vec2(1024, 768));
    EXPECT_TRUE(near(level->follower(2, 0)->getPosition(), rest + Vec2(5.12f, 3.34f), 0.02f));
    release(d, 0, Vec2(1024, 768));
}

TEST_F(Level3, PotTwoSquashesToPointSixAndStaysSmaller)
{
    engine::Sprite* pot2 = level->pot(2);
    EXPECT_FLOAT_EQ(pot2->getScale(), 0.7f);
    EXPECT_TRUE(pot2->isFlipX());
    d.clearEvents();
    d.tap(Vec2(411, 496));
    EXPECT_EQ(countOf(d.sounds(), "VIEW_8_Drag 2.mp3"), 1);
    Extremes e = watchScale(d, pot2, 0.5);
    EXPECT_NEAR(e.high, 0.85f, 0.01f);
    EXPECT_FLOAT_EQ(pot2->getScale(), 0.6f);
    d.tap(Vec2(411, 496));
    // The second squash starts from 0.6 instead of 0.7 and still peaks at 0.85, so the peak is a
    // fixed scale. A peak relative to the current scale would reach only about 0.73.
    e = watchScale(d, pot2, 0.5);
    EXPECT_NEAR(e.high, 0.85f, 0.01f);
    EXPECT_FLOAT_EQ(pot2->getScale(), 0.6f);

    engine::Sprite* pot1 = level->pot(1);
    d.tap(Vec2(190, 560));
    e = watchScale(d, pot1, 0.5);
    EXPECT_NEAR(e.high, 1.2f, 0.01f);
    EXPECT_FLOAT_EQ(pot1->getScale(), 1.0f);
}

TEST_F(Level3, ExpressionsCycleEveryThreeAndAHalfSecondsAndWaitForALiftedFinger)
{
    // Set-up ran 1.0 s ago: the ear flap comes at 3.5 s.
    EXPECT_EQ(level->expressionState(), 1);
    // 1.0 s from openLevel plus 2.6 s is 3.6 s, just past the first change at 3.5 s. The next 3.5
    // s lead to 7.1 s, just past the second.
    d.runFor(2.6);
    EXPECT_EQ(level->expressionState(), 2);
    d.clearEvents();
    d.runFor(3.5);
    EXPECT_EQ(level->expressionState(), 3) << "the puzzled look";
    EXPECT_EQ(countOf(d.sounds(), "Charactor motion 2.mp3"), 1);
    const Vec2 eyeRest = level->restPosition(1, 9);
    d.runFor(0.4);
    EXPECT_TRUE(near(level->follower(1, 9)->getPosition(), eyeRest + Vec2(0, 10)));
    EXPECT_EQ(level->lips(1)->getTexture()->name(), "EATING_char1_lips_11.png");

    // A finger held down: no change for as long as it stays, the eyes still blink.
    press(d, 0, Vec2(512, 434));
    // A touch puts the eating lips on at once. The finger rests on the centre point, so it adds no
    // offset to the eyes' positions compared in this test.
    EXPECT_EQ(level->lips(1)->getTexture()->name(), "EATING_char1_lips_eat_1.png");
    // 8.0 s is longer than two full cycles of 3.5 s, so a timer that kept counting under the
    // finger would show here as a changed state.
    d.runFor(8.0);
    EXPECT_EQ(level->expressionState(), 3);
    release(d, 0, Vec2(512, 434));
    d.runFor(3.3);
    EXPECT_EQ(level->expressionState(), 3) << "a full 3.5 s after the lift";
    d.runFor(0.3);
    EXPECT_EQ(level->expressionState(), 1) << "the happy look";
    d.runFor(0.6);
    EXPECT_TRUE(near(level->follower(1, 9)->getPosition(), eyeRest));
}

// ---- the scrubber, the glass and the end ----

TEST_F(Level3, BeforeTheFirstChewScrubbingFindsNothing)
{
    d.clearEvents();
    scrub(d, level, 3);
    d.runFor(0.6);
    EXPECT_EQ(level->cleanedFlag(), 0);
    EXPECT_EQ(countOf(d.details(engine::events::Kind::Loop), "scrubber.mp3"), 0);
    EXPECT_TRUE(level->scrubberMenu()->isVisible());
    // The scrubber that is dragged waits off the screen at (2270, 86) while its button stands for
    // it. Being back there with the button visible means the stroke is over.
    EXPECT_EQ(level->scrubberSprite()->getPosition(), Vec2(2270, 86));
}

TEST_F(Level3, ScrubbingEveryCrumbAwayCleansTheTableForGood)
{
    ASSERT_TRUE(feed(d, level));
    d.runFor(1.5);
    d.clearEvents();
    // A stroke that leaves the crumbs part-cleaned keeps their opacities.
    scrub(d, level, 1);
    EXPECT_EQ(level->scrubberHeld(), 0);
    const int partly = level->crumb(1)->getOpacity();
    EXPECT_LT(partly, 30);
    EXPECT_GT(partly, 0);
    d.runFor(0.6);
    EXPECT_EQ(level->cleanedFlag(), 0);
    int loops = 0;
    // The loop event's text goes on after the file name, so the name is matched as a prefix:
    // rfind(..., 0) == 0 is true only at the very start, and each match adds 1.
    for (const std::string& l : d.details(engine::events::Kind::Loop))
        loops += l.rfind("scrubber.mp3 ", 0) == 0;
    EXPECT_EQ(loops, 1) << "one scrubbing loop per stroke";

    d.clearEvents();
    scrub(d, level, 4);
    EXPECT_EQ(countOf(d.sounds(), "Partical_small.mp3"), 1) << "at most once per stroke";
    for (int i = 1; i <= EATING_PHASE::kCrumbs; ++i)
        EXPECT_EQ(level->crumb(i)->getOpacity(), 0) << i;
    EXPECT_EQ(level->successBurst()->getPosition(), Vec2(221, 245));
    d.runFor(0.6);
    EXPECT_EQ(level->cleanedFlag(), 1);
    EXPECT_TRUE(level->scrubberMenu()->isVisible());

    // Crumbs brought back by later chews need no second scrub.
    ASSERT_TRUE(d.runUntil([&] { return vegetableOnTable(level) != nullptr; }, 2.0));
    d.runFor(0.8);
    ASSERT_TRUE(feed(d, level));
    d.runFor(0.4);
    // A chew sets the crumbs back to opacity 30, but the cleaned flag goes only from 0 to 1, so
    // the goal does not ask for another scrub.
    EXPECT_EQ(level->crumb(1)->getOpacity(), 30);
    EXPECT_EQ(level->cleanedFlag(), 1);
}

TEST_F(Level3, TheGlassDrinksAtTheMouthAndReturnsWhenReleasedElsewhere)
{
    const Vec2 button = GameDriver::worldCenter(level->glassItem());
    d.clearEvents();
    press(d, 0, button);
    EXPECT_EQ(level->glassState(), 1);
    EXPECT_FALSE(level->glassMenu()->isVisible());
    EXPECT_FALSE(level->getChildByTag(900)->isVisible());
    EXPECT_EQ(countOf(d.sounds(), "glass pick.mp3"), 1);
    moveTo(d, 0, button, Vec2(800, 650), 4);
    EXPECT_EQ(level->glassSprite()->getPosition(), Vec2(800, 650));
    release(d, 0, Vec2(800, 650));
    // The way home takes about 0.5 s. Half way from (800, 650) the glass is near (620, 490), which
    // puts the end at (440, 330); on arrival it is parked off the screen and the button returns.
    // The 12 points allow for the frame on which the half falls.
    d.runFor(0.25);
    EXPECT_TRUE(near(level->glassSprite()->getPosition(), Vec2(620, 490), 12.0f)) << "half way home";
    d.runFor(0.3);
    EXPECT_EQ(level->glassSprite()->getPosition(), Vec2(8000, 160));
    EXPECT_TRUE(level->glassMenu()->isVisible());
    EXPECT_TRUE(level->getChildByTag(900)->isVisible());

    // Guest 2's mouth works too, even while guest 1 is on view.
    press(d, 0, button);
    moveTo(d, 0, button, level->lips(2)->getPosition(), 6);
    EXPECT_EQ(level->glassState(), 2);
    EXPECT_EQ(countOf(d.sounds(), "Drinking water.mp3"), 1);
    d.runFor(0.25);
    EXPECT_TRUE(near(level->glassSprite()->getPosition(), Vec2(230, 340)));
    EXPECT_FLOAT_EQ(level->glassSprite()->getRotation(), -50.0f);
    // Once the guest drinks, lifting the finger no longer sends the glass home: the drink plays
    // on, the picture changes to the empty glass, and then the glass is parked.
    release(d, 0, level->lips(2)->getPosition());
    d.runFor(0.6);
    EXPECT_EQ(level->glassSprite()->getTexture()->name(), "EATING_Glass_Empty.png");
    d.runFor(1.0);
    EXPECT_EQ(level->glassSprite()->getPosition(), Vec2(8000, 160));
    EXPECT_TRUE(level->glassMenu()->isVisible());
}

// One real bite, then the other fourteen chews at once: the fifteenth chew is the one that counts.
static void eatFifteen(GameDriver& d, EATING_PHASE* level)
{
    // An ASSERT in a helper leaves only the helper and not the test, so the callers check
    // eatenCount themselves afterwards.
    ASSERT_TRUE(feed(d, level));
    // The count starts at 1 because the real bite above is the first chew: 14 calls follow to
    // reach 15.
    for (int i = 1; i < EATING_PHASE::kGoal; ++i)
        level->Character_Eat_Animation();
}

TEST_F(Level3, AfterTheFifteenthBiteTheCarryBagLeavesAndTheWasteBagTakesItsPlace)
{
    eatFifteen(d, level);
    EXPECT_EQ(level->eatenCount(), 15);
    d.runFor(1.1);
    EXPECT_GT(level->scrubberItem()->getNumberOfRunningActions(), 0u) << "the button pulses";
    d.runFor(2.8);
    EXPECT_TRUE(near(level->carryBagFront()->getPosition(), Vec2(540, -300)));
    EXPECT_TRUE(near(level->wasteBagFront()->getPosition(), Vec2(540, 120)));
    EXPECT_EQ(vegetableOnTable(level), nullptr) << "no more vegetables";
    // After an ordinary bite the next vegetable comes within about a second, so 2.0 s more without
    // one shows that spawning has stopped.
    d.runFor(2.0);
    EXPECT_EQ(vegetableOnTable(level), nullptr);

    // A waste piece now goes to the bag at (540, 120), which stays after the release.
    ASSERT_TRUE(bagWaste(d, level));
    // Before the fifteenth bite the bag would have gone down by 2.6 s after the release; here it
    // has to be still in place.
    d.runFor(2.6);
    EXPECT_TRUE(near(level->wasteBagFront()->getPosition(), Vec2(540, 120)));

    // The goal needs the clean table too: not yet.
    EXPECT_EQ(level->cleanedFlag(), 0);
    d.runFor(0.6);
    EXPECT_TRUE(d.byParticleFile("puzzleSuccess.plist").empty());
    // A stroke that does not clean the table keeps the pulse going.
    scrub(d, level, 1);
    d.runFor(0.6);
    EXPECT_GT(level->scrubberItem()->getNumberOfRunningActions(), 0u);
}

TEST_F(Level3, TheEndComesAtTheNextCheckAndTheMapFollowsTwoAndAHalfSecondsLater)
{
    // 15 eaten, then 15 waste pieces bagged one by one (the first from the real bite).
    eatFifteen(d, level);
    ASSERT_EQ(level->eatenCount(), 15);
    d.runFor(1.0);
    // The first pass bags the piece left by the real bite, and each later pass drops one carrot
    // waste and bags it, which makes 15 in all.
    for (int i = 0; i < EATING_PHASE::kGoal; ++i) {
        if (i > 0)
            level->Add_Waste1();
        d.runFor(0.8);
        ASSERT_TRUE(bagWaste(d, level)) << i;
    }
    ASSERT_EQ(level->bagCount(), 15);
    d.runFor(0.6);
    EXPECT_TRUE(d.byParticleFile("puzzleSuccess.plist").empty()) << "not clean yet";
    d.clearEvents();
    scrub(d, level, 26);
    ASSERT_TRUE(d.runUntil([&] { return !d.byParticleFile("puzzleSuccess.plist").empty(); }, 1.2));
    // The clock is read on the frame where the burst is first seen, so the wait for the next
    // check, up to 1.2 s, does not enter the 3.0 s measured below.
    const double at = d.totalTime();
    EXPECT_EQ(countOf(d.sounds(), "VIEW_DONEParticle 2.mp3"), 1);
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 4.0));
    EXPECT_NEAR(d.totalTime() - at, 3.0, 0.1) << "2.5 s, then the 0.5 s fade";
}

// A cancelled touch ends like a lifted one: the joint goes and the scrubber returns, so neither a
// pinned body nor the scrubbing loop is left behind.
TEST_F(Level3, ACancelledTouchLetsGoOfTheBodyAndPutsTheScrubberBack)
{
    engine::Sprite* veg = vegetableOnTable(level);
    press(d, 0, veg->getPosition());
    ASSERT_NE(level->mouseJoint(), nullptr);
    d.cancel(0, veg->getPosition());
    d.step();
    EXPECT_EQ(level->mouseJoint(), nullptr);
    EXPECT_TRUE(level->getChildByTag(900)->isVisible());

    // The second half uses finger 1, so it also shows that a cancel ends the scrubber for a finger
    // other than the first.
    const Vec2 button = GameDriver::worldCenter(level->scrubberItem());
    press(d, 1, button);
    EXPECT_EQ(level->scrubberHeld(), 1);
    moveTo(d, 1, button, Vec2(280, 273), 4);
    d.cancel(1, Vec2(280, 273));
    d.step();
    EXPECT_EQ(level->scrubberHeld(), 0);
    d.runFor(0.6);
    EXPECT_TRUE(level->scrubberMenu()->isVisible());
    EXPECT_EQ(level->scrubberSprite()->getPosition(), Vec2(2270, 86));
}

TEST_F(Level3, BackKeyStopsEffectsClicksAndFadesToTheMapFromAnyStep)
{
    // A vegetable is held when the key comes, so the way back is tried in the middle of a drag and
    // not from an idle level.
    press(d, 0, vegetableOnTable(level)->getPosition());
    d.clearEvents();
    d.back();
    d.step();
    EXPECT_EQ(countOf(d.sounds(), "OTHER BUTTON.mp3"), 1);
    // The effects stop first, then the click sounds.
    int lastStop = -1, click = -1, i = 0;
    // The events lie in the order they happened, so their indexes can be compared, and -1 means
    // not found. A stop that came after the click would cut the click sound off.
    for (const engine::events::Event& e : d.events()) {
        if (e.kind == engine::events::Kind::Stop && e.details == "all")
            lastStop = i;
        if (e.kind == engine::events::Kind::Sound && e.details == "OTHER BUTTON.mp3")
            click = i;
        ++i;
    }
    EXPECT_GE(lastStop, 0);
    EXPECT_GT(click, lastStop);
    EXPECT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 1.2));
}
