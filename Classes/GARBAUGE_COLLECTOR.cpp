#include "GARBAUGE_COLLECTOR.h"

#include <cstdint>
#include <cstdio>
#include <iterator>

#include "GB2ShapeCache.h"
#include "LevelFrame.h"
#include "PhysicsSupport.h"
#include "SceneSupport.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite.h"

using namespace engine;

namespace {

// Lies between the bin backs (order 1) and the bin fronts (1000), so a dropped piece looks as if
// it is inside the bin.
constexpr int kGarbageZ = 10;
constexpr int kBinFrontZ = 1000;
constexpr int kBurstZ = 1000;
constexpr int kSparkleZ = 10000;
// Praise requests that arrive within this time after an accepted one are dropped, not queued.
constexpr float kVoiceGateSeconds = 0.5f;
// Used for bins 1 to 3; bins 4 and 5 play their sound at once.
constexpr float kBinSoundDelay = 0.3f;

// One garbage piece: picture, where its sprite and body start (heights), drawn scale, shape.
struct GarbagePiece {
    const char* picture;
    float spriteHeight;
    // In design units like spriteHeight; createGarbage() divides it by kPtm for the body.
    float bodyHeight;
    // Applies to the sprite only, and so to the box that judge() tests; the physics outline is
    // taken from the shape file without this factor.
    float scale;
    const char* shapeFile;
    const char* bodyName;
};

// Row order decides the right bin: row n becomes tag n, and tags 2k-1 and 2k belong to bin k. Rows
// 5 and 6 therefore go into bin 3, and moving a row changes where its piece has to be dropped.
const GarbagePiece kGarbage[GARBAUGE_COLLECTOR::kPieces] = {
    {"garbage_1.png", 770, 570, 1.0f, "GARBAGE_1.plist", "garbage_1"},
    {"garbage_2.png", 770, 670, 1.0f, "GARBAGE_2.plist", "garbage_2"},
    {"garbage_3.png", 770, 570, 1.0f, "GARBAGE_3.plist", "garbage_3"},
    {"garbage_4.png", 770, 570, 1.0f, "GARBAGE_4.plist", "garbage_4"},
    {"garbage_5.png", 770, 570, 0.7f, "GARBAGE_5.plist", "garbage_5"},
    {"garbage_6.png", 770, 670, 1.0f, "GARBAGE_6.plist", "garbage_6"},
    {"garbage_7.png", 770, 770, 1.0f, "GARBAGE_7.plist", "garbage_7"},
    {"garbage_8.png", 700, 700, 1.0f, "GARBAGE_8.plist", "garbage_8"},
    {"garbage_9.png", 700, 700, 1.0f, "GARBAGE_9.plist", "garbage_9"},
    {"garbage_10.png", 700, 700, 1.0f, "GARBAGE_10.plist", "garbage_10"},
};

b2Vec2 toMetres(const Vec2& p)
{
    return b2Vec2(p.x / GARBAUGE_COLLECTOR::kPtm, p.y / GARBAUGE_COLLECTOR::kPtm);
}

}  // namespace

GARBAUGE_COLLECTOR::~GARBAUGE_COLLECTOR()
{
    // The world owns every body and joint; sprites belong to the layer's tree.
    mouse_joint = nullptr;
    delete world;
    world = nullptr;
}

bool GARBAUGE_COLLECTOR::init()
{
    if (!Layer::init())
        return false;
    LevelFrame::addCommonFrame(this, 8, 550000, true);

    dragging = false;
    mouse_joint = nullptr;
    for (int& count : bin_counts)
        count = 0;
    level_won = false;

    createWorld();
    createYard();
    createBins();
    create_garbage_1();
    create_garbage_2();
    create_garbage_3();
    create_garbage_4();
    create_garbage_5();
    create_garbage_6();
    create_garbage_7();
    create_garbage_8();
    create_garbage_9();
    create_garbage_10();
    scheduleUpdate();

    praise_gate = true;
    praise_index = 5;
    // The line is chosen when the timer fires, from the value praise_index has then, not from the
    // value at the time of scheduling.
    scheduleOnce(&GARBAUGE_COLLECTOR::sound_APPRECIATION, 2.0f);

    LevelFrame::finishSetUp(this, "Tindlebrook_GARBAUGE_COLLECTOR");
    return true;
}

void GARBAUGE_COLLECTOR::go_to_next_phase()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}

// ---- set-up ----

void GARBAUGE_COLLECTOR::createWorld()
{
    // Gravity points down the screen at 15 m/s², in Box2D's metres; every shape or position given
    // in design units has to be converted before it reaches this world.
    world = new b2World(b2Vec2(0.0f, -15.0f));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);

    b2EdgeShape edge;
    const b2FixtureDef fixture = PhysicsSupport::sceneryFixture(&edge, 0);

    // Roof (sloping, above the screen), left wall, right wall, floor; design units.
    const Vec2 edges[4][2] = {
        {Vec2(0, 1024), Vec2(1024, 768)},
        {Vec2(0, 0), Vec2(0, 1200)},
        {Vec2(1024, 0), Vec2(1024, 1200)},
        {Vec2(0, 10), Vec2(1024, 10)},
    };
    PhysicsSupport::addEdges(world, fixture, edges, std::size(edges), kPtm);

    // The short walls between the bins.
    for (int x = 200; x <= 800; x += 200) {
        b2BodyDef dividerDef;
        dividerDef.position.Set(0.0f, 0.0f);
        b2Body* divider = world->CreateBody(&dividerDef);
        const float fx = static_cast<float>(x);
        // CreateFixture() copies the shape, so the same edge object can be reshaped for each wall.
        // The walls stand at x = 200, 400, 600 and 800, midway between bin centres 100, 300, 500,
        // 700 and 900.
        edge.SetTwoSided(toMetres(Vec2(fx, 300)), toMetres(Vec2(fx, 200)));
        divider->CreateFixture(&fixture);
    }

    // The shelf the pieces rest on; body A of every mouse joint, so the held piece passes
    // through it.
    anchor_body = PhysicsSupport::addFlatLine(world, fixture, b2Vec2(0.0f, 15.0f), 32.0f);
}

void GARBAUGE_COLLECTOR::createYard()
{
    Sprite* background = Sprite::create("GARBAGE_bg.png");
    background->setPosition(Vec2(512, 384));
    addChild(background, 1);
}

void GARBAUGE_COLLECTOR::createBins()
{
    // Where each label sits on its front picture, from the picture's centre.
    const Vec2 labelOffsets[kBins] = {Vec2(-45, 0), Vec2(-40, 5), Vec2(-40, 10), Vec2(-40, 10),
                                      Vec2(-40, 10)};
    char name[64];
    for (int i = 1; i <= kBins; ++i) {
        const float x = 100.0f + 200.0f * static_cast<float>(i - 1);

        std::snprintf(name, sizeof name, "GARBAGE_DUSTBIN_BACK_%d.png", i);
        Sprite* back = Sprite::create(name);
        back->setScale(1.2f, 1.0f);
        back->setPosition(Vec2(x, 150));
        addChild(back, 1);

        // This sprite is never seen; its bounding box is the drop zone. At half width against 1.2
        // for the drawn bin, it makes a piece reach well into the bin before the drop counts.
        Sprite* target = Sprite::create(name);
        target->setScale(0.5f, 1.0f);
        target->setPosition(Vec2(x, 150));
        addChild(target, 1);
        target->setVisible(false);
        bin_targets[i - 1] = target;

        std::snprintf(name, sizeof name, "GARBAGE_DUSTBIN_FRONT_%d.png", i);
        Sprite* front = Sprite::create(name);
        front->setScale(1.2f, 1.0f);
        front->setPosition(Vec2(x, 130));
        addChild(front, kBinFrontZ);

        std::snprintf(name, sizeof name, "GARBAGE_DUSTBIN_LABEL_%d.png", i);
        Sprite* label = Sprite::create(name);
        const Size w = front->getContentSize();
        // The label is a child of the front picture, so its position is measured from that
        // picture's lower left corner in unscaled size, and it is stretched along with the front.
        label->setPosition(Vec2(w.width / 2.0f, w.height / 2.0f) + labelOffsets[i - 1]);
        front->addChild(label, 1, i);
    }

    // One outline serves all five bins.
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    cache->addShapesWithFile("DUSTBIN_!.plist");
    for (int i = 1; i <= kBins; ++i) {
        Sprite* target = bin_targets[i - 1];
        b2BodyDef def;
        def.type = b2_staticBody;
        // The body sits where the target sprite is, so the outline and the drop zone stay together
        // if the bins are moved.
        def.position = toMetres(target->getPosition());
        def.userData.pointer = reinterpret_cast<uintptr_t>(target);
        b2Body* body = world->CreateBody(&def);
        cache->addFixturesToBody(body, "GARBAGE_DUSTBIN_BACK_1");
        bin_bodies[i - 1] = body;
    }
}

void GARBAUGE_COLLECTOR::createGarbage(int n)
{
    const GarbagePiece& entry = kGarbage[n - 1];

    Sprite* sprite = Sprite::create(entry.picture);
    sprite->setScale(entry.scale);
    const double r1 = SceneSupport::unitRandom();
    sprite->setPosition(Vec2(static_cast<float>(10.0 + 890.0 * r1), entry.spriteHeight));
    addChild(sprite, kGarbageZ, n);
    garbage_sprites[n - 1] = sprite;

    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    cache->addShapesWithFile(entry.shapeFile);

    const double r2 = SceneSupport::unitRandom();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>((40.0 + 860.0 * r2) / kPtm), entry.bodyHeight / kPtm);
    def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
    b2Body* body = world->CreateBody(&def);
    body->SetEnabled(true);
    body->SetAngularVelocity(0.0f);
    garbage_bodies[n - 1] = body;
    cache->addFixturesToBody(body, entry.bodyName);
}

void GARBAUGE_COLLECTOR::create_garbage_1() { createGarbage(1); }
void GARBAUGE_COLLECTOR::create_garbage_2() { createGarbage(2); }
void GARBAUGE_COLLECTOR::create_garbage_3() { createGarbage(3); }
void GARBAUGE_COLLECTOR::create_garbage_4() { createGarbage(4); }
void GARBAUGE_COLLECTOR::create_garbage_5() { createGarbage(5); }
void GARBAUGE_COLLECTOR::create_garbage_6() { createGarbage(6); }
void GARBAUGE_COLLECTOR::create_garbage_7() { createGarbage(7); }
void GARBAUGE_COLLECTOR::create_garbage_8() { createGarbage(8); }
void GARBAUGE_COLLECTOR::create_garbage_9() { createGarbage(9); }
void GARBAUGE_COLLECTOR::create_garbage_10() { createGarbage(10); }

// ---- the frame ----

void GARBAUGE_COLLECTOR::update(float dt)
{
    // The step runs before the judging, so the pieces are judged at the places this frame's
    // physics gave them. The two counts are the solver's velocity and position iterations.
    world->Step(dt, 25, 1);
    // A wrong drop destroys the body at hand (and makes a new one at the head of the list),
    // so the successor is taken first.
    PhysicsSupport::followBodies(world, kPtm, [&](b2Body* body, Sprite* sprite) {
        winTest();
        judge(body, sprite);
    });
}

void GARBAUGE_COLLECTOR::winTest()
{
    // The test runs ahead of judge() for each body, so the drop that fills the last bin is noticed
    // on a following call. A bin can't pass 2, since just two tags match it and each piece is
    // counted once.
    for (int count : bin_counts)
        if (count != 2)
            return;
    // Has to be set before particles(), which uses it to choose the big burst in the middle
    // instead of the sparkles at a bin.
    level_won = true;
    particles();
    setTouchEnabled(false);
    // Back to 0 so that the win is taken once.
    for (int& count : bin_counts)
        count = 0;
    praise_index = 4;
    // By then the 0.5 s voice gate of the last drop has opened again, so the closing line isn't
    // swallowed. The level map follows 1.5 s after it.
    scheduleOnce(&GARBAUGE_COLLECTOR::sound_APPRECIATION, 2.0f);
    scheduleOnce(&GARBAUGE_COLLECTOR::go_to_next_phase, 3.5f);
}

// Judges one piece by its tag and returns true only if it was dropped wrongly, in which case
// `body` no longer exists and must not be used again. A piece touching no target is left alone and
// judged again next frame.
bool GARBAUGE_COLLECTOR::judge(b2Body* body, Sprite* sprite)
{
    const int tag = sprite->getTag();
    for (int k = 1; k <= kBins; ++k) {
        // Each stage judges the two pieces of bin k only; a judged piece matches no later one.
        if (tag != 2 * k - 1 && tag != 2 * k)
            continue;
        const Rect box = sprite->getBoundingBox();
        // The piece's own bin is tested before the others, so a piece that overlaps its own target
        // and a neighbour's counts as right.
        if (box.intersectsRect(bin_targets[k - 1]->getBoundingBox())) {
            rightDrop(sprite, k);
            return false;
        }
        for (int other = 1; other <= kBins; ++other) {
            if (other != k && box.intersectsRect(bin_targets[other - 1]->getBoundingBox())) {
                wrongDrop(body, sprite, tag);
                return true;
            }
        }
        return false;
    }
    return false;
}

void GARBAUGE_COLLECTOR::rightDrop(Sprite* sprite, int k)
{
    // Tag 0 belongs to no bin, so the piece is counted once although its body stays in the world
    // and keeps lying in the bin.
    sprite->setTag(0);
    // A piece that falls onto its bin by itself ends a drag in progress too.
    if (dragging) {
        destroyJoint();
        dragging = false;
    }
    bin_counts[k - 1] += 1;
    // Must be set before particles(), which places the sparkles there.
    sparkle_point = bin_targets[k - 1]->getPosition();
    particles();
    if (k == 1)
        setOverlayVisible(true);
    switch (k) {
    case 1:
        scheduleOnce(&GARBAUGE_COLLECTOR::Fruit_waste_sound, kBinSoundDelay);
        break;
    case 2:
        scheduleOnce(&GARBAUGE_COLLECTOR::Paper_Sound, kBinSoundDelay);
        break;
    case 3:
        scheduleOnce(&GARBAUGE_COLLECTOR::Bottle_sound, kBinSoundDelay);
        break;
    default:
        effect_index = 3;
        sound_SFX();
        break;
    }
    // Gives 1 to 3, the three praise lines; a random value of 7 gives 7 % 3 + 1 = 2.
    praise_index = static_cast<int>(random32() % 3u) + 1;
    sound_APPRECIATION();
}

// Replaces a wrongly dropped piece with a fresh one of the same number, so it still belongs to the
// same bin. No bin count changes.
void GARBAUGE_COLLECTOR::wrongDrop(b2Body* body, Sprite* sprite, int n)
{
    // The old sprite shrinks away where it is and stays in the layer.
    sprite->runAction(Spawn::create(ScaleTo::create(0.3f, 0.0f),
                                    MoveBy::create(0.2f, Vec2(0.0f, -100.0f))));
    // Gives 11 to 14, the four lines for a mistake; a random value of 6 gives 2 + 11 = 13.
    praise_index = static_cast<int>(random32() & 3u) + 11;
    sound_APPRECIATION();
    // This ends the drag in progress whichever piece is held, not only when the wrong piece is the
    // one in hand.
    if (mouse_joint && dragging) {
        dragging = false;
        destroyJoint();
        setOverlayVisible(true);
    }
    // Destroying the body takes its joints with it: never keep a handle to one.
    if (mouse_joint && mouse_joint->GetBodyB() == body) {
        destroyJoint();
        dragging = false;
    }
    world->DestroyBody(body);
    // Cleared because the body is gone; createGarbage() then fills the slot with the new one.
    garbage_bodies[n - 1] = nullptr;
    createGarbage(n);
}

// ---- touches ----

void GARBAUGE_COLLECTOR::touchesBegan(const TouchSet& touches)
{
    // The index is a finger's place in this event's set, not a lasting identity, so the same
    // finger can land in another slot next time.
    for (size_t index = 0; index < touches.size() && index < static_cast<size_t>(kTouchSlots);
         ++index) {
        const Vec2 p = touches[index]->getLocation();
        touch_points[index] = p;
        // Set before takeBody(), which starts the joint at this point.
        joint_target = toMetres(p);
        takeBody(p);
    }
}

// Hooks the body under the point, if there is one, to a new mouse joint. When several touches of
// one event hit pieces, the last of them keeps the drag.
void GARBAUGE_COLLECTOR::takeBody(const Vec2& p)
{
    b2Body* body = PhysicsSupport::bodyAt(world, p, true);
    if (!body)
        return;
    // A second finger takes over: the old joint goes first, or its body would hang on a joint
    // nobody can destroy.
    destroyJoint();
    mouse_joint = PhysicsSupport::makeMouseJoint(world, anchor_body, body, joint_target, 20000.0f, 2500.0f, 0.5f);
    dragging = true;
    effect_index = 4;
    sound_SFX();
    // Hidden for the length of the drag; a lifted finger, a right drop or a wrong drop of the drag
    // shows it again.
    setOverlayVisible(false);
}

void GARBAUGE_COLLECTOR::touchesMoved(const TouchSet& touches)
{
    for (size_t index = 0; index < touches.size() && index < static_cast<size_t>(kTouchSlots);
         ++index) {
        const Vec2 p = touches[index]->getLocation();
        touch_points[index] = p;
        joint_target = toMetres(p);
        // Keeps the held piece from being pulled lower than kLowestTarget, in metres. Only the
        // joint's target is limited; touch_points keeps the real finger position.
        if (joint_target.y <= kLowestTarget)
            joint_target.y = kLowestTarget;
        // Every moving finger in the set writes the target, so with several the last one listed
        // steers the piece.
        if (dragging && mouse_joint)
            mouse_joint->SetTarget(joint_target);
    }
}

void GARBAUGE_COLLECTOR::touchesEnded(const TouchSet& touches)
{
    for (size_t index = 0; index < touches.size() && index < static_cast<size_t>(kTouchSlots);
         ++index) {
        const Vec2 p = touches[index]->getLocation();
        touch_points[index] = p;
        joint_target = toMetres(p);
    }
    // Any lifted finger ends the drag. If judging has already ended it, nothing happens here and
    // the drop sound is not played.
    if (dragging && mouse_joint) {
        dragging = false;
        destroyJoint();
        effect_index = 2;
        sound_SFX();
        setOverlayVisible(true);
    }
}

void GARBAUGE_COLLECTOR::destroyJoint()
{
    PhysicsSupport::destroyJoint(world, mouse_joint);
}

void GARBAUGE_COLLECTOR::setOverlayVisible(bool visible)
{
    LevelFrame::setOverlayVisible(this, visible);
}

// ---- voices, effects and sparkles ----

void GARBAUGE_COLLECTOR::sound_APPRECIATION()
{
    if (!LevelFrame::passVoiceGate(this, praise_gate, kVoiceGateSeconds))
        return;
    Audio& audio = Audio::get();
    switch (praise_index) {
    case 1:
        audio.playEffect("VIEW_8_Correct.mp3");
        break;
    case 2:
        audio.playEffect("Ph2_good job.mp3");
        break;
    case 3:
        audio.playEffect("VIEW_8_wonderfull.mp3");
        break;
    case 4:
        audio.stopAllEffects();
        audio.playEffect("VIEW_8_hey you cleared all he mess.mp3");
        break;
    case 5:
        audio.playEffect("VIEW_8_put the garbage in the bin.mp3");
        break;
    case 11:
        audio.playEffect("VIEW_8_Thats_wrong.mp3");
        break;
    case 12:
        audio.playEffect("VIEW_8_Aa aaww.mp3");
        break;
    case 13:
        audio.playEffect("VIEW_8_Aa aa.mp3");
        setOverlayVisible(true);
        break;
    case 14:
        audio.playEffect("VIEW_8_you need to bifurcated.mp3");
        break;
    default:
        break;
    }
}

void GARBAUGE_COLLECTOR::enable_appreciation()
{
    praise_gate = true;
}

void GARBAUGE_COLLECTOR::sound_SFX()
{
    // effect_index must be set by the caller just before the call; a value without a case plays
    // nothing.
    switch (effect_index) {
    case 2:
        Audio::get().playEffect("VIEW_8_Drag.mp3");
        break;
    case 3:
        Audio::get().playEffect("VIEW_8_Junk fall.mp3");
        setOverlayVisible(true);
        break;
    case 4:
        Audio::get().playEffect("VIEW_8_pick.mp3");
        break;
    default:
        break;
    }
}

void GARBAUGE_COLLECTOR::particles()
{
    if (level_won)
        SceneSupport::addBurst(this, "puzzleSuccess.plist", Vec2(512, 384), kBurstZ);
    else
        SceneSupport::addBurst(this, "sparkles.plist", sparkle_point, kSparkleZ);
    Audio::get().playEffect("VIEW_DONEParticle 2.mp3");
}

void GARBAUGE_COLLECTOR::Fruit_waste_sound()
{
    // Runs 0.3 s after a right drop in bin 1. For bins 2 and 3 the matching timers are also what
    // shows the overlay again after the drag.
    Audio::get().playEffect("fall 2.mp3");
    setOverlayVisible(true);
}

void GARBAUGE_COLLECTOR::Paper_Sound()
{
    Audio::get().playEffect("fall 1.mp3");
    setOverlayVisible(true);
}

void GARBAUGE_COLLECTOR::Bottle_sound()
{
    Audio::get().playEffect("plough.mp3");
    setOverlayVisible(true);
}

// ---- read-only views ----

Sprite* GARBAUGE_COLLECTOR::garbageSprite(int n) const
{
    // Counts from 1. After a wrong drop this is the replacement, while the old sprite is no longer
    // reachable here.
    return n >= 1 && n <= kPieces ? garbage_sprites[n - 1] : nullptr;
}

b2Body* GARBAUGE_COLLECTOR::garbageBody(int n) const
{
    // Fetch it anew each time: a wrong drop destroys the body, so a pointer kept from an earlier
    // frame may no longer be valid.
    return n >= 1 && n <= kPieces ? garbage_bodies[n - 1] : nullptr;
}

Sprite* GARBAUGE_COLLECTOR::binTarget(int k) const
{
    return k >= 1 && k <= kBins ? bin_targets[k - 1] : nullptr;
}

b2Body* GARBAUGE_COLLECTOR::binBody(int k) const
{
    return k >= 1 && k <= kBins ? bin_bodies[k - 1] : nullptr;
}

int GARBAUGE_COLLECTOR::binCount(int k) const
{
    // Falls back to 0 for all bins once the level is won, because winTest() clears the counts.
    return k >= 1 && k <= kBins ? bin_counts[k - 1] : 0;
}
