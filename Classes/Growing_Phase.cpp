/*
 * Runs a garden played by touch: a seed is dropped into holes, clouds and sun rays dragged over
 * the plants make them grow, and ripe plants turn into physics vegetables that are pulled into a
 * bag. init builds the picture and the Box2D world; after that the touch handlers change holes,
 * clouds and rays, while update whitens raining clouds, steps the world and bags each vegetable
 * that reaches the bag. A sprite's vertex z serves as a label: on a cloud or ray it is the id of
 * the touch holding it, or -1 for none, and on a loose vegetable it is 15.
 */
#include "Growing_Phase.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "GB2ShapeCache.h"
#include "Globals.h"
#include "LevelFrame.h"
#include "Phase1_Hints.h"
#include "PhysicsSupport.h"
#include "SceneSupport.h"
#include "Setting_Button.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/ease.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite.h"

using namespace engine;

namespace {

// Hole centres H[row][column], rows front (1) to back (4).
const Vec2 kHoles[Growing_Phase::kRows][Growing_Phase::kColumns] = {
    {{145, 205}, {512, 226}, {835, 209}},
    {{175, 275}, {512, 296}, {805, 279}},
    {{205, 345}, {512, 366}, {775, 349}},
    {{235, 415}, {512, 436}, {745, 419}},
};
// z-order of a row's fertiliser mark and marker, and of its sown plant.
const int kHoleZ[Growing_Phase::kRows] = {10, 8, 6, 5};
// One below the z-order of the row's own soil strip (9 under 10, 7 under 8, 5 under 6, 3 under 4),
// so the strip covers the foot of the plant. Change these together with stripZ in createScenery.
const int kSownZ[Growing_Phase::kRows] = {9, 7, 5, 3};
// Row 1's pumpkin and tomato stand at their own points; the other rows follow H.
const Vec2 kPumpkinRow1[Growing_Phase::kColumns] = {{145, 170}, {512, 190}, {835, 175}};
const Vec2 kTomatoRow1[Growing_Phase::kColumns] = {{145, 200}, {512, 221}, {835, 206}};

const char* const kPlantPictures[Growing_Phase::kKinds] = {
    "carrot-with-plant.png", "onion-with-plant.png", "potato-with-plant.png",
    "pumpkin-with-plant.png", "tomato-with-plant.png"};
// The plant's opacity tells its kind.
const int kPlantOpacity[Growing_Phase::kKinds] = {247, 248, 249, 250, 251};
// Scale added by one rain or sun step.
const float kGrowthStep[Growing_Phase::kKinds] = {0.125f, 0.175f, 0.175f, 0.125f, 0.125f};
// Added once to a plant that is already growing. Fertiliser put into an empty hole works
// differently: sowSeed then starts the plant at 0.675 instead of 0.5 of the base scale.
const float kFertiliserStep = 0.125f;

const Vec2 kSeedHome(300, 180);
const Vec2 kFertiliserHome(674, 120);
const Vec2 kSunPosition(715, 668);
// Rays hang from the sun by their top edge, so 0 points down; by the formula in pullRay, 90 points
// left, -90 right and 180 up. letRayGo turns a released ray back to these angles.
const float kRayRest[Growing_Phase::kRays] = {0.0f, 90.0f, -90.0f, 180.0f};
// Left of the screen. A cloud's anchor is its lower right corner, so the whole picture lies to the
// left of x -500 while it waits.
const Vec2 kCloudStart(-500, 600);
const Vec2 kIconHome(900, 140);

const char* const kRain = "Rain 2.ogg";
const char* const kFall = "fall 1.mp3";
const char* const kPlough = "plough.mp3";

Vec2 centreOf(const Node* node)
{
    // Half the unscaled content size, which is the middle in the node's own coordinates. That is
    // the space its children are placed in, so the result suits a child's position whatever the
    // node's scale is.
    const Size s = node->getContentSize();
    return Vec2(s.width / 2, s.height / 2);
}

// The plant kind's point in hole (row, column), both 0-based.
Vec2 plantPoint(int row, int column, int kind)
{
    // Kinds 3 and 4 are the pumpkin and the tomato. For the left hole of the second row, at (175,
    // 275), a carrot stands at (175, 255), a pumpkin at (175, 235) and a tomato at (175, 275).
    const Vec2 h = kHoles[row][column];
    if (kind == 3)
        return row == 0 ? kPumpkinRow1[column] : h - Vec2(0, 40);
    if (kind == 4)
        return row == 0 ? kTomatoRow1[column] : h;
    return h - Vec2(0, 20);
}

}  // namespace

Growing_Phase::~Growing_Phase()
{
    // The world owns every body and joint; sprites belong to the layer's tree.
    mouse_joint = nullptr;
    delete world;
    world = nullptr;
    // Still null when init gave up before createSun ran; otherwise this gives back the reference
    // that createSun retained.
    if (blink_animation)
        blink_animation->release();
}

bool Growing_Phase::init()
{
    // Nothing has been allocated at this point, so a failure here leaves the destructor only null
    // pointers to deal with.
    if (!Layer::init())
        return false;
    LevelFrame::addCommonFrame(this, 1, 45000, true);
    // The hints show on the first visit after each visit to the title.
    if (reset_home == 1) {
        if (Phase1_Hints* hints = Phase1_Hints::create())
            addChild(hints, 1000);
    }
    // Cleared whether or not the hints could be created, so the next start of the level goes
    // without them until the title sets the flag again.
    reset_home = 0;

    createWorld();

    window_size = Director::get().getWinSize();
    // The size of a full-grown picture relative to the window, the mean of two ratios. With a 1024
    // x 768 window it is (1.333 + 0.75) / 2, about 1.042. Sowing, markers and clouds are scaled
    // from it, while the ripeness test compares with a fixed 1.0.
    plant_base_scale = (window_size.width / 768.0f + window_size.height / 1024.0f) / 2.0f;
    noseed_selected();
    seed_held = false;
    cloud_counter = 0;
    for (bool& held : ray_held)
        held = false;

    createScenery();
    createSun();
    createHoles();
    Create_Carosal();
    big_seed = SceneSupport::addSprite(this, "GROW_seed_Big.png", kSeedHome, 15);
    createClouds();
    createFertiliser();
    createCarryBag();

    // The onion bag stands in the middle at the start.
    seed_flags[1] = true;

    // Sends the first pair at once, since the timer fires only after its first 8 s. The clouds
    // must exist by now, because cloud_move indexes them directly.
    cloud_move();
    schedule(&Growing_Phase::cloud_move, 8.0f);
    scheduleUpdate();
    scheduleOnce(&Growing_Phase::Start_Sound, 1.0f);

    LevelFrame::finishSetUp(this, "Tindlebrook_Growing_Phase");
    return true;
}

// ---- set-up ----

void Growing_Phase::createWorld()
{
    // Lengths are in metres, with kPtm points to each. The edges below show the ratio: 24 stands
    // for y 768 and 2.5 for y 80, so 32 points make one metre.
    world = new b2World(b2Vec2(0.0f, -15.0f));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);

    b2BodyDef groundDef;
    groundDef.position.Set(0.0f, 0.0f);
    b2Body* ground = world->CreateBody(&groundDef);
    b2EdgeShape edge;
    const b2FixtureDef fixture = PhysicsSupport::sceneryFixture(&edge, 1);
    const b2Vec2 edges[4][2] = {
        {{0, 24}, {32, 24}},    // top (y 768)
        {{0, 0}, {0, 24}},      // left
        {{32, 0}, {32, 24}},    // right
        {{0, 2.5f}, {32, 2.5f}},  // floor (y 80)
    };
    // CreateFixture copies the shape, so the one edge object can be given new end points for each
    // side of the box.
    for (const auto& e : edges) {
        edge.SetTwoSided(e[0], e[1]);
        ground->CreateFixture(&fixture);
    }

    b2BodyDef anchorDef;
    // A fixed body without a shape. It serves as the first body of the mouse joint that
    // takeVegetable makes, so it has to live as long as the world.
    anchorDef.type = b2_staticBody;
    anchorDef.position.Set(16.0f, 0.0f);
    anchor_body = world->CreateBody(&anchorDef);
}

void Growing_Phase::createScenery()
{
    SceneSupport::addSprite(this, "COMMON_BG.png", Vec2(512, 609), 1);
    ParticleSystem* ambient = ParticleSystem::create("full_particle.plist");
    ambient->setPosition(Vec2(512, 384));
    addChild(ambient, 1);
    SceneSupport::addSprite(this, "GROW_Grass_Land.png", Vec2(512, 345), 3);
    SceneSupport::addSprite(this, "GROW_House_Shadow.png", Vec2(341, 428), 3);
    house_sprite = SceneSupport::addSprite(this, "GROW_House.png", Vec2(303, 523), 3);
    orange_tree = Sprite::create("GROW_Orange_Tree.png");
    // The anchor is at the foot, so squash stretches the tree upwards from the ground instead of
    // around its middle.
    orange_tree->setAnchorPoint(Vec2(0.5f, 0.0f));
    orange_tree->setPosition(Vec2(824, 434));
    addChild(orange_tree, 2);
    leaf_particle = ParticleSystem::create("OrangeLeaf.plist");
    leaf_particle->setPosition(Vec2(824, 514));
    addChild(leaf_particle, 2);
    fence_sprite = SceneSupport::addSprite(this, "GROW_Fence.png", Vec2(137, 424), 3);
    SceneSupport::addSprite(this, "GROW_Fence_Shadow.png", Vec2(135, 373), 3);

    // Soil strips, back row first, each 70 below the one behind it.
    const int stripZ[4] = {4, 6, 8, 10};
    // i runs from the back strip to the front one, while the pictures are numbered from the front:
    // i = 0 takes picture 4 at y 380 with z-order 4, and i = 3 takes picture 1 at y 170 with
    // z-order 10. Nearer strips thus cover those behind them.
    for (int i = 0; i < 4; ++i) {
        const int n = 4 - i;
        const std::string picture = SceneSupport::numbered("GROW_land_piece_%d.png", n);
        Sprite* strip = SceneSupport::addSprite(this, picture.c_str(), Vec2(512, 276), 3);
        strip->setPosition(Vec2(512, 380.0f - 70.0f * i));
        strip->setLocalZOrder(stripZ[i]);
    }
}

void Growing_Phase::createSun()
{
    sun_face = SceneSupport::addSprite(this, "COMMON_SUN_1.png", kSunPosition, 300);
    blink_animation = Animation::createWithFiles(
        {"COMMON_SUN_1.png", "COMMON_SUN_2.png", "COMMON_SUN_3.png", "COMMON_SUN_2.png", "COMMON_SUN_1.png"},
        0.2f);
    // An extra reference, because tapSun stops all the actions of the face and then builds a new
    // blink from this animation. Without it the stopped action could take the animation with it.
    blink_animation->retain();
    sun_face->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(3.0f), Animate::create(blink_animation))));

    ray_ring = SceneSupport::addSprite(this, "COMMON_SUN_4.png", kSunPosition, 300);
    ray_ring->runAction(RepeatForever::create(RotateBy::create(6.0f, 360.0f)));

    for (int k = 0; k < kRays; ++k) {
        Sprite* ray = Sprite::create("GROW_Sun_Raises_1.png");
        ray->setScale(0.5f);
        // The top centre is the pivot, so turning and stretching a ray keeps its upper end on the
        // sun.
        ray->setAnchorPoint(Vec2(0.5f, 1.0f));
        ray->setPosition(sun_face->getPosition());
        ray->setVertexZ(-1);
        ray->setRotation(kRayRest[k]);
        addChild(ray, 100);
        const Size s = ray->getContentSize();
        // An invisible marker on the ray. As a child it moves with the ray's stretch and turn, and
        // pullRay uses its world position as the point where the sunshine works.
        Sprite* tip = Sprite::create("PHASE_12_bag_Dummy.png");
        tip->setScale(0.5f, 0.1f);
        tip->setPosition(Vec2(s.width / 2, s.height / 2 - 120.0f));
        tip->setVisible(false);
        ray->addChild(tip, 150);
        rays[k] = ray;
        ray_tips[k] = tip;
    }
}

void Growing_Phase::createHoles()
{
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            Hole& h = holes[r][c];
            h.position = kHoles[r][c];
            h.fertiliser_mark = Sprite::create("Fertilizer_Big.png");
            // Zero scale means no fertiliser lies in the hole. useFertiliser gives the mark its
            // size and sowSeed takes it away again.
            h.fertiliser_mark->setScale(0.0f);
            addChild(h.fertiliser_mark, kHoleZ[r]);
            h.marker = Sprite::create(SceneSupport::numbered("GROW_Hole-%d.png", c + 1));
            h.marker->setVisible(false);
            addChild(h.marker, kHoleZ[r]);
            h.free_flag = true;
            h.fertilised = false;
            h.rain_flag = false;
            h.sun_flag = false;
            h.grow_particle = ParticleSystem::create("Grow_Particle.plist");
            h.grow_particle->setAnchorPoint(Vec2(0.5f, 0.5f));
            addChild(h.grow_particle, 15);
            h.grow_particle->stopSystem();
            // Each hole owns one sprite of every kind from the start, and sowing only scales one
            // of them up. A scale above zero is therefore what tells growingKindAt and
            // growingKindMeeting which kind grows here.
            for (int k = 0; k < kKinds; ++k) {
                Sprite* plant = Sprite::create(kPlantPictures[k]);
                plant->setAnchorPoint(Vec2(0.5f, 0.0f));
                plant->setScale(0.0f);
                plant->setOpacity(kPlantOpacity[k]);
                addChild(plant, k == 0 ? 15 + (r + 1) : 15);
                h.plants[k] = plant;
            }
            h.fertiliser_mark->setPosition(h.position);
            h.marker->setPosition(h.position);
            h.grow_particle->setPosition(h.position - Vec2(0, 20));
            for (int k = 0; k < kKinds; ++k) {
                // Kept apart from the sprite's position, because a ripe plant jumps when rained or
                // shone on and may be harvested in mid-air.
                h.plant_home[k] = plantPoint(r, c, k);
                h.plants[k]->setPosition(h.plant_home[k]);
            }
        }
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            Hole& h = holes[r][c];
            h.hit_area = Sprite::create(SceneSupport::numbered("GROW_Hole-%d.png", c + 1));
            // A larger target that keeps its size. The marker cannot serve for fertiliser, since
            // it shrinks to nothing while a plant occupies the hole.
            h.hit_area->setScale(1.5f);
            h.hit_area->setPosition(h.position);
            h.hit_area->setVisible(false);
            addChild(h.hit_area, 11);
        }
    }
}

void Growing_Phase::Create_Carosal()
{
    // Only three places are in view: left (230, 80), middle (300, 100) and right (370, 80). The
    // bags of kinds 1, 4 and 5 and 2 and 3 share them so that 4 and 5 wait in the middle behind
    // bag 2, which has the higher z-order 55.
    const Vec2 startSlots[kKinds] = {{230, 80}, {300, 100}, {370, 80}, {300, 100}, {300, 100}};
    for (int k = 0; k < kKinds; ++k) {
        slots[k] = startSlots[k];
        Sprite* bag = Sprite::create(SceneSupport::numbered("GROW_seed_Bag_Back_%d.png", k + 1));
        bag->setScale(1.0f);
        bag->setPosition(Vec2(15000, 150000));
        addChild(bag, k == 1 ? 55 : 50, k + 1);
        const Vec2 centre = centreOf(bag);
        Sprite* seed = Sprite::create("GROW_seed_Big.png");
        seed->setPosition(centre);
        bag->addChild(seed, 10);
        Sprite* front = Sprite::create(SceneSupport::numbered("GROW_seed_Bag_front_%d.png", k + 1));
        front->setPosition(centre + Vec2(0, k < 3 ? 12.0f : 5.0f));
        bag->addChild(front, 10);
        bags[k] = bag;
        bag_seeds[k] = seed;
        bag_fronts[k] = front;
    }
    for (int k = 0; k < kKinds; ++k)
        bags[k]->setPosition(slots[k]);
}

// Builds one cloud as a dark sprite that carries all its parts as children, so moving or scaling
// that sprite moves the rain, shadow and probe too. i becomes the tag; big selects the pictures
// and the part scale. The new cloud waits at kCloudStart, held by no touch.
Growing_Phase::Cloud Growing_Phase::makeCloud(int i, bool big)
{
    const char* dark = big ? "COMMON_DARK_CLOUD1.png" : "COMMON_DARK_CLOUD2.png";
    const char* white = big ? "COMMON_WHITE_CLOUD1.png" : "COMMON_WHITE_CLOUD2.png";
    const float partScale = big ? 1.0f : 0.7f;
    Cloud c;
    c.sprite = Sprite::create(dark);
    c.sprite->setScale(1.0f);
    c.sprite->setPosition(kCloudStart);
    // With the lower right corner as anchor, a dragged cloud hangs up and to the left of the
    // finger.
    c.sprite->setAnchorPoint(Vec2(1.0f, 0.0f));
    c.sprite->setTag(i);
    c.sprite->setVertexZ(-1);
    addChild(c.sprite, 1000);
    const Size s = c.sprite->getContentSize();
    const Vec2 centre(s.width / 2, s.height / 2);

    c.curtain = Sprite::create("GROW_carot_Transp.png");
    c.curtain->setScale(partScale);
    c.curtain->setVisible(false);
    c.curtain->setPosition(Vec2(s.width / 2, -s.height / 3));
    c.sprite->addChild(c.curtain, 1000);
    c.body = Sprite::create(dark);
    c.body->setPosition(centre);
    c.sprite->addChild(c.body, 1000);
    c.shadow = Sprite::create("GROW_carot_Shadow.png");
    c.shadow->setScale(partScale);
    c.shadow->setVisible(false);
    c.shadow->setPosition(Vec2(s.width / 2, -s.height / 3));
    c.sprite->addChild(c.shadow, 1000);
    // Lies over the dark picture and starts fully transparent. whiteOut raises its opacity while
    // the cloud rains, so the cloud seems to turn from dark to white.
    c.white = Sprite::create(white);
    c.white->setPosition(centre);
    c.white->setOpacity(0);
    c.sprite->addChild(c.white, 1000);
    c.rain = ParticleSystem::create("kitty_big_shower.plist");
    c.rain->setPositionType(ParticleSystem::PositionType::Grouped);
    c.rain->setPosition(centre);
    if (!big)
        c.rain->setScaleX(0.7f);
    c.rain->setVisible(false);
    c.sprite->addChild(c.rain, 99);
    // Never shown. dragCloud places it below the cloud and uses its world position as the point
    // where the rain reaches the plants.
    c.probe = Sprite::create("PHASE_12_bag_Dummy.png");
    c.probe->setScale(0.2f, 0.1f);
    c.probe->setPosition(centre);
    c.probe->setVisible(false);
    c.sprite->addChild(c.probe, 15);
    return c;
}

void Growing_Phase::createClouds()
{
    // Index 0 of a pair is the big cloud and index 1 the small one; the numbered views at the end
    // of the file depend on this order.
    for (int i = 0; i < kCloudPairs; ++i) {
        clouds[i][0] = makeCloud(i + 1, true);
        clouds[i][1] = makeCloud(i + 1, false);
    }
}

void Growing_Phase::createFertiliser()
{
    SceneSupport::addSprite(this, "COMMON_FERTILISER_BUCKET_BACK.png", Vec2(682, 78), 90);
    fertiliser_bag = Sprite::create("Fertilizer_Big.png");
    fertiliser_bag->setScale(1.0f);
    fertiliser_bag->setRotation(45.0f);
    fertiliser_bag->setPosition(kFertiliserHome);
    addChild(fertiliser_bag, 95);
    ParticleSystem* shine = ParticleSystem::create("Z_avilableLevelShines.plist");
    shine->setPosition(centreOf(fertiliser_bag));
    fertiliser_bag->addChild(shine, 95);
    SceneSupport::addSprite(this, "COMMON_FERTILISER_BUCKET_FRONT.png", Vec2(682, 78), 100);
}

void Growing_Phase::createCarryBag()
{
    bag_front = SceneSupport::addSprite(this, "Bag_Front.png", Vec2(900, 105), 100);
    for (int k = 0; k < kKinds; ++k) {
        const std::string picture = SceneSupport::numbered("Plant_Veg%d.png", k + 1);
        vegetable_icons[k] = SceneSupport::addSprite(this, picture.c_str(), kIconHome, 900);
        vegetable_icons[k]->setScale(1.0f);
    }
    carry_bag_front = SceneSupport::addSprite(this, "COMMON_CARRY_BAG_FRONT.png", Vec2(900, 78), 1000);
}

// ---- frame ----

void Growing_Phase::update(float dt)
{
    // Runs before the physics step and counts frames, not seconds, so the time a cloud needs to
    // turn white depends on the frame rate.
    for (int i = 0; i < kCloudPairs; ++i) {
        whiteOut(clouds[i][0], i + 1, true);
        whiteOut(clouds[i][1], i + 1, false);
    }

    world->Step(dt, 25, 1);
    const Rect bagBox = carry_bag_front->getBoundingBox();
    // Vertex z 15 picks out vegetables that are still loose. bagVegetable changes it and destroys
    // the body it is handed, so nothing may use that body after the callback. This has to stay
    // outside world->Step, since Box2D does not allow bodies to be destroyed during a step.
    PhysicsSupport::followBodies(world, kPtm, [&](b2Body* body, Sprite* sprite) {
        if (sprite->getVertexZ() == 15.0f && sprite->getBoundingBox().intersectsRect(bagBox))
            bagVegetable(body, sprite);
    });
}

// Adds one step of white per frame while the cloud rains. From 0 it takes 200 frames to reach 200,
// and the next call finishes the cloud; at 60 frames a second that is a little over three seconds.
// Letting go does not reset the opacity, so a cloud picked up again continues from where it was.
void Growing_Phase::whiteOut(Cloud& c, int i, bool big)
{
    if (!c.raining)
        return;
    const int opacity = c.white->getOpacity();
    if (opacity < 200) {
        c.white->setOpacity(opacity + 1);
        return;
    }
    if (opacity > 204)
        return;
    // The vertex z still holds the touch id here and is the key of the rain loop, so the sound
    // must be stopped before the label is reset. From then on the finger no longer drags this
    // cloud.
    stopRainLoop(static_cast<int>(c.sprite->getVertexZ()));
    c.sprite->setVertexZ(-1);
    c.raining = false;
    c.white->setOpacity(255);
    if (big)
        cloud_gets_white(i);
    else
        smallcloud_gets_white(i);
}

void Growing_Phase::cloud_gets_white(int i)
{
    if (i >= 1 && i <= kCloudPairs)
        sendCloudAway(clouds[i - 1][0]);
}

void Growing_Phase::smallcloud_gets_white(int i)
{
    if (i >= 1 && i <= kCloudPairs)
        sendCloudAway(clouds[i - 1][1]);
}

// Retires a cloud that has turned white: it returns to its base size, rises to y 600 above its
// present x and drifts off to the right. Marking it done makes pickUpClouds ignore it, so it
// cannot be made to rain again on its way out.
void Growing_Phase::sendCloudAway(Cloud& c)
{
    c.sprite->runAction(Sequence::create(ScaleTo::create(0.3f, plant_base_scale),
                                         MoveTo::create(0.8f, Vec2(c.sprite->getPositionX(), 600)),
                                         MoveTo::create(10.0f, Vec2(1500, 600))));
    showRain(c, false);
    c.done = true;
    LevelFrame::setOverlayVisible(this, true);
}

// ---- touches ----

void Growing_Phase::touchesBegan(const TouchSet& touches)
{
    // Touches beyond kTouchSlots in one set are ignored, as touch_points is indexed by the
    // position in the set and not by the touch id.
    for (size_t index = 0; index < touches.size() && index < kTouchSlots; ++index) {
        const Touch* touch = touches[index];
        const Vec2 p = touch->getLocation();
        touch_points[index] = p;
        // Has to be set before touchBegan, because takeVegetable takes the joint's first target
        // from it.
        physics_point = b2Vec2(p.x / kPtm, p.y / kPtm);
        bool stop = false;
        touchBegan(touch->getID(), p, stop);
        if (stop)
            return;
    }
}

// Checks the targets in a fixed order, and most checks do not exclude one another, so one tap can
// shake the fence and harvest a plant as well. Only the cloud and ray checks can end it early;
// stop then also drops the remaining touches of the set.
void Growing_Phase::touchBegan(int touchId, const Vec2& p, bool& stop)
{
    // 1. The carousel's side bags.
    if (p.x >= 365 && p.x <= 430 && p.y >= 50 && p.y <= 150) {
        Move_Forward();
        Audio::get().playEffect(kFall);
    } else if (p.x >= 175 && p.x <= 244 && p.y >= 50 && p.y <= 150) {
        Move_Backward();
        Audio::get().playEffect(kFall);
    }
    // 2.-4. Scenery.
    if (house_sprite->getBoundingBox().containsPoint(p))
        squash(house_sprite);
    if (orange_tree->getBoundingBox().containsPoint(p))
        Tree_Leaf_Effect();
    if (fence_sprite->getBoundingBox().containsPoint(p)) {
        // The running shake is replaced, not added to. Both moves use absolute points, so the five
        // swings end at the fence's own place.
        fence_sprite->stopAllActions();
        fence_sprite->setPosition(Vec2(137, 424));
        fence_sprite->runAction(Repeat::create(
            Sequence::create(MoveTo::create(0.1f, Vec2(127, 424)), MoveTo::create(0.1f, Vec2(137, 424))), 5));
    }
    // 5. The sun.
    if (ray_ring->getBoundingBox().containsPoint(p) && sun_lock == 0)
        tapSun();
    // 6. Harvest every grown plant under the finger.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            Hole& h = holes[r][c];
            if (h.free_flag)
                continue;
            // Only a scale above 1.0 counts as ripe. A smaller plant under the finger is left to
            // grow.
            const int k = growingKindAt(h, p);
            if (k < 0 || h.plants[k]->getScale() <= 1.0f)
                continue;
            Sprite* plant = h.plants[k];
            // Read before the plant goes back to its home, so the vegetable appears where the
            // player saw the plant, even in the middle of a jump.
            const Vec2 at = plant->getPosition();
            // A step still running would bring the plant back in the freed hole.
            plant->stopAllActions();
            plant->setScale(0.0f);
            plant->setPosition(h.plant_home[k]);
            add_vegetable(r + 1, c + 1, at.x, at.y, k + 1);
            h.free_flag = true;
            h.fertilised = false;
            // Sowing shrank the marker to zero. With its size back, the hole shows among the free
            // ones and its box can meet a seed again.
            h.marker->setScale(plant_base_scale);
        }
    }
    // 7. The big seed.
    if (big_seed->getBoundingBox().containsPoint(p)) {
        seed_held = true;
        big_seed->setLocalZOrder(1000);
        Audio::get().playEffect(kPlough);
        // Markers of sown holes have zero scale, so switching all of them on shows only the free
        // holes.
        setMarkersVisible(true);
    }
    // 8. The fertiliser bag.
    if (!fertiliser_held && fertiliser_bag->getBoundingBox().containsPoint(p)) {
        Audio::get().playEffect(kPlough);
        // The bag may still be rising back to its home after the last use; that move would pull it
        // away from the finger.
        fertiliser_bag->stopAllActions();
        fertiliser_bag->setLocalZOrder(1000);
        fertiliser_used = false;
        fertiliser_bag->setPosition(kFertiliserHome);
        fertiliser_bag->setRotation(45.0f);
        fertiliser_bag->runAction(Sequence::create(
            Spawn::create(ScaleTo::create(0.3f, 1.2f), RotateTo::create(0.3f, 0.0f),
                          MoveTo::create(0.3f, Vec2(674, 140))),
            ScaleTo::create(0.3f, 1.1f)));
        fertiliser_held = true;
        setMarkersVisible(true);
    }
    // 9. Clouds; 10. rays.
    if (!pickUpClouds(touchId, p) || !takeRays(touchId, p)) {
        stop = true;
        return;
    }
    // 11. A vegetable.
    takeVegetable(p);
}

void Growing_Phase::squash(Node* node)
{
    node->stopAllActions();
    node->runAction(Sequence::create(ScaleTo::create(0.1f, 1.3f, 1.0f), ScaleTo::create(0.1f, 1.0f, 1.1f),
                                     ScaleTo::create(0.1f, 1.3f, 1.0f), ScaleTo::create(0.1f, 1.0f, 1.0f)));
}

void Growing_Phase::Tree_Leaf_Effect()
{
    squash(orange_tree);
    leaf_particle->stopSystem();
    leaf_particle->resetSystem();
}

void Growing_Phase::touchesMoved(const TouchSet& touches)
{
    for (size_t index = 0; index < touches.size() && index < kTouchSlots; ++index) {
        const Touch* touch = touches[index];
        const Vec2 p = touch->getLocation();
        touch_points[index] = p;
        physics_point = b2Vec2(p.x / kPtm, p.y / kPtm);
        touchMoved(touch->getID(), p);
    }
}

void Growing_Phase::touchMoved(int touchId, const Vec2& p)
{
    // The seed, the fertiliser bag and the vegetable are not tied to a touch id, so any moving
    // finger leads them. Clouds and rays follow only the touch whose id they carry.
    if (joint_flag && mouse_joint) {
        mouse_joint->SetTarget(physics_point);
        LevelFrame::setOverlayVisible(this, false);
    }
    if (seed_held) {
        big_seed->setPosition(p);
        LevelFrame::setOverlayVisible(this, false);
    } else if (fertiliser_held) {
        fertiliser_bag->setPosition(p);
        LevelFrame::setOverlayVisible(this, false);
    }
    for (auto& pair : clouds)
        for (Cloud& c : pair)
            if (static_cast<int>(c.sprite->getVertexZ()) == touchId)
                dragCloud(c, p);
    for (int k = 0; k < kRays; ++k)
        if (ray_held[k] && static_cast<int>(rays[k]->getVertexZ()) == touchId)
            pullRay(k, p);
}

void Growing_Phase::touchesEnded(const TouchSet& touches)
{
    for (size_t index = 0; index < touches.size() && index < kTouchSlots; ++index) {
        const Touch* touch = touches[index];
        touch_points[index] = touch->getLocation();
        touchEnded(touch->getID());
    }
}

void Growing_Phase::touchEnded(int touchId)
{
    // Whatever is held is settled here: the seed is sown, the fertiliser used and the joint
    // released when a finger lifts, while clouds and rays wait for their own touch id.
    if (seed_held)
        sowSeed();
    if (fertiliser_held)
        useFertiliser();
    for (auto& pair : clouds)
        for (Cloud& c : pair)
            if (static_cast<int>(c.sprite->getVertexZ()) == touchId)
                letCloudGo(c, touchId);
    // The touch's rain loop ends with it, whether or not it still owns its cloud.
    stopRainLoop(touchId);
    for (int k = 0; k < kRays; ++k)
        if (ray_held[k] && static_cast<int>(rays[k]->getVertexZ()) == touchId)
            letRayGo(k);
    if (joint_flag && mouse_joint) {
        joint_flag = false;
        destroyJoint();
        LevelFrame::setOverlayVisible(this, true);
    }
}

void Growing_Phase::setMarkersVisible(bool visible)
{
    for (auto& row : holes)
        for (Hole& h : row)
            h.marker->setVisible(visible);
}

// ---- sowing and fertiliser ----

void Growing_Phase::sowSeed()
{
    const Rect seedBox = big_seed->getBoundingBox();
    // -1 when no bag is selected; the loop then skips every hole and the seed just returns home.
    const int kind = selectedKind() - 1;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            Hole& h = holes[r][c];
            // The loop does not stop at the first match, so a seed dropped where several free
            // markers meet its box sows all of them.
            if (!h.free_flag || kind < 0 || !seedBox.intersectsRect(h.marker->getBoundingBox()))
                continue;
            h.marker->setScale(0.0f);
            Sprite* plant = h.plants[kind];
            plant->setLocalZOrder(kSownZ[r]);
            h.grow_particle->setLocalZOrder(kSownZ[r]);
            // With a base scale of 1.042 a carrot starts at 0.521 and needs four steps of 0.125 to
            // pass 1.0 (0.646, 0.771, 0.896, 1.021). In a fertilised hole it starts at 0.703 and
            // needs three (0.828, 0.953, 1.078).
            float to = plant_base_scale * 0.5f;
            if (h.fertilised) {
                h.fertiliser_mark->setScale(0.0f);
                to = plant_base_scale * 0.675f;
            }
            plant->runAction(ScaleTo::create(0.8f, to));
            scheduleOnce(&Growing_Phase::Plant_Growing_Sound, 0.4f);
            h.free_flag = false;
        }
    }
    setMarkersVisible(false);
    big_seed->setLocalZOrder(15);
    seed_held = false;
    LevelFrame::setOverlayVisible(this, true);
    big_seed->setPosition(kSeedHome);
}

void Growing_Phase::useFertiliser()
{
    const Rect bagBox = fertiliser_bag->getBoundingBox();
    for (auto& row : holes) {
        for (Hole& h : row) {
            // The fertilised flag stays set until the harvest, so a hole takes fertiliser once per
            // crop, either before sowing or while the plant grows.
            if (bagBox.intersectsRect(h.hit_area->getBoundingBox()) && !h.fertilised) {
                if (h.free_flag) {
                    h.fertiliser_mark->setScale(plant_base_scale);
                    SceneSupport::addBurst(this, "Furtilizer_particle.plist", h.fertiliser_mark->getPosition(), 10);
                    Audio::get().playEffect("VIEW_9_put.mp3");
                    h.fertilised = true;
                    fertiliser_used = true;
                } else {
                    // The plant that grows here, not an empty kind at the same point.
                    const int k = growingKindMeeting(h, bagBox);
                    // Ripe plants are passed over, and the flag is not set for them, so the bag
                    // then counts as unused unless another hole took some.
                    if (k >= 0 && h.plants[k]->getScale() < 1.0f) {
                        runGrowthStep(h.plants[k], kFertiliserStep);
                        h.fertilised = true;
                        fertiliser_used = true;
                    }
                }
            }
            h.marker->setVisible(false);
        }
    }
    // Copied because the member is cleared for the next drag before the way home is chosen: a used
    // bag dips to y 80 and rises again, an unused one goes straight back.
    const bool used = fertiliser_used;
    fertiliser_held = false;
    fertiliser_used = false;
    LevelFrame::setOverlayVisible(this, true);
    // Ends the pick-up animation, which lasts 0.6 s. After a quick tap it would otherwise go on
    // changing the scale, rotation and position set below.
    fertiliser_bag->stopAllActions();
    fertiliser_bag->setLocalZOrder(95);
    fertiliser_bag->setScale(1.0f);
    fertiliser_bag->setRotation(45.0f);
    if (used) {
        fertiliser_bag->setPosition(Vec2(674, 80));
        fertiliser_bag->runAction(MoveTo::create(0.3f, kFertiliserHome));
    } else {
        fertiliser_bag->setPosition(kFertiliserHome);
    }
}

// ---- carousel ----

// Each bag goes where the bag with the next lower tag stands (bag 1 to bag 5's place).
void Growing_Phase::Move_Forward()
{
    // A shift of kKinds - 1 is one place back modulo kKinds. From the start layout, bag 3 moves
    // from x 370 to the middle, bag 2 to the left, and bag 4 comes out on the right.
    turnCarousel(-90.0f, 370.0f, kKinds - 1);
}

// Each bag goes where the bag with the next higher tag stands (bag 5 to bag 1's place).
void Growing_Phase::Move_Backward()
{
    // From the start layout, bag 1 moves from x 230 to the middle and bag 2 to the right.
    turnCarousel(90.0f, 230.0f, 1);
}

void Growing_Phase::turnCarousel(float seedRotation, float chosenX, int shift)
{
    // Touches stay off for the 0.3 s of the move. A second turn in that time would find bags
    // between places, with slots still holding the old points.
    setTouchEnabled(false);
    scheduleOnce(&Growing_Phase::set_touch_enabled, 0.3f);
    big_seed->setVisible(false);
    big_seed->runAction(Sequence::create(DelayTime::create(0.3f), Show::create()));
    for (int k = 0; k < kKinds; ++k) {
        Sprite* seed = bag_seeds[k];
        seed->stopAllActions();
        seed->setVisible(true);
        seed->setPosition(centreOf(bags[k]));
        seed->setRotation(seedRotation);
        // The bag at the chosen place gives its seed.
        const float x = bags[k]->getPositionX();
        // Positions are floats that have been through a move, so the match allows one point either
        // way. chosenX is the side place whose bag is about to arrive in the middle, and that
        // bag's kind becomes the selected one.
        if (x >= chosenX - 1.0f && x <= chosenX + 1.0f) {
            bags[k]->setLocalZOrder(55);
            noseed_selected();
            seed_flags[k] = true;
            // The small seed rises out of its bag and hides just as the big seed shows again, so
            // the two look like one.
            seed->runAction(Sequence::create(MoveBy::create(0.3f, Vec2(0, 105)), Hide::create()));
        } else {
            bags[k]->setLocalZOrder(50);
        }
    }
    for (int k = 0; k < kKinds; ++k)
        bags[k]->runAction(MoveTo::create(0.3f, slots[(k + shift) % kKinds]));
    scheduleOnce(&Growing_Phase::Shift_Position, 0.3f);
}

void Growing_Phase::Shift_Position()
{
    // Takes the places the bags have reached as the starting point of the next turn. Until this
    // runs, slots describes the layout before the turn.
    for (int k = 0; k < kKinds; ++k)
        slots[k] = bags[k]->getPosition();
}

void Growing_Phase::noseed_selected()
{
    for (bool& flag : seed_flags)
        flag = false;
}

void Growing_Phase::set_touch_enabled()
{
    setTouchEnabled(true);
}

void Growing_Phase::Plant_Growing_Sound()
{
    Audio::get().playEffect("PARTICLE.mp3");
}

void Growing_Phase::Start_Sound()
{
    Audio::get().playEffect("Let's Grow some plants.mp3");
}

// ---- clouds and growth ----

void Growing_Phase::cloud_move()
{
    auto delay = [](float base) {
        // Scales a 32-bit random number to a fraction from 0 up to 1. Big clouds wait between 2
        // and 8 s and small ones between 4 and 10 s.
        const double r = static_cast<double>(random32()) / 4294967296.0;
        return DelayTime::create(static_cast<float>(base + 6.0 * r));
    };
    Cloud& big1 = clouds[0][0];
    Cloud& small1 = clouds[0][1];
    if (cloud_counter == 29) {
        cloud_counter = 1;
        big1.sprite->runAction(RepeatForever::create(Sequence::create(
            delay(2.0f), MoveTo::create(20.0f, Vec2(1500, big1.sprite->getPositionY())))));
        small1.sprite->runAction(RepeatForever::create(Sequence::create(
            delay(4.0f), MoveTo::create(20.0f, Vec2(1500, small1.sprite->getPositionY())))));
        big1.sprite->setLocalZOrder(300);
        small1.sprite->setLocalZOrder(300);
        return;
    }
    const int c = ++cloud_counter;
    for (int which = 0; which < 2; ++which) {
        Cloud& cloud = clouds[c - 1][which];
        cloud.sprite->setPosition(kCloudStart);
        cloud.sprite->setVertexZ(-1);
        cloud.sprite->setLocalZOrder(300);
        cloud.sprite->setVisible(true);
        // A cloud sent out again begins dark, with the full whitening time ahead of it.
        cloud.white->setOpacity(0);
        cloud.sprite->runAction(
            Sequence::create(delay(which == 0 ? 2.0f : 4.0f), MoveTo::create(20.0f, Vec2(1500, 600))));
    }
}

// Returns the 0-based kind of the plant under p, or -1. The scale test keeps out the empty sprites
// of other kinds that stand in the same hole.
int Growing_Phase::growingKindAt(const Hole& h, const Vec2& p) const
{
    for (int k = 0; k < kKinds; ++k)
        if (h.plants[k]->getScale() > 0.0f && h.plants[k]->getBoundingBox().containsPoint(p))
            return k;
    return -1;
}

int Growing_Phase::growingKindMeeting(const Hole& h, const Rect& r) const
{
    for (int k = 0; k < kKinds; ++k)
        if (h.plants[k]->getScale() > 0.0f && h.plants[k]->getBoundingBox().intersectsRect(r))
            return k;
    return -1;
}

void Growing_Phase::runGrowthStep(Sprite* plant, float step)
{
    // The target scale is fixed when the step is created, from the scale at that moment. The
    // growth itself begins only after the first 0.8 s turn, so a plant at 0.521 with step 0.125
    // reaches 0.646 after 1.3 s.
    plant->runAction(Sequence::create(
        RotateTo::create(0.8f, -10.0f),
        Spawn::create(ScaleTo::create(0.5f, plant->getScale() + step), RotateTo::create(0.8f, 10.0f))));
}

// Gives one step of rain or sun to each plant under p, a world point. Each hole remembers which of
// the two came last, and the same one has no effect twice in a row: holding a cloud over a plant
// grows it once, and then it needs the sun before rain counts again.
void Growing_Phase::apply_growth(const Vec2& p, bool rain)
{
    for (auto& row : holes) {
        for (Hole& h : row) {
            const int k = growingKindAt(h, p);
            if (k < 0)
                continue;
            bool& own = rain ? h.rain_flag : h.sun_flag;
            bool& other = rain ? h.sun_flag : h.rain_flag;
            if (own)
                continue;
            Sprite* plant = h.plants[k];
            // A ripe plant grows no further. It jumps in place instead, which shows that it can be
            // harvested, and the flags still change as for a growth step.
            if (plant->getScale() > 1.0f) {
                Audio::get().playEffect(kFall);
                plant->runAction(
                    EaseElasticOut::create(JumpTo::create(1.5f, plant->getPosition(), 20.0f, 2), 4.0f));
                scheduleOnce(&Growing_Phase::Plant_Growing_Sound, 1.0f);
            } else {
                runGrowthStep(plant, kGrowthStep[k]);
                h.grow_particle->resetSystem();
                scheduleOnce(&Growing_Phase::Plant_Growing_Sound, 0.4f);
            }
            own = true;
            other = false;
        }
    }
}

void Growing_Phase::tapSun()
{
    auto wobble = [] {
        return Sequence::create(ScaleTo::create(0.2f, 1.3f), ScaleTo::create(0.2f, 1.0f),
                                ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f));
    };
    ray_ring->runAction(wobble());
    sun_face->setTexture("COMMON_SUN_1.png");
    // Removes the old blink loop along with any earlier wobble, which is why the loop is started
    // again below.
    sun_face->stopAllActions();
    sun_face->runAction(wobble());
    Animation* once = Animation::createWithFiles(
        {"COMMON_SUN_2.png", "COMMON_SUN_3.png", "COMMON_SUN_2.png", "COMMON_SUN_1.png"}, 0.2f);
    // Four pictures of 0.2 s are over after 0.8 s, well before the new loop's 3 s delay ends, so
    // the two animations never set the picture at the same time.
    sun_face->runAction(Animate::create(once));
    sun_face->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(3.0f), Animate::create(blink_animation))));
    sun_lock = 1;
    scheduleOnce(&Growing_Phase::Set_counter, 0.5f);
}

void Growing_Phase::Set_counter()
{
    sun_lock = 0;
}

// Tells whether the touch already holds a cloud or, if countRays is set, a ray. It compares vertex
// z labels, where -1 means free, so it depends on touch ids never being -1.
bool Growing_Phase::ownsCloudOrRay(int touchId, bool countRays) const
{
    for (const auto& pair : clouds)
        for (const Cloud& c : pair)
            if (static_cast<int>(c.sprite->getVertexZ()) == touchId)
                return true;
    if (countRays)
        for (const Sprite* ray : rays)
            if (static_cast<int>(ray->getVertexZ()) == touchId)
                return true;
    return false;
}

// Gives the touch the cloud under p. False means a cloud lies there but the finger is already
// holding something, so one finger gets at most one cloud. That also happens when two clouds
// overlap at p: the first is taken and the second ends the search.
bool Growing_Phase::pickUpClouds(int touchId, const Vec2& p)
{
    for (auto& pair : clouds) {
        for (Cloud& c : pair) {
            if (c.done || !c.sprite->getBoundingBox().containsPoint(p))
                continue;
            if (ownsCloudOrRay(touchId, true))
                return false;
            c.sprite->stopAllActions();
            c.sprite->setLocalZOrder(302);
            c.raining = true;
            // About the size dragCloud gives a cloud at y 550 (300 / 550 = 0.545), so the cloud
            // hardly jumps in size when the drag begins near the height where it drifts.
            c.sprite->setScale(plant_base_scale * 0.545f);
            showRain(c, true);
            c.rain->setPosition(centreOf(c.sprite));
            // Replaces the id of any earlier holder: a second finger takes the cloud over, and the
            // first one's moves no longer reach it.
            c.sprite->setVertexZ(static_cast<float>(touchId));
            // A loop the touch still had (its end was lost) must not play on forever.
            stopRainLoop(touchId);
            // The loop is stored per touch, so several fingers can make rain at once and each
            // stops its own sound. The single rain_sound_id keeps only the latest one-shot.
            rain_loop_ids[touchId] = Audio::get().playEffect(kRain, true);
            Audio::get().stopEffect(rain_sound_id);
            rain_sound_id = Audio::get().playEffect(kRain);
        }
    }
    return true;
}

bool Growing_Phase::takeRays(int touchId, const Vec2& p)
{
    for (int k = 0; k < kRays; ++k) {
        // A held ray is skipped, so a second finger cannot take it over as it can a cloud.
        if (ray_held[k] || !rays[k]->getBoundingBox().containsPoint(p))
            continue;
        // Only clouds count here. The rays meet at the sun, so a finger placed there may take more
        // than one.
        if (ownsCloudOrRay(touchId, false))
            return false;
        ray_held[k] = true;
        Audio::get().stopEffect(sun_voice_id);
        sun_voice_id = Audio::get().playEffect((random32() & 1u) ? "for sun 1.mp3" : "for sun 2.mp3");
        rays[k]->setVertexZ(static_cast<float>(touchId));
    }
    return true;
}

void Growing_Phase::dragCloud(Cloud& c, const Vec2& p)
{
    // The cloud stays at y 300 or higher. This also keeps the height used as divisor below away
    // from zero.
    c.sprite->setPosition(p.y < 300.0f ? Vec2(p.x, 300.0f) : p);
    LevelFrame::setOverlayVisible(this, false);
    // The higher the cloud, the smaller it looks: the full base scale at y 300, half of it at y
    // 600.
    c.sprite->setScale(plant_base_scale * 300.0f / c.sprite->getPositionY());
    showRain(c, true);
    const Size s = c.sprite->getContentSize();
    c.rain->setPosition(Vec2(s.width / 2, s.height / 3));
    c.probe->setPosition(Vec2(s.width / 2, s.height / 2 - 150.0f));
    // Uses the cloud's new position and scale, so it has to come last. The probe lies 150 below
    // the cloud's centre before scaling, so its distance shrinks with the cloud.
    apply_growth(c.sprite->convertToWorldSpace(c.probe->getPosition()), true);
}

void Growing_Phase::pullRay(int k, const Vec2& p)
{
    Sprite* ray = rays[k];
    LevelFrame::setOverlayVisible(this, false);
    const Vec2 d = p - ray->getPosition();
    // Stretches the ray so that its length follows the distance to the finger. Only the y scale
    // changes; the width keeps the 0.5 set at the start.
    ray->setScaleY(d.length() / (ray->getContentSize().height - 30.0f));
    ray->setRotation(0.0f);
    // atan2 takes x first, so the angle is measured from straight up. A finger right below the sun
    // gives 180 + 180 = 360, the same as 0, and one to the left gives -90 + 180 = 90.
    ray->setRotation(std::atan2(d.x, d.y) * 180.0f / b2_pi + 180.0f);
    // Must follow the new scale and rotation, as the world position of the tip depends on both.
    apply_growth(ray->convertToWorldSpace(ray_tips[k]->getPosition()), false);
}

void Growing_Phase::letCloudGo(Cloud& c, int touchId)
{
    // Stops the whitening in whiteOut. The cloud is not marked done, so it can be caught again
    // while it drifts away.
    c.raining = false;
    c.sprite->setVertexZ(-1);
    c.sprite->runAction(Sequence::create(ScaleTo::create(0.3f, plant_base_scale),
                                         MoveTo::create(0.8f, Vec2(c.sprite->getPositionX(), 600)),
                                         MoveTo::create(10.0f, Vec2(1500, 600))));
    c.sprite->setLocalZOrder(300);
    showRain(c, false);
    stopRainLoop(touchId);
    Audio::get().stopEffect(rain_sound_id);
    LevelFrame::setOverlayVisible(this, true);
}

void Growing_Phase::letRayGo(int k)
{
    ray_held[k] = false;
    rays[k]->setVertexZ(-1);
    rays[k]->setScale(0.5f);
    LevelFrame::setOverlayVisible(this, true);
    rays[k]->setRotation(kRayRest[k]);
}

void Growing_Phase::stopRainLoop(int touchId)
{
    // Does nothing for an id without a loop, so callers may stop the same touch twice, as
    // touchEnded does after letCloudGo.
    auto it = rain_loop_ids.find(touchId);
    if (it == rain_loop_ids.end())
        return;
    Audio::get().stopEffect(it->second);
    rain_loop_ids.erase(it);
}

void Growing_Phase::showRain(Cloud& c, bool on)
{
    c.rain->setVisible(on);
    c.curtain->setVisible(on);
    c.shadow->setVisible(on);
}

// ---- harvest and the carry bag ----

void Growing_Phase::add_vegetable(int row, int column, float x, float y, int kind)
{
    // The vegetable starts where the plant stood; the hole itself is not needed.
    (void)row;
    (void)column;
    if (kind < 1 || kind > kKinds)
        return;
    ++harvest_counter;
    // The two counts run independently, so the fifteenth harvest plays both voices.
    if (harvest_counter % 3 == 0)
        Audio::get().playEffect("your plants have grown fully.mp3");
    if (harvest_counter % 5 == 0)
        Audio::get().playEffect("Ph2_i am shure they must be tasty.mp3");
    Audio::get().playEffect("VIEW_12_Swish 1.mp3");

    Sprite* sprite = Sprite::create(SceneSupport::numbered("Plant_Veg%d.png", kind));
    sprite->setPosition(Vec2(x, y));
    sprite->setScale(1.0f);
    addChild(sprite, 500);
    // Marks the vegetable as loose, which is what update looks for when it reaches the bag.
    sprite->setVertexZ(15);
    // Stores the kind in the opacity: kind 1 gives 254 and kind 5 gives 250, a difference too
    // small to see. bagVegetable reads it back, so nothing may fade this sprite before then.
    sprite->setOpacity(255 - kind);

    vegetable_body_def.type = b2_dynamicBody;
    vegetable_body_def.position.Set(x / kPtm, y / kPtm);
    // The body refers to its sprite by a plain pointer, so the sprite must stay alive as long as
    // the body does.
    vegetable_body_def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
    b2Body* body = world->CreateBody(&vegetable_body_def);
    body->SetEnabled(true);
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(sprite);
    body->SetFixedRotation(false);

    GB2ShapeCache* shapes = GB2ShapeCache::sharedGB2ShapeCache();
    // The shapes of this kind have to be in the cache before fixtures can be made from them.
    shapes->addShapesWithFile(SceneSupport::numbered("Veg%d.plist", kind));
    shapes->addFixturesToBody(body, SceneSupport::numbered("Vegitable_%d", kind));
}

void Growing_Phase::bagVegetable(b2Body* body, Sprite* sprite)
{
    // Comes first, so that the sprite no longer passes the test in update and is bagged only once.
    sprite->setVertexZ(-1);
    if (mouse_joint && joint_flag) {
        joint_flag = false;
        // The next test reads mouse_joint again, so it depends on destroyJoint leaving the pointer
        // null.
        destroyJoint();
    }
    // The body goes below: a joint on it must not outlive it.
    if (mouse_joint && mouse_joint->GetBodyB() == body)
        destroyJoint();
    Audio::get().playEffect("Weeeee.mp3");
    auto pulse = [] { return Sequence::create(ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.5f, 1.0f)); };
    carry_bag_front->runAction(pulse());
    bag_front->runAction(pulse());
    for (Sprite* icon : vegetable_icons)
        icon->runAction(pulse());
    // Undoes the coding of add_vegetable: opacity 253 gives kind 2, the onion. The range check
    // keeps any other opacity from indexing the icons.
    const int kind = 255 - sprite->getOpacity();
    if (kind >= 1 && kind <= kKinds) {
        Sprite* icon = vegetable_icons[kind - 1];
        // Drops the pulse just started on this icon, because it rises out of the bag instead, from
        // y 78 to y 140.
        icon->stopAllActions();
        icon->setLocalZOrder(900);
        icon->setPosition(Vec2(900, 78));
        icon->runAction(MoveTo::create(0.5f, kIconHome));
    }
    world->DestroyBody(body);
    // The sprite outlives its body and flies to the bag by an action; scale zero hides it on
    // arrival.
    sprite->runAction(Sequence::create(MoveTo::create(0.5f, carry_bag_front->getPosition()), ScaleTo::create(0.0f, 0.0f)));
    LevelFrame::setOverlayVisible(this, true);
}

void Growing_Phase::takeVegetable(const Vec2& p)
{
    b2Body* body = PhysicsSupport::bodyAt(world, p, false);
    if (!body)
        return;
    // There is one joint pointer for the whole level, so the old joint has to go before a new one
    // is stored, or it would remain in the world with nothing left to release it.
    destroyJoint();
    mouse_joint = PhysicsSupport::makeMouseJoint(world, anchor_body, body, physics_point, 2000.0f, 5.0f, 0.5f);
    joint_flag = true;
}

void Growing_Phase::destroyJoint()
{
    PhysicsSupport::destroyJoint(world, mouse_joint);
}

// ---- views for tests ----

Sprite* Growing_Phase::plant(int row, int column, int kind) const
{
    // Rows, columns and kinds count from 1 in these views, as they do in add_vegetable; anything
    // outside the table gives null or false.
    if (row < 1 || row > kRows || column < 1 || column > kColumns || kind < 1 || kind > kKinds)
        return nullptr;
    return holes[row - 1][column - 1].plants[kind - 1];
}

Sprite* Growing_Phase::holeMarker(int row, int column) const
{
    if (row < 1 || row > kRows || column < 1 || column > kColumns)
        return nullptr;
    return holes[row - 1][column - 1].marker;
}

Sprite* Growing_Phase::fertiliserMark(int row, int column) const
{
    if (row < 1 || row > kRows || column < 1 || column > kColumns)
        return nullptr;
    return holes[row - 1][column - 1].fertiliser_mark;
}

bool Growing_Phase::isHoleFree(int row, int column) const
{
    return row >= 1 && row <= kRows && column >= 1 && column <= kColumns && holes[row - 1][column - 1].free_flag;
}

bool Growing_Phase::isHoleFertilised(int row, int column) const
{
    return row >= 1 && row <= kRows && column >= 1 && column <= kColumns && holes[row - 1][column - 1].fertilised;
}

int Growing_Phase::selectedKind() const
{
    // The lowest flag that is set wins, and 0 means none. Callers that index with the result must
    // subtract 1 and handle -1, as sowSeed does.
    for (int k = 0; k < kKinds; ++k)
        if (seed_flags[k])
            return k + 1;
    return 0;
}

Sprite* Growing_Phase::seedBag(int k) const
{
    return (k >= 1 && k <= kKinds) ? bags[k - 1] : nullptr;
}

Sprite* Growing_Phase::ray(int k) const
{
    return (k >= 1 && k <= kRays) ? rays[k - 1] : nullptr;
}

Sprite* Growing_Phase::cloud(int i, bool big) const
{
    return (i >= 1 && i <= kCloudPairs) ? clouds[i - 1][big ? 0 : 1].sprite : nullptr;
}

Sprite* Growing_Phase::cloudWhite(int i, bool big) const
{
    return (i >= 1 && i <= kCloudPairs) ? clouds[i - 1][big ? 0 : 1].white : nullptr;
}

bool Growing_Phase::isCloudRaining(int i, bool big) const
{
    return i >= 1 && i <= kCloudPairs && clouds[i - 1][big ? 0 : 1].raining;
}

bool Growing_Phase::isCloudDone(int i, bool big) const
{
    return i >= 1 && i <= kCloudPairs && clouds[i - 1][big ? 0 : 1].done;
}

Sprite* Growing_Phase::vegetableIcon(int kind) const
{
    return (kind >= 1 && kind <= kKinds) ? vegetable_icons[kind - 1] : nullptr;
}
