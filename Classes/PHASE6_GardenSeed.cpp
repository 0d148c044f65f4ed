/*
 * Runs one garden scene as a chain of steps kept in `step`: sow, rake, water, gather leaves, mow.
 * At steps 0, 2, 4 and 8 a tap on the waiting tool moves the chain on, and at 1, 3, 5 and 9 each
 * drag works that tool through its own method. Leaf gathering is step 6 and uses all three touch
 * handlers. The worker that finishes a job sets the next step, drives in the next tool and fires
 * particles(), directly or by timer. The last job sets all_done first, which turns that burst into
 * the closing one and leads to Redirect_Scene().
 */
#include "PHASE6_GardenSeed.h"

#include <cstdint>

#include "LevelFrame.h"
#include "MyEffect.h"
#include "SceneSupport.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/ease.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite.h"

using namespace engine;

namespace {

constexpr int kToolZ = 50;
constexpr int kLeafZ = 10;
constexpr int kHeldLeafZ = 200;
constexpr int kMowerZ = 12;
// Above the sun, which mow() raises to 100, so the mower is not drawn behind it while it works.
constexpr int kMowingZ = 110;
// Touches stay off this long after sowing, raking and watering. It covers the old tool's exit: the
// basket needs 0.5 + 0.2 + 1.0 = 1.7 s, and so does the rake.
constexpr float kToolChangeSeconds = 2.2f;

const Vec2 kSeedSpots[PHASE6_GardenSeed::kSeeds] = {
    {650, 350}, {510, 350}, {370, 350}, {650, 250}, {510, 250},
    {370, 250}, {650, 150}, {510, 150}, {370, 150},
};

const char* const kLeafPictures[PHASE6_GardenSeed::kLeafKinds] = {
    "phase6_Leaf_1.png", "phase6_Leaf_2.png", "phase6_Leaf_3.png"};
// Row is kind - 1, column is n - 1. These are also the homes to which dropLeaves() sends a leaf
// that missed its heap.
const Vec2 kLeafSpots[PHASE6_GardenSeed::kLeafKinds][PHASE6_GardenSeed::kLeavesPerKind] = {
    {{662, 158}, {485, 137}, {494, 254}, {460, 329}},
    {{337, 242}, {294, 156}, {421, 191}, {524, 342}},
    {{571, 196}, {613, 265}, {628, 378}, {260, 147}},
};

const char* const kHeapPictures[PHASE6_GardenSeed::kLeafKinds] = {
    "phase6_leaves_Bunch_1.png", "phase6_leaves_Bunch_2.png", "phase6_leaves_Bunch_3.png"};
const Vec2 kHeapSpots[PHASE6_GardenSeed::kLeafKinds] = {{250, 391}, {202, 290}, {171, 187}};

// Distance from the finger to the spot where the tool acts; hit_area is placed there. With the
// finger at (750, 400) the sowing area sits at (650, 350), the first seed's spot.
const Vec2 kSowOffset(-100, -50);
const Vec2 kRakeOffset(-50, 40);
const Vec2 kWaterOffset(-20, 130);

// The sparkles go where a tool or a heap was, in whole units.
Vec2 wholeUnits(const Vec2& p)
{
    // The casts cut the fraction off toward zero: (612.7, 143.2) becomes (612, 143).
    return Vec2(static_cast<float>(static_cast<int>(p.x)), static_cast<float>(static_cast<int>(p.y)));
}

// Kinds and leaf numbers count from 1 here while the arrays count from 0, so callers test with
// this before they subtract 1.
bool validLeaf(int kind, int n)
{
    return kind >= 1 && kind <= PHASE6_GardenSeed::kLeafKinds && n >= 1 &&
           n <= PHASE6_GardenSeed::kLeavesPerKind;
}

}  // namespace

PHASE6_GardenSeed::~PHASE6_GardenSeed() = default;

bool PHASE6_GardenSeed::init()
{
    if (!Layer::init())
        return false;
    LevelFrame::addCommonFrame(this, 6, 450000, true);

    step = 0;
    all_done = false;
    for (int k = 0; k < kLeafKinds; ++k) {
        heap_count[k] = 0;
        heap_complete[k] = false;
        for (int n = 0; n < kLeavesPerKind; ++n) {
            leaf_held[k][n] = false;
            leaf_done[k][n] = false;
        }
    }

    // The build methods create the sprites that the touch handlers use without null tests, so they
    // all have to run before the first touch.
    buildScenery();
    buildSeeds();
    buildTools();
    buildHeapsAndLeaves();
    buildMower();

    // The brush: its box is the mower's cutting area.
    brush_sprite = Sprite::create("White_Dot.png");
    // The scale doubles the box that mow() tests against the lawn.
    brush_sprite->setScale(2.0f);
    // Parked far outside the scene so that the box cannot meet the lawn before mow() brings it to
    // the finger.
    brush_sprite->setPosition(Vec2(100000, 100000));
    // With these factors the dot adds no colour of its own; it only dims what lies under it by its
    // alpha.
    brush_sprite->setBlendFunc(BlendFunc(blend::ZERO, blend::ONE_MINUS_SRC_ALPHA));
    addChild(brush_sprite, -100);

    mown_lawn = SceneSupport::addSprite(this, "phase6_green_land_2.png", Vec2(512, 254), 2);
    // Transparent at first; mow() raises the opacity a little with each move, and that opacity is
    // the only record of mowing progress.
    mown_lawn->setOpacity(0);

    voice_gate = true;
    // Selects the opening line; sound_APPRECIATION() stays silent for other values.
    voice_id = 1;
    scheduleOnce(&PHASE6_GardenSeed::sound_APPRECIATION, 1.0f);

    LevelFrame::finishSetUp(this, "Tindlebrook_PHASE6_GardenSeed");
    return true;
}

void PHASE6_GardenSeed::Redirect_Scene()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}

// ---- set-up ----

void PHASE6_GardenSeed::buildScenery()
{
    SceneSupport::addSprite(this, "phase6_bg.png", Vec2(512, 384));
    SceneSupport::addSprite(this, "phase6_front.png", Vec2(512, 120), 5);
    sun_sprite = SceneSupport::addSprite(this, "phase6_Sun.png", Vec2(512, 584));
    SceneSupport::addSprite(this, "phase6_furtle_Land_1.png", Vec2(512, 254));
    // Its bounding box is the target that the can's hit area must meet in water().
    field_watered = SceneSupport::addSprite(this, "phase6_furtle_Land_2.png", Vec2(512, 254));
    green_field = SceneSupport::addSprite(this, "phase6_green_land_2.png", Vec2(512, 254));
    // Starts transparent; water() uses this opacity as its progress counter.
    green_field->setOpacity(0);
    lawn_sprite = SceneSupport::addSprite(this, "phase6_green_land_3.png", Vec2(512, 254));
    // Hidden until dropLeaves() fades it in for the mowing step. Its box is the mowing target.
    lawn_sprite->setOpacity(0);
}

void PHASE6_GardenSeed::buildSeeds()
{
    for (int i = 0; i < kSeeds; ++i) {
        Sprite* seed = Sprite::create("phase6_seed_Small.png");
        // Scale 0 keeps an unsown seed out of sight. The sowing test still works because it uses
        // the seed's position, not its box.
        seed->setScale(0.0f);
        // The vertex z serves as the seed's state: bare, then sown, then raked. sow() and
        // rakeSeeds() each accept just one state, so a seed counts once per job however often the
        // tool passes over it.
        seed->setVertexZ(kSeedBare);
        seed->setPosition(kSeedSpots[i]);
        addChild(seed);
        seeds[i] = seed;
    }
}

void PHASE6_GardenSeed::buildTools()
{
    basket_waiting = SceneSupport::addSprite(this, "phase6_GrassBasket_1.png", Vec2(1212, 434));
    basket_waiting->runAction(EaseElasticOut::create(MoveTo::create(0.5f, Vec2(752, 434))));

    // One shared sprite whose box and position stand for the working area of the basket, the rake
    // and the can in turn. Each worker moves it to the finger plus that tool's offset before
    // testing.
    hit_area = SceneSupport::addSprite(this, "phase6_big-grass.png", Vec2(1212, 434), -10);

    // The basket is two sprites: the waiting one takes the tap, then touchesBegan() hides it and
    // shows this one at the finger.
    basket_in_hand = SceneSupport::addSprite(this, "phase6_GrassBasket_2.png", Vec2(752, 434), kToolZ);
    basket_in_hand->setVisible(false);
    const Size basket = basket_in_hand->getContentSize();
    seed_stream = ParticleSystem::create("chocklate_new_parti.plist");
    seed_stream->setPosition(Vec2(basket.width / 2 - 85, basket.height / 2 - 20));
    // Grouped ties the falling seeds to the basket as it moves. The shower below is Free, so drops
    // already in the air do not follow the can.
    seed_stream->setPositionType(ParticleSystem::PositionType::Grouped);
    basket_in_hand->addChild(seed_stream, 10);

    rake_sprite = Sprite::create("phase6_GrassLeaves_rack.png");
    // The anchor is the point of the picture that setPosition() puts under the finger, here near
    // the upper right of the rake.
    rake_sprite->setAnchorPoint(Vec2(0.9f, 0.7f));
    rake_sprite->setPosition(Vec2(1200, 434));
    addChild(rake_sprite, kToolZ);

    can_sprite = Sprite::create("phase6_Grasswater_1.png");
    can_sprite->setAnchorPoint(Vec2(0.5f, 0.8f));
    can_sprite->setPosition(Vec2(512, -102));
    addChild(can_sprite);
    const Size can = can_sprite->getContentSize();
    shower_system = ParticleSystem::create("Shower_New_Particals.plist");
    shower_system->setPosition(Vec2(can.width / 2 - 15, can.height / 2 + 240));
    shower_system->setPositionType(ParticleSystem::PositionType::Free);
    shower_system->setVisible(false);
    can_sprite->addChild(shower_system, 10);
}

void PHASE6_GardenSeed::buildHeapsAndLeaves()
{
    for (int k = 0; k < kLeafKinds; ++k) {
        heaps[k] = SceneSupport::addSprite(this, kHeapPictures[k], kHeapSpots[k]);
        heaps[k]->setOpacity(0);
    }
    for (int k = 0; k < kLeafKinds; ++k)
        for (int n = 0; n < kLeavesPerKind; ++n) {
            Sprite* leaf = SceneSupport::addSprite(this, kLeafPictures[k], kLeafSpots[k][n], kLeafZ);
            leaf->setOpacity(0);
            // The remainder gives a whole angle from 0 to 170 degrees. dropLeaves() turns the leaf
            // back to 0 once it is on its heap.
            leaf->setRotation(static_cast<float>(random32() % 171u));
            leaves[k][n] = leaf;
            leaf_home[k][n] = kLeafSpots[k][n];
        }
}

void PHASE6_GardenSeed::buildMower()
{
    // A transparent layer that carries all the mower's parts, so moving or showing this one node
    // handles the whole machine. The parts' positions are in its own coordinates.
    mower_layer = LayerColor::create(Color4B(0, 0, 0, 0), 300, 300);
    mower_layer->setVisible(false);
    addChild(mower_layer, kMowerZ);

    mower_body = SceneSupport::addSprite(mower_layer, "phase6_grassCutter_orange.png", Vec2(0, 0), 10);
    const Size body = mower_body->getContentSize();
    Sprite* handle = Sprite::create("phase6_grassCutter_Handle.png");
    handle->setAnchorPoint(Vec2(0.5f, 0.0f));
    handle->setPosition(Vec2(body.width, body.height / 2 - 20));
    mower_body->addChild(handle, 10);
    Sprite* blue = Sprite::create("phase6_grassCutter_blue.png");
    blue->setAnchorPoint(Vec2(0.5f, 0.0f));
    blue->setPosition(Vec2(9, 0));
    mower_layer->addChild(blue, 10);
    Sprite* wheel1 = SceneSupport::addSprite(mower_layer, "phase6_Grass_TrimerWheel_1.png", Vec2(0, -30), 10);
    Sprite* wheel2 = SceneSupport::addSprite(mower_layer, "phase6_Grass_TrimerWheel_2.png", Vec2(70, -25), 10);

    // The engine shakes for as long as the level runs.
    for (Sprite* part : {mower_body, blue})
        part->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.3f, 1.0f, 0.9f), ScaleTo::create(0.3f, 1.0f, 1.0f))));
    handle->runAction(RepeatForever::create(
        Sequence::create(RotateTo::create(0.3f, 5.0f), RotateTo::create(0.3f, 0.0f))));
    // Half a turn in 0.5 s, one full turn a second. These endless actions belong to the parts, so
    // stopping the layer's actions in mowerTaken() leaves them running.
    for (Sprite* wheel : {wheel1, wheel2})
        wheel->runAction(RepeatForever::create(RotateBy::create(0.5f, 180.0f)));
}

// ---- sounds, sparkles and timers ----

unsigned int PHASE6_GardenSeed::startLoop(unsigned int& handle, const char* file)
{
    // A loop started again must not leave the old one playing where no handle reaches it.
    if (handle != 0)
        Audio::get().stopEffect(handle);
    // The handle is a reference to the caller's field, so the new id lands where touchesEnded()
    // and the workers look when they stop the loop. Zero means no loop was started yet.
    handle = Audio::get().playEffect(file, true);
    return handle;
}

// Takes its choice from sfx_id instead of a parameter so that scheduleOnce() can call it too. Set
// sfx_id first, and for a delayed call make sure nothing changes it before the timer fires.
void PHASE6_GardenSeed::sound_SFX()
{
    switch (sfx_id) {
    case 2:
        startLoop(cutter_loop_id, "View_6_grass_cutter_sound.m4a");
        break;
    case 3:
        startLoop(shower_loop_id, "shower.m4a");
        break;
    case 4:
        startLoop(plough_loop_id, "VIEW_6_plough.mp3");
        break;
    case 5:
        startLoop(seeds_loop_id, "VIEW_6_seeds.mp3");
        break;
    case 6:
        Audio::get().playEffect("VIEW_9_Pick.mp3");
        break;
    case 7:
        Audio::get().playEffect("VIEW_12_Swish 1.mp3");
        break;
    default:
        break;
    }
}

void PHASE6_GardenSeed::sound_APPRECIATION()
{
    if (!LevelFrame::passVoiceGate(this, voice_gate, 1.0f))
        return;
    if (voice_id == 1)
        Audio::get().playEffect("VIEW_6_put some seeds.mp3");
}

void PHASE6_GardenSeed::enable_appreciation()
{
    voice_gate = true;
}

// Set particle_spot before calling this, and all_done too if the game is over. The spoken line
// follows after 1.0 s; in the final case the scene change comes at 2.5 s, which leaves 1.5 s for
// the line.
void PHASE6_GardenSeed::particles()
{
    if (all_done) {
        SceneSupport::addBurst(this, "puzzleSuccess.plist", Vec2(512, 384), 100);
        Audio::get().playEffect("VIEW_DONEParticle 2.mp3");
        scheduleOnce(&PHASE6_GardenSeed::Redirect_Scene, 2.5f);
    } else {
        SceneSupport::addBurst(this, "sparkles.plist", particle_spot, 10000);
        Audio::get().playEffect("Partical_small.mp3");
    }
    scheduleOnce(&PHASE6_GardenSeed::APPRECIATION_SOUND, 1.0f);
}

void PHASE6_GardenSeed::APPRECIATION_SOUND()
{
    const uint32_t draw = random32();
    if (all_done) {
        Audio::get().playEffect("VIEW_12_your job is done now.mp3");
        return;
    }
    static const char* const kPraise[4] = {"VIEW_8_wonderfull.mp3", "that's write.mp3",
                                           "fabulous work.mp3", "Great work.mp3"};
    // The mask keeps the two low bits, so the index is always 0 to 3: a draw of 14 gives 2,
    // "fabulous work.mp3".
    Audio::get().playEffect(kPraise[draw & 3u]);
}

void PHASE6_GardenSeed::TOUCH_ENABLE()
{
    setTouchEnabled(true);
}

void PHASE6_GardenSeed::setOverlayVisible(bool visible)
{
    LevelFrame::setOverlayVisible(this, visible);
}

// ---- touches ----

bool PHASE6_GardenSeed::takeTouchPoint(const TouchSet& touches)
{
    // An empty set or a null first touch leaves touch_point at its last value. Only the first
    // touch is used.
    if (touches.empty() || touches.front() == nullptr)
        return false;
    touch_point = touches.front()->getLocation();
    return true;
}

void PHASE6_GardenSeed::touchesBegan(const TouchSet& touches)
{
    if (!takeTouchPoint(touches))
        return;
    bool tookTool = false;
    if (step == 0 && basket_waiting->getBoundingBox().containsPoint(touch_point)) {
        basket_waiting->setVisible(false);
        step = 1;
        // Moved before it is shown, so it does not appear for a moment at its set-up place.
        basket_in_hand->setPosition(touch_point);
        basket_in_hand->setVisible(true);
        tookTool = true;
    } else if (step == 2 && rake_sprite->getBoundingBox().containsPoint(touch_point)) {
        step = 3;
        tookTool = true;
    } else if (step == 4 && can_sprite->getBoundingBox().containsPoint(touch_point)) {
        step = 5;
        tookTool = true;
    }
    if (tookTool) {
        sfx_id = 6;
        sound_SFX();
        // The tap that takes a tool does nothing else. Lifting the finger does not change the
        // step, so a tool once taken stays in use and the next drag carries on with it.
        return;
    }
    if (step == 6)
        pickLeaves();
    else if (step == 8)
        mowerTaken();
}

void PHASE6_GardenSeed::touchesMoved(const TouchSet& touches)
{
    if (!takeTouchPoint(touches))
        return;
    switch (step) {
    case 1:
        sow();
        break;
    case 3:
        rakeSeeds();
        break;
    case 5:
        water();
        break;
    case 6:
        dragLeaves();
        break;
    case 9:
        mow();
        break;
    default:
        break;
    }
}

void PHASE6_GardenSeed::touchesEnded(const TouchSet& touches)
{
    // The result is ignored on purpose of order: the sounds and the shower must stop even when no
    // usable point arrives.
    takeTouchPoint(touches);
    shower_system->setVisible(false);
    // Clearing the flag lets the next watering move start the loop again; the plough flag works
    // the same way. The seeds loop is left running here, and sow() stops it with the last seed.
    shower_loop_on = false;
    Audio::get().stopEffect(shower_loop_id);
    plough_loop_on = false;
    Audio::get().stopEffect(plough_loop_id);
    setOverlayVisible(true);
    if (step == 6)
        dropLeaves();
}

// ---- sowing, raking, watering ----

void PHASE6_GardenSeed::sow()
{
    basket_in_hand->setPosition(touch_point);
    hit_area->setPosition(touch_point + kSowOffset);
    setOverlayVisible(false);

    const Rect area = hit_area->getBoundingBox();
    for (Sprite* seed : seeds) {
        if (seed->getVertexZ() != kSeedBare || !area.containsPoint(seed->getPosition()))
            continue;
        ++seed_count;
        seed->setVertexZ(kSeedSown);
        MyEffect::ShakingJelly(seed, 0.1f, 0.1f);
        if (!seeds_loop_started) {
            seeds_loop_started = true;
            sfx_id = 5;
            sound_SFX();
        }
    }
    if (seed_count < kSeeds)
        return;

    // rakeSeeds() uses the same counter and must start from zero.
    seed_count = 0;
    step = 2;
    Audio::get().stopEffect(seeds_loop_id);
    Audio::get().playEffect("VIEW_8_wonderfull.mp3");
    basket_in_hand->setRotation(60.0f);
    particle_spot = wholeUnits(basket_in_hand->getPosition());
    particles();
    // The basket is already at 60 degrees, so the first action is just a wait: it slides off to
    // the right after 0.5 + 0.2 = 0.7 s, at its present height.
    basket_in_hand->runAction(Sequence::create(
        RotateTo::create(0.5f, 60.0f), DelayTime::create(0.2f),
        MoveTo::create(1.0f, Vec2(1200, basket_in_hand->getPositionY()))));
    seed_stream->setVisible(false);
    rake_sprite->runAction(Sequence::create(
        DelayTime::create(1.5f), EaseElasticOut::create(MoveTo::create(1.0f, Vec2(752, 234)))));
    setTouchEnabled(false);
    scheduleOnce(&PHASE6_GardenSeed::TOUCH_ENABLE, kToolChangeSeconds);
    setOverlayVisible(true);
}

void PHASE6_GardenSeed::rakeSeeds()
{
    rake_sprite->setPosition(touch_point);
    hit_area->setPosition(touch_point + kRakeOffset);
    setOverlayVisible(false);

    const Rect area = hit_area->getBoundingBox();
    for (Sprite* seed : seeds) {
        if (seed->getVertexZ() != kSeedSown || !area.containsPoint(seed->getPosition()))
            continue;
        ++seed_count;
        seed->setVertexZ(kSeedRaked);
        // A raked seed disappears, as if covered by soil, but the sprite stays in the array.
        seed->setVisible(false);
        if (!plough_loop_on) {
            plough_loop_on = true;
            sfx_id = 4;
            sound_SFX();
        }
    }
    if (seed_count < kSeeds)
        return;

    step = 4;
    Audio::get().stopEffect(plough_loop_id);
    seed_count = 0;
    particle_spot = wholeUnits(hit_area->getPosition());
    particles();
    rake_sprite->runAction(Sequence::create(
        DelayTime::create(0.5f), MoveTo::create(0.0f, rake_sprite->getPosition()),
        DelayTime::create(0.2f), MoveTo::create(1.0f, Vec2(1200, rake_sprite->getPositionY()))));
    // The can starts to rise after 2.5 s, when the rake, gone after 1.7 s, has left the scene.
    can_sprite->runAction(Sequence::create(
        DelayTime::create(2.5f), EaseElasticOut::create(MoveTo::create(1.0f, Vec2(512, 112)))));
    setOverlayVisible(true);
    setTouchEnabled(false);
    scheduleOnce(&PHASE6_GardenSeed::TOUCH_ENABLE, kToolChangeSeconds);
}

void PHASE6_GardenSeed::water()
{
    setOverlayVisible(false);
    // Above this height the can does not follow the finger and no watering is counted.
    if (touch_point.y > 300.0f)
        return;
    can_sprite->setPosition(touch_point);
    can_sprite->setLocalZOrder(100);
    hit_area->setPosition(touch_point + kWaterOffset);
    shower_system->setVisible(true);
    if (!shower_loop_on) {
        shower_loop_on = true;
        sfx_id = 3;
        sound_SFX();
    }
    if (!hit_area->getBoundingBox().intersectsRect(field_watered->getBoundingBox()))
        return;
    // Progress depends on the number of moves over the field, not on the area covered. From 0 it
    // takes 126 moves to reach 252, and the next one finishes. The limit also keeps the sum at 252
    // or less, below the 255 maximum.
    if (green_field->getOpacity() < 251) {
        green_field->setOpacity(green_field->getOpacity() + 2);
        return;
    }
    green_field->setOpacity(255);
    // A request while the first one waits keeps the first one's time.
    scheduleOnce(&PHASE6_GardenSeed::go_to_leaf_collector, 0.5f);
    // The step stays 5 until the timer fires, so later moves can pass here again; a shower loop
    // started by such a move is stopped in the same call.
    shower_loop_on = false;
    Audio::get().stopEffect(shower_loop_id);
    Audio::get().stopAllEffects();
    setOverlayVisible(true);
}

void PHASE6_GardenSeed::go_to_leaf_collector()
{
    step = 6;
    particle_spot = wholeUnits(hit_area->getPosition());
    setOverlayVisible(true);
    // Also silences a shower that a move away from the field may have started during the
    // half-second wait.
    Audio::get().stopAllEffects();
    scheduleOnce(&PHASE6_GardenSeed::particles, 0.0f);
    can_sprite->runAction(Sequence::create(
        DelayTime::create(0.3f), EaseElasticOut::create(MoveTo::create(1.0f, Vec2(512, -112)))));
    shower_system->setVisible(false);
    setTouchEnabled(false);
    scheduleOnce(&PHASE6_GardenSeed::TOUCH_ENABLE, kToolChangeSeconds);
    // Heaps and leaves are fully visible after 0.5 + 1.0 = 1.5 s, before touches return at 2.2 s.
    for (int k = 0; k < kLeafKinds; ++k) {
        heaps[k]->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(1.0f)));
        for (Sprite* leaf : leaves[k])
            leaf->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(1.0f)));
    }
}

// ---- the leaves ----

void PHASE6_GardenSeed::pickLeaves()
{
    // The inner loop breaks after its first catch, so one tap takes at most one leaf for each
    // number n, the lowest kind first. Overlapping leaves with different numbers can be taken
    // together.
    for (int n = 0; n < kLeavesPerKind; ++n) {
        for (int k = 0; k < kLeafKinds; ++k) {
            // A leaf on its heap stays there for good.
            if (leaf_held[k][n] || leaf_done[k][n] ||
                !leaves[k][n]->getBoundingBox().containsPoint(touch_point))
                continue;
            leaf_held[k][n] = true;
            leaves[k][n]->setPosition(touch_point);
            sfx_id = 6;
            sound_SFX();
            break;
        }
    }
}

void PHASE6_GardenSeed::dragLeaves()
{
    setOverlayVisible(false);
    for (int n = 0; n < kLeavesPerKind; ++n)
        for (int k = 0; k < kLeafKinds; ++k) {
            // A leaf on its heap keeps its held flag, so the done flag must be tested as well or
            // it would follow the finger again.
            if (!leaf_held[k][n] || leaf_done[k][n])
                continue;
            leaves[k][n]->setPosition(touch_point);
            leaves[k][n]->setLocalZOrder(kHeldLeafZ);
            break;
        }
}

void PHASE6_GardenSeed::dropLeaves()
{
    setOverlayVisible(true);
    for (int k = 0; k < kLeafKinds; ++k) {
        const Rect heapBox = heaps[k]->getBoundingBox();
        for (int n = 0; n < kLeavesPerKind; ++n) {
            if (leaf_done[k][n])
                continue;
            Sprite* leaf = leaves[k][n];
            // Touching the heap of its own kind with any part of its box is enough. Over another
            // kind's heap the leaf goes home like any other miss.
            if (!leaf->getBoundingBox().intersectsRect(heapBox)) {
                leaf->setPosition(leaf_home[k][n]);
                leaf_held[k][n] = false;
                leaf->setLocalZOrder(kLeafZ);
                continue;
            }
            // Marked at once, before the one-second glide, so a tap during the glide cannot take
            // the leaf back and it is not counted twice.
            leaf_done[k][n] = true;
            ++heap_count[k];
            leaf->runAction(Sequence::create(MoveTo::create(1.0f, heaps[k]->getPosition()),
                                             RotateTo::create(1.0f, 0.0f)));
            sfx_id = 7;
            sound_SFX();
            // Each leaf counts once, so the count equals the total just once and each heap gives a
            // single burst.
            if (heap_count[k] == kLeavesPerKind) {
                heap_complete[k] = true;
                particle_spot = wholeUnits(heaps[k]->getPosition());
                particles();
            }
            setOverlayVisible(true);
        }
    }

    for (bool complete : heap_complete)
        if (!complete)
            return;
    // Leaving step 6 also keeps touchesEnded() from coming here again and starting the finale
    // twice.
    step = 8;
    lawn_sprite->runAction(Sequence::create(DelayTime::create(1.9f), FadeIn::create(1.0f)));
    // Leaves and heaps fade out and the lawn fades in from 1.9 s to 2.9 s; the mower appears at
    // 3.5 s, together with its engine sound.
    mower_layer->runAction(Sequence::create(
        DelayTime::create(3.5f), Show::create(),
        EaseElasticOut::create(MoveTo::create(0.5f, Vec2(752, 234)))));
    sfx_id = 2;
    scheduleOnce(&PHASE6_GardenSeed::sound_SFX, 3.5f);
    for (int k = 0; k < kLeafKinds; ++k) {
        heaps[k]->runAction(Sequence::create(DelayTime::create(1.9f), FadeOut::create(1.0f)));
        for (Sprite* leaf : leaves[k])
            leaf->runAction(Sequence::create(DelayTime::create(1.9f), FadeOut::create(1.0f)));
    }
    setOverlayVisible(true);
}

// ---- mowing ----

void PHASE6_GardenSeed::mowerTaken()
{
    // Until it drives in, the mower waits unseen where a tap could otherwise take it.
    if (!mower_layer->isVisible())
        return;
    // The body's box is in the mower layer's coordinates, so the touch has to be converted before
    // the two are compared.
    const Vec2 inMower = mower_layer->convertToNodeSpace(touch_point);
    if (!mower_body->getBoundingBox().containsPoint(inMower))
        return;
    step = 9;
    // Taken while it bounces in: the rest of its arrival must not pull it from the finger.
    mower_layer->stopAllActions();
    mower_layer->setPosition(touch_point);
    mown_lawn->setOpacity(0);
    sfx_id = 2;
    // If the timed engine loop is already playing, startLoop() stops it before starting this one.
    sound_SFX();
}

void PHASE6_GardenSeed::mow()
{
    setOverlayVisible(false);
    sun_sprite->setLocalZOrder(100);
    // Over the sky the mower follows only sideways: with the mower at height 300, a finger at
    // (600, 500) puts it at (600, 300). Nothing is mown by such a move.
    if (touch_point.y > 385.0f) {
        mower_layer->setPositionX(touch_point.x);
        brush_sprite->setPositionX(touch_point.x);
        mower_layer->setLocalZOrder(kMowingZ);
        return;
    }
    mower_layer->setPosition(touch_point);
    brush_sprite->setPosition(touch_point);
    mower_layer->setLocalZOrder(kMowingZ);
    if (!brush_sprite->getBoundingBox().intersectsRect(lawn_sprite->getBoundingBox()))
        return;
    // Counts moves as water() does: 116 moves over the lawn bring the opacity to 232, and the next
    // one completes the job.
    if (mown_lawn->getOpacity() < 231) {
        mown_lawn->setOpacity(mown_lawn->getOpacity() + 2);
        return;
    }
    mown_lawn->setOpacity(255);
    // Must be set before particles(), which otherwise plays the small sparkle and never schedules
    // the return to the level map.
    all_done = true;
    // Further moves would come through here again and repeat the closing burst.
    setTouchEnabled(false);
    particles();
}

// ---- read-only views ----

Sprite* PHASE6_GardenSeed::seedSprite(int i) const
{
    // Seeds are numbered from 0, unlike leaves and heaps, which count from 1. An index out of
    // range gives null.
    return i >= 0 && i < kSeeds ? seeds[i] : nullptr;
}

Sprite* PHASE6_GardenSeed::leafSprite(int kind, int n) const
{
    return validLeaf(kind, n) ? leaves[kind - 1][n - 1] : nullptr;
}

Vec2 PHASE6_GardenSeed::leafHome(int kind, int n) const
{
    // A bad kind or number gives a default Vec2, not an error.
    return validLeaf(kind, n) ? leaf_home[kind - 1][n - 1] : Vec2();
}

bool PHASE6_GardenSeed::isLeafHeld(int kind, int n) const
{
    // The range test comes first and stops the expression, so a bad number never reaches the
    // array.
    return validLeaf(kind, n) && leaf_held[kind - 1][n - 1];
}

bool PHASE6_GardenSeed::isLeafDone(int kind, int n) const
{
    return validLeaf(kind, n) && leaf_done[kind - 1][n - 1];
}

Sprite* PHASE6_GardenSeed::heapSprite(int kind) const
{
    return kind >= 1 && kind <= kLeafKinds ? heaps[kind - 1] : nullptr;
}

int PHASE6_GardenSeed::heapCount(int kind) const
{
    // An unknown kind reads as an empty heap.
    return kind >= 1 && kind <= kLeafKinds ? heap_count[kind - 1] : 0;
}

bool PHASE6_GardenSeed::isHeapComplete(int kind) const
{
    return kind >= 1 && kind <= kLeafKinds && heap_complete[kind - 1];
}
