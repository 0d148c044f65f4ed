/*
 * Runs a two-part garden level: the player picks a spider and drags it round a web, then feeds a
 * caterpillar, rubs its cocoon and taps the butterfly out. init builds the physics world and the
 * scenery, and delayed callbacks open touches and start later steps. Touch handlers store the
 * finger point first, then caterpillar_view_on and drag_mode (1 spider, 2 caterpillar, 0 none)
 * choose who handles it. In the web part a mouse joint pulls a sensor body after the finger, and
 * update steps the world and turns strand contacts into threads. The caterpillar part works with
 * picture boxes and counters instead.
 */
#include "Garden_PH100.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Globals.h"
#include "LevelFrame.h"
#include "MyContactListener.h"
#include "PhysicsSupport.h"
#include "SceneSupport.h"
#include "Setting_Button.h"
#include "ZULImage.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/draw_node.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"

using namespace engine;

namespace {

// Far outside the 1024 x 768 view. Sprites that are done with are moved here rather than removed,
// so the member pointers to them stay usable and their boxes can no longer be hit by a finger.
const Vec2 kParked(1000000.0f, 1000000.0f);
const Vec2 kWebCentre(512.0f, 384.0f);
// This point lies on strand 3, which runs from the centre to the right edge. That is why strands 2
// and 4, its two neighbours in the ring, are the ones active at the start.
const Vec2 kSpiderHome(616.0f, 384.0f);
const Color4F kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The strands, in ring order around the web's centre.
struct StrandDef {
    Vec2 from;
    Vec2 to;
    // True for the strands the spider may cross first. Later crossings change the active pair in
    // threadRule, so this value matters at set-up alone.
    bool activeAtStart;
};
// The order goes round the centre: left, upper left, upper right, right, lower right, lower left.
// threadRule finds neighbours by index arithmetic, so reordering these rows would make it switch
// on the wrong strands.
const StrandDef kStrandDefs[Garden_PH100::kStrands] = {
    {Vec2(0, 384), Vec2(512, 384), false},   {Vec2(256, 768), Vec2(512, 384), false},
    {Vec2(512, 384), Vec2(768, 768), true},  {Vec2(512, 384), Vec2(1024, 384), false},
    {Vec2(512, 384), Vec2(768, 0), true},    {Vec2(512, 384), Vec2(256, 0), false},
};

// The strand pictures, each over its strand (0 and 1: strands 0 and 3; 2 to 5: strands 2, 1, 4, 5).
struct StrandPicture {
    const char* file;
    Vec2 anchor;
    float rotation;
    float scaleX, scaleY;
    Vec2 position;
};
// The rows are not in strand order, so an index into this table must not be used as a strand
// number: row 1 lies over strand 3, and row 3 over strand 1.
const StrandPicture kStrandPictures[Garden_PH100::kStrands] = {
    {"Spider_Net_Horizontal.png", Vec2(0.5f, 0.5f), 0.0f, 1.0f, 1.3f, Vec2(256, 384)},
    {"Spider_Net_Horizontal.png", Vec2(0.5f, 0.5f), 0.0f, 1.0f, 1.3f, Vec2(768, 384)},
    {"Spider_Net_Verticle.png", Vec2(0.5f, 0.5f), 34.0f, 1.3f, 1.2f, Vec2(641, 577)},
    {"Spider_Net_Verticle.png", Vec2(0.5f, 0.5f), -34.0f, 1.3f, 1.2f, Vec2(385, 574)},
    {"Spider_Net_Verticle.png", Vec2(0.5f, 0.0f), 146.0f, 1.3f, 1.2f, Vec2(512, 384)},
    {"Spider_Net_Verticle.png", Vec2(0.5f, 0.0f), -146.0f, 1.3f, 1.2f, Vec2(512, 384)},
};

// Where the leaf must be eaten: first along its edge, then in smaller loops inside.
const Vec2 kCheckSpots[Garden_PH100::kCheckPoints] = {
    {529.023438f, 463.766937f}, {514.918274f, 487.761871f}, {494.003815f, 507.703613f},
    {469.036102f, 519.70105f},  {434.016479f, 521.646606f}, {405.157684f, 511.675751f},
    {382.135529f, 492.706787f}, {369.165283f, 463.766937f}, {363.166565f, 427.855591f},
    {358.302734f, 395.916412f}, {359.275482f, 363.977203f}, {359.275482f, 329.038635f},
    {357.329956f, 297.099426f}, {360.24826f, 265.160217f},  {360.24826f, 238.165924f},
    {391.214691f, 247.164032f}, {431.098175f, 254.135529f}, {467.090576f, 254.135529f},
    {503.082977f, 261.107025f}, {535.994934f, 278.130463f}, {568.906921f, 299.044952f},
    {588.848633f, 330.011414f}, {590.956299f, 363.977203f}, {584.957581f, 400.861298f},
    {565.826477f, 423.883484f}, {547.992371f, 441.798615f}, {511.027222f, 438.799225f},
    {494.976562f, 462.794159f}, {474.062073f, 480.790375f}, {442.122864f, 487.761871f},
    {415.209625f, 474.791626f}, {396.240662f, 447.797333f}, {391.214691f, 419.830261f},
    {388.134277f, 386.918304f}, {382.135529f, 349.953125f}, {386.188721f, 312.015198f},
    {384.243195f, 281.129822f}, {413.101959f, 283.075378f}, {451.039886f, 289.074097f},
    {482.006348f, 289.074097f}, {515.080444f, 299.044952f}, {541.993652f, 318.013947f},
    {556.909424f, 345.980988f}, {557.882202f, 376.947449f}, {544.911987f, 402.887909f},
    {527.88855f, 421.856873f},  {487.032288f, 411.886017f}, {470.008881f, 436.853699f},
    {445.041168f, 450.796692f}, {421.208374f, 429.801147f}, {419.100708f, 394.862579f},
    {415.209625f, 358.951233f}, {413.101959f, 323.039886f}, {442.122864f, 315.014557f},
    {473.089294f, 320.040527f}, {504.055725f, 327.984802f}, {523.997437f, 351.006958f},
    {524.970215f, 380.919556f}, {501.948059f, 392.917023f}, {472.116516f, 386.918304f},
    {458.011414f, 411.886017f}, {447.148834f, 383.918945f}, {443.095642f, 358.951233f},
    {444.06839f, 333.983521f},  {471.143768f, 346.953766f}, {494.976562f, 351.979736f},
    {491.08551f, 372.975311f},  {468.063324f, 366.976562f},
};

// Box2D works in metres and the scene in points, with kPtm points to a metre. Whatever goes into
// the world passes through this division, and update multiplies by the same number on the way
// back.
b2Vec2 metres(const Vec2& p)
{
    return b2Vec2(p.x / Garden_PH100::kPtm, p.y / Garden_PH100::kPtm);
}

// The spider carries the inactive filter, group -1. Box2D never lets two fixtures of the same
// negative group touch, so an inactive strand (-1) gives no contact with it. An active strand has
// group 1; the groups then differ, Box2D falls back to category and mask, and 1 against 0xFFFF
// passes.
b2Filter strandFilter(bool active)
{
    b2Filter filter;
    filter.categoryBits = 1;
    filter.maskBits = 0xFFFF;
    filter.groupIndex = active ? 1 : -1;
    return filter;
}

// Forever: a zero pause, then the frames at `delay` each, back to the sprite's own picture.
Action* flicker(const std::vector<std::string>& files, float delay)
{
    Animation* animation = Animation::createWithFiles(files, delay, true);
    // A RepeatForever has no end, so the result is run on a sprite by itself and not as a step of
    // a Sequence. It lasts until stopAllActions.
    return RepeatForever::create(Sequence::create(DelayTime::create(0.0f), Animate::create(animation)));
}

}  // namespace

Garden_PH100::~Garden_PH100()
{
    // The world owns the bodies and the joint; the listener must outlive the world.
    spider_joint = nullptr;
    delete world;
    world = nullptr;
    delete listener;
    listener = nullptr;
}

bool Garden_PH100::init()
{
    if (!Layer::init())
        return false;
    // Touches wait for Touch_On.
    LevelFrame::addCommonFrame(this, 10, 450000, false);
    // 1 means the remark at ten threads is still to come; webMoved sets 2 when it plays, so it is
    // heard once.
    web_voice_state = 1;
    rub_count = 0;
    thread_count = 0;
    // -1 stands for no choice yet; webBegan stores 1 or 2, which is also the number in the
    // picture's file name.
    chosen_spider = -1;
    spider_joint = nullptr;

    // The world comes first because it sets up the strand fixtures and the listener that every
    // update reads.
    createWorld();
    createScenery();

    // Two kinds of line are kept apart: preview_line is cleared and redrawn on each move, while
    // thread_lines only gathers finished threads. Drawing both into one node would wipe the web at
    // the next move.
    preview_line = DrawNode::create();
    addChild(preview_line, 10);
    thread_lines = DrawNode::create();
    addChild(thread_lines, 10);
    spare_lines = DrawNode::create();
    addChild(spare_lines, 9);

    Create_Choose_Spider();

    small_particles = ParticleSystem::create("Garden_Small_TaskFinish.plist");
    // Stopped at once so that nothing is emitted on entry; Particle_Small_On starts it later with
    // resetSystem. The big system below is handled the same way.
    small_particles->stopSystem();
    small_particles->setPosition(Vec2(534, 343));
    addChild(small_particles, 5000);
    big_particles = ParticleSystem::create("puzzleSuccess.plist");
    big_particles->stopSystem();
    big_particles->setPosition(Vec2(512, 384));
    addChild(big_particles, 5000);

    // Created parked, after Create_Choose_Spider has scheduled the first hint. That order is fine
    // because the hint runs from a callback seconds later, when the sprite exists.
    hand_sprite = SceneSupport::addSprite(this, "COMMON_HAND_HINT.png", kParked, 100);

    // Four seconds is the time the two choices need to come down: a 1 s wait and a 3 s move.
    // Opening touches earlier would let a choice be tapped in mid-fall.
    scheduleOnce(&Garden_PH100::Touch_On, 4.0f);
    LevelFrame::finishSetUp(this, "Tindlebrook_Garden_PH100");
    return true;
}

void Garden_PH100::createWorld()
{
    // No gravity: the spider body moves by the joint that follows the finger, and does not fall
    // when nothing holds it.
    world = new b2World(b2Vec2(0.0f, 0.0f));

    // The screen frame; the spider is a sensor, so these contacts are only ever ignored.
    b2BodyDef frameDef;
    frameDef.position.Set(1.0f / kPtm, 1.0f / kPtm);
    frame_bodies[0] = world->CreateBody(&frameDef);
    frame_bodies[1] = world->CreateBody(&frameDef);
    // CreateFixture clones the shape, so this one edge can be set anew for each side of the frame
    // without changing the fixtures already made.
    b2EdgeShape edge;
    b2FixtureDef edgeFixture;
    edgeFixture.shape = &edge;
    edgeFixture.density = 0.0f;
    edge.SetTwoSided(metres(Vec2(0, 0)), metres(Vec2(1024, 0)));
    frame_bodies[1]->CreateFixture(&edgeFixture);
    edge.SetTwoSided(metres(Vec2(1, 768)), metres(Vec2(1024, 768)));
    edgeFixture.density = 2.0f;
    frame_bodies[0]->CreateFixture(&edgeFixture);
    edgeFixture.density = 0.0f;
    edge.SetTwoSided(metres(Vec2(1, 968)), metres(Vec2(1, 0)));
    frame_bodies[0]->CreateFixture(&edgeFixture);
    edge.SetTwoSided(metres(Vec2(1024, 968)), metres(Vec2(1024, 0)));
    frame_bodies[0]->CreateFixture(&edgeFixture);

    for (int k = 0; k < kStrands; ++k) {
        // A body definition is static by default, so the strands stay put. Their bodies sit at the
        // origin, which lets the edge ends be given directly in world coordinates.
        b2BodyDef strandDef;
        strandDef.position.Set(0.0f, 0.0f);
        strand_bodies[k] = world->CreateBody(&strandDef);
        b2EdgeShape strand;
        strand.SetTwoSided(metres(kStrandDefs[k].from), metres(kStrandDefs[k].to));
        b2FixtureDef def;
        def.shape = &strand;
        def.density = 0.0f;
        strand_fixtures[k] = strand_bodies[k]->CreateFixture(&def);
        // Called after the fixture is stored, since setStrandActive writes the filter through
        // strand_fixtures[k].
        setStrandActive(k, kStrandDefs[k].activeAtStart);
    }

    // The marker follows the physics body, while spider_sprite, the spider the player sees, is
    // placed straight at the finger. The position set here lasts until the first update, which
    // moves the marker to the body.
    spider_marker = ZULImage::imageAdd(this, "Spider_Intersect.png");
    spider_marker->setPosition(Vec2(-500, -500));
    spider_marker->setLocalZOrder(15);
    spider_marker->setTag(kMarkerTag);

    b2BodyDef spiderDef;
    spiderDef.type = b2_dynamicBody;
    spiderDef.position = metres(kSpiderHome);
    spiderDef.linearDamping = 0.0f;
    spiderDef.angularDamping = 0.01f;
    spiderDef.awake = true;
    spiderDef.bullet = true;
    spiderDef.fixedRotation = false;
    // This link is how update finds the sprite to move for a body. The strand and frame bodies set
    // none, so the marker must live as long as the spider body does.
    spiderDef.userData.pointer = reinterpret_cast<uintptr_t>(spider_marker);
    spider_body = world->CreateBody(&spiderDef);
    // These calls have the last word over the definition: angular damping ends at 0.05, not 0.01.
    spider_body->SetAngularDamping(0.05f);
    spider_body->SetLinearDamping(0.0f);
    spider_body->SetAwake(true);
    spider_body->SetEnabled(true);

    b2CircleShape circle;
    circle.m_radius = 1.0f / kPtm;
    circle.m_p.Set(0.0f, 0.0f);
    b2FixtureDef spiderFixture;
    spiderFixture.shape = &circle;
    spiderFixture.friction = 0.0f;
    spiderFixture.restitution = 0.0f;
    spiderFixture.density = 10.0f;
    // The spider keeps this group for good; just the strands change theirs. Giving it the active
    // filter would turn the rule round, as group 1 against group 1 always collides and -1 against
    // 1 falls back to the masks.
    spiderFixture.filter = strandFilter(false);
    spider_fixture = spider_body->CreateFixture(&spiderFixture);
    // A sensor reports contacts but is not pushed by them, so the spider can be drawn across a
    // strand instead of being stopped at it.
    spider_fixture->SetSensor(true);

    listener = new MyContactListener();
    world->SetContactListener(listener);
    scheduleUpdate();
}

// All four pictures share z-order 0, so they are drawn in the order they are added: sky,
// background, tree, branch. Changing the order of the blocks changes what covers what.
void Garden_PH100::createScenery()
{
    Sprite* sky = Sprite::create("Ph10_Sky.png");
    sky->setScale(1.0f, 1.5f);
    sky->setAnchorPoint(Vec2(0.5f, 0.0f));
    sky->setPosition(Vec2(512, 150));
    addChild(sky, 0);
    Sprite* background = Sprite::create("Ph10_Background.png");
    background->setAnchorPoint(Vec2(0.5f, 0.0f));
    background->setPosition(Vec2(512, 0));
    background->setVisible(true);
    addChild(background, 0);
    Sprite* tree = Sprite::create("Ph10_Tree.png");
    tree->setAnchorPoint(Vec2(0.5f, 0.0f));
    tree->setPosition(Vec2(512, 0));
    addChild(tree, 0);
    Sprite* branch = Sprite::create("Ph10_Branch_1.png");
    branch->setAnchorPoint(Vec2(1.0f, 1.0f));
    branch->setPosition(Vec2(1024, 768));
    addChild(branch, 0);
}

// The flag and the fixture's filter are changed together so that isStrandActive agrees with the
// physics. SetFilterData also makes Box2D filter existing contacts again, so one with a strand
// just switched off is dropped in the next Step.
void Garden_PH100::setStrandActive(int k, bool active)
{
    strand_active[k] = active;
    strand_fixtures[k]->SetFilterData(strandFilter(active));
}

void Garden_PH100::Touch_On()
{
    setTouchEnabled(true);
}

void Garden_PH100::Redirect_Scene()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}

void Garden_PH100::Particle_Big_On()
{
    Audio::get().playEffect("Partical_small.mp3");
    big_particles->resetSystem();
}

void Garden_PH100::Particle_Small_On()
{
    Audio::get().playEffect("Partical_small.mp3");
    small_particles->resetSystem();
}

// ---- the web ----

void Garden_PH100::Create_Choose_Spider()
{
    const Vec2 starts[2] = {Vec2(180, 1500), Vec2(870, 1500)};
    const Vec2 hangs[2] = {Vec2(180, 768), Vec2(870, 768)};
    for (int n = 0; n < 2; ++n) {
        char file[32];
        std::snprintf(file, sizeof file, "Ph10_Spider_%d.png", n + 1);
        Sprite* choice = Sprite::create(file);
        choice->setAnchorPoint(Vec2(0.5f, 1.0f));
        addChild(choice, 50);
        // The hidden child's box, in the choice's own space, is where the choice is tapped.
        Sprite* hit = Sprite::create("Spider_Red_2.png");
        const Size size = choice->getContentSize();
        // The tap area is centred low in the picture, at one eleventh of its height, because the
        // picture hangs from its top edge with the spider choice's target near the bottom. A tap
        // higher up does not choose.
        hit->setPosition(Vec2(size.width / 2.0f, size.height / 11.0f));
        hit->setVisible(false);
        choice->addChild(hit);
        choice->setPosition(starts[n]);
        choice->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(3.0f, hangs[n])));
        choice_spiders[n] = choice;
        choice_hits[n] = hit;
    }

    for (int k = 0; k < kStrands; ++k) {
        const StrandPicture& row = kStrandPictures[k];
        Sprite* picture = Sprite::create(row.file);
        // Hidden until webBegan accepts a choice. At z-order 9 the pictures stay under the drawn
        // threads (10) and the spider (11).
        picture->setVisible(false);
        addChild(picture, 9);
        picture->setAnchorPoint(row.anchor);
        picture->setRotation(row.rotation);
        picture->setScale(row.scaleX, row.scaleY);
        picture->setPosition(row.position);
        strand_pictures[k] = picture;
    }

    // Waits beyond the right edge; webBegan gives it the chosen picture and sends it to
    // kSpiderHome.
    spider_sprite = SceneSupport::addSprite(this, "Spider_Red_2.png", Vec2(1500, 384), 11);
    scheduleOnce(&Garden_PH100::Start_Sound, 4.0f);
}

void Garden_PH100::parkHand()
{
    // The actions must stop first: the hint loop starts each round with a Place at its start point
    // and would bring the hand back.
    hand_sprite->stopAllActions();
    hand_sprite->setPosition(kParked);
}

void Garden_PH100::runHandHint(const Vec2& start, const Vec2* moves, int count, float seconds)
{
    hand_sprite->stopAllActions();
    hand_sprite->setPosition(start);
    std::vector<FiniteTimeAction*> steps = {
        Place::create(start),
        ScaleTo::create(0.1f, 1.2f, 0.9f),
        ScaleTo::create(0.1f, 0.85f, 1.0f),
        JumpBy::create(0.2f, Vec2(0, 0), 25.0f, 1),
        ScaleTo::create(0.1f, 1.0f, 1.0f),
    };
    for (int i = 0; i < count; ++i)
        steps.push_back(MoveTo::create(seconds, moves[i]));
    // The hand ends each round at scale 0; the ScaleTo steps at the head of the list make it
    // visible again in the next.
    steps.push_back(ScaleTo::create(0.2f, 0.0f));
    steps.push_back(DelayTime::create(1.0f));
    hand_sprite->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), Sequence::createWithList(steps))));
}

void Garden_PH100::Start_Sound()
{
    intro_voice_id = Audio::get().playEffect("lets learn how the spider makes its web.mp3");
    const Vec2 moves[] = {Vec2(901, 410)};
    runHandHint(Vec2(901, 391), moves, 1, 1.0f);
}

void Garden_PH100::Spider_Hint()
{
    const Vec2 moves[] = {Vec2(610, 271), Vec2(509, 541), Vec2(389, 432), Vec2(416, 264),
                          Vec2(609, 276)};
    runHandHint(Vec2(610, 251), moves, 5, 0.5f);
}

void Garden_PH100::Caterpiller_Hint()
{
    const Vec2 moves[] = {Vec2(707, 420), Vec2(447, 503), Vec2(392, 212), Vec2(517, 190),
                          Vec2(630, 300)};
    runHandHint(Vec2(707, 398), moves, 5, 0.5f);
}

// Keeps the point in both units, so the sprites and the physics target cannot disagree about where
// the finger is.
void Garden_PH100::setTouchPoint(const Vec2& p)
{
    touch_point = p;
    touch_metres = metres(p);
}

// Turns the sprite's right side towards where the finger came from. The sprite must already be at
// the new point: moving left from x 110 to 100 gives v = (10, 0) and rotation 0, moving right
// gives (-10, 0) and -180. Within 2 points sideways the old angle is kept, so small or purely
// vertical moves do not make it jump.
void Garden_PH100::faceTowardsPrevious(Sprite* sprite, const Touch* touch)
{
    const Vec2 v = convertToNodeSpace(touch->getPreviousLocation()) - sprite->getPosition();
    if (v.x > 2.0f || v.x < -2.0f)
        sprite->setRotation(-std::atan2(v.y, v.x) * 180.0f / b2_pi);
}

void Garden_PH100::touchesBegan(const TouchSet& touches)
{
    if (touches.empty())
        return;
    setTouchPoint(touches[0]->getLocation());
    // Later touches follow the same split, but bugMoved is called whatever drag_mode is, because
    // rubbing the cocoon goes on with no drag held.
    if (caterpillar_view_on)
        bugBegan();
    else
        webBegan(touches[0]);
}

void Garden_PH100::touchesMoved(const TouchSet& touches)
{
    if (touches.empty())
        return;
    setTouchPoint(touches[0]->getLocation());
    if (caterpillar_view_on)
        bugMoved(touches[0]);
    else if (drag_mode == 1)
        webMoved(touches[0]);
}

void Garden_PH100::touchesEnded(const TouchSet& touches)
{
    if (touches.empty())
        return;
    setTouchPoint(touches[0]->getLocation());
    if (caterpillar_view_on)
        bugEnded();
    else if (drag_mode == 1)
        webEnded();
}

void Garden_PH100::webBegan(const Touch*)
{
    if (chosen_spider == -1) {
        for (int n = 0; n < 2; ++n) {
            // The hit sprite is a child of the choice, so its box is in the choice's space and the
            // finger point has to be converted before the test.
            const Vec2 local = choice_spiders[n]->convertToNodeSpace(touch_point);
            if (!choice_hits[n]->getBoundingBox().containsPoint(local))
                continue;
            parkHand();
            Audio::get().playEffect("ph10_Cartoon Swooshes.mp3");
            chosen_spider = n + 1;
            Audio::get().stopEffect(intro_voice_id);
            for (Sprite* choice : choice_spiders) {
                choice->stopAllActions();
                choice->setPosition(kParked);
            }
            for (Sprite* picture : strand_pictures) {
                picture->stopAllActions();
                picture->setVisible(true);
            }
            spider_sprite->stopAllActions();
            char file[32];
            std::snprintf(file, sizeof file, "Spider_Red_%d.png", chosen_spider);
            spider_sprite->setTexture(file);
            spider_sprite->runAction(MoveTo::create(2.0f, kSpiderHome));
            // Matches the 2 s walk above, so the hand starts showing the way when the spider
            // reaches its place.
            scheduleOnce(&Garden_PH100::Spider_Hint, 2.0f);
            // The first thread starts here. From then on threadRule moves the anchor, and lifting
            // the finger does not reset it, so a later drag carries on from the last crossing.
            web_anchor = kSpiderHome;
            break;
        }
    }
    if (spider_sprite->getBoundingBox().containsPoint(touch_point) && thread_count < kTakeLimit)
        takeSpider();
}

void Garden_PH100::takeSpider()
{
    Audio::get().playEffect("ph10_Cartoon Swooshes.mp3");
    parkHand();
    // A second finger taking the held spider must not lose the loop playing for the first.
    if (drag_mode == 1)
        Audio::get().stopEffect(web_loop_id);
    web_loop_id = Audio::get().playEffect("ph10_spider web.mp3", true);
    drag_mode = 1;
    // The body has to be at the finger before the joint is made: Box2D fixes the mouse joint's
    // hold on the body at the target point of that moment. With the body elsewhere, it would be
    // held by a point off its centre.
    spider_body->SetTransform(touch_metres, spider_body->GetAngle());
    // One joint at a time: an older one would pin the spider for good.
    destroySpiderJoint();
    b2MouseJointDef def;
    // A mouse joint needs a second body merely as a ground; any static one does, and strand 0 is
    // at hand.
    def.bodyA = strand_bodies[0];
    def.bodyB = spider_body;
    def.collideConnected = true;
    def.target = touch_metres;
    def.maxForce = 10000.0f;
    // Turns 100 Hz and a damping ratio of 0.1 into stiffness and damping for the spider's mass, as
    // the other body is static. The high frequency keeps the body close behind the finger.
    b2LinearStiffness(def.stiffness, def.damping, 100.0f, 0.1f, def.bodyA, def.bodyB);
    spider_joint = static_cast<b2MouseJoint*>(world->CreateJoint(&def));
    spider_body->SetFixedRotation(true);
    last_move_point = touch_point;
}

void Garden_PH100::webMoved(const Touch* touch)
{
    LevelFrame::setOverlayVisible(this, false);
    // Measured before last_move_point is updated below, or the distance would be zero each time. A
    // move from (600, 300) to (602, 302) is about 2.8 long and counts as slow; threadRule lays
    // threads only while this is true.
    slow_move = last_move_point.distance(touch_point) < 4.0f;
    if (spider_joint)
        spider_joint->SetTarget(touch_metres);
    spider_sprite->setPosition(touch_point);
    faceTowardsPrevious(spider_sprite, touch);
    preview_line->clear();
    preview_line->drawSegment(web_anchor, touch_point, 1.0f, kWhite);
    last_move_point = touch_point;

    // The count grows in update, so the finished web is noticed at the next move, not at the
    // crossing itself.
    if (thread_count >= kWebThreads) {
        webComplete();
    } else if (thread_count == 10 && web_voice_state == 1) {
        web_voice_state = 2;
        if (random32() & 1u)
            Audio::get().playEffect("ph10_look what happend.mp3");
        else
            Audio::get().playEffect("ph10_they are making there web.mp3");
    }
}

void Garden_PH100::webComplete()
{
    // The joint stays, holding the spider body (and its marker) at the last finger point; left
    // free, the body would drift off with the speed it had. A later take replaces the joint.
    drag_mode = 0;
    Audio::get().playEffect("ph10_thats a spider web.mp3");
    Audio::get().stopEffect(web_loop_id);
    Particle_Big_On();
    scheduleOnce(&Garden_PH100::Create_BugView, 4.0f);
}

void Garden_PH100::webEnded()
{
    Audio::get().stopEffect(web_loop_id);
    drag_mode = 0;
    destroySpiderJoint();
    LevelFrame::setOverlayVisible(this, true);
}

void Garden_PH100::destroySpiderJoint()
{
    if (spider_joint)
        world->DestroyJoint(spider_joint);
    // Other code tests this pointer before using it, so it must not outlive the joint.
    spider_joint = nullptr;
}

void Garden_PH100::update(float dt)
{
    // The order matters: Box2D calls the contact listener during Step, and threadRule below reads
    // what this step left there.
    world->Step(dt, 8, 3);
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        Sprite* sprite = PhysicsSupport::spriteOf(body);
        if (!sprite)
            continue;
        const b2Vec2 p = body->GetPosition();
        sprite->setPosition(Vec2(p.x * kPtm, p.y * kPtm));
        // Box2D angles are radians growing anticlockwise, sprite rotation is degrees growing
        // clockwise: b2_pi / 2 becomes -90.
        sprite->setRotation(-body->GetAngle() * 180.0f / b2_pi);
    }
    threadRule();
}

void Garden_PH100::threadRule()
{
    const std::vector<MyContact>& contacts = listener->contacts;
    for (size_t i = 0; i < contacts.size(); ++i) {
        const MyContact contact = contacts[i];
        for (int k = 0; k < kStrands; ++k) {
            // Box2D may report the two fixtures in either order, so both are tried.
            const bool pair = (contact.fixtureA == spider_fixture && contact.fixtureB == strand_fixtures[k]) ||
                              (contact.fixtureB == spider_fixture && contact.fixtureA == strand_fixtures[k]);
            if (!pair || drag_mode != 1 || !slow_move)
                continue;
            ++thread_count;
            thread_lines->drawSegment(web_anchor, touch_point, 1.5f, kWhite);
            web_anchor = touch_point;
            // Adding kStrands before the remainder keeps the index from going negative: for strand
            // 0, (0 + 6 - 1) % 6 is 5 and the one after is 1. The strand just crossed goes off, so
            // staying on it or wobbling over it adds no more threads; the spider must go on to a
            // neighbour, in either direction.
            const int before = (k + kStrands - 1) % kStrands;
            const int after = (k + 1) % kStrands;
            for (int j = 0; j < kStrands; ++j)
                setStrandActive(j, j == before || j == after);
        }
    }
}

// ---- the caterpillar, the cocoon and the butterfly ----

void Garden_PH100::Create_BugView()
{
    // A spider still held now would keep its loop playing for good: let it go first.
    if (drag_mode == 1) {
        Audio::get().stopEffect(web_loop_id);
        drag_mode = 0;
        destroySpiderJoint();
    }
    LevelFrame::setOverlayVisible(this, true);
    scheduleOnce(&Garden_PH100::Caterpiller_Hint, 3.0f);
    Audio::get().playEffect("ph10_Aa ha thats a caterpillar.mp3");
    caterpillar_view_on = true;

    caterpillar_layer = Layer::create();
    addChild(caterpillar_layer, 100);
    Node* view = caterpillar_layer;

    SceneSupport::addSprite(view, "Ph10_Bg_2.png", Vec2(512, 384), 1);
    Sprite* branch = SceneSupport::addSprite(view, "Ph10_Branch_1.png", Vec2(1024, 768), 2);
    branch->setAnchorPoint(Vec2(1.0f, 1.0f));
    SceneSupport::addSprite(view, "Ph10_Branch_2.png", Vec2(625, 512), 5);
    // The whole leaf lies over the bitten one. Rubbing out the upper picture uncovers the lower
    // one, so eating needs no frames of its own.
    leaf_sprite = SceneSupport::addSprite(view, "Ph10_Leaf_Single.png", Vec2(477, 383), 4);
    bitten_leaf = SceneSupport::addSprite(view, "Ph10_Leaf_Single_Eaten.png", Vec2(488, 393), 3);
    brush_sprite = Sprite::create("BurnSprite.png");
    brush_sprite->setScale(2.0f);
    brush_sprite->setColor(Color3B(255, 0, 0));
    // With these factors the brush adds no colour and keeps (1 - alpha) of what is there: alpha 1
    // clears the leaf, alpha 0.25 leaves three quarters. The red set above therefore never shows
    // in the leaf texture.
    brush_sprite->setBlendFunc(BlendFunc(blend::ZERO, blend::ONE_MINUS_SRC_ALPHA));
    view->addChild(brush_sprite, -1);
    leaf_texture = RenderTexture::create(1024, 768);
    leaf_texture->setPosition(Vec2(512, 384));
    view->addChild(leaf_texture, 3);

    // The leaf is copied into the texture once, and has to be visible while that happens. Hidden
    // afterwards, leaf_sprite still serves bugMoved through its bounding box.
    leaf_texture->begin();
    leaf_texture->visitNode(leaf_sprite);
    leaf_texture->end();
    leaf_sprite->setVisible(false);

    for (int n = 0; n < kCheckPoints; ++n) {
        Sprite* check = SceneSupport::addSprite(view, "BurnSprite.png", kParked, 10);
        check->setVisible(false);
        check_done[n] = 0;
        check->setPosition(kCheckSpots[n]);
        check_sprites[n] = check;
    }

    caterpillar_sprite = Sprite::create("ph10_caterpiller_1.png");
    // The anchor near the left edge puts that end of the caterpillar at the finger, with the body
    // trailing to the right.
    caterpillar_sprite->setAnchorPoint(Vec2(0.05f, 0.6f));
    caterpillar_sprite->setPosition(Vec2(936, 390));
    view->addChild(caterpillar_sprite, 10);
    Animation* crawl =
        Animation::createWithFiles({"ph10_caterpiller_2.png", "ph10_caterpiller_1.png"}, 0.2f, true);
    // This flicker, the squeeze and the walk run side by side as separate actions. Joined in one
    // Sequence, the endless ones would never let the walk begin.
    caterpillar_sprite->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.5f), Animate::create(crawl))));
    caterpillar_sprite->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.1f, 0.95f, 1.0f), DelayTime::create(0.3f), ScaleTo::create(0.1f, 1.0f, 1.0f))));
    caterpillar_sprite->runAction(
        Sequence::create(DelayTime::create(1.0f), MoveTo::create(2.0f, Vec2(602, 513))));

    nest_sprite = Sprite::create("Ph10_Bug_nest.png");
    nest_sprite->setPosition(Vec2(570, 515));
    nest_sprite->setOpacity(0);
    nest_sprite->setAnchorPoint(Vec2(0.5f, 1.0f));
    view->addChild(nest_sprite, 10);
    for (Sprite*& shadow : nest_shadows) {
        shadow = Sprite::create("ph10_Nest_Shadow_1.png");
        shadow->setPosition(Vec2(570, 515));
        shadow->setOpacity(0);
        shadow->setAnchorPoint(Vec2(0.5f, 1.0f));
        view->addChild(shadow, 10);
    }

    nest_hint = Sprite::create("10_Nest_Hint.png");
    nest_hint->setScale(0.0f);
    nest_hint->setPosition(Vec2(579, 417));
    view->addChild(nest_hint, 10);

    const Vec2 rubSpots[2] = {Vec2(530, 409), Vec2(612, 414)};
    for (int n = 0; n < 2; ++n) {
        Sprite* area = Sprite::create("BurnSprite.png");
        area->setScale(1.5f, 3.0f);
        area->setVisible(false);
        area->setPosition(rubSpots[n]);
        view->addChild(area, 10);
        rub_areas[n] = area;
    }

    butterfly_sprite = Sprite::create("Ph10_buterfly_ani_1.png");
    butterfly_sprite->setVisible(false);
    butterfly_sprite->setPosition(Vec2(576, 221));
    view->addChild(butterfly_sprite, 20);
}

void Garden_PH100::bugBegan()
{
    // leaf_done closes this branch for good once the leaf is eaten, so the caterpillar cannot be
    // pulled out of its cocoon.
    if (caterpillar_sprite->getBoundingBox().containsPoint(touch_point) && !leaf_done) {
        parkHand();
        drag_mode = 2;
        caterpillar_sprite->setPosition(touch_point);
        brush_sprite->setPosition(touch_point);
    }
    // The butterfly is hidden until now, but its box already works as the tap area.
    // butterfly_ready is cleared below so that a second tap cannot schedule the ending twice.
    if (butterfly_sprite->getBoundingBox().containsPoint(touch_point) && butterfly_ready) {
        LevelFrame::setOverlayVisible(this, true);
        Audio::get().playEffect("ph10_crack.mp3");
        nest_sprite->stopAllActions();
        nest_sprite->setVisible(false);
        nest_sprite->setPosition(kParked);
        butterfly_ready = false;
        butterfly_sprite->stopAllActions();
        butterfly_sprite->setVisible(true);
        butterfly_sprite->runAction(flicker(
            {"Ph10_buterfly_ani_1.png", "Ph10_buterfly_ani_2.png", "Ph10_buterfly_ani_3.png"}, 0.1f));
        // The flight ends 2.5 s after the tap, above the 768-point view; the big particles come at
        // 2 s and the level map at 3 s.
        butterfly_sprite->runAction(Sequence::create(
            DelayTime::create(1.5f),
            MoveTo::create(1.0f, Vec2(butterfly_sprite->getPositionX(), 1000.0f))));
        scheduleOnce(&Garden_PH100::Particle_Big_On, 2.0f);
        Audio::get().playEffect("ph10_hey a butterfly.mp3");
        scheduleOnce(&Garden_PH100::Redirect_Scene, 3.0f);
    }
}

void Garden_PH100::bugMoved(const Touch* touch)
{
    if (drag_mode == 2) {
        LevelFrame::setOverlayVisible(this, false);
        const Vec2 current = touch->getLocation();
        const Vec2 previous = touch->getPreviousLocation();
        caterpillar_sprite->setPosition(current);
        brush_sprite->setPosition(current);
        eatAlong(current, previous);
        faceTowardsPrevious(caterpillar_sprite, touch);

        // insects_loop_on lets the sound start once on entering the leaf, rather than again on
        // each move over it.
        if (!brush_sprite->getBoundingBox().intersectsRect(leaf_sprite->getBoundingBox())) {
            insects_loop_on = false;
            Audio::get().stopEffect(insects_loop_id);
        } else if (!insects_loop_on) {
            insects_loop_on = true;
            insects_loop_id = Audio::get().playEffect("ph10_insects drag.mp3", true);
        }

        const Rect brushBox = brush_sprite->getBoundingBox();
        bool all = true;
        for (int n = 0; n < kCheckPoints; ++n) {
            // Progress is judged by overlapping boxes, not by the pixels left in the texture. A
            // mark stays set, so the spots may be reached in any order and over several drags.
            if (check_sprites[n]->getBoundingBox().intersectsRect(brushBox))
                check_done[n] = 1;
            all = all && check_done[n] == 1;
        }
        if (all)
            leafEaten();
    }
    // leafEaten may have switched this on a few lines up, so the move that finishes the leaf can
    // already count as a rub.
    if (rub_phase) {
        LevelFrame::setOverlayVisible(this, false);
        const bool onA = rub_areas[0]->getBoundingBox().containsPoint(touch_point);
        const bool onB = rub_areas[1]->getBoundingBox().containsPoint(touch_point);
        if ((rub_count % 2 == 0 && onA) || onB)
            rub();
    }
}

void Garden_PH100::eatAlong(const Vec2& current, const Vec2& previous)
{
    // Without a GL view there is nothing to draw into (headless runs).
    if (!Renderer::get().available())
        return;
    leaf_texture->begin();
    const float d = current.distance(previous);
    // A move of (nearly) no length stamps nothing; dividing by it would give no position at all.
    if (d > 1e-4f) {
        // Stamps go from the previous point to the current one, about a point apart, so a quick
        // swipe leaves no gaps. For a move of 3 points, i runs 3, 2, 1, 0 and t runs 1, 2/3, 1/3,
        // 0. The last stamp puts the brush back at the finger, where bugMoved goes on to test its
        // box.
        for (int i = static_cast<int>(d); i >= 0; --i) {
            const float t = static_cast<float>(i) / d;
            brush_sprite->setPosition(current + (previous - current) * t);
            leaf_texture->visitNode(brush_sprite);
        }
    }
    leaf_texture->end();
}

void Garden_PH100::leafEaten()
{
    if (random32() & 1u)
        Audio::get().playEffect("ph10_it so wonderfull.mp3");
    else
        Audio::get().playEffect("ph10_it so beautifull.mp3");
    Audio::get().stopEffect(insects_loop_id);
    small_particles->setPosition(Vec2(473, 366));
    Particle_Small_On();
    // Hides whatever scraps the brush left, so the bitten leaf beneath is seen whole.
    leaf_texture->setVisible(false);
    // Together with drag_mode 0 this keeps leafEaten from running again, as bugMoved reaches it in
    // mode 2 alone.
    leaf_done = true;
    drag_mode = 0;
    caterpillar_sprite->runAction(
        Spawn::create(RotateTo::create(0.3f, 90.0f), MoveTo::create(1.0f, Vec2(570, 502))));
    nest_hint->stopAllActions();
    nest_hint->runAction(ScaleTo::create(0.2f, 1.0f));
    nest_hint->runAction(RepeatForever::create(RotateBy::create(1.0f, -90.0f)));
    rub_phase = true;
}

void Garden_PH100::rub()
{
    Audio::get().playEffect("ph10_drag 1.mp3");
    ++rub_count;
    // The tenth rub swaps the caterpillar for the shadows and ends the hint. The eleventh starts
    // their flicker, which shadow_anim_on then keeps from being started again on every further
    // rub.
    if (rub_count == 10) {
        caterpillar_sprite->stopAllActions();
        caterpillar_sprite->setVisible(false);
        for (Sprite* shadow : nest_shadows) {
            shadow->setVisible(true);
            shadow->setOpacity(255);
        }
        nest_hint->stopAllActions();
        nest_hint->setPosition(kParked);
    } else if (rub_count > 10 && !shadow_anim_on) {
        shadow_anim_on = true;
        nest_shadows[0]->runAction(flicker({"ph10_Nest_Shadow_1.png", "ph10_Nest_Shadow_2.png"}, 0.1f));
        nest_shadows[1]->runAction(flicker({"ph10_Nest_Shadow_1.png", "ph10_Nest_Shadow_3.png"}, 0.1f));
    }
    if (rub_count == kRubsToHatch) {
        butterfly_ready = true;
        rub_phase = false;
        for (Sprite* shadow : nest_shadows) {
            // The endless flicker has to stop before the fade, or it would go on changing the
            // picture of a fading shadow.
            shadow->stopAllActions();
            shadow->runAction(Sequence::create(FadeOut::create(1.0f), Place::create(kParked)));
        }
        nest_sprite->stopAllActions();
        nest_sprite->runAction(FadeIn::create(1.0f));
    }
}

void Garden_PH100::bugEnded()
{
    if (drag_mode == 2) {
        insects_loop_on = false;
        Audio::get().stopEffect(insects_loop_id);
        LevelFrame::setOverlayVisible(this, true);
    }
    if (rub_phase) {
        // Cleared when the finger lifts, so the shadows rest until the next rub past the tenth
        // starts them again.
        shadow_anim_on = false;
        for (Sprite* shadow : nest_shadows)
            shadow->stopAllActions();
        LevelFrame::setOverlayVisible(this, true);
    }
}

// ---- read-only views ----

bool Garden_PH100::isStrandActive(int k) const
{
    return k >= 0 && k < kStrands && strand_active[k];
}

b2Body* Garden_PH100::strandBody(int k) const
{
    return k >= 0 && k < kStrands ? strand_bodies[k] : nullptr;
}

b2Fixture* Garden_PH100::strandFixture(int k) const
{
    return k >= 0 && k < kStrands ? strand_fixtures[k] : nullptr;
}

// Numbered 1 and 2 like chosen_spider, not from 0; any other number, the -1 of no choice included,
// gives null.
Sprite* Garden_PH100::choiceSpider(int n) const
{
    return n == 1 || n == 2 ? choice_spiders[n - 1] : nullptr;
}

Sprite* Garden_PH100::choiceHitArea(int n) const
{
    return n == 1 || n == 2 ? choice_hits[n - 1] : nullptr;
}

// k is a row of kStrandPictures, not a strand: strandPicture(1) lies over strand 3.
Sprite* Garden_PH100::strandPicture(int k) const
{
    return k >= 0 && k < kStrands ? strand_pictures[k] : nullptr;
}

Sprite* Garden_PH100::checkSprite(int n) const
{
    return n >= 0 && n < kCheckPoints ? check_sprites[n] : nullptr;
}

bool Garden_PH100::isCheckDone(int n) const
{
    return n >= 0 && n < kCheckPoints && check_done[n] == 1;
}

Sprite* Garden_PH100::nestShadow(int n) const
{
    return n == 0 || n == 1 ? nest_shadows[n] : nullptr;
}

Sprite* Garden_PH100::rubArea(int n) const
{
    return n == 0 || n == 1 ? rub_areas[n] : nullptr;
}
