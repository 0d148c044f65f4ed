/*
 * Runs a sorting game on a Box2D world: seven tools are dynamic bodies, each with a sprite, and a
 * finger drags one by a mouse joint. Touch handlers only make, steer and drop the joint; update
 * steps the world, moves the sprites and tests whether the held tool has reached its place. A
 * placed tool loses its body and is moved on by actions. When all seven are placed, the closing
 * sounds and the way out are scheduled. The sound methods read sfx_id and voice_id, so callers set
 * these first.
 */
#include "TOOL_ARRENGE.h"

#include <cstdint>
#include <iterator>

#include "GB2ShapeCache.h"
#include "LevelFrame.h"
#include "MyEffect.h"
#include "PhysicsSupport.h"
#include "SceneSupport.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"

using namespace engine;

namespace {

constexpr int kSceneryZ = 10;
// A held tool is lifted above the scenery and the other tools, which share kSceneryZ.
constexpr int kHeldZ = 1000;
// At 60 updates a second this makes 3 s of simulated time per second on screen, so changing it
// changes how fast tools fall and swing.
constexpr float kFixedStep = 0.05f;

// Places of the tools in the order they are built: tool number, picture, position.
struct SlotSpec {
    // Counts from 1 and picks the array entry tool - 1, so the order of the rows does not decide
    // which tool a place belongs to.
    int tool;
    const char* picture;
    Vec2 position;
};
const SlotSpec kSlots[TOOL_ARRENGE::kTools] = {
    {2, "TOOL_ARRANGE_pakkad_2.png", Vec2(750, 616)},
    {3, "TOOL_ARRANGE_shadow.png", Vec2(449, 457)},
    {4, "TOOL_ARRANGE_shovel_2.png", Vec2(311, 450)},
    {5, "TOOL_ARRANGE_scroo_holder_2.png", Vec2(730, 457)},
    {1, "TOOL_ARRANGE_tool_2.png", Vec2(622, 458)},
    {6, "TOOL_ARRANGE_shower_2.png", Vec2(627, 617)},
    {7, "TOOL_ARRANGE_2.png", Vec2(672, 300)},
};

bool isTool(int k)
{
    // Guards every lookup by k - 1, including those with held_tag, which is copied from a sprite's
    // tag.
    return k >= 1 && k <= TOOL_ARRENGE::kTools;
}

}  // namespace

TOOL_ARRENGE::~TOOL_ARRENGE()
{
    // The world owns every body and joint; sprites belong to the layer's tree.
    tool_joint = nullptr;
    delete world;
    world = nullptr;
}

bool TOOL_ARRENGE::init()
{
    if (!Layer::init())
        return false;
    // The shed starts from an empty picture cache (pictures still on view stay alive).
    TextureCache::get().removeAllTextures();
    LevelFrame::addCommonFrame(this, 12, 450000, true);
    holding = false;
    for (int k = 0; k < kTools; ++k) {
        tool_placed[k] = false;
        tool_held[k] = false;
    }
    all_done = false;

    // The world must exist before the create_ methods, which put bodies into it.
    createWorld();
    createScenery();
    createSlots();
    create_tool();
    create_pakkad();
    create_rax();
    create_shovel();
    create_scroo_driver();
    create_shower();
    create_cutter();

    voice_gate = true;
    // voice_id is read when the scheduled call fires, not now, so a later change to it within that
    // second changes the line spoken.
    voice_id = 1;
    scheduleOnce(&TOOL_ARRENGE::sound_APPRECIATION, 1.0f);

    LevelFrame::finishSetUp(this, "Tindlebrook_TOOL_ARRENGE");
    // Comes after the set-up because update needs the world, the tools and the markers.
    scheduleUpdate();
    return true;
}

void TOOL_ARRENGE::go_to_next_phase()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}

// ---- set-up ----

void TOOL_ARRENGE::createWorld()
{
    world = new b2World(b2Vec2(0.0f, -15.0f));
    // No body falls asleep, so resting tools go on being simulated.
    world->SetAllowSleeping(false);
    world->SetContinuousPhysics(true);

    // The shape is left null because both helpers below put in their own. In Box2D, fixtures
    // sharing a negative group never collide, so a tool fixture given group -1 would fall through
    // this floor.
    const b2FixtureDef fixture = PhysicsSupport::sceneryFixture(nullptr, -1);
    // Roof (slanted, above the screen), right wall, left wall, floor; design units.
    const Vec2 edges[4][2] = {
        {Vec2(0, 1400), Vec2(1400, 768)},
        {Vec2(1024, 0), Vec2(1024, 1400)},
        {Vec2(0, 0), Vec2(0, 1400)},
        {Vec2(0, 120), Vec2(1024, 120)},
    };
    // The roof slopes from 1400 at the left to about 938 at x = 1024, so it meets the right wall
    // above the 768-point screen and closes the box.
    PhysicsSupport::addEdges(world, fixture, edges, std::size(edges), kPtm);

    // Body A of every mouse joint: a flat line along y = 0.
    anchor_body = PhysicsSupport::addFlatLine(world, fixture, b2Vec2(0.0f, 0.0f), 1024.0f / kPtm);
}

void TOOL_ARRENGE::createScenery()
{
    SceneSupport::addSprite(this, "TOOL_ARRANGE_BG.png", Vec2(512, 384), 1);
    frame_sprite = SceneSupport::addSprite(this, "TOOL_ARRANGE_Frame.png", Vec2(192, 545), kSceneryZ);
    flower_sprite = SceneSupport::addSprite(this, "TOOL_ARRANGE_flower.png", Vec2(107, 142), kSceneryZ);
    SceneSupport::addSprite(this, "TOOL_ARRANGE_front-flower.png", Vec2(927, 0), kSceneryZ);
    SceneSupport::addSprite(this, "TOOL_ARRANGE_table.png", Vec2(511, 447), kSceneryZ);
}

void TOOL_ARRENGE::createSlots()
{
    for (const SlotSpec& slot : kSlots) {
        slot_sprites[slot.tool - 1] = SceneSupport::addSprite(this, slot.picture, slot.position, kSceneryZ);
        // The hidden marker holds the target point: snapTest measures against it and placeTool
        // moves the tool to it.
        Sprite* marker = SceneSupport::addSprite(this, "White_Dot.png", slot.position, kSceneryZ);
        marker->setVisible(false);
        slot_markers[slot.tool - 1] = marker;
    }
}

void TOOL_ARRENGE::buildTool(int k, const ToolDef& entry)
{
    Sprite* sprite = Sprite::create(entry.picture);
    sprite->setPosition(entry.start);
    // The tag is the tool number; takeTool reads it back into held_tag and snapTest finds the
    // sprite by it.
    addChild(sprite, kSceneryZ, k);
    tool_sprites[k - 1] = sprite;

    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    // The shapes must be loaded before addFixturesToBody looks them up by name.
    cache->addShapesWithFile(entry.shapeFile);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(entry.start.x / kPtm, entry.start.y / kPtm);
    // Bullet bodies get continuous collision against other moving bodies too, so a fast drag does
    // not jump through another tool.
    def.bullet = true;
    // The body carries its sprite's address, which is how PhysicsSupport gets from one to the
    // other. The sprite must outlive the body.
    def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
    b2Body* body = world->CreateBody(&def);
    body->SetEnabled(true);
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(sprite);
    body->SetAngularVelocity(0.0f);
    body->SetFixedRotation(false);
    body->SetBullet(true);
    cache->addFixturesToBody(body, entry.bodyName);
    tool_bodies[k - 1] = body;
}

void TOOL_ARRENGE::create_tool()
{
    // The last string has to match the body's name in the shape file, odd spellings included. The
    // start point is in the air, and the tool drops from there.
    buildTool(1, {"TOOL_ARRANGE_tool_1.png", Vec2(150, 300), "CREATE_TOOL.plist", "tool"});
}

void TOOL_ARRENGE::create_pakkad()
{
    buildTool(2, {"TOOL_ARRANGE_pakkad_1.png", Vec2(700, 300), "CREATE_PAKKAD.plist", "PAKKAD"});
}

void TOOL_ARRENGE::create_rax()
{
    buildTool(3, {"TOOL_ARRANGE_rax_1.png", Vec2(800, 600), "CREATE_RAX.plist", "rax"});
}

void TOOL_ARRENGE::create_shovel()
{
    buildTool(4, {"TOOL_ARRANGE_shovel_1.png", Vec2(200, 600), "CREATE_SHOWEL.plist", "SHOWEL"});
}

void TOOL_ARRENGE::create_scroo_driver()
{
    buildTool(5, {"TOOL_ARRANGE_scroo_holder_1.png", Vec2(600, 600), "CREATE_SCROODRIVER.plist",
                  "SCROODRIVER"});
}

void TOOL_ARRENGE::create_shower()
{
    buildTool(6, {"TOOL_ARRANGE_shower_1.png", Vec2(512, 384), "CREATE_SHOWER.plist", "SHOWER"});
}

void TOOL_ARRENGE::create_cutter()
{
    buildTool(7, {"TOOL_ARRANGE_cutter_1.png", Vec2(500, 300), "CREATE_CUTTER.plist", "CUTTER"});
}

// ---- the frame ----

void TOOL_ARRENGE::update(float)
{
    // Always the same step, whatever the frame took.
    world->Step(kFixedStep, 15, 5);
    // A snap may destroy the body, so nothing after snapTest may use it. completionTest has to run
    // in this same callback: the last placement removes the last body with a sprite, and the next
    // frame would make no call at all.
    PhysicsSupport::followBodies(world, kPtm, [&](b2Body* body, Sprite*) {
        if (finger_down)
            snapTest(body);
        completionTest();
    });
}

bool TOOL_ARRENGE::snapTest(b2Body* body)
{
    for (int k = 1; k <= kTools; ++k) {
        // Only the tool on the finger, and only into its own place: the box tested is the
        // held tool's.
        if (tool_bodies[k - 1] != body || k != held_tag || !tool_held[k - 1])
            continue;
        Node* held = getChildByTag(held_tag);
        if (!held)
            continue;
        // The 10 x 10 square has its origin at the marker; for tool 1 it spans x 622 to 632 and y
        // 458 to 468. The held sprite's whole bounding box is tested, so touching the square with
        // an edge is enough.
        const Rect square(slot_markers[k - 1]->getPosition(), Size(10, 10));
        if (!square.intersectsRect(held->getBoundingBox()))
            continue;
        placeTool(k);
        return true;
    }
    return false;
}

void TOOL_ARRENGE::placeTool(int k)
{
    // A passing snap always places the tool, or it would lose its body and never count.
    tool_placed[k - 1] = true;
    holding = false;
    // The joint goes before the body: Box2D deletes a body's joints along with it, which would
    // leave tool_joint dangling.
    destroyJoint();

    const Vec2 place = slot_markers[k - 1]->getPosition();
    // Turning and moving run one after the other, 1.0 s in all. With its body gone, followBodies
    // no longer pulls the sprite back.
    tool_sprites[k - 1]->runAction(
        Sequence::create(RotateTo::create(0.5f, 0.0f), MoveTo::create(0.5f, place)));
    world->DestroyBody(tool_bodies[k - 1]);
    tool_bodies[k - 1] = nullptr;

    particle_spot = place;
    scheduleOnce(&TOOL_ARRENGE::particles, 0.6f);
    sfx_id = 3;
    sound_SFX();
    voice_id = 2 + static_cast<int>(random32() % 3u);
    scheduleOnce(&TOOL_ARRENGE::sound_APPRECIATION, 1.5f);
}

void TOOL_ARRENGE::completionTest()
{
    for (bool placed : tool_placed)
        if (!placed)
            return;
    // Set before particles(), which chooses its burst by it.
    all_done = true;
    particles();
    // Cleared so that the end runs once.
    for (bool& placed : tool_placed)
        placed = false;
    // Replaces the praise number placeTool chose earlier in the same frame, so the closing line is
    // the one heard.
    voice_id = 5;
    scheduleOnce(&TOOL_ARRENGE::sound_APPRECIATION, 1.0f);
    scheduleOnce(&TOOL_ARRENGE::go_to_next_phase, 4.0f);
}

// ---- touches ----

void TOOL_ARRENGE::touchesBegan(const TouchSet& touches)
{
    for (size_t index = 0; index < touches.size() && index < static_cast<size_t>(kTouchSlots);
         ++index) {
        const Vec2 p = touches[index]->getLocation();
        touch_points[index] = p;
        // Set before takeTool, which uses it as the new joint's first target.
        physics_point = b2Vec2(p.x / kPtm, p.y / kPtm);
        takeTool(p);
        if (flower_sprite->getBoundingBox().containsPoint(p))
            jiggle(flower_sprite);
        if (frame_sprite->getBoundingBox().containsPoint(p))
            jiggle(frame_sprite);
    }
}

void TOOL_ARRENGE::takeTool(const Vec2& p)
{
    // Sprites tagged 0 are skipped. A match has a sprite, so spriteOf needs no null test below.
    b2Body* body = PhysicsSupport::bodyAt(world, p, true);
    if (!body)
        return;
    Sprite* sprite = PhysicsSupport::spriteOf(body);
    // A second finger takes over: the tool on the old joint is let go first, or it would hang on
    // a joint nobody can destroy.
    if (tool_joint) {
        destroyJoint();
        if (isTool(held_tag)) {
            tool_held[held_tag - 1] = false;
            tool_sprites[held_tag - 1]->setLocalZOrder(kSceneryZ);
        }
    }
    tool_joint = PhysicsSupport::makeMouseJoint(world, anchor_body, body, physics_point, 20000.0f, 2500.0f, 0.5f);

    // Changed only now, because the release above still needs the old number.
    held_tag = sprite->getTag();
    holding = true;
    finger_down = true;
    sfx_id = 1;
    sound_SFX();
    setOverlayVisible(false);
    sprite->setLocalZOrder(kHeldZ);
    if (isTool(held_tag))
        tool_held[held_tag - 1] = true;
}

void TOOL_ARRENGE::touchesMoved(const TouchSet& touches)
{
    for (size_t index = 0; index < touches.size() && index < static_cast<size_t>(kTouchSlots);
         ++index) {
        const Vec2 p = touches[index]->getLocation();
        touch_points[index] = p;
        physics_point = b2Vec2(p.x / kPtm, p.y / kPtm);
        // Never below the screen's bottom edge.
        if (physics_point.y <= 0.0f)
            physics_point.y = 0.0f;
        // There is a single joint, so when several fingers move, the last touch in the set decides
        // the target.
        if (holding && tool_joint)
            tool_joint->SetTarget(physics_point);
    }
}

void TOOL_ARRENGE::touchesEnded(const TouchSet& touches)
{
    for (size_t index = 0; index < touches.size() && index < static_cast<size_t>(kTouchSlots);
         ++index) {
        touch_points[index] = touches[index]->getLocation();
        // Lifting any finger ends the drag, even with another still down. It also stops the snap
        // test, so a tool snaps only while it is dragged, not on release.
        finger_down = false;
    }
    if (holding && tool_joint)
        letGo();
}

void TOOL_ARRENGE::letGo()
{
    holding = false;
    destroyJoint();
    // held_tag keeps its old number; the cleared flags are what mark the tool as free. With the
    // joint gone it falls under gravity.
    for (bool& held : tool_held)
        held = false;
    if (isTool(held_tag))
        tool_sprites[held_tag - 1]->setLocalZOrder(kSceneryZ);
    sfx_id = 4;
    sound_SFX();
    setOverlayVisible(true);
}

void TOOL_ARRENGE::destroyJoint()
{
    PhysicsSupport::destroyJoint(world, tool_joint);
}

void TOOL_ARRENGE::jiggle(Sprite* sprite)
{
    // Ends a jiggle still running, so repeated taps start afresh.
    sprite->stopAllActions();
    MyEffect::ShakingJelly(sprite, 0.1f, 0.0f);
}

void TOOL_ARRENGE::setOverlayVisible(bool visible)
{
    LevelFrame::setOverlayVisible(this, visible);
}

// ---- sounds and sparkles ----

void TOOL_ARRENGE::sound_SFX()
{
    // 1 is taking a tool, 3 a snap and 4 letting go; other numbers are silent.
    switch (sfx_id) {
    case 1:
        Audio::get().playEffect("VIEW_12_pick 2.mp3");
        break;
    case 3:
        Audio::get().playEffect("VIEW_12_Swish 1.mp3");
        break;
    case 4:
        Audio::get().playEffect("VIEW_12_totch bag 1.mp3");
        break;
    default:
        break;
    }
}

void TOOL_ARRENGE::sound_APPRECIATION()
{
    // A line refused by the gate is dropped, not kept for later.
    if (!LevelFrame::passVoiceGate(this, voice_gate, 0.5f))
        return;
    // takeTool hid the overlay, and letGo does not run after a snap, so it is shown again here.
    setOverlayVisible(true);
    switch (voice_id) {
    case 1:
        Audio::get().playEffect("VIEW_12_lets plase the tool in the correct plase.mp3");
        break;
    case 2:
        Audio::get().playEffect("Ph2_good job.mp3");
        break;
    case 3:
        Audio::get().playEffect("VIEW_12_hey thats write.mp3");
        break;
    case 4:
        // Only this line cuts off the effects still playing.
        Audio::get().stopAllEffects();
        Audio::get().playEffect("VIEW_8_wonderfull.mp3");
        break;
    case 5:
        Audio::get().playEffect("VIEW_12_your job is done now.mp3");
        break;
    default:
        break;
    }
}

void TOOL_ARRENGE::enable_appreciation()
{
    voice_gate = true;
}

void TOOL_ARRENGE::particles()
{
    if (all_done)
        SceneSupport::addBurst(this, "puzzleSuccess.plist", Vec2(512, 384), 100);
    else
        SceneSupport::addBurst(this, "sparkles.plist", particle_spot, 10000);
    Audio::get().playEffect("VIEW_DONEParticle 2.mp3");
}

// ---- read-only views ----

Sprite* TOOL_ARRENGE::toolSprite(int k) const
{
    return isTool(k) ? tool_sprites[k - 1] : nullptr;
}

b2Body* TOOL_ARRENGE::toolBody(int k) const
{
    // Also null for a placed tool, since placeTool destroys its body.
    return isTool(k) ? tool_bodies[k - 1] : nullptr;
}

Sprite* TOOL_ARRENGE::slotSprite(int k) const
{
    return isTool(k) ? slot_sprites[k - 1] : nullptr;
}

Sprite* TOOL_ARRENGE::slotMarker(int k) const
{
    return isTool(k) ? slot_markers[k - 1] : nullptr;
}

bool TOOL_ARRENGE::isToolHeld(int k) const
{
    return isTool(k) && tool_held[k - 1];
}

bool TOOL_ARRENGE::isToolPlaced(int k) const
{
    // False again for every tool once completionTest has cleared the flags; all_done keeps the
    // result.
    return isTool(k) && tool_placed[k - 1];
}
