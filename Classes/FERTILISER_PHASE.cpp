/*
 * Runs a scene in which waste is dragged to a bug peeping out of a manure heap, and the manure is
 * then let through a door into a bucket. The touch handlers store the points first and then try
 * waste, door, leaf and decorations; update steps the physics and feeds the bug that a piece
 * touches. A meal raises eaten_count and readies the door, and opening the door spends that count
 * portion by portion. peeping_bug, 0 or a bug's number from 1, links the timers with both ways of
 * feeding.
 */
#include "FERTILISER_PHASE.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "GB2ShapeCache.h"
#include "Globals.h"
#include "LevelFrame.h"
#include "PhysicsSupport.h"
#include "SceneSupport.h"
#include "Setting_Button.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/ease.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite.h"

using namespace engine;

namespace {

// The five kinds of waste: picture, start point, shape file and body name.
struct WasteKind {
    const char* picture;
    // In the layer's points. addWaste divides it by kPtm for the body, so that sprite and body
    // start at the same place.
    Vec2 position;
    const char* shapeFile;
    // The name under which the shape file keeps the fixtures; it need not match the picture's
    // name, as the carrot shows.
    const char* bodyName;
};
const WasteKind kWaste[FERTILISER_PHASE::kKinds] = {
    {"CARROT_WASTE.png", {490, 170}, "alone_carrot.plist", "carrot-with-plant_1"},
    {"TOMATO_WASTE.png", {490, 170}, "alone_tomato.plist", "TOMATO_WASTE"},
    {"ONION_WASTE.png", {490, 170}, "alone_onion.plist", "ONION_WASTE"},
    {"POTATO_WASTE.png", {490, 200}, "alone_potato.plist", "POTATO_WASTE"},
    {"PUMPKIN_WASTE.png", {490, 170}, "alone_pumpkin.plist", "PUMPKIN_WASTE"},
};
const int kWasteZ = 190;

// The bugs: where they rest, how far they peep, where their mouth takes waste and the leaf.
struct BugPlace {
    Vec2 rest;
    // Added to rest.y for a peep: bug 1 rises from 190 to 240, bug 3 from 230 to 310.
    float raise;
    Vec2 wasteMouth;
    // Seconds a piece takes to reach wasteMouth; the 0.3 s of shrinking come on top.
    float wasteTime;
    Vec2 leafMouth;
    const char* peepSound;
};
const BugPlace kBugPlaces[FERTILISER_PHASE::kBugs] = {
    {{600, 190}, 50, {600, 303}, 0.2f, {600, 303}, "cartoom laugh.mp3"},
    {{403, 260}, 50, {403, 311}, 0.3f, {403, 303}, "Charactor motion.mp3"},
    {{781, 230}, 80, {780, 311}, 0.3f, {780, 311}, "cartoom laugh.mp3"},
};
// The picture each bug gets at state 0 and at state 1 of its tick.
const char* const kBugPictures[FERTILISER_PHASE::kBugs][2] = {
    {"FERTILISER_BUG_1_2.png", "FERTILISER_BUG_1_1.png"},
    {"Ph2_Bug_3_2.png", "Ph2_Bug_3_1.png"},
    {"Ph2_Bug_2_1.png", "Ph2_Bug_2_2.png"},
};

// The wiggles and Set_Dump_Position bring the pieces back to these points, so a moved piece of the
// heap needs its new place here and nowhere else.
const Vec2 kHeapHome[FERTILISER_PHASE::kHeapPieces] = {
    {549.937927f, 195.985443f}, {396.240662f, 261.107025f}, {528.050659f, 229.167831f},
    {572.960083f, 217.170364f}, {743.680786f, 221.223557f}, {419.100708f, 234.193787f},
    {772.701721f, 201.20076f},  {718.713135f, 178.259659f},
};
const int kHeapZ[FERTILISER_PHASE::kHeapPieces] = {50, 50, 55, 52, 55, 55, 55, 55};

const Vec2 kEyeOpen[2] = {{482.979095f, 409.859406f}, {547.019653f, 404.91449f}};
const Vec2 kEyeball[2] = {{482.979095f, 407.913879f}, {545.884766f, 403.860657f}};
const Vec2 kLips(509.081696f, 333.983521f);

const Vec2 kDoorClosed(795, 201);
const Vec2 kDoorOpen(795, 260);
// Limits for a door slid by the finger. The automatic opening goes to 260, which lies inside them.
const float kDoorLow = 201.0f;
const float kDoorHigh = 270.0f;
const Vec2 kPortionHome(795, 179);
const Vec2 kPortionInBucket(680, 130);
const Vec2 kFenceHome(519, 311);
const Vec2 kLeafHome(143, 745);
const float kLeafScale = 1.2f;
const Vec2 kHandHome(540, 100);
const Vec2 kHandTarget(463, 230);
// Far outside the 1024 by 768 scene: a node sent here stays in the tree but out of view. The leaf
// emitters wait here until a tap on a branch or bush calls them.
const Vec2 kParked(10000, 10000);
const Vec2 kDoorParticlesParked(100000, 10000);

const char* const kPraise[4] = {"that's write.mp3", "Ph2_good job.mp3", "VIEW_8_Correct.mp3",
                                "your west will turn in to menyore now.mp3"};
const char* const kGrab = "Drad 2.mp3";
const char* const kDoorShut = "Door shut.mp3";
const char* const kPop = "VIEW_8_Drag 2.mp3";

void play(const char* sound)
{
    Audio::get().playEffect(sound);
}

}  // namespace

FERTILISER_PHASE::~FERTILISER_PHASE()
{
    // The world owns every body and the joint; sprites belong to the layer's tree.
    mouse_joint = nullptr;
    delete world;
    world = nullptr;
}

bool FERTILISER_PHASE::init()
{
    if (!Layer::init())
        return false;
    LevelFrame::addCommonFrame(this, 5, 450000, true);

    // Has to be 1 before the timer at 0.7 s and before the first touch, because
    // Start_Hint_Animation and endHint both do nothing without it.
    hint_running = 1;
    praise_index = 1;
    leaf_fall_time = 7.0f;

    createWorld();
    createScenery();

    // The first piece needs the world for its body, so this comes after createWorld. Later pieces
    // are ordered by eatWaste alone, which keeps the scene at one piece of waste at a time.
    Generate_Random_Waste();
    scheduleUpdate();

    schedule(&FERTILISER_PHASE::Change_Bug1_Texture, 1.0f);
    schedule(&FERTILISER_PHASE::Change_Bug2_Texture, 1.0f);
    schedule(&FERTILISER_PHASE::Change_Bug3_Texture, 1.0f);
    schedule(&FERTILISER_PHASE::Dump_Eye_Blink, 3.0f);
    schedule(&FERTILISER_PHASE::Dump_Lips_Expression, 4.5f);
    scheduleOnce(&FERTILISER_PHASE::Fall_The_Leaf, 1.0f);

    door_particles = ParticleSystem::create("Door_Particles.plist");
    door_particles->setPosition(kDoorParticlesParked);
    addChild(door_particles, 1000);
    for (ParticleSystem*& leaves : leaf_particles) {
        leaves = ParticleSystem::create("Leaf_Particles.plist");
        leaves->setPosition(kParked);
        addChild(leaves, 2000);
    }

    scheduleOnce(&FERTILISER_PHASE::Start_Hint_Animation, 0.7f);
    scheduleOnce(&FERTILISER_PHASE::Start_Main_Sound, 1.0f);

    LevelFrame::finishSetUp(this, "Tindlebrook_FERTILISER_PHASE");
    return true;
}

// ---- set-up ----

void FERTILISER_PHASE::createWorld()
{
    world = new b2World(b2Vec2(0.0f, -18.0f));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);

    // The bag walls stand at x 417 and 581 and reach up to y 200. Pieces start at x 490, between
    // them, so a piece stays at the bag until it is lifted over a wall.
    const b2FixtureDef fixture = PhysicsSupport::sceneryFixture(nullptr, 0);
    // Top, left wall, right wall, floor, then the two walls of the waste bag.
    const Vec2 edges[6][2] = {
        {{0, 768}, {1024, 768}}, {{0, 0}, {0, 768}},     {{1024, 0}, {1024, 768}},
        {{0, 120}, {1024, 120}}, {{417, 80}, {417, 200}}, {{581, 200}, {581, 80}},
    };
    PhysicsSupport::addEdges(world, fixture, edges, std::size(edges), kPtm);

    // The joint's anchor lies apart from the ground: a joint's two bodies do not collide, and a
    // held piece must still meet the walls, the floor and the bag.
    anchor_body = PhysicsSupport::addFlatLine(world, fixture, b2Vec2(0.0f, 0.0f), 1024.0f / kPtm);
}

void FERTILISER_PHASE::createScenery()
{
    face_layer = Layer::create();
    face_layer->setPosition(Vec2(0, 0));
    // The starting point for the sum of steps in moveFaceBy; it has to match the layer's real
    // position here.
    face_target = face_layer->getPosition();
    addChild(face_layer, 100);

    SceneSupport::addSprite(this, "COMMON_SKY.png", Vec2(512, 548), 0);
    SceneSupport::addSprite(this, "FERTILISER_Land.png", Vec2(512, 116), 0);
    fence_sprite = SceneSupport::addSprite(this, "FERTILISER_Fence.png", kFenceHome, 0);
    fence_sprite->setScale(2.0f);
    trees[0] = SceneSupport::addSprite(this, "FERTILISER_Tree.png", Vec2(1008, 430), 0);
    trees[1] = SceneSupport::addSprite(this, "FERTILISER_Tree.png", Vec2(4, 410), 0);
    branches[0] = SceneSupport::addSprite(this, "FERTILISER_Tree_Branch1.png", Vec2(45, 570), 0);
    branches[1] = SceneSupport::addSprite(this, "FERTILISER_Tree_Branch2.png", Vec2(881, 625), 0);
    SceneSupport::addSprite(this, "FERTILISER_DUMP_FENCE_Back.png", Vec2(506, 230), 0);

    for (int i = 0; i < kHeapPieces; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "FERTILISER_DUMP_%d.png", i + 1);
        Sprite* piece = Sprite::create(name);
        // The base of the heap is scaled from its foot, so that Dump_Move_Up makes it grow upwards
        // and not into the ground.
        if (i == 0)
            piece->setAnchorPoint(Vec2(0.5f, 0.0f));
        piece->setPosition(kHeapHome[i]);
        addChild(piece, kHeapZ[i]);
        heap_pieces[i] = piece;
    }

    // These three loops keep their order for a reason: at equal z-order the later sprite is drawn
    // on top. The eyeballs lie on the open eyes, and the closed eyes cover both when a blink shows
    // them.
    for (int side = 0; side < 2; ++side) {
        eyes_open[side] = SceneSupport::addSprite(face_layer, "FERTILIZER_eyes_open.png", kEyeOpen[side], 51);
        eyes_open_home[side] = kEyeOpen[side];
    }
    for (int side = 0; side < 2; ++side) {
        eyeballs[side] = SceneSupport::addSprite(face_layer, "FERTILIZER_eyeball.png", kEyeball[side], 51);
        eyeball_home[side] = kEyeball[side];
    }
    for (int side = 0; side < 2; ++side) {
        eyes_closed[side] = SceneSupport::addSprite(face_layer, "FERTILIZER_eyeclose.png", kEyeOpen[side], 51);
        eyes_closed[side]->setVisible(false);
    }
    lips_sprite = SceneSupport::addSprite(face_layer, "FERTILIZER_lips_1.png", kLips, 51);
    lips_home = kLips;

    // The z-orders place the bugs among the heap pieces, which use 50 to 55: bug 3 at 49 is behind
    // the whole heap, bug 2 at 54 is hidden just by the pieces at 55. Bug 2 wears the Ph2_Bug_3
    // pictures and bug 3 the Ph2_Bug_2 ones, the same way round as in kBugPictures.
    bugs[0] = SceneSupport::addSprite(this, "FERTILISER_BUG_1_1.png", kBugPlaces[0].rest, 51);
    bugs[1] = SceneSupport::addSprite(this, "Ph2_Bug_3_1.png", kBugPlaces[1].rest, 54);
    bugs[2] = SceneSupport::addSprite(this, "Ph2_Bug_2_1.png", kBugPlaces[2].rest, 49);

    SceneSupport::addSprite(this, "FERTILISER_DUMP_FENCE_Front_Part_2.png", Vec2(533, 232), 100);
    door_sprite = SceneSupport::addSprite(this, "FERTILISER_Fence_Door.png", kDoorClosed, 140);
    // Back and front leave room for the contents: waste at kWasteZ, 190, lies between 180 and 200.
    // The bucket works the same way, with manure at 130 between 120 and 140. The portion, also at
    // 130, waits behind the door at 140.
    SceneSupport::addSprite(this, "COMMON_WASTE_BAG_BACK.png", Vec2(490, 80), 180)->setColor(Color3B(90, 138, 8));
    SceneSupport::addSprite(this, "COMMON_WASTE_BAG_FRONT.png", Vec2(490, 80), 200)->setColor(Color3B(154, 186, 8));
    bucket_back = SceneSupport::addSprite(this, "COMMON_FERTILISER_BUCKET_BACK.png", Vec2(680, 80), 120);
    manure_portion = SceneSupport::addSprite(this, "FERTILISER_DUMP_8.png", kPortionHome, 130);
    manure_portion->setScale(0.3f);
    bucket_manure = SceneSupport::addSprite(this, "FERTILISER_DUMP_8.png", Vec2(680, 120), 130);
    bucket_manure->setScale(0.6f);
    bucket_manure->setVisible(false);
    bucket_front = SceneSupport::addSprite(this, "COMMON_FERTILISER_BUCKET_FRONT.png", Vec2(680, 80), 140);
    sunflower_sprite = Sprite::create("FERTILISER_Sunflower.png");
    sunflower_sprite->setAnchorPoint(Vec2(0.5f, 0.0f));
    sunflower_sprite->setPosition(Vec2(950, 100));
    addChild(sunflower_sprite, 150);
    SceneSupport::addSprite(this, "FERTILISER_Flower_Bush_Front.png", Vec2(512, 100), 151);
    SceneSupport::addSprite(this, "FERTILISER_Green_Bush_Front.png", Vec2(512, 55), 151);
    leaf_sprite = SceneSupport::addSprite(this, "FERTILISER_Fall_Leaf.png", kLeafHome, 200);
    leaf_sprite->setScale(kLeafScale);
    leaf_sprite->setRotation(50.0f);
    bushes[0] = SceneSupport::addSprite(this, "COMMON_BRANCH_BUSH2.png", Vec2(138, 766), 200);
    bushes[1] = SceneSupport::addSprite(this, "COMMON_BRANCH_BUSH2.png", Vec2(785, 761), 180);
    hand_sprite = SceneSupport::addSprite(this, "COMMON_HAND_HINT.png", kHandHome, 2000);
    hand_sprite->setVisible(false);
}

// ---- the heap and its bugs ----

void FERTILISER_PHASE::Change_Bug1_Texture()
{
    // The old state picks the picture and the flipped one is kept for the next tick, so the two
    // pictures take turns, one second each.
    const int state = bug_picture_state[0];
    bug_picture_state[0] = state == 0 ? 1 : 0;
    bugs[0]->setTexture(kBugPictures[0][state == 0 ? 0 : 1]);
}

void FERTILISER_PHASE::Change_Bug2_Texture()
{
    const int state = bug_picture_state[1];
    bug_picture_state[1] = state == 0 ? 1 : 0;
    bugs[1]->setTexture(kBugPictures[1][state == 0 ? 0 : 1]);
}

void FERTILISER_PHASE::Change_Bug3_Texture()
{
    const int state = bug_picture_state[2];
    bug_picture_state[2] = state == 0 ? 1 : 0;
    bugs[2]->setTexture(kBugPictures[2][state == 0 ? 0 : 1]);
}

void FERTILISER_PHASE::Dump_Eye_Blink()
{
    for (Sprite* eye : eyes_closed)
        eye->runAction(Sequence::create(Show::create(), DelayTime::create(0.3f), Hide::create()));
}

void FERTILISER_PHASE::Dump_Lips_Expression()
{
    // One choice in three is the yawn with its sound. The normal lips return after 1.5 s, well
    // before the next choice, which comes 4.5 s after this one.
    switch (random32() % 3) {
    case 0:
        lips_sprite->setTexture("FERTILIZER_lips_1.png");
        break;
    case 1:
        lips_sprite->setTexture("FERTILIZER_lips_2.png");
        break;
    default:
        lips_sprite->setTexture("FERTILIZER_lips_3.png");
        play("Yawn.mp3");
        break;
    }
    scheduleOnce(&FERTILISER_PHASE::Lips_To_Normal_Texture, 1.5f);
}

void FERTILISER_PHASE::Lips_To_Normal_Texture()
{
    lips_sprite->setTexture("FERTILIZER_lips_1.png");
}

void FERTILISER_PHASE::Start_Hint_Animation()
{
    // A finger that came first has ended the hint already: it must not start after it.
    if (hint_running != 1)
        return;
    hand_sprite->setVisible(true);
    // A round takes 1.0 + 0.5 + 0.5 + 0.5 = 2.5 s. The callback at its end puts the hand back and
    // fades it in during the first second of the next round, so it is in full view again before it
    // sets off.
    hand_sprite->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1.0f), EaseIn::create(MoveTo::create(0.5f, kHandTarget), 0.5f),
        DelayTime::create(0.5f), FadeOut::create(0.5f),
        CallFunc::create(this, &FERTILISER_PHASE::Move_Hand_To_Original_Position))));

    Sprite* bug2 = bugs[1];
    // Bug 2 shows the player where to bring the waste. This is movement alone: peeping_bug stays
    // unset, so no meal can happen during the hint.
    bug2->stopAllActions();
    bug2->runAction(RepeatForever::create(Sequence::create(
        MoveTo::create(0.2f, Vec2(403, 310)), DelayTime::create(2.0f),
        MoveTo::create(0.2f, kBugPlaces[1].rest), DelayTime::create(1.0f))));
}

void FERTILISER_PHASE::Move_Hand_To_Original_Position()
{
    hand_sprite->setPosition(kHandHome);
    // Runs beside the endless sequence that called this method. Stopping the hand's actions here
    // would end the hint after one round.
    hand_sprite->runAction(FadeIn::create(0.5f));
}

void FERTILISER_PHASE::Start_Main_Sound()
{
    play("collect the manure for the crops.mp3");
}

// ---- waste ----

void FERTILISER_PHASE::Generate_Random_Waste()
{
    // kKinds is 5, so the draw gives 0 to 4 and default stands for the pumpkin.
    switch (random32() % kKinds) {
    case 0:
        Add_Waste1();
        break;
    case 1:
        Add_Waste2();
        break;
    case 2:
        Add_Waste3();
        break;
    case 3:
        Add_Waste4();
        break;
    default:
        Add_Waste5();
        break;
    }
    play("Drad 3.mp3");
}

void FERTILISER_PHASE::Add_Waste1() { addWaste(0); }
void FERTILISER_PHASE::Add_Waste2() { addWaste(1); }
void FERTILISER_PHASE::Add_Waste3() { addWaste(2); }
void FERTILISER_PHASE::Add_Waste4() { addWaste(3); }
void FERTILISER_PHASE::Add_Waste5() { addWaste(4); }

void FERTILISER_PHASE::addWaste(int kind)
{
    const WasteKind& w = kWaste[kind];
    // Raised before z is computed, so the first carrot lies at 191 when the count starts from 0.
    // It counts the pieces made, not those eaten.
    ++waste_counts[kind];
    // Each new carrot lies one step further in front.
    const int z = kind == 0 ? kWasteZ + waste_counts[kind] : kWasteZ;
    Sprite* sprite = SceneSupport::addSprite(this, w.picture, w.position, z);
    sprite->setScale(1.0f);
    waste_sprites[kind] = sprite;

    GB2ShapeCache* shapes = GB2ShapeCache::sharedGB2ShapeCache();
    shapes->addShapesWithFile(w.shapeFile);

    // The definition is a member used again for each piece, so whatever differs between pieces
    // must be set here. The user data ties the body to its sprite, which is how update gets the
    // two as a pair.
    waste_body_def.type = b2_dynamicBody;
    waste_body_def.position.Set(w.position.x / kPtm, w.position.y / kPtm);
    waste_body_def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
    b2Body* body = world->CreateBody(&waste_body_def);
    body->SetEnabled(true);
    body->SetAwake(true);
    body->SetAngularVelocity(0.0f);
    waste_bodies[kind] = body;

    shapes->addFixturesToBody(body, w.bodyName);
}

// ---- frame ----

void FERTILISER_PHASE::update(float dt)
{
    // The step comes first and meals come after it: Box2D does not allow a body to be destroyed
    // while Step is running.
    world->Step(dt, 25, 1);
    // A meal destroys the body at hand; the walk has taken the next one already.
    PhysicsSupport::followBodies(world, kPtm, [&](b2Body* body, Sprite* sprite) {
        // Read anew for each body, because eatWaste clears it: one peep takes one piece. The test
        // compares bounding boxes, so a meal may begin shortly before the pictures seem to touch.
        const int c = peeping_bug;
        if (c >= 1 && c <= kBugs && sprite->getBoundingBox().intersectsRect(bugs[c - 1]->getBoundingBox()))
            eatWaste(body, sprite, c);
    });
}

// Body and sprite part here. The body goes at once, which ends the physics for this piece, while
// the sprite travels on to the mouth by actions and shrinks to nothing. For bug 1 that takes 0.2 +
// 0.3 = 0.5 s, just when the next piece is due.
void FERTILISER_PHASE::eatWaste(b2Body* body, Sprite* sprite, int n)
{
    dragging = false;
    // Box2D would take the joint with the body; forget it first so no pointer dangles.
    destroyJoint();
    for (b2Body*& kept : waste_bodies)
        if (kept == body)
            kept = nullptr;
    world->DestroyBody(body);

    const BugPlace& b = kBugPlaces[n - 1];
    sprite->stopAllActions();
    sprite->runAction(Sequence::create(MoveTo::create(b.wasteTime, b.wasteMouth), ScaleTo::create(0.3f, 0.0f)));

    peeping_bug = 0;
    ++eaten_count;
    scheduleOnce(&FERTILISER_PHASE::Generate_Random_Waste, 0.5f);
    // eaten_count holds the meals not yet carried to the bucket, leaves included. With six or more
    // of them waiting, another piece of waste makes the heap grow.
    if (eaten_count > 5)
        Dump_Move_Up();
    Door_Shake();
    Appreciation_Sound();
    dragging = false;
    // The later lift of the finger finds no joint, and releaseJoint then returns early, so the
    // overlay that grabWaste hid has to come back here.
    LevelFrame::setOverlayVisible(this, true);
}

void FERTILISER_PHASE::destroyJoint()
{
    PhysicsSupport::destroyJoint(world, mouse_joint);
}

void FERTILISER_PHASE::Character_Peeps()
{
    int c = static_cast<int>(random32() % 3) + 1;
    const int d = static_cast<int>(random32() % 3) + 1;
    // On a tie the bug is drawn once more, and the new draw may name the same bug: 2 and 2 can
    // still end in 2. The result stays within 1 to 3.
    if (d == c)
        c = static_cast<int>(random32() % 3) + 1;
    // Set before the bug has risen, so it can be fed from the start of its peep until
    // Character_To_Original_Position runs 2.5 s later. The way down takes another 0.5 s, which
    // ends well within the 6 s between peeps.
    peeping_bug = c;
    const BugPlace& b = kBugPlaces[c - 1];
    Sprite* peeper = bugs[c - 1];
    peeper->stopAllActions();
    peeper->runAction(MoveTo::create(0.2f, b.rest + Vec2(0, b.raise)));
    play(b.peepSound);
    scheduleOnce(&FERTILISER_PHASE::Character_To_Original_Position, 2.5f);
}

void FERTILISER_PHASE::Character_To_Original_Position()
{
    // Cleared before the bugs go down, so that a sinking bug takes nothing. The loop sends home
    // every bug, whichever one peeped, including one that was fed and has had peeping_bug cleared
    // already.
    peeping_bug = 0;
    for (int i = 0; i < kBugs; ++i) {
        bugs[i]->stopAllActions();
        bugs[i]->runAction(MoveTo::create(0.5f, kBugPlaces[i].rest));
    }
}

void FERTILISER_PHASE::Appreciation_Sound()
{
    // Keeps the index within the four sounds; after the fourth the next call starts again with the
    // first.
    if (praise_index < 1 || praise_index > 4)
        praise_index = 1;
    play(kPraise[praise_index - 1]);
    praise_index = praise_index == 4 ? 1 : praise_index + 1;
}

void FERTILISER_PHASE::Dump_Move_Up()
{
    // The first three pieces share the scale worked out from piece 0. From 1.0, steps of 0.03 give
    // 1.03, 1.06 and so on, and the limit of 1.15 is reached with the fifth.
    float s = heap_pieces[0]->getScaleX() + 0.03f;
    if (s >= 1.15f)
        s = 1.15f;
    for (int i = 0; i < 3; ++i) {
        heap_pieces[i]->stopAllActions();
        heap_pieces[i]->runAction(ScaleTo::create(1.0f, s));
    }
    ++heap_growth;
    if (heap_growth < 5) {
        moveFaceBy(Vec2(0, 10));
    } else {
        // The face rises no further; it rests where the heap's steps so far have put it.
        face_layer->stopAllActions();
        face_layer->setPosition(face_target);
    }
}

// Steps count from where the last step sends the face, not from where it has got to: a carrying
// run asks for a step every 0.8 s and each move takes 1.0 s.
void FERTILISER_PHASE::moveFaceBy(const Vec2& step)
{
    // Two steps of -3 asked for 0.8 s apart aim at 3 and then 6 below the start, although the face
    // has not finished the first when the second begins.
    face_target = face_target + step;
    face_layer->stopAllActions();
    face_layer->runAction(MoveTo::create(1.0f, face_target));
}

// ---- the leaf ----

void FERTILISER_PHASE::Fall_The_Leaf()
{
    // Two endless actions run side by side: one for the fall, one that turns the leaf by taking
    // its width from 1.2 to -1.2 and back. The fall time is read when the action is built, so a
    // new leaf_fall_time counts from the next call of this method.
    leaf_sprite->stopAllActions();
    leaf_sprite->runAction(RepeatForever::create(Sequence::create(
        MoveTo::create(leaf_fall_time, Vec2(leaf_sprite->getPositionX(), -20)), DelayTime::create(3.0f),
        CallFunc::create(this, &FERTILISER_PHASE::Move_Leaf_To_Original_Position))));
    leaf_sprite->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.7f, kLeafScale, kLeafScale), DelayTime::create(1.5f),
        ScaleTo::create(0.7f, -kLeafScale, kLeafScale))));
}

void FERTILISER_PHASE::Move_Leaf_To_Original_Position()
{
    leaf_fall_time = 7.0f;
    // Needed after a meal, which shrinks the leaf to 0, and after a fall, which may end with the
    // leaf mirrored.
    leaf_sprite->setScale(kLeafScale, kLeafScale);
    leaf_sprite->setPosition(kLeafHome);
    // State 2 means eaten: the loops stop, and the leaf waits at home until Fall_The_Leaf is
    // called again, which dragLeaf arranges for 5 s after the meal.
    if (leaf_state == 2)
        leaf_sprite->stopAllActions();
}

void FERTILISER_PHASE::grabLeaf()
{
    if (!leaf_sprite->getBoundingBox().containsPoint(touch_point))
        return;
    // The states of the leaf are 0 for free, 1 for held and 2 for eaten. dragLeaf and releaseLeaf
    // act in state 1 alone, so other touches leave the leaf to its own movement.
    leaf_state = 1;
    leaf_fall_time = 0.0f;
    leaf_sprite->stopAllActions();
    leaf_sprite->setScale(1.7f);
    play(kGrab);
}

void FERTILISER_PHASE::dragLeaf()
{
    if (leaf_state != 1)
        return;
    leaf_sprite->setPosition(touch_point);
    LevelFrame::setOverlayVisible(this, false);
    const int c = peeping_bug;
    // The leaf needs a bug that is peeping now, as waste does. Without one it just goes on
    // following the finger.
    if (c < 1 || c > kBugs || !leaf_sprite->getBoundingBox().intersectsRect(bugs[c - 1]->getBoundingBox()))
        return;
    leaf_sprite->stopAllActions();
    leaf_sprite->runAction(Sequence::create(
        MoveTo::create(0.3f, kBugPlaces[c - 1].leafMouth), ScaleTo::create(0.3f, 0.0f),
        CallFunc::create(this, &FERTILISER_PHASE::Move_Leaf_To_Original_Position)));
    peeping_bug = 0;
    ++eaten_count;
    // From here releaseLeaf ignores the lift of the finger, which is why the overlay is shown
    // again on the next line. The leaf counts as a meal for the bucket but orders no new waste,
    // since the piece in play is still there.
    leaf_state = 2;
    LevelFrame::setOverlayVisible(this, true);
    scheduleOnce(&FERTILISER_PHASE::Fall_The_Leaf, 5.0f);
    Door_Shake();
}

void FERTILISER_PHASE::releaseLeaf()
{
    if (leaf_state != 1)
        return;
    leaf_state = 0;
    leaf_sprite->stopAllActions();
    LevelFrame::setOverlayVisible(this, true);
    // The lower the leaf is let go, the shorter its fall: at y 200 it takes 2.0 s, at 300 it takes
    // 4.5 s, at 600 it takes 7.0 s. Outside 0 to 768 the 0 set by grabLeaf stays, and the leaf
    // drops at once.
    const float y = touch_point.y;
    if (y > 0.0f && y <= 256.0f)
        leaf_fall_time = 2.0f;
    else if (y > 256.0f && y <= 512.0f)
        leaf_fall_time = 4.5f;
    else if (y > 512.0f && y <= 768.0f)
        leaf_fall_time = 7.0f;
    Fall_The_Leaf();
}

// ---- the door and the manure ----

void FERTILISER_PHASE::Door_Shake()
{
    // Tells tapDoor that a tap should start the carrying run. It is set before the shake, so the
    // door can be opened while it still hops.
    manure_ready = 1;
    door_sprite->stopAllActions();
    door_sprite->runAction(Sequence::create(DelayTime::create(0.5f),
                                            EaseBounceOut::create(MoveBy::create(0.2f, Vec2(0, 10))),
                                            EaseBounceOut::create(MoveBy::create(0.2f, Vec2(0, -10)))));
    // 0.7 s is the wait of 0.5 s plus the 0.2 s upward hop, so the particles burst when the door
    // is at its highest.
    scheduleOnce(&FERTILISER_PHASE::Door_Shake_Particle, 0.7f);
}

void FERTILISER_PHASE::Door_Shake_Particle()
{
    door_particles->setPosition(kDoorClosed);
    door_particles->stopSystem();
    door_particles->resetSystem();
    play("Partical_small.mp3");
}

void FERTILISER_PHASE::tapDoor()
{
    if (!door_sprite->getBoundingBox().containsPoint(touch_point))
        return;
    // Lets the finger slide the door even when no manure waits. If a run starts below, it takes
    // this mark away again.
    door_held = 1;
    if (manure_ready == 1) {
        door_sprite->stopAllActions();
        Move_Fertilizer_To_Bucket();
    }
}

void FERTILISER_PHASE::slideDoor()
{
    if (door_held != 1)
        return;
    // Heights outside the limits are skipped, not clamped: a finger at 300 leaves the door at the
    // last height it accepted.
    const float y = touch_points[0].y;
    if (y >= kDoorLow && y <= kDoorHigh)
        door_sprite->setPositionY(y);
}

void FERTILISER_PHASE::releaseDoor()
{
    if (door_held != 1)
        return;
    door_held = 0;
    manure_ready = 0;
    // The door is being closed right here, so a closing still waiting on the timer would repeat
    // the movement and the sound.
    unschedule(&FERTILISER_PHASE::Close_The_Door);
    door_sprite->stopAllActions();
    door_sprite->runAction(MoveTo::create(0.2f, kDoorClosed));
    play(kDoorShut);
}

void FERTILISER_PHASE::Move_Fertilizer_To_Bucket()
{
    door_sprite->stopAllActions();
    door_sprite->runAction(MoveTo::create(0.5f, kDoorOpen));
    door_particles->setPosition(kDoorParticlesParked);
    door_particles->stopSystem();

    // portions keeps the size of this run, while eaten_count goes down with each delivery. Both
    // are cut to kMaxPortions, so meals beyond it are not carried over to a later run.
    portions = eaten_count;
    if (portions > kMaxPortions) {
        portions = kMaxPortions;
        eaten_count = kMaxPortions;
    }
    // The run takes the door over from the finger that opened it: that finger's lift (or any
    // other once touches are back) must not close the door before the run does.
    if (eaten_count >= 1) {
        setTouchEnabled(false);
        door_held = 0;
    }

    // One portion takes 0.3 + 0.3 + 0.2 = 0.8 s, so three take 2.4 s. The callback returns the
    // picture to its home behind the door, from where the next round moves it again.
    manure_portion->stopAllActions();
    if (portions > 0)
        manure_portion->runAction(Repeat::create(
            Sequence::create(DelayTime::create(0.3f), MoveTo::create(0.3f, kPortionInBucket), DelayTime::create(0.2f),
                             CallFunc::create(this, &FERTILISER_PHASE::Move_Fertilizer_To_Original_Position)),
            static_cast<uint32_t>(portions)));
}

void FERTILISER_PHASE::Move_Fertilizer_To_Original_Position()
{
    manure_portion->setPosition(kPortionHome);
    --eaten_count;
    play("Swoosh 2.mp3");
    bucket_manure->setVisible(true);
    // Tests the size of the run, not what is left of it: a run of four or more lowers the heap
    // with each portion, a run of three or fewer leaves it alone.
    if (portions > 3)
        Dump_Move_Down();
    if (eaten_count <= 1) {
        setTouchEnabled(true);
        scheduleOnce(&FERTILISER_PHASE::Close_The_Door, 0.3f);
    }
}

void FERTILISER_PHASE::Close_The_Door()
{
    // The next run needs a new meal, whose Door_Shake sets this again.
    manure_ready = 0;
    door_held = 0;
    door_sprite->stopAllActions();
    door_sprite->runAction(MoveTo::create(0.2f, kDoorClosed));
    setTouchEnabled(true);
    play(kDoorShut);
}

void FERTILISER_PHASE::Dump_Move_Down()
{
    // The counterpart of Dump_Move_Up: the shared scale drops by 0.04, say from 1.09 to 1.05, but
    // not below 1.0. The face sinks by 3 a step where growth raised it by 10.
    heap_pieces[0]->stopAllActions();
    float s = heap_pieces[0]->getScaleX() - 0.04f;
    if (s <= 1.0f)
        s = 1.0f;
    for (int i = 0; i < 3; ++i) {
        heap_pieces[i]->stopAllActions();
        heap_pieces[i]->runAction(ScaleTo::create(1.0f, s));
    }
    --heap_growth;
    moveFaceBy(Vec2(0, -3));
}

// ---- scenery ----

void FERTILISER_PHASE::shake(Node* node, const Vec2& step)
{
    // The four moves of a round add up to zero: with (5, 5) the node goes to (5, 5), back, to (-5,
    // 5) and back. Four rounds of 0.1 s take 0.4 s. The moves are relative, so a shake that is cut
    // short can leave the node off its place.
    node->stopAllActions();
    node->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.025f, step), MoveBy::create(0.025f, Vec2(-step.x, -step.y)),
                         MoveBy::create(0.025f, Vec2(-step.x, step.y)), MoveBy::create(0.025f, Vec2(step.x, -step.y))),
        4));
}

void FERTILISER_PHASE::squashTree(Sprite* tree)
{
    fence_sprite->stopAllActions();
    // The scales are absolute and the last one is 1.0 by 1.0, so quick repeated taps cannot build
    // up a distortion.
    tree->stopAllActions();
    tree->runAction(Sequence::create(ScaleTo::create(0.1f, 1.3f, 1.0f), ScaleTo::create(0.1f, 1.0f, 1.1f),
                                     ScaleTo::create(0.1f, 1.3f, 1.0f), ScaleTo::create(0.1f, 1.0f, 1.0f)));
}

void FERTILISER_PHASE::decorativeTaps()
{
    // The tests below are independent of each other: where pictures overlap, one tap can set off
    // several of them.
    const Vec2 p = touch_point;
    for (int i = 0; i < 2; ++i) {
        if (branches[i]->getBoundingBox().containsPoint(p) || bushes[i]->getBoundingBox().containsPoint(p)) {
            shake(branches[i], Vec2(2, 5));
            shake(bushes[i], Vec2(2, 5));
            leaf_particles[i]->setPosition(bushes[i]->getPosition());
            leaf_particles[i]->stopSystem();
            leaf_particles[i]->resetSystem();
        }
    }
    if (fence_sprite->getBoundingBox().containsPoint(p)) {
        shake(fence_sprite, Vec2(5, 5));
        // Puts the fence exactly home even if another tap stopped its shake halfway. At 0.2 s two
        // of the four rounds are over, a point where the offsets cancel out.
        scheduleOnce(&FERTILISER_PHASE::Set_Fence_Position, 0.2f);
    }
    if (sunflower_sprite->getBoundingBox().containsPoint(p)) {
        fence_sprite->stopAllActions();
        sunflower_sprite->stopAllActions();
        sunflower_sprite->runAction(Sequence::create(EaseBackOut::create(RotateTo::create(0.3f, -30.0f)),
                                                     EaseBackOut::create(RotateTo::create(0.3f, 0.0f))));
        play(kPop);
    }
    if (trees[0]->getBoundingBox().containsPoint(p))
        squashTree(trees[0]);
    if (bucket_front->getBoundingBox().containsPoint(p)) {
        // Back and front get equal scales so that the bucket stays in one piece. The manure swells
        // to 0.85 and ends at 0.6, the scale createScenery gave it.
        bucket_back->stopAllActions();
        bucket_front->stopAllActions();
        bucket_manure->stopAllActions();
        for (Sprite* half : {bucket_back, bucket_front})
            half->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f)));
        bucket_manure->runAction(Sequence::create(ScaleTo::create(0.2f, 0.85f), ScaleTo::create(0.2f, 0.6f)));
    }
    if (trees[1]->getBoundingBox().containsPoint(p))
        squashTree(trees[1]);
    // Heap piece 1 answers no tap.
    for (int i = 1; i < kHeapPieces; ++i) {
        Sprite* piece = heap_pieces[i];
        if (!piece->getBoundingBox().containsPoint(p))
            continue;
        // Remembered until the finger lifts, when touchesEnded puts the pieces back in place.
        heap_piece_tapped = true;
        piece->stopAllActions();
        // About its home, not where an earlier wiggle or lift left it: every wiggle ends at home.
        piece->runAction(Sequence::create(EaseBounceOut::create(MoveTo::create(0.2f, kHeapHome[i] + Vec2(5, 0))),
                                          EaseBounceOut::create(MoveTo::create(0.2f, kHeapHome[i]))));
        fence_sprite->stopAllActions();
        play(kPop);
    }
}

void FERTILISER_PHASE::Set_Fence_Position()
{
    fence_sprite->setPosition(kFenceHome);
}

void FERTILISER_PHASE::Set_Dump_Position()
{
    // Starts at 1 because piece 0 is scaled but not moved.
    for (int i = 1; i < kHeapPieces; ++i)
        heap_pieces[i]->setPosition(kHeapHome[i]);
}

// ---- touches ----

bool FERTILISER_PHASE::refreshPoints(const TouchSet& touches)
{
    // Without a touch the stored points keep their old values, and the false return makes the
    // handlers stop before they use them.
    if (touches.empty())
        return false;
    touch_point = convertToNodeSpace(touches.front()->getLocation());
    for (size_t i = 0; i < touches.size() && i < static_cast<size_t>(kTouchSlots); ++i) {
        touch_points[i] = convertToNodeSpace(touches[i]->getLocation());
        // Overwritten on each pass, so with several touches the joint aims at the last one stored,
        // while touch_point stays with the first.
        joint_target = b2Vec2(touch_points[i].x / kPtm, touch_points[i].y / kPtm);
    }
    return true;
}

void FERTILISER_PHASE::touchesBegan(const TouchSet& touches)
{
    if (!refreshPoints(touches))
        return;
    // The points are fresh by now, and the steps below read them from the members. Ending the hint
    // comes first, so that its actions on bug 2 are gone before play begins.
    endHint();
    grabWaste();
    eyesFollow();
    tapDoor();
    grabLeaf();
    decorativeTaps();
}

void FERTILISER_PHASE::touchesMoved(const TouchSet& touches)
{
    if (!refreshPoints(touches))
        return;
    // Both conditions matter: a meal in the middle of a drag destroys the joint and clears
    // dragging while the finger is still moving.
    if (dragging && mouse_joint)
        mouse_joint->SetTarget(joint_target);
    slideDoor();
    dragLeaf();
    eyesFollow();
}

void FERTILISER_PHASE::touchesEnded(const TouchSet& touches)
{
    if (!refreshPoints(touches))
        return;
    // The release steps check their own state and return early if this finger held nothing of
    // theirs, so one lift can run through them all.
    releaseJoint();
    releaseDoor();
    faceHome();
    releaseLeaf();
    if (heap_piece_tapped) {
        heap_piece_tapped = false;
        Set_Dump_Position();
    }
}

void FERTILISER_PHASE::endHint()
{
    if (hint_running != 1)
        return;
    hint_running = 0;
    hand_sprite->stopAllActions();
    hand_sprite->setPosition(kParked);
    Sprite* bug2 = bugs[1];
    bug2->stopAllActions();
    bug2->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.2f, kBugPlaces[1].rest)));
    // Peeping begins with the first touch and not before. As hint_running is 0 from then on, later
    // touches do not come this far, and the timer is started once.
    schedule(&FERTILISER_PHASE::Character_Peeps, 6.0f);
}

void FERTILISER_PHASE::grabWaste()
{
    const Vec2 p = touch_points[0];
    b2Body* body = PhysicsSupport::bodyAt(world, p, false);
    if (!body)
        return;
    // A second finger on the held piece: the old joint goes, or it would pin the piece for good.
    destroyJoint();
    mouse_joint = PhysicsSupport::makeMouseJoint(world, anchor_body, body, joint_target, 40000.0f, 2500.0f, 0.5f);
    dragging = true;
    LevelFrame::setOverlayVisible(this, false);
    // A held piece keeps its present angle instead of swinging about the point where it was
    // grabbed.
    body->SetFixedRotation(true);
    play(kGrab);
}

void FERTILISER_PHASE::releaseJoint()
{
    if (!mouse_joint)
        return;
    dragging = false;
    destroyJoint();
    LevelFrame::setOverlayVisible(this, true);
}

void FERTILISER_PHASE::eyesFollow()
{
    const Size win = Director::get().getWinSize();
    // Measured from 50 above the window's centre. In a window of 1024 by 768, a finger at (612,
    // 434) gives (100, 0): the eyeballs move by 3, the eyes and lips by 1. Working from the home
    // positions keeps the shifts from adding up.
    const Vec2 d = touch_points[0] - Vec2(win.width / 2, win.height / 2 + 50);
    for (int side = 0; side < 2; ++side) {
        eyeballs[side]->setPosition(eyeball_home[side] + d * 0.03f);
        eyes_open[side]->setPosition(eyes_open_home[side] + d * 0.01f);
        eyes_closed[side]->setPosition(eyes_open_home[side] + d * 0.01f);
    }
    lips_sprite->setPosition(lips_home + d * 0.01f);
}

void FERTILISER_PHASE::faceHome()
{
    for (int side = 0; side < 2; ++side) {
        // A MoveTo left over from an earlier lift would pull against the new one.
        eyeballs[side]->stopAllActions();
        eyeballs[side]->runAction(MoveTo::create(side == 0 ? 0.3f : 0.2f, eyeball_home[side]));
        eyes_open[side]->stopAllActions();
        eyes_open[side]->runAction(MoveTo::create(0.2f, eyes_open_home[side]));
        eyes_closed[side]->stopAllActions();
        eyes_closed[side]->runAction(MoveTo::create(0.2f, eyes_open_home[side]));
    }
    lips_sprite->stopAllActions();
    lips_sprite->runAction(MoveTo::create(0.2f, lips_home));
}

// ---- views ----

b2Body* FERTILISER_PHASE::wasteBody(int kind) const
{
    // Kinds count from 1 here and in the views below; any other number gives null, or 0 for a
    // count. The body is also null once its piece has been eaten, until that kind comes again.
    return kind >= 1 && kind <= kKinds ? waste_bodies[kind - 1] : nullptr;
}

Sprite* FERTILISER_PHASE::wasteSprite(int kind) const
{
    // The newest sprite of the kind. It is kept after the meal, when the picture has shrunk to
    // nothing and the body is gone, so it does not tell whether a piece is in play.
    return kind >= 1 && kind <= kKinds ? waste_sprites[kind - 1] : nullptr;
}

int FERTILISER_PHASE::wasteCount(int kind) const
{
    return kind >= 1 && kind <= kKinds ? waste_counts[kind - 1] : 0;
}

Sprite* FERTILISER_PHASE::bug(int n) const
{
    return n >= 1 && n <= kBugs ? bugs[n - 1] : nullptr;
}

Sprite* FERTILISER_PHASE::heapPiece(int n) const
{
    return n >= 1 && n <= kHeapPieces ? heap_pieces[n - 1] : nullptr;
}

Sprite* FERTILISER_PHASE::tree(int n) const
{
    return n >= 1 && n <= 2 ? trees[n - 1] : nullptr;
}

Sprite* FERTILISER_PHASE::branch(int n) const
{
    return n >= 1 && n <= 2 ? branches[n - 1] : nullptr;
}

Sprite* FERTILISER_PHASE::bush(int n) const
{
    return n >= 1 && n <= 2 ? bushes[n - 1] : nullptr;
}

ParticleSystem* FERTILISER_PHASE::leafParticles(int n) const
{
    return n >= 1 && n <= 2 ? leaf_particles[n - 1] : nullptr;
}
