// Level 5's rules one by one: the layout, the world, the heap's life, the hint, the meals, the
// praise order, the heap's growth, the leaf, the door runs, the scenery taps and the touch routing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GB2ShapeCache.h"
#include "Globals.h"
#include "engine/events.h"
#include "engine/particles.h"
#include "engine/texture.h"
#include "test_level5_support.h"

using engine::Vec2;
using engine::events::Kind;
using namespace level5;

namespace {

// A null sprite or a sprite with no texture gives an empty string, so a comparison with a picture
// name fails as an ordinary expectation and the test doesn't crash on a null pointer.
std::string pictureOf(const engine::Sprite* s)
{
    return s && s->getTexture() ? s->getTexture()->name() : std::string();
}

// The index of a node among its parent's children in draw order.
int drawIndex(const engine::Node* n)
{
    // The node must have a parent, since the pointer is followed unchecked. The list is bound by
    // reference, not copied, and the position found is good only until children are added or
    // reordered, so callers ask again after each change.
    const std::vector<engine::Node*>& all = n->getParent()->getChildren();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == n)
            return static_cast<int>(i);
    // A node missing from its parent's list gives -1, which sorts before every real index in the
    // callers' greater-than comparison.
    return -1;
}

// Google Test builds a new fixture for each test, so every test starts with its own driver and a
// freshly opened level, and no meals, growth or praise order carry over. Most tests call endHint
// first, because no bug eats while the hint runs. Then they drive fingers through the driver and
// read the result from the level's accessors.
class Level5 : public ::testing::Test {
protected:
    void SetUp() override
    {
        level = openLevel(d);
        // A fatal failure in SetUp makes Google Test skip the test body, so the tests may use the
        // level pointer without checking it again.
        ASSERT_NE(level, nullptr);
    }
    // Ends the hint with a tap where nothing answers.
    void endHint()
    {
        // The ASSERT below returns from this helper alone. The calling test runs on after a
        // failure here, so its later failures may just be consequences of a hint that is still
        // running.
        d.tap(kEmptySky);
        ASSERT_EQ(level->hintRunning(), 0);
    }
    // n quick waste meals in a row.
    void meals(int n)
    {
        // Stops at the first meal that fails, but, as in endHint, the caller still goes on. The
        // message counts from 1, so "meal 6" is the sixth meal of this call, not of the whole
        // test.
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(quickMeal(d, level)) << "meal " << i + 1;
    }

    GameDriver d;
    // A borrowed pointer that the fixture never deletes. Once a test has left for another scene it
    // must not be used; the back key test reads only the driver and the global Which_level after
    // the map appears.
    FERTILISER_PHASE* level = nullptr;
};

// ---- set-up ----

struct Placed {
    // One expected picture in the scene. Position and z are compared exactly, while scale is
    // checked on the x axis only.
    const char* picture;
    Vec2 position;
    int z;
    float scale;
};

TEST_F(Level5, EveryPictureOfTheCornerStandsWhereItBelongs)
{
    // Each picture named here must occur exactly once in the scene; those used twice are counted
    // after the loop. The numbers in the bug file names aren't the bug indices: Ph2_Bug_3_1 at
    // (403, 260) is bug 2 and Ph2_Bug_2_1 at (781, 230) is bug 3.
    const Placed table[] = {
        {"COMMON_SKY.png", {512, 548}, 0, 1.0f},
        {"FERTILISER_Land.png", {512, 116}, 0, 1.0f},
        {"FERTILISER_Fence.png", {519, 311}, 0, 2.0f},
        {"FERTILISER_Tree_Branch1.png", {45, 570}, 0, 1.0f},
        {"FERTILISER_Tree_Branch2.png", {881, 625}, 0, 1.0f},
        {"FERTILISER_DUMP_FENCE_Back.png", {506, 230}, 0, 1.0f},
        {"FERTILISER_DUMP_2.png", {396.240662f, 261.107025f}, 50, 1.0f},
        {"FERTILISER_DUMP_4.png", {572.960083f, 217.170364f}, 52, 1.0f},
        {"FERTILISER_DUMP_7.png", {772.701721f, 201.20076f}, 55, 1.0f},
        {"FERTILIZER_lips_1.png", {509.081696f, 333.983521f}, 51, 1.0f},
        {"FERTILISER_BUG_1_1.png", {600, 190}, 51, 1.0f},
        {"Ph2_Bug_3_1.png", {403, 260}, 54, 1.0f},
        {"Ph2_Bug_2_1.png", {781, 230}, 49, 1.0f},
        {"FERTILISER_DUMP_FENCE_Front_Part_2.png", {533, 232}, 100, 1.0f},
        {"FERTILISER_Fence_Door.png", {795, 201}, 140, 1.0f},
        {"COMMON_WASTE_BAG_BACK.png", {490, 80}, 180, 1.0f},
        {"COMMON_WASTE_BAG_FRONT.png", {490, 80}, 200, 1.0f},
        {"COMMON_FERTILISER_BUCKET_BACK.png", {680, 80}, 120, 1.0f},
        {"COMMON_FERTILISER_BUCKET_FRONT.png", {680, 80}, 140, 1.0f},
        {"FERTILISER_Sunflower.png", {950, 100}, 150, 1.0f},
        {"FERTILISER_Flower_Bush_Front.png", {512, 100}, 151, 1.0f},
        {"FERTILISER_Green_Bush_Front.png", {512, 55}, 151, 1.0f},
        {"FERTILISER_Fall_Leaf.png", {143, 745}, 200, 1.2f},
        {"COMMON_HAND_HINT.png", {540, 100}, 2000, 1.0f},
    };
    for (const Placed& p : table) {
        const std::vector<engine::Node*> found = d.byTexture(p.picture);
        // This has to be fatal, because the next lines read found[0], which doesn't exist when the
        // picture is missing.
        ASSERT_EQ(found.size(), 1u) << p.picture;
        EXPECT_EQ(found[0]->getPosition(), p.position) << p.picture;
        EXPECT_EQ(found[0]->getLocalZOrder(), p.z) << p.picture;
        EXPECT_FLOAT_EQ(found[0]->getScaleX(), p.scale) << p.picture;
    }
    EXPECT_EQ(d.byTexture("FERTILISER_Tree.png").size(), 2u);
    EXPECT_EQ(d.byTexture("COMMON_BRANCH_BUSH2.png").size(), 2u);
    EXPECT_EQ(level->bush(1)->getLocalZOrder(), 200);
    EXPECT_EQ(level->bush(2)->getLocalZOrder(), 180);
    // With the anchor at the middle of the bottom edge, a growing heap piece rises from its base
    // and the sunflower turns about its foot. A centred anchor would push the piece below its base
    // as it grows and swing the flower's foot sideways.
    EXPECT_EQ(level->heapPiece(1)->getAnchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_EQ(level->sunflower()->getAnchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_FLOAT_EQ(level->leaf()->getRotation(), 50.0f);
    EXPECT_FALSE(level->hand()->isVisible());
    EXPECT_FALSE(level->bucketManure()->isVisible());
    EXPECT_FLOAT_EQ(level->manurePortion()->getScale(), 0.3f);
    EXPECT_FLOAT_EQ(level->bucketManure()->getScale(), 0.6f);
    EXPECT_EQ(d.byTexture("COMMON_WASTE_BAG_BACK.png")[0]->getColor(), engine::Color3B(90, 138, 8));
    EXPECT_EQ(d.byTexture("COMMON_WASTE_BAG_FRONT.png")[0]->getColor(), engine::Color3B(154, 186, 8));
    // The face lies in its own layer, above the heap.
    EXPECT_EQ(level->lips()->getParent(), level->faceLayer());
    EXPECT_EQ(level->faceLayer()->getLocalZOrder(), 100);
    EXPECT_FALSE(level->eyeClosed(0)->isVisible());
    EXPECT_EQ(level->eyeClosed(1)->getPosition(), level->eyeOpen(1)->getPosition());
    // Particles parked off screen.
    EXPECT_EQ(level->doorParticles()->getPosition(), Vec2(100000, 10000));
    EXPECT_EQ(level->doorParticles()->getLocalZOrder(), 1000);
    EXPECT_EQ(level->leafParticles(2)->getPosition(), Vec2(10000, 10000));
    EXPECT_EQ(d.byParticleFile("Leaf_Particles.plist").size(), 2u);
    // The frame: overlay, level number, analytics.
    EXPECT_EQ(level->getChildByTag(900)->getLocalZOrder(), 450000);
    EXPECT_EQ(Which_level, 5);
    // Adds a bool, so it counts the host calls that contain both texts. Exactly one is expected: a
    // second would mean that the set-up ran or reported twice.
    int reports = 0;
    for (const std::string& call : d.hostCalls())
        reports += call.find(" sendScreen ") != std::string::npos &&
                   call.find("Tindlebrook_FERTILISER_PHASE") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(Level5, TheWorldHasItsGroundItsAnchorLineAndOnePieceThatFallsIntoTheBag)
{
    b2World* world = level->physicsWorld();
    EXPECT_EQ(world->GetGravity(), b2Vec2(0.0f, -18.0f));
    EXPECT_TRUE(world->GetAllowSleeping());
    EXPECT_TRUE(world->GetContinuousPhysics());
    int edges = 0;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        // Waste bodies carry their sprite in the user data, so a body without it is taken for
        // fixed scenery and must be static. The piece dropped at set-up is passed over here.
        if (b->GetUserData().pointer)
            continue;
        EXPECT_EQ(b->GetType(), b2_staticBody);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
            // Category 1 with a full mask and group 0 lets the edges collide with bodies of every
            // category whose own mask accepts category 1. A narrower mask could let the waste fall
            // through the bag floor.
            EXPECT_EQ(f->GetFilterData().categoryBits, 1);
            EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
            EXPECT_EQ(f->GetFilterData().groupIndex, 0);
            if (f->GetType() == b2Shape::e_edge)
                ++edges;
        }
    }
    EXPECT_EQ(edges, 6);
    // The anchor: a flat line at height 0 from x -1024 to 1024.
    b2Fixture* line = level->anchorBody()->GetFixtureList();
    ASSERT_NE(line, nullptr);
    // The physics world runs at 32 design units a metre, hence the factor below. Box2D pads an
    // edge's box by its small polygon radius, about 0.3 units here, and the tolerance of 1 unit
    // takes that in.
    const b2AABB box = line->GetAABB(0);
    EXPECT_NEAR(box.lowerBound.x * 32, -1024, 1.0);
    EXPECT_NEAR(box.upperBound.x * 32, 1024, 1.0);
    EXPECT_NEAR(box.upperBound.y * 32, 0, 1.0);

    // The first piece drops and rests inside the bag walls, on the floor.
    ASSERT_EQ(wasteBodies(level), 1);
    // The kind of the first piece isn't fixed for the test, so it is looked up instead of assumed.
    // The 1.5 s then let the piece drop and come to rest; measured earlier, its box could still be
    // above the bag floor at 120.
    const int kind = liveWaste(level);
    d.runFor(1.5);
    engine::Sprite* piece = level->wasteSprite(kind);
    const engine::Rect r = piece->getBoundingBox();
    EXPECT_GT(r.getMinX(), 417.0f);
    EXPECT_LT(r.getMaxX(), 581.0f);
    EXPECT_NEAR(r.getMinY(), 120.0f, 6.0f);
    EXPECT_EQ(level->wasteCount(kind), 1);
    EXPECT_EQ(count(d.sounds(), "Drad 3.mp3"), 1);
}

TEST_F(Level5, EveryKindOfWasteHasItsPictureBodyAndPlace)
{
    const struct {
        // A lambda without captures converts to a plain function pointer, so each row can name a
        // different member function in a simple table.
        void (*add)(FERTILISER_PHASE*);
        int kind;
        const char* picture;
        Vec2 start;
    } table[] = {
        {[](FERTILISER_PHASE* l) { l->Add_Waste1(); }, 1, "CARROT_WASTE.png", {490, 170}},
        {[](FERTILISER_PHASE* l) { l->Add_Waste2(); }, 2, "TOMATO_WASTE.png", {490, 170}},
        {[](FERTILISER_PHASE* l) { l->Add_Waste3(); }, 3, "ONION_WASTE.png", {490, 170}},
        {[](FERTILISER_PHASE* l) { l->Add_Waste4(); }, 4, "POTATO_WASTE.png", {490, 200}},
        {[](FERTILISER_PHASE* l) { l->Add_Waste5(); }, 5, "PUMPKIN_WASTE.png", {490, 170}},
    };
    for (const auto& row : table) {
        // Set-up has already added one piece, which may be of the row's kind, so the count is
        // compared with its earlier value and not with 1.
        const int before = level->wasteCount(row.kind);
        row.add(level);
        EXPECT_EQ(level->wasteCount(row.kind), before + 1) << row.picture;
        engine::Sprite* s = level->wasteSprite(row.kind);
        b2Body* b = level->wasteBody(row.kind);
        ASSERT_NE(b, nullptr) << row.picture;
        EXPECT_EQ(pictureOf(s), row.picture);
        // No frame has run since the piece was added, so sprite and body still stand at the start
        // point. One d.step() before these checks would let gravity move them.
        EXPECT_EQ(s->getPosition(), row.start) << row.picture;
        // The body points back to its sprite. The lookup must now give the newest piece of the
        // kind, even if the set-up piece was of the same kind.
        EXPECT_EQ(reinterpret_cast<engine::Sprite*>(b->GetUserData().pointer), s);
        EXPECT_EQ(b->GetType(), b2_dynamicBody);
        EXPECT_NEAR(b->GetPosition().x * 32, row.start.x, 1e-3);
        EXPECT_NEAR(b->GetPosition().y * 32, row.start.y, 1e-3);
        EXPECT_NE(b->GetFixtureList(), nullptr) << "fixtures from the shape file";
        EXPECT_FALSE(b->IsFixedRotation());
        // The carrot is left out because its z isn't a constant 190: it rises with the number of
        // carrots, as the next test checks.
        if (row.kind != 1) {
            EXPECT_EQ(s->getLocalZOrder(), 190) << row.picture;
        }
    }
}

TEST_F(Level5, FromTheTenthCarrotOnTheCarrotLiesInFrontOfTheBag)
{
    engine::Node* bagFront = d.byTexture("COMMON_WASTE_BAG_FRONT.png")[0];
    // This is 1 when the set-up piece happened to be a carrot and 0 otherwise. Starting from it
    // keeps n equal to the carrot's running number in both cases.
    const int already = level->wasteCount(1);
    for (int n = already + 1; n <= 10; ++n) {
        level->Add_Waste1();
        engine::Sprite* carrot = level->wasteSprite(1);
        // Carrot 9 gets z 199 and stays behind the bag front at 200. Carrot 10 gets 200, a tie,
        // and is drawn in front because it was added later. That is why the next check compares
        // draw positions and not z values.
        EXPECT_EQ(carrot->getLocalZOrder(), 190 + n);
        EXPECT_EQ(drawIndex(carrot) > drawIndex(bagFront), n >= 10) << "carrot " << n;
    }
}

// ---- the heap's life ----

TEST_F(Level5, TheBugsChangePictureEverySecondBugThreeOneTickBehind)
{
    // Bugs 1 and 2 change at every tick; bug 3's first tick shows its first picture again.
    const char* const expected[4][3] = {
        {"FERTILISER_BUG_1_2.png", "Ph2_Bug_3_2.png", "Ph2_Bug_2_1.png"},
        {"FERTILISER_BUG_1_1.png", "Ph2_Bug_3_1.png", "Ph2_Bug_2_2.png"},
        {"FERTILISER_BUG_1_2.png", "Ph2_Bug_3_2.png", "Ph2_Bug_2_1.png"},
        {"FERTILISER_BUG_1_1.png", "Ph2_Bug_3_1.png", "Ph2_Bug_2_2.png"},
    };
    EXPECT_EQ(pictureOf(level->bug(3)), "Ph2_Bug_2_1.png");
    // Read each tick half a second after it.
    d.runFor(0.5);
    // Reading half a second from the ticks keeps a frame of timing error from picking the
    // neighbouring picture: the first read comes at about 1.5 s, between the ticks at 1 s and 2 s.
    for (int tick = 0; tick < 4; ++tick) {
        d.runFor(1.0);
        for (int b = 1; b <= 3; ++b)
            EXPECT_EQ(pictureOf(level->bug(b)), expected[tick][b - 1]) << "tick " << tick + 1 << " bug " << b;
    }
}

TEST_F(Level5, TheHeapBlinksAndEveryExpressionEndsOnTheNormalLips)
{
    // The closed eyes show at the 3 s blink and hide 0.3 s later.
    d.runFor(3.05);
    // The look at 3.05 s falls inside the blink, which lasts from 3.0 s to 3.3 s, and the one 0.35
    // s later falls just after it. A single longer wait would miss the closed eyes altogether.
    EXPECT_TRUE(level->eyeClosed(0)->isVisible());
    EXPECT_TRUE(level->eyeClosed(1)->isVisible());
    d.runFor(0.35);
    EXPECT_FALSE(level->eyeClosed(0)->isVisible());

    // Six expressions in a row: each is back to lips 1 1.5 s later; a yawn has its sound.
    d.clearEvents();
    // The test doesn't know which expression comes next, so it counts the lips 3 pictures it sees
    // and expects as many yawn sounds. Zero yawns in six tries is a valid outcome.
    int yawns = 0;
    for (int i = 0; i < 6; ++i) {
        level->Dump_Lips_Expression();
        const std::string face = pictureOf(level->lips());
        yawns += face == "FERTILIZER_lips_3.png";
        // Looks at 1.45 s and 1.55 s bracket the return at 1.5 s: the face must still be there at
        // the first and gone at the second.
        d.runFor(1.45);
        EXPECT_EQ(pictureOf(level->lips()), face) << "expression " << i;
        d.runFor(0.1);
        EXPECT_EQ(pictureOf(level->lips()), "FERTILIZER_lips_1.png") << "expression " << i;
    }
    EXPECT_EQ(count(d.sounds(), "Yawn.mp3"), yawns);
}

TEST_F(Level5, TheEyesFollowTheFingerAndGoHomeWhenItLifts)
{
    d.runFor(0.8);
    const Vec2 ball = level->eyeball(0)->getPosition();
    const Vec2 eye = level->eyeOpen(1)->getPosition();
    const Vec2 lips = level->lips()->getPosition();
    // A finger at the top centre: the eyeballs move by (0, 10.02), the others by (0, 3.34).
    press(d, 0, Vec2(512, 768));
    // The shifts fit the finger's offset from (512, 434), times 0.03 for the eyeballs and 0.01 for
    // lids and lips. At (512, 768) the offset is (0, 334), which gives 10.02 and 3.34. At (312,
    // 434) it is (-200, 0), which gives -6 and -2 further down.
    EXPECT_NEAR(level->eyeball(0)->getPositionY() - ball.y, 10.02f, 1e-3f);
    EXPECT_NEAR(level->eyeball(0)->getPositionX() - ball.x, 0.0f, 1e-4f);
    EXPECT_NEAR(level->eyeOpen(1)->getPositionY() - eye.y, 3.34f, 1e-3f);
    EXPECT_NEAR(level->lips()->getPositionY() - lips.y, 3.34f, 1e-3f);
    EXPECT_NEAR(level->eyeClosed(1)->getPositionY() - eye.y, 3.34f, 1e-3f);
    // A move to the left follows as well.
    slide(d, 0, Vec2(512, 768), Vec2(312, 434), 4);
    EXPECT_NEAR(level->eyeball(0)->getPositionX() - ball.x, -6.0f, 1e-3f);
    EXPECT_NEAR(level->eyeOpen(1)->getPositionX() - eye.x, -2.0f, 1e-3f);
    release(d, 0, Vec2(312, 434));
    d.runFor(0.35);
    // The comparison is exact, so the face must return to its stored places and not merely undo
    // its last shift; otherwise small rounding errors could add up over many touches.
    EXPECT_EQ(level->eyeball(0)->getPosition(), ball);
    EXPECT_EQ(level->eyeOpen(1)->getPosition(), eye);
    EXPECT_EQ(level->lips()->getPosition(), lips);
}

// ---- the opening hint ----

TEST_F(Level5, BeforeTheFirstTouchBugTwoBobsAndNoBugEats)
{
    d.runFor(0.75);
    EXPECT_TRUE(level->hand()->isVisible());
    d.runFor(0.3);
    EXPECT_EQ(level->bug(2)->getPosition(), Vec2(403, 310)) << "bug 2 bobs up with the hand";
    // The waste put right onto the raised bug stays uneaten while the hint runs.
    const int kind = liveWaste(level);
    const Vec2 at = level->bug(2)->getPosition();
    // Sets the body straight onto the bug, in metres, so no finger is needed: a touch would end
    // the hint and spoil the case. The step after it gives the level a frame in which it could
    // wrongly see a meal.
    level->wasteBody(kind)->SetTransform(b2Vec2(at.x / 32, at.y / 32), 0);
    d.step();
    EXPECT_EQ(level->eatenCount(), 0);
    EXPECT_NE(level->wasteBody(kind), nullptr);
    d.runFor(3.0);
    EXPECT_EQ(level->peepingBug(), 0);
    EXPECT_EQ(level->eatenCount(), 0);
}

TEST_F(Level5, TheFirstTouchEndsTheHintAndTheFirstPeepComesSixSecondsLater)
{
    d.runFor(1.0);
    ASSERT_TRUE(level->hand()->isVisible());
    d.clearEvents();
    d.tap(kEmptySky);
    // Taken after the tap, which itself uses up frames, so the 6 s are checked with a tolerance of
    // three frames.
    const double tapped = d.totalTime();
    EXPECT_EQ(level->hand()->getPosition(), Vec2(10000, 10000));
    EXPECT_EQ(level->hand()->getNumberOfRunningActions(), 0u);
    d.runFor(1.3);
    EXPECT_EQ(level->bug(2)->getPosition(), Vec2(403, 260)) << "bug 2 back at rest";
    ASSERT_TRUE(d.runUntil([&] { return level->peepingBug() != 0; }, 6.0));
    EXPECT_NEAR(d.totalTime() - tapped, 6.0, 3 * kFrame);
    const int c = level->peepingBug();
    d.runFor(0.25);
    // Bugs are numbered from 1 and the tables from 0, hence c - 1. The 0.25 s run before this is
    // enough for the bug to be fully raised.
    EXPECT_EQ(level->bug(c)->getPosition(), kBugRest[c - 1] + Vec2(0, kBugRaise[c - 1]));
    const char* peep = c == 2 ? "Charactor motion.mp3" : "cartoom laugh.mp3";
    EXPECT_EQ(count(d.sounds(), peep), 1);
    // Out for 2.5 s, then every bug goes home in 0.5 s.
    d.runFor(2.3);
    EXPECT_EQ(level->peepingBug(), 0);
    d.runFor(0.55);
    for (int b = 1; b <= 3; ++b)
        EXPECT_EQ(level->bug(b)->getPosition(), kBugRest[b - 1]) << "bug " << b;
}

TEST_F(Level5, ATouchBeforeTheHintStartsKeepsTheHandAway)
{
    d.tap(kEmptySky);
    ASSERT_EQ(level->hintRunning(), 0);
    // Without a touch the hand shows within 0.75 s, as the earlier hint test checks, so 2 s are
    // ample to catch a start that the tap failed to call off.
    d.runFor(2.0);
    EXPECT_FALSE(level->hand()->isVisible()) << "the hint must not start after the child began";
    EXPECT_EQ(level->hand()->getNumberOfRunningActions(), 0u);
}

// ---- waste meals ----

TEST_F(Level5, WasteDroppedOnABugThatIsNotOutIsNotEaten)
{
    endHint();
    const int kind = liveWaste(level);
    ASSERT_TRUE(carryWasteTo(d, level, 0, 2));
    // The carry leaves the finger down, so these checks see the piece while it is held. The child
    // with tag 900 is the settings overlay; it must vanish for the drag and return on release, or
    // the child would be left without its button.
    EXPECT_TRUE(level->isDragging());
    EXPECT_FALSE(level->getChildByTag(900)->isVisible()) << "hidden while a piece is held";
    EXPECT_TRUE(level->wasteBody(kind)->IsFixedRotation());
    release(d, 0, level->bug(2)->getPosition());
    EXPECT_EQ(level->mouseJoint(), nullptr);
    EXPECT_TRUE(level->getChildByTag(900)->isVisible());
    d.runFor(1.0);
    EXPECT_EQ(level->eatenCount(), 0);
    EXPECT_NE(level->wasteBody(kind), nullptr);
    EXPECT_TRUE(level->wasteBody(kind)->IsFixedRotation()) << "it stays fixed once grabbed";
}

TEST_F(Level5, AHeldPieceCannotPassThroughTheBagWalls)
{
    endHint();
    d.runFor(1.0);
    const int kind = liveWaste(level);
    const Vec2 p = level->wasteSprite(kind)->getPosition();
    press(d, 0, p);
    ASSERT_NE(level->mouseJoint(), nullptr);
    // Straight to the right at floor height: the right wall holds it back.
    slide(d, 0, p, Vec2(700, p.y), 20);
    d.runFor(0.3);
    EXPECT_LT(level->wasteSprite(kind)->getBoundingBox().getMaxX(), 581.0f + 2.0f);
    release(d, 0, Vec2(700, p.y));
}

TEST_F(Level5, AWasteMealPraisesShakesTheDoorAndDropsANewPieceHalfASecondLater)
{
    endHint();
    ASSERT_GE(peepNow(d, level), 1);
    const int c = level->peepingBug();
    const int kind = liveWaste(level);
    // Kept before the meal, because once the next piece drops, wasteSprite(kind) may name the new
    // sprite instead of the eaten one.
    engine::Sprite* sprite = level->wasteSprite(kind);
    d.clearEvents();
    ASSERT_TRUE(carryWasteTo(d, level, 0, c));
    ASSERT_TRUE(d.runUntil([&] { return level->eatenCount() == 1; }, 0.3));
    const std::vector<double> praised = soundTimes(d, kPraise[0]);
    ASSERT_EQ(praised.size(), 1u);
    // The praise plays at the meal itself, so its time stamp serves as time zero for every delay
    // below. The delays are checked to 2.5 frames, since timers can only fire on frame boundaries.
    const double meal = praised[0];
    EXPECT_EQ(level->mouseJoint(), nullptr);
    EXPECT_FALSE(level->isDragging());
    // Box2D destroys a body's joints together with the body, so the level has to drop its own
    // joint pointer in the same moment. A pointer left over would be used by the next move or lift
    // of the finger, which is still down here.
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 0);
    EXPECT_EQ(wasteBodies(level), 0);
    EXPECT_EQ(level->peepingBug(), 0);
    EXPECT_EQ(praiseLines(d), std::vector<std::string>{kPraise[0]});
    EXPECT_EQ(level->manureReady(), 1);
    // The door hops after 0.5 s and sparkles at 0.7 s; the piece flies into the mouth.
    const float doorY = level->door()->getPositionY();
    ASSERT_TRUE(d.runUntil([&] { return wasteBodies(level) == 1; }, 0.7));
    const std::vector<double> drops = soundTimes(d, "Drad 3.mp3");
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_NEAR(drops[0] - meal, 0.5, 2.5 * kFrame) << "the next piece, 0.5 s after the meal";
    ASSERT_TRUE(d.runUntil([&] { return d.totalTime() >= meal + 0.6; }, 0.7));
    EXPECT_GT(level->door()->getPositionY(), doorY + 5.0f) << "the door hops";
    d.runFor(0.15);
    const std::vector<double> sparkle = soundTimes(d, "Partical_small.mp3");
    ASSERT_EQ(sparkle.size(), 1u);
    EXPECT_NEAR(sparkle[0] - meal, 0.7, 2.5 * kFrame);
    EXPECT_EQ(level->doorParticles()->getPosition(), Vec2(795, 201));
    d.runFor(0.5);
    EXPECT_NEAR(level->door()->getPositionY(), doorY, 1e-3f);
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.0f);
    EXPECT_EQ(sprite->getParent(), level) << "eaten sprites stay in the layer";
    // The finger has been down since the carry. Its lift now finds no piece to let go and must
    // pass without effect.
    release(d, 0, Vec2(600, 400));
}

TEST_F(Level5, TheFourPraiseLinesComeInOrderAndStartAgain)
{
    endHint();
    d.clearEvents();
    meals(6);
    const std::vector<std::string> expected = {kPraise[0], kPraise[1], kPraise[2], kPraise[3], kPraise[0], kPraise[1]};
    EXPECT_EQ(praiseLines(d), expected);
}

TEST_F(Level5, TheHeapGrowsFromTheSixthWasteMealUpToItsLimit)
{
    endHint();
    const float faceY = level->faceLayer()->getPositionY();
    // After meal n (settled): heap pieces 1 to 3 at this scale, face raised by this much.
    const struct {
        int meal;
        float scale;
        float face;
        int growth;
    } table[] = {
        {5, 1.00f, 0, 0},  {6, 1.03f, 10, 1},  {7, 1.06f, 20, 2},  {8, 1.09f, 30, 3},
        {9, 1.12f, 40, 4}, {10, 1.15f, 40, 5}, {11, 1.15f, 40, 6},
    };
    int done = 0;
    for (const auto& row : table) {
        // The meals add up from row to row because no door tap resets them: five for the first
        // row, then one for each further row.
        meals(row.meal - done);
        done = row.meal;
        d.runFor(1.0);
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(level->heapPiece(i)->getScaleX(), row.scale, 1e-4f) << "meal " << row.meal << " piece " << i;
        EXPECT_FLOAT_EQ(level->heapPiece(4)->getScaleX(), 1.0f);
        EXPECT_NEAR(level->faceLayer()->getPositionY() - faceY, row.face, 1e-3f) << "meal " << row.meal;
        EXPECT_EQ(level->heapGrowth(), row.growth);
    }
}

TEST_F(Level5, ASecondFingerOnTheHeldPieceLeavesOneJointOnly)
{
    endHint();
    d.runFor(1.0);
    const int kind = liveWaste(level);
    const Vec2 p = level->wasteSprite(kind)->getPosition();
    press(d, 0, p);
    ASSERT_NE(level->mouseJoint(), nullptr);
    press(d, 1, level->wasteSprite(kind)->getPosition());
    // A second joint would overwrite the level's single pointer to the first, which could then
    // never be removed and would go on pulling at the piece.
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 1);
    // Either finger's lift lets the piece go for good.
    release(d, 1, p);
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 0);
    EXPECT_EQ(level->mouseJoint(), nullptr);
    release(d, 0, p);
}

TEST_F(Level5, ACancelledTouchLetsThePieceGo)
{
    endHint();
    d.runFor(1.0);
    const Vec2 p = level->wasteSprite(liveWaste(level))->getPosition();
    press(d, 0, p);
    ASSERT_NE(level->mouseJoint(), nullptr);
    // The system can end a touch without a lift. It has to clear the joint and bring back the
    // overlay just as a lift does, or the piece would hang on a finger that is gone.
    d.cancel(0, p);
    d.step();
    EXPECT_EQ(level->mouseJoint(), nullptr);
    EXPECT_TRUE(level->getChildByTag(900)->isVisible());
}

TEST_F(Level5, FiveFingersAtOnceFollowTheFirstAndTheLastSteersThePiece)
{
    endHint();
    d.runFor(1.0);
    const Vec2 p = level->wasteSprite(liveWaste(level))->getPosition();
    press(d, 0, p);
    ASSERT_NE(level->mouseJoint(), nullptr);
    for (int f = 1; f < 5; ++f)
        press(d, f, Vec2(100.0f + 150.0f * f, 650));
    // A sixth finger is beyond what the host reports; it must not disturb anything.
    press(d, 5, Vec2(900, 700));
    // Both moves arrive before the same step, so the two fingers compete for one joint. The target
    // ends at (700, 500), the place of finger 4, and not 5 units above the piece, where finger 0
    // is.
    d.move(0, p + Vec2(0, 5));
    d.move(4, Vec2(700, 500));
    d.step();
    const b2Vec2 target = level->mouseJoint()->GetTarget();
    EXPECT_NEAR(target.x * 32, 700, 1e-3);
    EXPECT_NEAR(target.y * 32, 500, 1e-3);
    for (int f = 0; f < 6; ++f)
        d.up(f, Vec2(700, 500));
    d.step();
    EXPECT_EQ(level->mouseJoint(), nullptr);
}

// ---- the leaf ----

TEST_F(Level5, TheLeafFallsEveryTenSecondsWhileNobodyTouchesIt)
{
    d.runFor(0.9);
    EXPECT_EQ(level->leaf()->getPosition(), Vec2(143, 745)) << "it hangs for 1.0 s";
    // This look, at about 8.1 s, comes just after the 1 s of hanging and the 7 s fall are over.
    // The later ones at about 11.0 s and 11.2 s lie around the end of the 3 s rest at the bottom.
    d.runFor(0.2 + 7.0);
    EXPECT_NEAR(level->leaf()->getPositionY(), -20.0f, 1e-3f);
    d.runFor(2.9);
    EXPECT_NEAR(level->leaf()->getPositionY(), -20.0f, 1e-3f) << "3 s at the bottom";
    d.runFor(0.2);
    EXPECT_GT(level->leaf()->getPositionY(), 700.0f) << "back at its start, falling again";
}

TEST_F(Level5, TheLeafLetGoFallsInATimeSetByItsHeight)
{
    const struct {
        float y;
        float fallTime;
    } table[] = {{300, 4.5f}, {100, 2.0f}, {600, 7.0f}, {256, 2.0f}, {512, 4.5f}};
    // Past the first fall's start (1.0 s after set-up), which would restart the fall.
    d.runFor(1.2);
    for (const auto& row : table) {
        const Vec2 leafAt = boxCentre(level->leaf());
        press(d, 0, leafAt);
        ASSERT_EQ(level->leafState(), 1) << row.y;
        // A held leaf has fall time 0; the time for its height is chosen on release. After the
        // rest at the bottom it is 7.0 again for the fall from the top, as the end of each round
        // checks.
        EXPECT_FLOAT_EQ(level->leafFallTime(), 0.0f);
        slide(d, 0, leafAt, Vec2(300, row.y), 6);
        EXPECT_EQ(level->leaf()->getPosition(), Vec2(300, row.y));
        EXPECT_FALSE(level->getChildByTag(900)->isVisible());
        release(d, 0, Vec2(300, row.y));
        EXPECT_EQ(level->leafState(), 0);
        EXPECT_TRUE(level->getChildByTag(900)->isVisible());
        EXPECT_FLOAT_EQ(level->leafFallTime(), row.fallTime) << row.y;
        d.runFor(row.fallTime - 0.1);
        EXPECT_GT(level->leaf()->getPositionY(), -20.0f) << row.y;
        d.runFor(0.15);
        EXPECT_NEAR(level->leaf()->getPositionY(), -20.0f, 1e-3f) << row.y;
        d.runFor(3.0);
        EXPECT_GT(level->leaf()->getPositionY(), 650.0f) << "back at its start: " << row.y;
        EXPECT_FLOAT_EQ(level->leafFallTime(), 7.0f);
    }
}

TEST_F(Level5, ALeafOutsideTheLayerFallsAtOnce)
{
    // With the screen squeezed to half its height the bottom of the screen lies below the layer.
    d.scaleMyView("49");
    d.runFor(0.6);
    ASSERT_FLOAT_EQ(level->getScaleY(), 0.5f);
    // Touches are given in screen points, so the leaf's place in the layer has to be converted
    // while the layer is squeezed.
    const Vec2 leafOnScreen = level->convertToWorldSpace(boxCentre(level->leaf()));
    press(d, 0, leafOnScreen);
    ASSERT_EQ(level->leafState(), 1);
    slide(d, 0, leafOnScreen, Vec2(300, 100), 6);
    // Screen height 100 is far below the squeezed layer: 768 - (768 - 100) * 2 = -568 in the
    // layer's own units. The leaf is already under its resting height of -20, so the fall takes no
    // time and puts it there at once.
    EXPECT_LT(level->leaf()->getPositionY(), 0.0f);
    release(d, 0, Vec2(300, 100));
    EXPECT_FLOAT_EQ(level->leafFallTime(), 0.0f);
    d.runFor(0.1);
    EXPECT_NEAR(level->leaf()->getPositionY(), -20.0f, 1e-3f);
}

TEST_F(Level5, ALeafMealCountsShakesTheDoorButIsNotPraised)
{
    endHint();
    // Past the first fall's start (1.0 s after set-up), whose pending call would take the place
    // of the meal's.
    d.runFor(1.2);
    const Vec2 leafAt = boxCentre(level->leaf());
    // The leaf is taken before the bug is called out, so it can't fall away while the test waits
    // for the bug.
    press(d, 0, leafAt);
    ASSERT_EQ(level->leafState(), 1);
    ASSERT_GE(peepNow(d, level), 1);
    const int c = level->peepingBug();
    d.clearEvents();
    // Where the eaten leaf ends for bugs 1 to 3, indexed with c - 1.
    const Vec2 mouth[3] = {{600, 303}, {403, 303}, {780, 311}};
    const Vec2 to = level->bug(c)->getPosition();
    double meal = -1;
    // Moves the finger by hand instead of calling slide, so the loop stops in the very frame of
    // the meal and can note its time. The -1 stands for no meal yet.
    for (int i = 1; i <= 8 && meal < 0; ++i) {
        d.move(0, leafAt + (to - leafAt) * (i / 8.0f));
        d.step();
        if (level->leafState() == 2)
            meal = d.totalTime();
    }
    ASSERT_EQ(level->leafState(), 2);
    EXPECT_EQ(level->eatenCount(), 1);
    EXPECT_EQ(level->peepingBug(), 0);
    EXPECT_EQ(level->manureReady(), 1);
    EXPECT_TRUE(praiseLines(d).empty());
    EXPECT_EQ(level->heapGrowth(), 0);
    EXPECT_TRUE(level->getChildByTag(900)->isVisible());
    d.runFor(0.3);
    EXPECT_EQ(level->leaf()->getPosition(), mouth[c - 1]);
    release(d, 0, Vec2(600, 500));
    EXPECT_EQ(level->leafState(), 2) << "a lift after the meal is no release";
    // Back at its start 0.6 s after the meal; it hangs until 5.0 s, then falls in 7.0 s.
    d.runFor(0.4);
    EXPECT_EQ(level->leaf()->getPosition(), Vec2(143, 745));
    EXPECT_FLOAT_EQ(level->leaf()->getScaleX(), 1.2f);
    // About 4.7 s after the meal the leaf must still hang. The next wait then catches the first
    // frame in which it drops, close to 5.0 s.
    d.runFor(4.0);
    EXPECT_EQ(level->leaf()->getPosition(), Vec2(143, 745));
    EXPECT_LT(d.totalTime() - meal, 5.0);
    ASSERT_TRUE(d.runUntil([&] { return level->leaf()->getPositionY() < 745.0f; }, 1.0));
    EXPECT_NEAR(d.totalTime() - meal, 5.0, 3 * kFrame);
    d.runFor(7.0 + 3.1);
    EXPECT_EQ(level->leaf()->getPosition(), Vec2(143, 745));
    d.runFor(3.0);
    EXPECT_EQ(level->leaf()->getPosition(), Vec2(143, 745)) << "hangs until taken again";
    EXPECT_EQ(count(d.sounds(), "Partical_small.mp3"), 1);
}

// ---- the door and the manure ----

TEST_F(Level5, ADoorTapBeforeAnyMealOnlySlidesTheDoor)
{
    endHint();
    d.clearEvents();
    press(d, 0, Vec2(795, 201));
    EXPECT_EQ(level->doorHeld(), 1);
    EXPECT_TRUE(level->isTouchEnabled());
    const struct {
        float y;
        float door;
    } table[] = {{240, 240}, {270, 270}, {300, 270}, {190, 270}, {201, 201}, {230, 230}};
    Vec2 at(795, 201);
    for (const auto& row : table) {
        slide(d, 0, at, Vec2(795, row.y), 1);
        at = Vec2(795, row.y);
        EXPECT_FLOAT_EQ(level->door()->getPositionY(), row.door) << row.y;
        EXPECT_FLOAT_EQ(level->door()->getPositionX(), 795.0f);
    }
    release(d, 0, at);
    EXPECT_EQ(level->doorHeld(), 0);
    EXPECT_EQ(count(d.sounds(), "Door shut.mp3"), 1);
    EXPECT_EQ(count(d.sounds(), "Swoosh 2.mp3"), 0);
    d.runFor(0.25);
    EXPECT_EQ(level->door()->getPosition(), Vec2(795, 201));
    EXPECT_FALSE(level->bucketManure()->isVisible());
}

TEST_F(Level5, OneMealThenTheDoorOneFlightIntoTheBucket)
{
    endHint();
    meals(1);
    d.runFor(1.0);
    d.clearEvents();
    d.tap(Vec2(795, 201));
    // The tap has taken two frames by now, so they are taken off to get the time of the press,
    // from which the run's delays count.
    const double tapped = d.totalTime() - 2 * kFrame;
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_EQ(level->portionCount(), 1);
    EXPECT_EQ(level->doorParticles()->getPosition(), Vec2(100000, 10000));
    // With the tap's two frames this is 31 frames, about 0.52 s, just past the opening at 0.5 s.
    // Six more make 37 frames, about 0.62 s, just past the arrival in the bucket at 0.6 s.
    d.step(29);
    EXPECT_EQ(level->door()->getPosition(), Vec2(795, 260)) << "open after 0.5 s";
    d.step(6);
    EXPECT_EQ(level->manurePortion()->getPosition(), Vec2(680, 130)) << "in the bucket 0.6 s after the tap";
    d.runFor(0.25);
    const std::vector<double> swoosh = soundTimes(d, "Swoosh 2.mp3");
    ASSERT_EQ(swoosh.size(), 1u);
    EXPECT_NEAR(swoosh[0] - tapped, 0.8, 2.5 * kFrame);
    // By the time of the swoosh the portion is back at its start behind the door, ready for
    // another flight, and the bucket's own manure picture has taken its place.
    EXPECT_EQ(level->manurePortion()->getPosition(), Vec2(795, 179));
    EXPECT_TRUE(level->bucketManure()->isVisible());
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(level->eatenCount(), 0);
    d.runFor(0.6);
    const std::vector<double> shut = soundTimes(d, "Door shut.mp3");
    ASSERT_EQ(shut.size(), 1u);
    EXPECT_NEAR(shut[0] - swoosh[0], 0.3, 2.5 * kFrame);
    EXPECT_EQ(level->door()->getPosition(), Vec2(795, 201));
    EXPECT_EQ(level->manureReady(), 0);
    EXPECT_EQ(level->doorHeld(), 0);
}

// n meals, then a door tap: one flight per meal (at most ten); long runs shrink the heap.
class Level5Run : public Level5 {
protected:
    // Needs at least two flights, because the checks read the next-to-last swoosh at flights - 2.
    // A run of one flight shuts the door once, not twice, and has its own test above.
    void carry(int mealsBefore, int flights, bool shrinks)
    {
        endHint();
        meals(mealsBefore);
        d.runFor(1.0);
        const float scale = level->heapPiece(1)->getScaleX();
        const float face = level->faceLayer()->getPositionY();
        const int growth = level->heapGrowth();
        d.clearEvents();
        d.tap(Vec2(795, 201));
        EXPECT_EQ(level->portionCount(), flights);
        EXPECT_FALSE(level->isTouchEnabled());
        // Flights follow one another every 0.8 s, and 1.5 s cover the last closing: ten flights
        // get 9.5 s.
        d.runFor(0.8 * flights + 1.5);
        const std::vector<double> swoosh = soundTimes(d, "Swoosh 2.mp3");
        ASSERT_EQ(static_cast<int>(swoosh.size()), flights);
        for (size_t i = 1; i < swoosh.size(); ++i)
            EXPECT_NEAR(swoosh[i] - swoosh[i - 1], 0.8, 2.5 * kFrame);
        // The door closes after the next-to-last flight, and its sound comes again after the last.
        const std::vector<double> shut = soundTimes(d, "Door shut.mp3");
        ASSERT_EQ(shut.size(), 2u);
        EXPECT_NEAR(shut[0] - swoosh[flights - 2], 0.3, 2.5 * kFrame);
        EXPECT_NEAR(shut[1] - swoosh[flights - 1], 0.3, 2.5 * kFrame);
        EXPECT_EQ(level->eatenCount(), 0);
        EXPECT_TRUE(level->isTouchEnabled());
        EXPECT_EQ(level->door()->getPosition(), Vec2(795, 201));
        if (shrinks) {
            EXPECT_LT(level->heapPiece(1)->getScaleX(), scale);
            // The scale stops at 1.0 while the growth counter goes on down. Twelve meals give
            // growth 7, and ten portions take it to -3.
            EXPECT_GE(level->heapPiece(1)->getScaleX(), 1.0f);
            // Exactly 3 a portion, though each sink comes while the one before still moves it.
            const float sunk = face - level->faceLayer()->getPositionY();
            EXPECT_NEAR(sunk, 3.0f * flights, 1e-3f);
            EXPECT_EQ(level->heapGrowth(), growth - flights);
        } else {
            EXPECT_FLOAT_EQ(level->heapPiece(1)->getScaleX(), scale);
            EXPECT_FLOAT_EQ(level->faceLayer()->getPositionY(), face);
            EXPECT_EQ(level->heapGrowth(), growth);
        }
    }
};

TEST_F(Level5Run, ThreeMealsThreeFlightsAndTheHeapStays) { carry(3, 3, false); }

TEST_F(Level5Run, TwelveMealsTenFlightsAndTheHeapShrinks) { carry(12, 10, true); }

// The face moves with the heap's steps: 10 up per growth (while the heap is below five
// growths), 3 down per portion of a long run, cycle after cycle, with no drift.
TEST_F(Level5, TheFaceSinksThreeAPortionAndRisesWithTheHeapCycleAfterCycle)
{
    endHint();
    // The expected height is carried on from cycle to cycle, never read again from the level, so
    // even a small drift in each cycle would show in the sum. The first cycle rises by 20 and
    // sinks by 21, ending 1 below the start.
    float want = level->faceLayer()->getPositionY();
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        const int growthBefore = level->heapGrowth();
        meals(7);
        // Meals six and seven of the run grow the heap; each lifts the face while below five.
        for (int g = growthBefore + 1; g <= growthBefore + 2; ++g)
            want += g < 5 ? 10.0f : 0.0f;
        d.runFor(1.2);
        EXPECT_NEAR(level->faceLayer()->getPositionY(), want, 1e-3f);
        d.tap(Vec2(795, 201));
        ASSERT_EQ(level->portionCount(), 7);
        d.runFor(0.8 * 7 + 1.5);
        want -= 21.0f;
        // Checked before the height: with a move still running, the position would be a passing
        // value and not the final one.
        EXPECT_EQ(level->faceLayer()->getNumberOfRunningActions(), 0u);
        EXPECT_NEAR(level->faceLayer()->getPositionY(), want, 1e-3f);
        EXPECT_FLOAT_EQ(level->faceLayer()->getPositionX(), 0.0f);
    }
}

// A wiggling heap piece ends at home however its wiggle began: lifted mid-wiggle, or tapped
// again before the last wiggle ended.
TEST_F(Level5, AHeapPieceIsHomeOnceItsWiggleEnds)
{
    // Home places of heap pieces 2 to 8, so piece i is found at homes[i - 2]. Piece 1 is missing
    // because it doesn't answer taps.
    const Vec2 homes[7] = {{396.240662f, 261.107025f}, {528.050659f, 229.167831f},
                           {572.960083f, 217.170364f}, {743.680786f, 221.223557f},
                           {419.100708f, 234.193787f}, {772.701721f, 201.20076f},
                           {718.713135f, 178.259659f}};
    endHint();
    struct WiggleCase {
        const char* name;
        Vec2 at;
        int taps;
        int framesDown;
    };
    const WiggleCase cases[] = {
        {"lifted mid-wiggle", Vec2(600, 250), 1, 6},
        {"three quick taps on pieces five and seven", Vec2(760, 212), 3, 1},
    };
    for (const WiggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        int hit = 0;
        for (int i = 2; i <= 8; ++i)
            hit += level->heapPiece(i)->getBoundingBox().containsPoint(c.at) ? 1 : 0;
        // Makes sure that the point really lies on a piece. A tap that misses would leave
        // everything at home and the test would pass without checking anything.
        ASSERT_GE(hit, 1);
        for (int t = 0; t < c.taps; ++t) {
            press(d, 0, c.at);
            // The press already runs one frame, so one less is stepped here; with framesDown 1 the
            // lift follows at once and the next tap lands in a running wiggle.
            d.step(c.framesDown - 1);
            release(d, 0, c.at);
        }
        d.runFor(0.5);
        for (int i = 2; i <= 8; ++i) {
            EXPECT_EQ(level->heapPiece(i)->getNumberOfRunningActions(), 0u) << i;
            EXPECT_EQ(level->heapPiece(i)->getPosition(), homes[i - 2]) << "heap piece " << i;
        }
    }
}

// The carrying run takes the door from the finger that opened it: no lift, neither of that
// finger nor of another, closes it before the run's own close 0.3 s after the next-to-last flight.
TEST_F(Level5, NoLiftClosesTheDoorBeforeTheRunDoes)
{
    struct LiftCase {
        const char* name;
        bool openingFinger;
    };
    const LiftCase cases[] = {{"the opening finger lifts during the run", true},
                              {"another finger taps after the next-to-last flight", false}};
    endHint();
    for (const LiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each run resets the count of meals, so each case has to feed the bugs again to get its
        // three flights.
        meals(3);
        d.runFor(1.0);
        d.clearEvents();
        press(d, 0, Vec2(795, 201));
        ASSERT_FALSE(level->isTouchEnabled());
        if (c.openingFinger)
            release(d, 0, Vec2(795, 201));
        ASSERT_TRUE(d.runUntil([&] { return count(d.sounds(), "Swoosh 2.mp3") == 2; }, 3.0));
        d.step();
        // Touches are taken again after the next-to-last flight, 0.3 s before the door closes. In
        // that short gap another finger's tap can reach the level, which is what the second case
        // tries.
        EXPECT_TRUE(level->isTouchEnabled());
        if (!c.openingFinger) {
            press(d, 1, kEmptySky);
            release(d, 1, kEmptySky);
        }
        EXPECT_EQ(count(d.sounds(), "Door shut.mp3"), 0);
        d.runFor(1.5);
        // In the second case the opening finger is still down after the whole run. Its late lift
        // must not add a third closing sound, which the count of two below would reveal.
        if (!c.openingFinger)
            release(d, 0, Vec2(795, 201));
        const std::vector<double> swoosh = soundTimes(d, "Swoosh 2.mp3");
        const std::vector<double> shut = soundTimes(d, "Door shut.mp3");
        ASSERT_EQ(swoosh.size(), 3u);
        ASSERT_EQ(shut.size(), 2u);
        EXPECT_NEAR(shut[0] - swoosh[1], 0.3, 2.5 * kFrame);
        EXPECT_NEAR(shut[1] - swoosh[2], 0.3, 2.5 * kFrame);
        EXPECT_EQ(level->doorHeld(), 0);
        EXPECT_EQ(level->door()->getPosition(), Vec2(795, 201));
    }
}

TEST_F(Level5, TheSqueezedScreenStillTakesTheDoorWhereItIsSeen)
{
    d.scaleMyView("49");
    d.runFor(0.6);
    ASSERT_FLOAT_EQ(level->getScaleY(), 0.5f);
    // The door seen at (795, 768 - 567 / 2); the layer's own point (795, 201) is below the layer.
    press(d, 0, Vec2(795, 201));
    EXPECT_EQ(level->doorHeld(), 0);
    release(d, 0, Vec2(795, 201));
    const Vec2 seen = level->convertToWorldSpace(Vec2(795, 201));
    // In the squeezed layer the door is seen at 768 - (768 - 201) / 2 = 484.5, and layer height
    // 240 is seen at 504. The finger therefore moves 19.5 units on screen while the door rises by
    // 39.
    press(d, 0, seen);
    EXPECT_EQ(level->doorHeld(), 1);
    // The slide reads the finger in the layer's space too.
    const Vec2 up = level->convertToWorldSpace(Vec2(795, 240));
    slide(d, 0, seen, up, 3);
    EXPECT_NEAR(level->door()->getPositionY(), 240.0f, 1e-3f);
    release(d, 0, up);
    // And so does the grab of the waste piece.
    d.runFor(1.0);
    const Vec2 piece = level->convertToWorldSpace(level->wasteSprite(liveWaste(level))->getPosition());
    press(d, 0, piece);
    EXPECT_NE(level->mouseJoint(), nullptr);
    release(d, 0, piece);
}

// ---- scenery taps ----

TEST_F(Level5, EveryPieceOfSceneryAnswersItsTap)
{
    endHint();
    d.runFor(0.5);
    struct Row {
        const char* what;
        Vec2 tap;
        engine::Node* moved;
        // Number of times the tap's sound is expected. Of these four, only the heap piece makes
        // it; the branches and the fence move without it.
        int pops;
    };
    const Row table[] = {
        {"branch 1", {150, 600}, level->branch(1), 0}, {"branch 2", {850, 600}, level->branch(2), 0},
        {"fence", {300, 350}, level->fence(), 0},       {"heap piece 4", {600, 250}, level->heapPiece(4), 1},
    };
    for (const Row& row : table) {
        // Home is read just before the touch, so the check asks for a return to the place the
        // piece came from, whatever that was.
        const Vec2 home = row.moved->getPosition();
        d.clearEvents();
        press(d, 0, row.tap);
        d.step(2);
        EXPECT_NE(row.moved->getPosition(), home) << row.what;
        release(d, 0, row.tap);
        d.runFor(0.45);
        EXPECT_NEAR(row.moved->getPositionX(), home.x, 1e-3f) << row.what;
        EXPECT_NEAR(row.moved->getPositionY(), home.y, 1e-3f) << row.what;
        EXPECT_EQ(count(d.sounds(), "VIEW_8_Drag 2.mp3"), row.pops) << row.what;
    }
    // The branches drop leaves at their bush.
    EXPECT_EQ(level->leafParticles(1)->getPosition(), Vec2(138, 766));
    EXPECT_EQ(level->leafParticles(2)->getPosition(), Vec2(785, 761));
}

TEST_F(Level5, TreesSquashTheBucketBouncesAndTheSunflowerNodsWhileTheFenceStays)
{
    endHint();
    const struct {
        Vec2 tap;
        engine::Sprite* node;
        float scaleX;  // after 0.1 s
        float scaleY;
    } table[] = {
        {{1000, 500}, level->tree(1), 1.3f, 1.0f},
        {{50, 300}, level->tree(2), 1.3f, 1.0f},
        {{680, 60}, level->bucketFront(), 1.05f, 1.05f},
    };
    for (const auto& row : table) {
        d.tap(row.tap);
        d.step(5);
        EXPECT_NEAR(row.node->getScaleX(), row.scaleX, 0.01f);
        EXPECT_NEAR(row.node->getScaleY(), row.scaleY, 0.01f);
        EXPECT_EQ(level->fence()->getPosition(), Vec2(519, 311));
        d.runFor(0.4);
        EXPECT_FLOAT_EQ(row.node->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(row.node->getScaleY(), 1.0f);
    }
    // The manure in the bucket rests at 0.6, not 1.0, so a bounce that ended at full scale would
    // leave it too large.
    EXPECT_FLOAT_EQ(level->bucketManure()->getScale(), 0.6f);
    // The sunflower's tap point lies in the fence's box as well: the fence does not rattle.
    d.clearEvents();
    d.tap(Vec2(900, 250));
    EXPECT_EQ(level->fence()->getPosition(), Vec2(519, 311));
    d.step(17);
    EXPECT_NEAR(level->sunflower()->getRotation(), -30.0f, 0.05f);
    d.step(18);
    // A turn may end at -360, 0 or 360, which look the same. Adding 720 keeps the value positive
    // and the remainder folds it to 0: -360 + 720 = 360, which leaves 0.
    EXPECT_NEAR(std::fmod(level->sunflower()->getRotation() + 720.0f, 360.0f), 0.0f, 0.05f);
    EXPECT_EQ(count(d.sounds(), "VIEW_8_Drag 2.mp3"), 1);
}

TEST_F(Level5, HeapPiecesSnapHomeWhenTheFingerLiftsAndPieceOneAnswersNoTap)
{
    endHint();
    d.clearEvents();
    press(d, 0, Vec2(600, 250));
    d.runFor(0.1);
    EXPECT_GT(level->heapPiece(4)->getPositionX(), 572.960083f);
    // As a heap step would, stop it in mid-wiggle: the lift puts it back all the same.
    level->heapPiece(4)->stopAllActions();
    release(d, 0, Vec2(600, 250));
    EXPECT_EQ(level->heapPiece(4)->getPosition(), Vec2(572.960083f, 217.170364f));
    // Heap piece 1 alone under the finger: nothing moves, nothing sounds.
    d.runFor(0.5);
    d.clearEvents();
    const Vec2 onePoint(550, 280);
    // These checks guard the premise: the point must lie on piece 1 and on no other piece, or a
    // wiggle or a sound could come from a neighbour.
    ASSERT_TRUE(level->heapPiece(1)->getBoundingBox().containsPoint(onePoint));
    for (int i = 2; i <= 8; ++i)
        ASSERT_FALSE(level->heapPiece(i)->getBoundingBox().containsPoint(onePoint)) << i;
    d.tap(onePoint);
    EXPECT_EQ(level->heapPiece(1)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(count(d.sounds(), "VIEW_8_Drag 2.mp3"), 0);
}

// ---- the frame ----

TEST_F(Level5, TheBackKeyInTheMiddleOfADragLeadsToTheMap)
{
    endHint();
    d.runFor(1.0);
    const Vec2 p = level->wasteSprite(liveWaste(level))->getPosition();
    press(d, 0, p);
    ASSERT_NE(level->mouseJoint(), nullptr);
    d.clearEvents();
    d.back();
    d.step();
    EXPECT_EQ(count(d.sounds(), "OTHER BUTTON.mp3"), 1);
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 1.2));
    // The finger that held the piece lifts only after the map has taken over, so the new layer
    // gets a lift whose press it never saw. The short run after it gives any late effect time to
    // show.
    d.up(0, p);
    d.runFor(0.2);
    EXPECT_EQ(Which_level, 13);
}

}  // namespace
