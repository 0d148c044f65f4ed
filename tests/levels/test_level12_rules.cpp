// Level 12's rules: the shed as it is built, the world that keeps the tools in, taking, steering
// and letting go of a tool, the snap into the right place only, two fingers, the voice gate, the
// jiggles and the bounded touch slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "GB2ShapeCache.h"
#include "Globals.h"
#include "engine/events.h"
#include "engine/texture.h"
#include "engine/touch.h"
#include "test_level12_support.h"
#include "tests/support/case_names.h"

using engine::Vec2;
using engine::events::Kind;
using tbtest::GameDriver;
using namespace level12;

namespace {

std::string textureOf(const engine::Node* n)
{
    // The cast yields null for a null node and for a node that is no sprite, so both give an empty
    // string, as does a sprite with no texture. A comparison with a picture name then just fails,
    // which lets the scenery test below ask this of whatever children the layer has.
    auto* s = dynamic_cast<const engine::Sprite*>(n);
    return s && s->getTexture() ? s->getTexture()->name() : std::string();
}

// A point inside the box of `target` that takes no tool.
bool freePointIn(const TOOL_ARRENGE* level, const engine::Node* target, Vec2& out)
{
    // Tries a 9 by 9 grid of inner points, column by column from the low corner, and takes the
    // first that is free. For a box 100 wide starting at x 50 the columns stand at 60, 70 and so
    // on to 140, so the box's edges are not tried.
    const engine::Rect box = target->getBoundingBox();
    for (int i = 1; i < 10; ++i)
        for (int j = 1; j < 10; ++j) {
            const Vec2 p(box.getMinX() + box.size.width * i / 10.0f,
                         box.getMinY() + box.size.height * j / 10.0f);
            bool onTool = false;
            // A placed tool has no body any more and so does not block a point. For the others the
            // sprite's whole box counts, which may refuse a point that lies beside the tool's
            // outline.
            for (int k = 1; k <= TOOL_ARRENGE::kTools; ++k)
                onTool = onTool || (level->toolBody(k) &&
                                    level->toolSprite(k)->getBoundingBox().containsPoint(p));
            if (!onTool) {
                // `out` is written on success alone; when the grid is covered by tools it keeps
                // its old value, so callers must check the result.
                out = p;
                return true;
            }
        }
    return false;
}

// Opens the level in a running game before the test body. A fatal failure in SetUp makes
// googletest skip the body, which is why the tests use `level` without checking it. The pointer is
// a plain one, and the fixture releases nothing through it.
class Level12 : public ::testing::Test {
protected:
    void SetUp() override
    {
        level = openLevel(d);
        ASSERT_NE(level, nullptr);
    }
    GameDriver d;
    TOOL_ARRENGE* level = nullptr;
};

// ---- the shed as built (a layer made but not yet run, so nothing has moved) ----

struct ToolCase {
    // Counted from 1, like the level's own accessors; the table of places counts from 0, hence
    // `kSlotOf[c.k - 1]` in the test.
    int k;
    const char* picture;
    // The position at set-up in design units, before the world has taken a step.
    Vec2 start;
    const char* slotPicture;
};

// googletest finds this by its name and signature and uses it to print the parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << "tool " << c.k; }

const ToolCase kToolCases[] = {
    {1, "TOOL_ARRANGE_tool_1.png", {150, 300}, "TOOL_ARRANGE_tool_2.png"},
    {2, "TOOL_ARRANGE_pakkad_1.png", {700, 300}, "TOOL_ARRANGE_pakkad_2.png"},
    {3, "TOOL_ARRANGE_rax_1.png", {800, 600}, "TOOL_ARRANGE_shadow.png"},
    {4, "TOOL_ARRANGE_shovel_1.png", {200, 600}, "TOOL_ARRANGE_shovel_2.png"},
    {5, "TOOL_ARRANGE_scroo_holder_1.png", {600, 600}, "TOOL_ARRANGE_scroo_holder_2.png"},
    {6, "TOOL_ARRANGE_shower_1.png", {512, 384}, "TOOL_ARRANGE_shower_2.png"},
    {7, "TOOL_ARRANGE_cutter_1.png", {500, 300}, "TOOL_ARRANGE_2.png"},
};

// Not built on Level12: that fixture opens the level and lets it run, while these cases need the
// tools where set-up put them.
class Level12Tool : public ::testing::TestWithParam<ToolCase> {};

TEST_P(Level12Tool, StartsAsADynamicBulletBodyWithItsOutlineAndAPlaceWithAHiddenMarker)
{
    const ToolCase& c = GetParam();
    GameDriver d;
    // The layer stands in no scene here, so this reference keeps it alive. It is declared after
    // the driver and therefore let go before the driver is destroyed.
    engine::RefPtr<TOOL_ARRENGE> level(TOOL_ARRENGE::create());
    ASSERT_NE(level.get(), nullptr);

    engine::Sprite* tool = level->toolSprite(c.k);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(textureOf(tool), c.picture);
    EXPECT_EQ(tool->getTag(), c.k);
    EXPECT_EQ(tool->getLocalZOrder(), 10);
    EXPECT_EQ(tool->getParent(), level.get());
    EXPECT_EQ(tool->getPosition(), c.start);

    b2Body* body = level->toolBody(c.k);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_TRUE(body->IsBullet());
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_FALSE(body->IsFixedRotation());
    // The body carries the address of its sprite, the link that leads from a simulated body back
    // to the node drawn for it.
    EXPECT_EQ(body->GetUserData().pointer, reinterpret_cast<uintptr_t>(tool));
    // The world counts in metres at 32 design units each: tool 1 at x 150 has its body at 4.6875
    // m.
    EXPECT_FLOAT_EQ(body->GetPosition().x * 32.0f, c.start.x);
    EXPECT_FLOAT_EQ(body->GetPosition().y * 32.0f, c.start.y);
    // Fatal, because with an empty fixture list the loop below would run zero times and pass.
    ASSERT_NE(body->GetFixtureList(), nullptr) << "no outline from the shape file";
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        EXPECT_NE(f->GetFilterData().groupIndex, -1) << "would fall through the ground";

    // The place and its marker share one point, the one a tool is carried to.
    engine::Sprite* slot = level->slotSprite(c.k);
    engine::Sprite* marker = level->slotMarker(c.k);
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(textureOf(slot), c.slotPicture);
    EXPECT_EQ(slot->getPosition(), kSlotOf[c.k - 1]);
    EXPECT_EQ(slot->getLocalZOrder(), 10);
    EXPECT_EQ(textureOf(marker), "White_Dot.png");
    EXPECT_EQ(marker->getPosition(), kSlotOf[c.k - 1]);
    EXPECT_FALSE(marker->isVisible());
    EXPECT_EQ(marker->getLocalZOrder(), 10);
}

// Makes one test for each row of the table, seven in all; a new row needs no further code.
INSTANTIATE_TEST_SUITE_P(EveryTool, Level12Tool, ::testing::ValuesIn(kToolCases), tbtest::PrintedName());

TEST(Level12SetUp, SceneryLevelNumberAndAnEmptiedPictureCache)
{
    GameDriver d;
    // The picture is put into the cache and seen there first. Otherwise finding it gone after
    // create() would prove nothing, since it might not have been cached at all.
    engine::TextureCache::get().addImage("GARDEN_LEVEL_BG_IPAD.png");
    ASSERT_NE(engine::TextureCache::get().textureForName("GARDEN_LEVEL_BG_IPAD.png"), nullptr);
    engine::RefPtr<TOOL_ARRENGE> level(TOOL_ARRENGE::create());
    ASSERT_NE(level.get(), nullptr);
    EXPECT_EQ(engine::TextureCache::get().textureForName("GARDEN_LEVEL_BG_IPAD.png"), nullptr);
    EXPECT_EQ(Which_level, 12);

    struct Scenery {
        const char* picture;
        Vec2 position;
        int z;
    };
    const Scenery scenery[] = {
        {"TOOL_ARRANGE_BG.png", {512, 384}, 1},       {"TOOL_ARRANGE_Frame.png", {192, 545}, 10},
        {"TOOL_ARRANGE_flower.png", {107, 142}, 10},  {"TOOL_ARRANGE_front-flower.png", {927, 0}, 10},
        {"TOOL_ARRANGE_table.png", {511, 447}, 10},
    };
    // Searches the layer's children by texture name, since the scenery is not reached through
    // accessors. The count must come out at exactly 1, so a picture that is missing and one that
    // was added twice both fail.
    for (const Scenery& s : scenery) {
        int found = 0;
        for (engine::Node* n : level->getChildren())
            if (textureOf(n) == s.picture) {
                ++found;
                EXPECT_EQ(n->getPosition(), s.position) << s.picture;
                EXPECT_EQ(n->getLocalZOrder(), s.z) << s.picture;
            }
        EXPECT_EQ(found, 1) << s.picture;
    }
}

TEST(Level12SetUp, TheWorldStepsTheSameWhateverTheFrameTook)
{
    GameDriver d;
    // A new layer for each frame time, so the tool starts from rest. If the world used the frame
    // time, 0.001 s would give -0.015 m/s and 0.5 s would give -7.5 m/s, both far from the -0.75
    // expected.
    for (float dt : {0.001f, 1.0f / 60.0f, 0.5f}) {
        engine::RefPtr<TOOL_ARRENGE> level(TOOL_ARRENGE::create());
        ASSERT_NE(level.get(), nullptr);
        level->update(dt);
        // One step of 0.05 s under gravity 15.
        EXPECT_NEAR(level->toolBody(3)->GetLinearVelocity().y, -0.75f, 1e-3f) << "dt " << dt;
    }
}

// ---- the world ----

TEST_F(Level12, GroundIsFourEdgesAndAFlatAnchorAllInGroupMinusOne)
{
    b2World* world = level->physicsWorld();
    EXPECT_EQ(world->GetGravity(), b2Vec2(0.0f, -15.0f));
    EXPECT_FALSE(world->GetAllowSleeping());
    // Box2D sweeps moving bodies against others only with this switched on; the bullet flag of the
    // tools has no effect without it.
    EXPECT_TRUE(world->GetContinuousPhysics());

    b2Body* anchor = level->anchorBody();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->GetType(), b2_staticBody);
    ASSERT_NE(anchor->GetFixtureList(), nullptr);
    // The box of the fixture's first child stands in for the shape's ends. Box2D pads it by a skin
    // of 0.01 m by default, about 0.32 units, which the tolerance of 1 unit takes in.
    const b2AABB line = anchor->GetFixtureList()->GetAABB(0);
    EXPECT_NEAR(line.lowerBound.x * 32.0f, -1024.0f, 1.0f);
    EXPECT_NEAR(line.upperBound.x * 32.0f, 1024.0f, 1.0f);
    EXPECT_NEAR(line.lowerBound.y * 32.0f, 0.0f, 1.0f);
    EXPECT_NEAR(line.upperBound.y * 32.0f, 0.0f, 1.0f);

    // The other static body holds the four edges (Box2D lists the newest fixture first).
    std::vector<std::pair<Vec2, Vec2>> edges;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() != b2_staticBody)
            continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            // Checked for the anchor's fixture as well as the four edges. Category, mask, friction
            // and restitution are Box2D's defaults, so the group index is what sets these fixtures
            // apart.
            EXPECT_EQ(f->GetFilterData().groupIndex, -1);
            EXPECT_EQ(f->GetFilterData().categoryBits, 1);
            EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
            EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
            EXPECT_FLOAT_EQ(f->GetRestitution(), 0.0f);
            // The anchor's own fixture must not be an edge shape, or it would be counted here and
            // make five.
            if (f->GetType() == b2Shape::e_edge) {
                const auto* e = static_cast<const b2EdgeShape*>(f->GetShape());
                edges.push_back({Vec2(e->m_vertex1.x * 32, e->m_vertex1.y * 32),
                                 Vec2(e->m_vertex2.x * 32, e->m_vertex2.y * 32)});
            }
        }
    }
    // In the order they were created: the sloping roof, the right wall, the left wall and the
    // floor at y 120. The list read from Box2D is reversed below to match.
    const std::vector<std::pair<Vec2, Vec2>> expected = {
        {{0, 1400}, {1400, 768}}, {{1024, 0}, {1024, 1400}}, {{0, 0}, {0, 1400}}, {{0, 120}, {1024, 120}}};
    // Fatal, because the loop below indexes `expected` by the position in `edges`.
    ASSERT_EQ(edges.size(), expected.size());
    std::reverse(edges.begin(), edges.end());
    for (size_t i = 0; i < edges.size(); ++i) {
        EXPECT_NEAR(edges[i].first.x, expected[i].first.x, 0.01f) << "edge " << i;
        EXPECT_NEAR(edges[i].first.y, expected[i].first.y, 0.01f) << "edge " << i;
        EXPECT_NEAR(edges[i].second.x, expected[i].second.x, 0.01f) << "edge " << i;
        EXPECT_NEAR(edges[i].second.y, expected[i].second.y, 0.01f) << "edge " << i;
    }
}

TEST_F(Level12, AToolFlungUpwardStaysInsideTheShed)
{
    // Velocities in metres per second. At 40 m/s a tool covers 2 m, or 64 units, in one step of
    // 0.05 s, so it could jump clean over an edge if the world looked at end positions alone.
    const b2Vec2 flings[] = {{40, 80}, {-40, 80}, {0, 120}, {80, 30}};
    for (const b2Vec2& v : flings) {
        // The same tool is flung four times, from wherever the previous fling left it, not from
        // its starting point.
        b2Body* body = level->toolBody(5);
        body->SetLinearVelocity(v);
        float highest = 0.0f;
        for (int i = 0; i < 60; ++i) {
            d.step();
            const b2Vec2 p = body->GetPosition();
            EXPECT_GE(p.x * 32.0f, 0.0f) << "fling " << v.x << "," << v.y;
            EXPECT_LE(p.x * 32.0f, 1024.0f) << "fling " << v.x << "," << v.y;
            highest = std::max(highest, p.y * 32.0f);
        }
        // Under the roof line, which crosses x 1024 at about y 938.
        EXPECT_LT(highest, 1400.0f);
        d.runFor(1.0);
        // The limits above look at the body's origin; this one looks at its outline, which may
        // sink no more than 10 units below the floor line.
        EXPECT_GT(lowestPoint(body), 110.0f);
    }
}

// Box2D lets two fixtures with the same negative group index pass through each other, and falls
// back on category and mask when the groups differ. The ground is in group -1, so a ball in -1
// falls through, while a ball in 0 meets category 1 and mask 0xFFFF and lands.
TEST_F(Level12, AFixtureInGroupMinusOnePassesThroughTheFloor)
{
    b2World* world = level->physicsWorld();
    auto dropBall = [&](int16 group) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // Above the floor and clear of the right wall: the radius is 0.5 m, or 16 units, so the
        // ball reaches x 1016 and the wall stands at 1024.
        def.position.Set(1000.0f / 32.0f, 300.0f / 32.0f);
        b2Body* ball = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1.0f;
        fd.filter.groupIndex = group;
        // Box2D copies the shape and the definition here, so both may be locals of the lambda.
        ball->CreateFixture(&fd);
        return ball;
    };
    b2Body* passes = dropBall(-1);
    b2Body* stays = dropBall(0);
    d.runFor(1.0);
    EXPECT_LT(passes->GetPosition().y * 32.0f, 0.0f);
    // A ball lying on the floor has its centre near 136, the floor's 120 plus the radius of 16.
    EXPECT_GT(stays->GetPosition().y * 32.0f, 120.0f);
    world->DestroyBody(passes);
    world->DestroyBody(stays);
}

// ---- taking, steering, letting go ----

TEST_F(Level12, TakingAToolPutsItOnAStiffMouseJointAndHidesTheOverlay)
{
    d.clearEvents();
    Vec2 p;
    ASSERT_TRUE(takePoint(level, 3, p));
    d.down(0, p);
    d.step();

    b2MouseJoint* joint = level->toolJoint();
    ASSERT_NE(joint, nullptr);
    // A mouse joint pulls its second body towards the target; the first is just a fixed body to
    // hang the joint on, which is what the anchor is for.
    EXPECT_EQ(joint->GetBodyA(), level->anchorBody());
    EXPECT_EQ(joint->GetBodyB(), level->toolBody(3));
    EXPECT_FLOAT_EQ(joint->GetMaxForce(), 20000.0f);
    EXPECT_FALSE(joint->GetCollideConnected());
    EXPECT_NEAR(joint->GetTarget().x, p.x / 32.0f, 1e-3f);
    EXPECT_NEAR(joint->GetTarget().y, p.y / 32.0f, 1e-3f);
    const float mass = level->toolBody(3)->GetMass();
    // The joint is tuned as a spring of 2500 Hz with a damping ratio of 0.5: stiffness is m *
    // omega^2 and damping 2 * m * 0.5 * omega, with omega about 15708 rad/s. The anchor is static,
    // so the tool's mass alone counts. The tolerances scale with the values, as floats this large
    // cannot meet a small fixed one.
    const float omega = 2.0f * b2_pi * 2500.0f;
    EXPECT_NEAR(joint->GetStiffness(), mass * omega * omega, mass * omega * omega * 1e-4f);
    EXPECT_NEAR(joint->GetDamping(), 2.0f * mass * 0.5f * omega, mass * omega * 1e-3f);

    EXPECT_TRUE(level->isHolding());
    EXPECT_TRUE(level->isFingerDown());
    EXPECT_EQ(level->heldTag(), 3);
    EXPECT_TRUE(level->isToolHeld(3));
    EXPECT_EQ(level->toolSprite(3)->getLocalZOrder(), 1000);
    EXPECT_FALSE(level->getChildByTag(900)->isVisible());
    EXPECT_EQ(count(d.sounds(), "VIEW_12_pick 2.mp3"), 1);

    // Carried up to the right of the room, nowhere near its place: then let go.
    slide(d, 0, p, Vec2(900, 650), 12);
    d.runFor(0.3);
    // The joint holds the tool at the point that was touched, not at its centre, so the sprite's
    // height may differ from the finger's 650.
    const float carriedY = level->toolSprite(3)->getPositionY();
    EXPECT_GT(carriedY, 550.0f);
    d.up(0, Vec2(900, 650));
    d.step();
    EXPECT_EQ(level->toolJoint(), nullptr);
    EXPECT_FALSE(level->isHolding());
    EXPECT_FALSE(level->isFingerDown());
    EXPECT_FALSE(level->isToolHeld(3));
    EXPECT_EQ(level->toolSprite(3)->getLocalZOrder(), 10);
    EXPECT_TRUE(level->getChildByTag(900)->isVisible());
    EXPECT_EQ(count(d.sounds(), "VIEW_12_totch bag 1.mp3"), 1);
    // A null pointer in the level shows that it has forgotten the joint; this shows that the world
    // has really lost it.
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 0);
    // It falls back to the floor and can be taken again.
    d.runFor(1.5);
    EXPECT_LT(lowestPoint(level->toolBody(3)), 135.0f);
    EXPECT_FALSE(level->isToolPlaced(3));
    EXPECT_TRUE(carry(d, level, 0, 3, kSlotOf[2]));
    EXPECT_TRUE(level->isToolPlaced(3));
    // The snap takes the tool off the finger but the finger is still down, so it has to be lifted
    // here.
    d.up(0, kSlotOf[2]);
    d.step();
}

struct TargetCase {
    float fingerY;   // design units
    float targetY;   // metres
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << "finger at y " << c.fingerY; }

// Level12 already derives from ::testing::Test, so the parameter comes in through the interface;
// TestWithParam would bring in a second Test base.
class Level12Target : public Level12, public ::testing::WithParamInterface<TargetCase> {};

// Height is cut off at 0 and then turned into metres: a finger at 16 gives 0.5, one at 200 gives
// 6.25, and one at -60 gives 0 instead of -1.875. The sideways position goes through unchanged.
TEST_P(Level12Target, TheJointTargetNeverGoesBelowTheBottomEdge)
{
    const TargetCase& c = GetParam();
    Vec2 p;
    ASSERT_TRUE(takePoint(level, 2, p));
    d.down(0, p);
    d.step();
    ASSERT_NE(level->toolJoint(), nullptr);
    d.move(0, Vec2(300, c.fingerY));
    d.step();
    // Asked again after the move, because a tool that snapped into its place would have no joint
    // left to read.
    ASSERT_NE(level->toolJoint(), nullptr);
    EXPECT_NEAR(level->toolJoint()->GetTarget().x, 300.0f / 32.0f, 1e-3f);
    EXPECT_NEAR(level->toolJoint()->GetTarget().y, c.targetY, 1e-3f);
    d.runFor(0.5);
    // The target lies below the floor edge in three of the cases, so the joint keeps pressing the
    // tool against it; the limit leaves 20 units of slack under y 120.
    EXPECT_GT(lowestPoint(level->toolBody(2)), 100.0f) << "pulled through the floor";
    d.up(0, Vec2(300, c.fingerY));
    d.step();
}

INSTANTIATE_TEST_SUITE_P(FingerHeights, Level12Target,
                         ::testing::Values(TargetCase{-60.0f, 0.0f}, TargetCase{0.0f, 0.0f},
                                           TargetCase{16.0f, 0.5f}, TargetCase{200.0f, 6.25f}),
                         tbtest::PrintedName());

TEST_F(Level12, AToolHeldOverAnotherToolsPlaceDoesNothing)
{
    // Tool 7 over the places of tools 4, 3 and 2 in turn, held still at each.
    ASSERT_TRUE(carry(d, level, 0, 7, kSlotOf[3], 0.5));
    // Follows the finger, so each slide starts where the last one ended. The finger is not lifted
    // in between: one hold spans all three foreign places.
    Vec2 at = kSlotOf[3];
    for (int other : {3, 2}) {
        slide(d, 0, at, kSlotOf[other - 1], 12);
        d.runFor(0.5);
        at = kSlotOf[other - 1];
    }
    // Goes through all the tools, since hovering must place neither tool 7 nor the tool whose
    // place is underneath.
    for (int k = 1; k <= TOOL_ARRENGE::kTools; ++k) {
        EXPECT_NE(level->toolBody(k), nullptr) << "tool " << k;
        EXPECT_FALSE(level->isToolPlaced(k)) << "tool " << k;
    }
    EXPECT_TRUE(level->isHolding());
    EXPECT_EQ(count(d.sounds(), "VIEW_12_Swish 1.mp3"), 0);
    // Its own place takes it.
    slide(d, 0, at, kSlotOf[6], 12);
    d.runFor(0.3);
    EXPECT_TRUE(level->isToolPlaced(7));
    EXPECT_EQ(level->toolBody(7), nullptr);
    EXPECT_EQ(level->toolJoint(), nullptr);
    d.up(0, kSlotOf[6]);
    d.step();
    // Placed tools keep their sprites, drawn above the places, and cannot be taken again.
    d.runFor(1.2);
    // Equality without a tolerance: by now the move into the place has ended and left the sprite
    // exactly on the point.
    EXPECT_EQ(level->toolSprite(7)->getPosition(), kSlotOf[6]);
    EXPECT_EQ(level->toolSprite(7)->getLocalZOrder(), 1000);
    // The sprite is still there but its body is gone, so a touch on it finds nothing to take.
    d.down(0, kSlotOf[6]);
    d.step();
    EXPECT_FALSE(level->isHolding());
    EXPECT_EQ(level->toolJoint(), nullptr);
    d.up(0, kSlotOf[6]);
    d.step();
}

TEST_F(Level12, ASecondFingerTakesOverAndTheFirstToolIsLetGo)
{
    Vec2 p7, p6;
    ASSERT_TRUE(takePoint(level, 7, p7));
    d.down(0, p7);
    d.step();
    slide(d, 0, p7, Vec2(300, 600), 10);
    ASSERT_EQ(level->heldTag(), 7);

    // Looked up after tool 7 was carried away, so the point fits the tools as they lie at this
    // moment.
    ASSERT_TRUE(takePoint(level, 6, p6));
    d.down(1, p6);
    d.step();
    // One joint, not two: taking the second tool must destroy the first one's joint, or tool 7
    // would stay hanging from it.
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 1);
    ASSERT_NE(level->toolJoint(), nullptr);
    EXPECT_EQ(level->toolJoint()->GetBodyB(), level->toolBody(6));
    EXPECT_EQ(level->heldTag(), 6);
    EXPECT_TRUE(level->isToolHeld(6));
    EXPECT_FALSE(level->isToolHeld(7));
    EXPECT_EQ(level->toolSprite(7)->getLocalZOrder(), 10);
    EXPECT_EQ(level->toolSprite(6)->getLocalZOrder(), 1000);

    // The first tool is no longer pinned: it falls back down, onto the floor or onto a tool
    // lying there.
    d.runFor(1.5);
    EXPECT_LT(lowestPoint(level->toolBody(7)), 200.0f);
    // One step of free fall adds 0.75 m/s, so a tool that is still falling would show more than
    // this.
    EXPECT_LT(std::fabs(level->toolBody(7)->GetLinearVelocity().y), 0.5f) << "it came to rest";

    // Any finger lifted lets the held tool go; then the tool is carried into its place. (A moved
    // set carries every finger down, each setting the target in turn: the last one steers.)
    d.up(0, Vec2(300, 600));
    d.step();
    EXPECT_FALSE(level->isHolding()) << "any finger lifted lets the held tool go";
    // Finger 1 is still down although its tool has gone; it must be lifted before carry() can
    // press it again.
    d.up(1, p6);
    d.step();
    ASSERT_TRUE(carry(d, level, 1, 6, kSlotOf[5]));
    EXPECT_TRUE(level->isToolPlaced(6));
    d.up(1, kSlotOf[5]);
    d.step();
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 0);
}

TEST_F(Level12, ACancelledTouchLetsTheToolGoLikeALift)
{
    Vec2 p;
    ASSERT_TRUE(takePoint(level, 1, p));
    d.down(0, p);
    d.step();
    ASSERT_TRUE(level->isHolding());
    d.clearEvents();
    d.cancel(0, p);
    d.step();
    EXPECT_FALSE(level->isHolding());
    EXPECT_EQ(level->toolJoint(), nullptr);
    EXPECT_EQ(count(d.sounds(), "VIEW_12_totch bag 1.mp3"), 1);
    EXPECT_TRUE(level->getChildByTag(900)->isVisible());
}

TEST_F(Level12, BackKeyWhileDraggingLeavesForTheMap)
{
    Vec2 p;
    ASSERT_TRUE(takePoint(level, 3, p));
    d.down(0, p);
    d.step();
    slide(d, 0, p, Vec2(500, 500), 6);
    d.back();
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
    // The lift comes after the map has taken over, so the drag begun in the level ends without it.
    // `level` is not read again after the change of layer.
    d.up(0, Vec2(500, 500));
    d.runFor(0.2);
}

// ---- touch slots ----

TEST_F(Level12, TouchesBeyondTheTenthInASetAreIgnored)
{
    // Ten fingers on bare wall, then two more on tool 4: the two are past the handler's room.
    Vec2 onTool;
    ASSERT_TRUE(takePoint(level, 4, onTool));
    std::vector<engine::Touch*> touches;
    for (int i = 0; i < 12; ++i) {
        const Vec2 p = i < 10 ? Vec2(980.0f, 700.0f - i * 5.0f) : onTool;
        // A touch counts y from the top of the 768-unit screen, hence the flip: y 700 becomes 68.
        // The test owns these objects and releases them at the end.
        touches.push_back(new engine::Touch(i, Vec2(p.x, 768.0f - p.y)));
    }
    // Handed straight to the layer, so that all twelve arrive in a single set.
    level->touchesBegan(touches);
    EXPECT_FALSE(level->isHolding());
    EXPECT_EQ(level->toolJoint(), nullptr);
    // The same twelve go through the move and the end too, so those handlers also meet a set
    // larger than their room.
    level->touchesMoved(touches);
    level->touchesEnded(touches);

    // Twelve on the tool: it is taken once, one joint; then all let go.
    for (engine::Touch* t : touches)
        t->moveTo(Vec2(onTool.x, 768.0f - onTool.y));
    level->touchesBegan(touches);
    EXPECT_TRUE(level->isHolding());
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 1);
    level->touchesMoved(touches);
    level->touchesEnded(touches);
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 0);
    for (engine::Touch* t : touches)
        t->release();
}

// ---- the voice gate ----

TEST_F(Level12, ALineAskedForWhileTheGateIsShutIsDroppedNotDelayed)
{
    // The opening line has played (1.0 s after set-up); its gate opened again 0.5 s later.
    d.runFor(0.2);
    ASSERT_EQ(count(d.sounds(), kOpening), 1);
    ASSERT_TRUE(level->isVoiceGateOpen());
    d.clearEvents();

    // Hidden by hand, so that finding it visible after the call proves that speaking showed it.
    level->getChildByTag(900)->setVisible(false);
    level->sound_APPRECIATION();
    EXPECT_EQ(count(d.sounds(), kOpening), 1);
    EXPECT_FALSE(level->isVoiceGateOpen());
    EXPECT_TRUE(level->getChildByTag(900)->isVisible()) << "speaking shows the overlay";

    d.runFor(0.3);
    level->sound_APPRECIATION();
    EXPECT_EQ(count(d.sounds(), kOpening), 1) << "spoken while the gate is shut";
    d.runFor(0.4);
    // 0.7 s after the line was spoken and 0.4 s after the dropped one. The gate stays shut for 0.5
    // s, so had the dropped call shut it anew it would open at 0.8 s and this would fail.
    EXPECT_TRUE(level->isVoiceGateOpen());
    EXPECT_EQ(count(d.sounds(), kOpening), 1) << "a dropped line must not come later";
    level->sound_APPRECIATION();
    EXPECT_EQ(count(d.sounds(), kOpening), 2);
}

// ---- sparkles ----

TEST_F(Level12, EachSparkleIsANewSystemThatTakesItselfAwayWhenDone)
{
    d.clearEvents();
    level->particles();
    level->particles();
    const std::vector<engine::Node*> sparkles = d.byParticleFile("sparkles.plist");
    ASSERT_EQ(sparkles.size(), 2u);
    for (engine::Node* n : sparkles)
        EXPECT_EQ(n->getLocalZOrder(), 10000);
    EXPECT_EQ(count(d.sounds(), "VIEW_DONEParticle 2.mp3"), 2);
    d.runFor(3.0);
    // Searched for again instead of reading `sparkles`, whose pointers may be dangling once the
    // systems have removed themselves.
    EXPECT_TRUE(d.byParticleFile("sparkles.plist").empty());
}

// ---- jiggles ----

struct JiggleCase {
    const char* name;
    bool flower;
};

void PrintTo(const JiggleCase& c, std::ostream* os) { *os << c.name; }

class Level12Jiggle : public Level12, public ::testing::WithParamInterface<JiggleCase> {};

TEST_P(Level12Jiggle, ATapJigglesAndATapDuringTheJiggleRestartsItFromTheCurrentScale)
{
    engine::Sprite* target = GetParam().flower ? level->flower() : level->frame();
    Vec2 p;
    // The point must be clear of tools, or the touch would pick one up instead of starting the
    // jiggle.
    ASSERT_TRUE(freePointIn(level, target, p));
    d.down(0, p);
    d.step();  // the jiggle starts
    EXPECT_FALSE(level->isHolding());
    d.runFor(0.1);
    EXPECT_NEAR(target->getScaleX(), 1.2f, 1e-3f);
    EXPECT_NEAR(target->getScaleY(), 1.2f, 1e-3f);
    d.up(0, p);
    d.runFor(0.05);  // half-way to (1, 1.2)
    // The first leg took both scales to 1.2. The second brings x back to 1 while y stays, so
    // half-way x is near 1.1; the wide bounds allow for a frame more or less.
    const float sx = target->getScaleX();
    EXPECT_GT(sx, 1.02f);
    EXPECT_LT(sx, 1.18f);

    d.down(0, p);
    d.step();
    // The running jiggle is stopped before the new one starts; two at once would both set the
    // scale.
    EXPECT_EQ(target->getNumberOfRunningActions(), 1u);
    // From where it was, towards 1.2 again, not from 1.
    EXPECT_NEAR(target->getScaleX(), sx, 1e-3f);
    // The first step of a new action just sets its starting point, so growth shows from this
    // second step on.
    d.step();
    EXPECT_GT(target->getScaleX(), sx);
    d.up(0, p);
    d.runFor(0.5);
    // The jiggle returns to full size itself, not to the scale at which the second tap caught it,
    // so repeated taps leave no lasting change.
    EXPECT_FLOAT_EQ(target->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(target->getScaleY(), 1.0f);
    EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FlowerAndFrame, Level12Jiggle,
                         ::testing::Values(JiggleCase{"flower", true}, JiggleCase{"frame", false}),
                         tbtest::PrintedName());

}  // namespace
