/*
 * Runs a plant-growing level as a chain of one-shot timers: opening view, four pours (sand, seeds,
 * fertiliser, water), then insects, pruning and picking, with a night-to-morning interlude before
 * each of the last three. The Create_ methods build the sprites during init, mostly parked, hidden
 * or shrunk; the Active_ methods bring them into play, and the finish methods check that a stage
 * is complete and schedule the next. Touch handlers share Touch_Point, Drag_Mode and the index of
 * the dragged sprite, so a drag ends as soon as Drag_Mode is cleared. Time_Lapse_Phase tells the
 * common interlude which stage follows it, and must be set before the interlude starts.
 */
#include "Garden_PH2.h"

#include <functional>
#include <string>
#include <utility>

#include "Globals.h"
#include "LevelFrame.h"
#include "SceneSupport.h"
#include "Setting_Button.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/ease.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"

using namespace engine;

namespace {

// Sprites are mostly hidden by being moved here, not by their visibility, so a view must set their
// positions before they can be seen.
const Vec2 kParkedAt(Garden_PH2::kParked, Garden_PH2::kParked);
// Most garden pictures stand on their bottom edge.
const Vec2 kBottom(0.5f, 0.0f);
const Vec2 kCentre(0.5f, 0.5f);

const Vec2 kSeedPlaces[Garden_PH2::kSeeds] = {
    {417, 347}, {441, 342}, {504, 378}, {526, 331}, {617, 350}};
const Vec2 kFoliagePlaces[8] = {{162, 721}, {681, 718}, {967, 709}, {785, 697},
                                {878, 709}, {11, 615},  {1022, 565}, {45, 693}};
const Vec2 kBugPlaces[Garden_PH2::kBugs] = {{645, 640}, {651, 479}, {420, 646}, {392, 467}};
// Only x is fixed here. Each thread starts at y 1700 and comes down to a random height from 850 to
// 900.
const float kSpiderColumns[Garden_PH2::kSpiders] = {155, 400, 660, 870};
const Vec2 kFreshLeafPlaces[Garden_PH2::kFreshLeaves] = {
    {573, 593}, {611, 471}, {435, 442}, {458, 621}};
// The anchor lies near the edge by the stem: low x for the two leaves on the right, 1.0 for the
// two on the left. Scaling from 0 then makes a leaf grow outwards from the plant.
const Vec2 kFreshLeafAnchors[Garden_PH2::kFreshLeaves] = {
    {0.1f, 0.0f}, {0.1f, 0.1f}, {1.0f, 0.15f}, {1.0f, 0.1f}};
// Kept in pairs: entries 2j and 2j + 1 belong to fresh leaf j, and one snip cuts both. Entries 4
// and 5, at x 364 and 406, go with fresh leaf 2 at x 435, so a change of order here must be
// matched in kFreshLeafPlaces.
const Vec2 kRottenLeafPlaces[Garden_PH2::kRottenLeaves] = {
    {668, 637}, {608, 625}, {677, 475}, {632, 481},
    {364, 462}, {406, 464}, {398, 640}, {432, 638}};
// These are the points the strawberries hang from, since their sprites are anchored at the top
// centre.
const Vec2 kFruitPlaces[Garden_PH2::kStrawberries] = {
    {574, 612}, {453, 635}, {517, 549}, {570, 505}, {452, 501}};
// The cutting point rides this far left of the finger, at the blades.
constexpr float kBladeOffset = 155.0f;

// The timers of each pouring step: its 1 s tick and the stream that starts 0.5 s into a pour.
struct PourTimers {
    // Timers are set and cancelled by method pointer and pass no step number, so each step needs
    // methods of its own.
    void (Garden_PH2::*tick)();
    void (Garden_PH2::*streamOn)();
};
// Indexed by the step constants, so the rows must stay in the same order as those constants.
const PourTimers kPourTimers[Garden_PH2::kPourSteps] = {
    {&Garden_PH2::Increase_Pot_Sand, &Garden_PH2::sand_particle_On},
    {&Garden_PH2::Increase_Seed_Count, &Garden_PH2::Seed_particle_On},
    {&Garden_PH2::Increase_Pot_Fertilizer, &Garden_PH2::Fertilizer_particle_On},
    {&Garden_PH2::Increase_Water_Count, &Garden_PH2::Water_particle_On},
};

// Squash, stretch, a little hop and back to size: the pop of leaves and strawberries.
ActionInterval* squash(float hop)
{
    // Lasts 0.5 s (0.1 + 0.1 + 0.2 + 0.1). The scales are absolute, so the same action makes a
    // sprite that waits at scale 0 appear at full size. Each call builds a new action, as one
    // action cannot run on two sprites.
    return Sequence::create(ScaleTo::create(0.1f, 1.2f, 0.9f), ScaleTo::create(0.1f, 0.85f, 1.0f),
                            JumpBy::create(0.2f, Vec2(), hop, 1), ScaleTo::create(0.1f, 1.0f));
}

// An ease rate of 1 leaves the time curve as it is, so the speed stays constant.
ActionInterval* evenMove(float seconds, const Vec2& to)
{
    return EaseIn::create(MoveTo::create(seconds, to), 1.0f);
}

void setPicture(Sprite* sprite, const char* picture)
{
    sprite->setTextureAndFullRect(TextureCache::get().addImage(picture));
}

void playEffect(const char* file)
{
    Audio::get().playEffect(file);
}

}  // namespace

// Balances the retain in Create_Bugs_View. The entries are still null if init stopped before the
// spiders were made, hence the check.
Garden_PH2::~Garden_PH2()
{
    for (Sprite*& body : Spider_Body) {
        if (body)
            body->release();
        body = nullptr;
    }
}

bool Garden_PH2::init()
{
    if (!Layer::init())
        return false;
    LevelFrame::addCommonFrame(this, 2, 4500, true);
    setAccelerometerEnabled(true);

    Create_Start_View();
    // The earliest timer started here fires after 4.0 s, long after init has built the curtain and
    // the garden that the callbacks use.
    Active_Start_View();
    Create_Day_Night_View();
    // Must come before the pouring, bug, scissor and fruit views, because they all add their
    // sprites to Garden.
    Create_Plant_View();
    Create_Sand_View();
    Create_Seed_View();
    Create_Water_View();
    Create_Bugs_View();
    Create_Scissor_View();
    Create_Fruit_View();
    Create_Fertilizer_View();
    Create_Shift_View();

    Small_Burst = ParticleSystem::create("Garden_Small_TaskFinish.plist");
    Small_Burst->setScale(1.0f);
    Small_Burst->setPosition(534, 343);
    // The bursts are created once and kept silent; Particle_Small_On and Particle_Big_On restart
    // them when a stage is completed.
    Small_Burst->stopSystem();
    addChild(Small_Burst, 5000);
    Big_Burst = ParticleSystem::create("puzzleSuccess.plist");
    Big_Burst->setScale(1.0f);
    Big_Burst->setPosition(512, 384);
    Big_Burst->stopSystem();
    addChild(Big_Burst, 5000);
    Hand = Sprite::create("COMMON_HAND_HINT.png");
    Hand->setScale(1.0f);
    Hand->setPosition(kParkedAt);
    addChild(Hand, 100);

    setTouchMode(TouchMode::AllAtOnce);

    LevelFrame::finishSetUp(this, "Tindlebrook_Garden_PH2");
    return true;
}

void Garden_PH2::ReplaceScene()
{
    LevelFrame::goToLevelMap(0.0f);
}

// ---------------------------------------------------------------- opening view and curtain

void Garden_PH2::Create_Start_View()
{
    // Depth 500 covers the garden (1) and the interlude (50), while the curtain (10000) can still
    // pass in front.
    Start_Layer = Layer::create();
    addChild(Start_Layer, 500);
    Start_Window = SceneSupport::addSprite(Start_Layer, "Ph2_Start_View_Window.png", kParkedAt, 1, Vec2(0, 1));
    Start_Window->setScale(1.5f);
    Start_Tree_1 = SceneSupport::addSprite(Start_Layer, "Ph2_StartView_Tree_1.png", kParkedAt, 2, kCentre);
    Start_Tree_1->setScale(1.3f);
    Start_Tree_2 = SceneSupport::addSprite(Start_Layer, "Ph2_StartView_Tree_2.png", kParkedAt, 2, kCentre);
    Start_Tree_2->setScale(1.3f);
}

// Five seconds of zooming window and parting trees. The voice comes at 4.0 s and the curtain
// starts at 5.2 s and is black from 5.7 to 5.8 s. The view is cleared at 6.0 s, while the curtain
// is still about 80 percent opaque.
void Garden_PH2::Active_Start_View()
{
    playEffect("Ph2_Morning sound.mp3");
    Start_Window->setPosition(0, 768);
    Start_Window->setScale(1.5f);
    Start_Window->runAction(ScaleTo::create(5.0f, 1.0f));
    Start_Tree_1->setPosition(216, 344);
    Start_Tree_1->setScale(1.3f);
    Start_Tree_2->setPosition(737, 402);
    Start_Tree_2->setScale(1.3f);
    Start_Tree_1->runAction(MoveTo::create(5.0f, Vec2(-800, 344)));
    Start_Tree_2->runAction(MoveTo::create(5.0f, Vec2(2000, 402)));
    scheduleOnce(&Garden_PH2::Active_Shift_Animation, 5.2f);
    scheduleOnce(&Garden_PH2::First_Sound, 4.0f);
    scheduleOnce(&Garden_PH2::Finish_Start_View, 6.0f);
}

void Garden_PH2::Finish_Start_View()
{
    for (Sprite* s : {Start_Window, Start_Tree_1, Start_Tree_2}) {
        s->stopAllActions();
        s->setPosition(kParkedAt);
    }
    // Counted from the clearing at 6.0 s, the sand step opens at 7.0 s, just after the curtain has
    // gone at 6.8 s.
    scheduleOnce(&Garden_PH2::Active_Sand_View, 1.0f);
}

void Garden_PH2::Create_Shift_View()
{
    Curtain = Sprite::create("Black.png");
    Curtain->setScale(2.0f);
    Curtain->setPosition(kParkedAt);
    addChild(Curtain, 10000);
}

// One pass takes 1.6 s: 0.5 s to black, 0.1 s held, 1.0 s to clear, then the curtain parks itself.
// A caller that swaps views behind it has full cover only from 0.5 to 0.6 s after this call.
// Stopping old actions first lets a new pass begin cleanly even if one is still running.
void Garden_PH2::Active_Shift_Animation()
{
    Curtain->stopAllActions();
    Curtain->setOpacity(0);
    Curtain->setPosition(512, 384);
    Curtain->runAction(Sequence::create(FadeIn::create(0.5f), DelayTime::create(0.1f),
                                        FadeOut::create(1.0f), Place::create(kParkedAt)));
}

void Garden_PH2::First_Sound()
{
    playEffect("Ph2_Let's Grow some plant.mp3");
}

// ---------------------------------------------------------------- the garden

void Garden_PH2::Create_Plant_View()
{
    Garden = Layer::create();
    // Slightly enlarged and lowered for the entrance. The actions at the end of this method bring
    // it to scale 1 at 0, 0, and the later stages rely on that when they compare touch points with
    // positions in Garden.
    Garden->setScale(1.1f);
    Garden->setPosition(0, -20);
    addChild(Garden, 1);

    // More than scenery: didAccelerate shifts this sprite with the tilt, and its x then decides
    // whether a pour starts or stops. Moving it sideways for looks would change the pouring.
    Blur_BG = SceneSupport::addSprite(Garden, "Plant_BG_Blur.png", Vec2(492, 513), 1, kCentre);
    Window_Frame = SceneSupport::addSprite(Garden, "Plant_BG_Window_.png", Vec2(512, 374), 1, kCentre);
    SceneSupport::addSprite(Garden, "ph2_Bush.png", Vec2(512, -5), 21, kBottom);
    SceneSupport::addSprite(Garden, "ph2_Fence-flowers.png", Vec2(512, 0), 13, kBottom);
    SceneSupport::addSprite(Garden, "ph2_Fence-flowers_Shadow.png", Vec2(512, 0), 13, kBottom);
    SceneSupport::addSprite(Garden, "ph2_bg_Branch-1.png", Vec2(0, 768), 16, Vec2(0, 1));
    SceneSupport::addSprite(Garden, "ph2_bg_Branch-2.png", Vec2(1100, 800), 16, Vec2(1, 1));
    SceneSupport::addSprite(Garden, "ph2_bg_Branch-3.png", Vec2(0, 0), 16, Vec2(0, 0));
    for (int n = 1; n <= 8; ++n)
        SceneSupport::addSprite(Garden, n % 2 ? "ph2_bg_Leafes1.png" : "ph2_bg_Leafes2.png", kFoliagePlaces[n - 1],
                                15, kBottom);
    // The pot is split in two so that its contents stand inside it: back at 17, plants at 18,
    // small sand at 19, front at 20.
    SceneSupport::addSprite(Garden, "PH2_Pot_Front.png", Vec2(512, 0), 20, kBottom);
    SceneSupport::addSprite(Garden, "PH2_Pot_Back.png", Vec2(512, 0), 17, kBottom);
    Sand_Big = SceneSupport::addSprite(Garden, "Sand_Big.png", Vec2(510, 290), 17, kBottom);
    // The height is also the progress of the sand step: Increase_Pot_Sand raises it from 0.5 until
    // it reaches 1.0.
    Sand_Big->setScaleY(0.5f);
    Sand_Small = SceneSupport::addSprite(Garden, "Sand_small.png", Vec2(510, 300), 19, kBottom);
    // Starts 140 units below its final y of 299, behind the pot front, and is raised by the second
    // water tick.
    Plant_Small = SceneSupport::addSprite(Garden, "Ph2_Plant_Small.png", Vec2(508, 159), 18, kBottom);
    Plant_Medium = SceneSupport::addSprite(Garden, "Ph2_Plant_Medium.png", Vec2(508, 299), 18, kBottom);
    Plant_Medium->setOpacity(0);
    Plant_Big = SceneSupport::addSprite(Garden, "Ph2_Plant_Big.png", Vec2(508, 299), 18, kBottom);
    Plant_Big->setOpacity(0);
    Water_Meter_Back = SceneSupport::addSprite(Garden, "Ph2_Water_Meter_Back.png", Vec2(113, 304), 25, kBottom);
    Water_Meter_Back->setOpacity(0);
    Water_Meter_Fill = ProgressTimer::create(Sprite::create("Ph2_Water_Meter_Fill.png"));
    Water_Meter_Fill->setType(ProgressTimer::Type::Bar);
    // The midpoint at the bottom and a change rate of 0, 1 make the bar grow upwards only, at full
    // width.
    Water_Meter_Fill->setMidpoint(Vec2(0, 0));
    Water_Meter_Fill->setBarChangeRate(Vec2(0, 1));
    Water_Meter_Fill->setAnchorPoint(kBottom);
    Water_Meter_Fill->setPosition(120, 315);
    Water_Meter_Fill->setOpacity(0);
    Water_Meter_Fill->setPercentage(0.0f);
    Garden->addChild(Water_Meter_Fill, 26);
    Water_Meter_Dot = SceneSupport::addSprite(Garden, "Ph2_Water_Meter_Dot.png", Vec2(117, 545), 25, kBottom);
    // Stays at scale 0 until the last water tick makes it pop up.
    Water_Meter_Dot->setScale(0.0f);
    Jar = SceneSupport::addSprite(Garden, "Ph2_jar.png", Vec2(874, -100), 15, kBottom);
    // The cut-away jar stands behind the jar (13 against 15) and is the target that dragged bugs
    // are tested against. The two have to move by the same distance, as the bug stage does: 102
    // units up, from -100 to 2 and from 147 to 249.
    Jar_Cut = SceneSupport::addSprite(Garden, "Ph2_jar_Cut.png", Vec2(874, 147), 13, kBottom);
    for (int i = 0; i < kSeeds; ++i) {
        Seed_Sprite[i] = SceneSupport::addSprite(Garden, "Seed_Particle.png", kSeedPlaces[i], 20, kBottom);
        Seed_Sprite[i]->setScale(0.3f);
        // The seeds lie in place but unseen until fadeSeeds shows them late in the seed pour.
        Seed_Sprite[i]->setOpacity(0);
    }

    // The garden's entrance, hidden behind the opening view.
    Garden->runAction(Sequence::create(
        DelayTime::create(0.1f),
        Spawn::create(ScaleTo::create(1.0f, 1.0f), MoveTo::create(1.0f, Vec2(0, 0)))));
    Blur_BG->runAction(
        Sequence::create(DelayTime::create(1.0f), MoveTo::create(1.0f, Vec2(492, 503))));
    Window_Frame->runAction(MoveTo::create(1.0f, Vec2(512, 384)));
}

// ---------------------------------------------------------------- shared services

void Garden_PH2::Touch_On()
{
    // The flag is kept beside the touch setting because tilting does not pass through the touch
    // system; didAccelerate checks the flag itself.
    Is_Touch = true;
    setTouchEnabled(true);
}

void Garden_PH2::Touch_Off()
{
    Is_Touch = false;
    setTouchEnabled(false);
}

// Blocks touches and tilt pouring at once and lets them back after the delay. Dropping any pending
// Touch_On first makes the latest delay the one that counts; otherwise an older timer could open
// the touches while sprites are still sliding in.
void Garden_PH2::restartTouchOn(float delay)
{
    Touch_Off();
    unschedule(&Garden_PH2::Touch_On);
    scheduleOnce(&Garden_PH2::Touch_On, delay);
}

void Garden_PH2::setOverlayVisible(bool visible)
{
    LevelFrame::setOverlayVisible(this, visible);
}

// Plays a drag gesture over and over, 3.3 s a round: the hand pops up at start, lifts to middle,
// sweeps to end while turning, shrinks and waits 1 s. Angle, scale and place are reset at the head
// of each round because the round before leaves the hand turned, at scale 0 and at the far end. It
// repeats until parkHand stops it.
void Garden_PH2::runHint(const Vec2& start, const Vec2& middle, const Vec2& end, float endAngle)
{
    Hand->stopAllActions();
    Hand->setPosition(start);
    Hand->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.1f), RotateTo::create(0.0f, 0.0f), ScaleTo::create(0.0f, 0.0f),
        Place::create(start), ScaleTo::create(0.1f, 1.2f, 0.9f), ScaleTo::create(0.1f, 0.85f, 1.0f),
        JumpBy::create(0.2f, Vec2(), 25.0f, 1), ScaleTo::create(0.1f, 1.0f),
        MoveTo::create(0.5f, middle),
        Spawn::create(MoveTo::create(0.7f, end), RotateTo::create(0.7f, endAngle)),
        ScaleTo::create(0.5f, 0.0f), DelayTime::create(1.0f))));
}

// Called on each move of a drag, so the drop happens as soon as the two boxes overlap, without
// waiting for the finger to lift. Both sprites must share a parent for their boxes to be
// comparable. On success the drag mode is cleared, so the rest of the same touch is ignored, and
// the old actions are stopped so that they do not disturb the landing. The overlay stays hidden;
// showing it again is up to the caller.
bool Garden_PH2::dropOnto(Sprite* dragged, const Sprite* target, const char* sound)
{
    setOverlayVisible(false);
    dragged->setPosition(Touch_Point);
    if (!dragged->getBoundingBox().intersectsRect(target->getBoundingBox()))
        return false;
    playEffect(sound);
    Drag_Mode = kDragNone;
    dragged->stopAllActions();
    return true;
}

// Both landing paths are a 0.2 s jump followed by a 0.3 s fall. The settle call comes as the fall
// begins and changes the depth, so the sprite goes over the rim first and then sinks behind the
// container's front. Earlier actions must already be stopped, as dropOnto does.
void Garden_PH2::land(Sprite* dropped, ActionInterval* path, std::function<void()> settle)
{
    dropped->runAction(path);
    // Its own delayed call, so a second drop within 0.2 s cannot swallow this one.
    dropped->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create(std::move(settle))));
}

void Garden_PH2::parkHand()
{
    // The loop has to stop first, or its next step would bring the hand back.
    Hand->stopAllActions();
    Hand->setPosition(kParkedAt);
}

void Garden_PH2::Common_Indication()
{
    runHint(Vec2(827, 433), Vec2(827, 473), Vec2(602, 262), -50.0f);
}

void Garden_PH2::Bug_Indication()
{
    runHint(Vec2(509, 598), Vec2(480, 610), Vec2(877, 328), -100.0f);
}

void Garden_PH2::Fruit_Indication()
{
    runHint(Vec2(637, 450), Vec2(600, 470), Vec2(860, 275), -100.0f);
}

void Garden_PH2::Sound_Appriciation()
{
    static const char* const kPraise[5] = {"Ph2_Aa ha.mp3", "Ph2_good job.mp3", "Ph2_O oww.mp3",
                                           "Ph2_Wow.mp3", "VIEW_8_wonderfull.mp3"};
    playEffect(kPraise[random32() % 5]);
}

// The burst plays where it was last put, so a stage that wants it elsewhere moves it first. The
// sand and seed steps use 534, 343 from init; the fertiliser step moves it to y 334, which the
// water step keeps.
void Garden_PH2::Particle_Small_On()
{
    playEffect("Partical_small.mp3");
    Small_Burst->resetSystem();
}

void Garden_PH2::Particle_Big_On()
{
    playEffect("Partical_small.mp3");
    Big_Burst->resetSystem();
}

// ---------------------------------------------------------------- touch dispatch

Vec2 Garden_PH2::touchPointOf(const TouchSet& touches) const
{
    // Needs a set with at least one touch, which the three handlers check before calling. Further
    // fingers are ignored.
    return nodeToWorldTransform().apply(touches.front()->getLocation());
}

void Garden_PH2::touchesBegan(const TouchSet& touches)
{
    if (touches.empty())
        return;
    Touch_Point = touchPointOf(touches);
    // The tests run one after another on the same point, and a later hit overwrites the Drag_Mode
    // of an earlier one, so their order is their precedence.
    pourTouchBegan();
    scissorTouchBegan();
    if (Bugs_Active == 1)
        bugTouchBegan();
    if (Fruits_Active == 1)
        fruitTouchBegan();
}

void Garden_PH2::touchesMoved(const TouchSet& touches)
{
    if (touches.empty())
        return;
    Touch_Point = touchPointOf(touches);
    // Pours have no case here: a pour depends on the finger being down, not on where it slides.
    switch (Drag_Mode) {
    case kDragBug: bugTouchMoved(); break;
    case kDragScissor: scissorTouchMoved(); break;
    case kDragFruit: fruitTouchMoved(); break;
    default: break;
    }
}

void Garden_PH2::touchesEnded(const TouchSet& touches)
{
    if (touches.empty())
        return;
    Touch_Point = touchPointOf(touches);
    // After a successful drop the mode is already kDragNone, so lifting the finger does not send
    // the sprite back to its starting place.
    switch (Drag_Mode) {
    case kDragSand:
    case kDragSeed:
    case kDragWater:
    case kDragFertilizer: pourTouchEnded(); break;
    case kDragBug: bugTouchEnded(); break;
    case kDragScissor: scissorTouchEnded(); break;
    case kDragFruit: fruitTouchEnded(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- pouring steps
// Garden_PH2_PourStep holds what a step is (its values, containers, stream and flags); the
// members here run its timers, its ticks and the chain from step to step.

void Garden_PH2::Create_Sand_View() { Pour[kSand].build(Garden, kSand); }
void Garden_PH2::Create_Seed_View() { Pour[kSeed].build(Garden, kSeed); }
void Garden_PH2::Create_Fertilizer_View() { Pour[kFertilizer].build(Garden, kFertilizer); }
void Garden_PH2::Create_Water_View() { Pour[kWater].build(Garden, kWater); }

// The container has about 2 s to arrive: the hint starts at 2.0 s and touches and tilt work from
// 2.1 s.
void Garden_PH2::activatePourStep(int step)
{
    Pour[step].activate();
    if (step == kWater) {
        Water_Meter_Back->runAction(FadeIn::create(1.0f));
        Water_Meter_Fill->runAction(FadeIn::create(1.0f));
        // The dot is still at scale 0 here, so fading it in does not show it yet.
        Water_Meter_Dot->runAction(FadeIn::create(1.0f));
    }
    restartTouchOn(2.1f);
    scheduleOnce(&Garden_PH2::Common_Indication, 2.0f);
}

void Garden_PH2::Active_Sand_View() { activatePourStep(kSand); }
void Garden_PH2::Active_Seed_View() { activatePourStep(kSeed); }
void Garden_PH2::Active_Fertilizer_View() { activatePourStep(kFertilizer); }
void Garden_PH2::Active_Water_View() { activatePourStep(kWater); }

void Garden_PH2::scheduleTick(int step)
{
    schedule(kPourTimers[step].tick, 1.0f);
}

void Garden_PH2::unscheduleTick(int step)
{
    unschedule(kPourTimers[step].tick);
}

// The stream waits for the container to be tipped. A pour that ends within the 0.5 s must cancel
// this timer, which streamOff does.
void Garden_PH2::scheduleStreamOn(int step)
{
    scheduleOnce(kPourTimers[step].streamOn, 0.5f);
}

void Garden_PH2::unscheduleStreamOn(int step)
{
    unschedule(kPourTimers[step].streamOn);
}

// A finger and a tilt can both ask for the same pour, and the tilt asks again on each reading. The
// pouring check makes repeated requests do nothing, so pose and timers are not started anew.
void Garden_PH2::startPouring(int step)
{
    Garden_PH2_PourStep& s = Pour[step];
    if (s.pouring)
        return;
    parkHand();
    s.pourPose();
    scheduleStreamOn(step);
    scheduleTick(step);
}

// Ends the pose, the stream and the ticks of a running pour. An unfinished step keeps its
// container, ready for another pour; with done set, the container leaves. That is why the finish
// methods set done before they call this.
void Garden_PH2::stopPouring(int step)
{
    Garden_PH2_PourStep& s = Pour[step];
    if (s.pouring != 1)
        return;
    s.restPose();
    streamOff(step);
    unscheduleTick(step);
    if (!s.done)
        return;
    s.leave();
    if (step == kWater) {
        // The dot keeps its pop-up: it shows for a moment before the meter slides away.
        Water_Meter_Back->stopAllActions();
        Water_Meter_Fill->stopAllActions();
        // The dot grows from 1.0 to 1.2 s after the last water tick. If the pour stops at the
        // finish, 1.0 s after that tick, the slide begins at 1.6 s and the full dot is seen for
        // about 0.4 s. Each part keeps its own y on the way out.
        for (Node* n : {static_cast<Node*>(Water_Meter_Dot), static_cast<Node*>(Water_Meter_Back),
                        static_cast<Node*>(Water_Meter_Fill)})
            n->runAction(Sequence::create(DelayTime::create(0.6f),
                                          MoveTo::create(0.5f, Vec2(-500, n->getPositionY()))));
    }
}

void Garden_PH2::streamOn(int step)
{
    Pour[step].streamOn();
}

// Cancels the delayed start as well as the stream itself; otherwise a pour of 0.3 s would leave a
// stream that starts after the container is upright again.
void Garden_PH2::streamOff(int step)
{
    Pour[step].streamOff();
    unscheduleStreamOn(step);
}

// Names without a step argument for the shared pour methods. The four particle_On ones are what
// kPourTimers hands to the scheduler.
void Garden_PH2::Action_On_Sand() { startPouring(kSand); }
void Garden_PH2::Action_On_Seed() { startPouring(kSeed); }
void Garden_PH2::Action_On_Fertilizer() { startPouring(kFertilizer); }
void Garden_PH2::Action_On_Water() { startPouring(kWater); }
void Garden_PH2::Action_Off_Sand() { stopPouring(kSand); }
void Garden_PH2::Action_Off_Seed() { stopPouring(kSeed); }
void Garden_PH2::Action_Off_Fertilizer() { stopPouring(kFertilizer); }
void Garden_PH2::Action_Off_Water() { stopPouring(kWater); }
void Garden_PH2::sand_particle_On() { streamOn(kSand); }
void Garden_PH2::Seed_particle_On() { streamOn(kSeed); }
void Garden_PH2::Fertilizer_particle_On() { streamOn(kFertilizer); }
void Garden_PH2::Water_particle_On() { streamOn(kWater); }
void Garden_PH2::sand_particle_Off() { streamOff(kSand); }
void Garden_PH2::Seed_particle_Off() { streamOff(kSeed); }
void Garden_PH2::Fertilizer_particle_Off() { streamOff(kFertilizer); }
void Garden_PH2::Water_particle_Off() { streamOff(kWater); }

// Each tick reads the present height and aims 0.1 higher over the next second: 0.5 to 0.6, then
// 0.7 and so on. The tick that finds 1.0 or more finishes the step. As progress is read from the
// sprite, a second pour goes on from where the first one left the sand.
void Garden_PH2::Increase_Pot_Sand()
{
    if (Sand_Big->getScaleY() < 1.0f) {
        const float next = Sand_Big->getScaleY() + 0.1f;
        Sand_Big->stopAllActions();
        Sand_Big->runAction(ScaleTo::create(1.0f, 1.0f, next));
    } else {
        Action_Finish_Sand();
    }
}

// Counting from 0, the first five ticks only raise the count, with the seeds shown on the fourth.
// The sixth finds 5 and finishes, so the step needs about 6 s of pouring.
void Garden_PH2::Increase_Seed_Count()
{
    Garden_PH2_PourStep& s = Pour[kSeed];
    if (s.ticks > 4) {
        Action_Finish_Seed();
        return;
    }
    ++s.ticks;
    if (s.ticks == 4)
        fadeSeeds(true);
}

// Each seed waits 0.5 s plus a random part of a second and then fades for 0.5 s, so all are done
// within about 2 s. That matches the two ticks between the fourth seed tick and the finish.
void Garden_PH2::fadeSeeds(bool in)
{
    for (Sprite* seed : Seed_Sprite) {
        seed->stopAllActions();
        ActionInterval* fade = in ? static_cast<ActionInterval*>(FadeIn::create(0.5f)) : FadeOut::create(0.5f);
        seed->runAction(Sequence::create(DelayTime::create(0.5f + SceneSupport::unitClosed()), fade));
    }
}

// Finishes on the sixth tick like the seeds. The seeds begin to fade on the third, which leaves
// about 3 s for them to vanish before the finish.
void Garden_PH2::Increase_Pot_Fertilizer()
{
    Garden_PH2_PourStep& s = Pour[kFertilizer];
    if (s.ticks > 4) {
        Action_Finish_Fertilizer();
        return;
    }
    ++s.ticks;
    // The fertiliser covers the seeds.
    if (s.ticks == 3)
        fadeSeeds(false);
}

// The first five ticks fill the meter and grow the plant: the second raises the small plant out of
// the pot, the third fades it into the medium one, the fourth fades that into the big one. The
// sixth tick completes the step.
void Garden_PH2::Increase_Water_Count()
{
    Garden_PH2_PourStep& s = Pour[kWater];
    if (s.ticks > 4) {
        // Done: the pour runs on until the finish, but the step completes only once.
        unschedule(&Garden_PH2::Increase_Water_Count);
        // The 1 s wait lets the meter run up to 100 first, so the dot appears on a full meter.
        Water_Meter_Dot->stopAllActions();
        Water_Meter_Dot->runAction(
            Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0.2f, 1.0f)));
        const float p = Water_Meter_Fill->getPercentage();
        Water_Meter_Fill->runAction(ProgressFromTo::create(1.0f, p, 100.0f));
        // Set a second before the finish. If the pour is stopped within that second, stopPouring
        // already sees the step as done and sends the container and the meter away.
        s.done = true;
        scheduleOnce(&Garden_PH2::Action_Finish_Water, 1.0f);
        return;
    }
    ++s.ticks;
    if (s.ticks == 2) {
        Plant_Small->stopAllActions();
        Plant_Small->runAction(MoveTo::create(1.0f, Vec2(508, 299)));
    } else if (s.ticks == 3) {
        Plant_Small->stopAllActions();
        Plant_Medium->stopAllActions();
        Plant_Small->runAction(FadeOut::create(1.0f));
        Plant_Medium->runAction(FadeIn::create(1.0f));
    } else if (s.ticks == 4) {
        Plant_Medium->stopAllActions();
        Plant_Big->stopAllActions();
        Plant_Medium->runAction(FadeOut::create(1.0f));
        Plant_Big->runAction(FadeIn::create(1.0f));
    }
    const float p = Water_Meter_Fill->getPercentage();
    // Holds the meter at 80 until the step is complete: 0, 20, 40, 60, 80, and on the fifth tick
    // 100 would pass 90, so 80 is kept. Only the final tick fills it to 100.
    const float to = p + 20.0f > 90.0f ? 80.0f : p + 20.0f;
    Water_Meter_Fill->runAction(ProgressFromTo::create(1.0f, p, to));
}

void Garden_PH2::Action_Finish_Sand()
{
    Sound_Appriciation();
    // Must precede Action_Off_Sand, which lets the container leave only when done is set.
    Pour[kSand].done = true;
    Action_Off_Sand();
    Particle_Small_On();
    scheduleOnce(&Garden_PH2::Active_Seed_View, 1.0f);
}

void Garden_PH2::Action_Finish_Seed()
{
    Sound_Appriciation();
    Pour[kSeed].done = true;
    Action_Off_Seed();
    Particle_Small_On();
    scheduleOnce(&Garden_PH2::Active_Fertilizer_View, 1.0f);
}

void Garden_PH2::Action_Finish_Fertilizer()
{
    Pour[kFertilizer].done = true;
    Action_Off_Fertilizer();
    Small_Burst->setPosition(534, 334);
    Particle_Small_On();
    scheduleOnce(&Garden_PH2::Active_Water_View, 1.0f);
}

void Garden_PH2::Action_Finish_Water()
{
    playEffect("Ph2_As time passes your plants has some fruit on it.mp3");
    Action_Off_Water();
    Particle_Small_On();
    scheduleOnce(&Garden_PH2::Active_Shift_Animation, 0.3f);
    // Phase 1 makes the interlude lead to the insects. It is set now because
    // Active_DayNight_Action reads it when it runs, 2 s later.
    Time_Lapse_Phase = 1;
    scheduleOnce(&Garden_PH2::Active_DayNight_Action, 2.0f);
}

void Garden_PH2::pourTouchBegan()
{
    // The containers, in the order sand, seeds, water, fertiliser.
    for (int step : {kSand, kSeed, kWater, kFertilizer}) {
        Garden_PH2_PourStep& s = Pour[step];
        if (s.holds(Touch_Point)) {
            Drag_Mode = s.dragMode();
            // Marks the pour as held by a finger, so tilt readings cannot stop it. It is set even
            // when a tilt had already started this pour.
            s.held = true;
            startPouring(step);
            break;
        }
    }
}

// Finds the step whose drag mode matches the current one. The sand default is just a starting
// value, since touchesEnded calls this for pour modes only.
void Garden_PH2::pourTouchEnded()
{
    int step = kSand;
    for (int k = 0; k < kPourSteps; ++k)
        if (Pour[k].dragMode() == Drag_Mode)
            step = k;
    // A device tilted into the pouring zone keeps the pour going.
    if (!Garden_PH2_PourStep::keepsPouring(Blur_BG->getPositionX()))
        stopPouring(step);
    // Cleared last, so that from the next tilt reading on the device angle alone decides whether
    // the pour goes on.
    Pour[step].held = false;
}

// Shifts the blurred background with the tilt and uses its x as the measure of how far the device
// leans. An x that neither starts nor stops a pour leaves the step as it is.
void Garden_PH2::didAccelerate(const Acceleration& a)
{
    if (!Is_Touch)
        return;
    Blur_BG->setPosition(Garden_PH2_PourStep::tilted(Blur_BG->getPosition(), a));
    const float x = Blur_BG->getPositionX();
    for (int step : {kSand, kFertilizer, kSeed, kWater}) {
        const Garden_PH2_PourStep& s = Pour[step];
        // Steps not yet opened, held by a finger or already complete do not react to the tilt.
        if (!s.active || s.held || s.done)
            continue;
        if (Garden_PH2_PourStep::startsPour(x))
            startPouring(step);
        else if (Garden_PH2_PourStep::stopsPour(x))
            stopPouring(step);
    }
}

// ---------------------------------------------------------------- night to morning

void Garden_PH2::Create_Day_Night_View()
{
    // Depth 50 covers the garden, while the curtain can still close over the interlude.
    Day_Night_Layer = Layer::create();
    addChild(Day_Night_Layer, 50);
    Day_BG = SceneSupport::addSprite(Day_Night_Layer, "Ph2_day-bg.png", kParkedAt, 0, kCentre);
    Night_BG = SceneSupport::addSprite(Day_Night_Layer, "Ph2_night-bg.png", kParkedAt, 0, kCentre);
    Cloud[0] = SceneSupport::addSprite(Day_Night_Layer, "Ph2_cloud-1.png", kParkedAt, 6, kCentre);
    Cloud[1] = SceneSupport::addSprite(Day_Night_Layer, "Ph2_cloud-2.png", kParkedAt, 6, kCentre);
    Moon = SceneSupport::addSprite(Day_Night_Layer, "Ph2_moon.png", kParkedAt, 5, kCentre);
    Sun = SceneSupport::addSprite(Day_Night_Layer, "Ph2_sun.png", kParkedAt, 5, kCentre);
    Sun->setOpacity(0);
    Dark_Veil = SceneSupport::addSprite(Day_Night_Layer, "Ph2_Black_Shedow.png", kParkedAt, 10, kCentre);
    Dark_Veil->setScale(1.5f, 1.0f);
}

// Plays the same night-to-morning change before three different stages. All positions and
// opacities are set anew, because the run before left the sprites parked and partly faded out.
void Garden_PH2::Active_DayNight_Action()
{
    Day_Night_Layer->stopAllActions();
    Day_Night_Layer->setPosition(1, 1);
    for (Sprite* s : {Day_BG, Night_BG, Cloud[0], Cloud[1], Moon, Sun, Dark_Veil})
        s->stopAllActions();
    Day_BG->setPosition(512, 384);
    Night_BG->setPosition(512, 384);
    Dark_Veil->setPosition(512, 384);
    Cloud[0]->setPosition(257, 641);
    Cloud[1]->setPosition(821, 615);
    Moon->setPosition(546, 662);
    Sun->setPosition(64, 422);
    // Every interlude shows full night from its first frame, before the fades take a step.
    Night_BG->setOpacity(255);
    Dark_Veil->setOpacity(255);
    Moon->setOpacity(255);
    Sun->setOpacity(0);

    Dark_Veil->runAction(FadeOut::create(5.0f));
    // The day picture lies beneath, so fading out the night uncovers it.
    Night_BG->runAction(FadeOut::create(4.0f));
    // In 3 s the sun climbs to 546, 662, the place where the moon began, while the moon sinks
    // towards the right and fades.
    Sun->runAction(Spawn::create(
        BezierTo::create(3.0f, Vec2(64, 422), Vec2(289, 603), Vec2(546, 662)), FadeIn::create(2.0f)));
    Moon->runAction(Spawn::create(
        BezierTo::create(3.0f, Vec2(546, 662), Vec2(824, 601), Vec2(939, 402)),
        FadeOut::create(2.5f)));

    // In phase 1 the interlude is cleared, the curtain starts and the insects arrive together at
    // 6.0 s. In phases 2 and 3 the curtain starts at 5.0 s and is black at 5.5 s; the interlude is
    // parked at 6.0 s and the next stage opens at 6.5 s, just before the curtain has cleared at
    // 6.6 s.
    switch (Time_Lapse_Phase) {
    case 1:
        scheduleOnce(&Garden_PH2::Finish_DayNight_Action, 6.0f);
        scheduleOnce(&Garden_PH2::Active_Shift_Animation, 6.0f);
        scheduleOnce(&Garden_PH2::Active_Bugs_View, 6.0f);
        break;
    case 2:
        scheduleOnce(&Garden_PH2::Finish_DayNight_Action, 6.0f);
        scheduleOnce(&Garden_PH2::Active_Shift_Animation, 5.0f);
        scheduleOnce(&Garden_PH2::Active_Scissor_View, 6.5f);
        break;
    case 3:
        scheduleOnce(&Garden_PH2::Finish_DayNight_Action, 6.0f);
        scheduleOnce(&Garden_PH2::Active_Shift_Animation, 5.0f);
        scheduleOnce(&Garden_PH2::Active_Fruit_View, 6.5f);
        break;
    default:
        break;
    }
}

void Garden_PH2::Finish_DayNight_Action()
{
    for (Sprite* s : {Day_BG, Night_BG, Cloud[0], Cloud[1], Moon, Sun, Dark_Veil}) {
        s->stopAllActions();
        s->setPosition(kParkedAt);
    }
}

// ---------------------------------------------------------------- insects


void Garden_PH2::Create_Bugs_View()
{
    // Pictures are numbered from 1 and arrays from 0, hence the n - 1.
    for (int n = 1; n <= kBugs; ++n) {
        const std::string picture = SceneSupport::numbered("Ph2_Bug_%d_1.png", n);
        Bug[n - 1] = SceneSupport::addSprite(Garden, picture.c_str(), kParkedAt, 19, kCentre);
        Bug_Caught[n - 1] = 0;
    }
    for (int i = 0; i < kSpiders; ++i) {
        // Anchored at the top, so the thread hangs down from its position, with the spider's body
        // as a child near its lower end.
        Sprite* thread = SceneSupport::addSprite(Garden, "Spider_1_1.png", Vec2(0, 0), 50, Vec2(0.5f, 1.0f));
        const Size size = thread->getContentSize();
        Sprite* body = Sprite::create("Spider_1_3.png");
        body->setPosition(0.5f * size.width, size.height / 11.0f);
        thread->addChild(body);
        // A tapped body is taken off its thread and added to the layer. This extra reference keeps
        // it alive in between and is given back in the destructor.
        body->retain();
        Spider_Thread[i] = thread;
        Spider_Body[i] = body;
        Spider_Tapped[i] = 0;
    }
    for (int n = 1; n <= kRottenLeaves; ++n) {
        const std::string picture = SceneSupport::numbered("Ph2_Leaf_Cut_%d.png", n);
        Leaf_Cut[n - 1] = SceneSupport::addSprite(Garden, picture.c_str(), kParkedAt, 19, kCentre);
        Leaf_Cut_Flag[n - 1] = 0;
    }
    for (int n = 1; n <= kFreshLeaves; ++n) {
        const std::string picture = SceneSupport::numbered("Ph2_Leaf_Seerate_%d.png", n);
        Leaf_Fresh[n - 1] =
            SceneSupport::addSprite(Garden, picture.c_str(), kParkedAt, 19, kFreshLeafAnchors[n - 1]);
        // In place but invisible; a snip makes the leaf pop out to full size.
        Leaf_Fresh[n - 1]->setScale(0.0f);
    }
}

// The loop never ends by itself, so a bug's earlier actions must be stopped before calling this
// again, or two loops would change its picture at once.
void Garden_PH2::crawl(int bug)
{
    const std::string a = SceneSupport::numbered("Ph2_Bug_%d_1.png", bug + 1);
    const std::string b = SceneSupport::numbered("Ph2_Bug_%d_2.png", bug + 1);
    Bug[bug]->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.1f), Animate::create(Animation::createWithFiles({a, b}, 0.2f, true)))));
}

void Garden_PH2::Active_Bugs_View()
{
    playEffect("Ph2_the insects spoild your plant a bet.mp3");
    Bugs_Active = 1;
    for (int j = 0; j < kFreshLeaves; ++j)
        Leaf_Fresh[j]->setPosition(kFreshLeafPlaces[j]);
    for (int i = 0; i < kRottenLeaves; ++i)
        Leaf_Cut[i]->setPosition(kRottenLeafPlaces[i]);
    for (int c = 0; c < kBugs; ++c) {
        Bug[c]->setPosition(kBugPlaces[c]);
        crawl(c);
    }
    for (int i = 0; i < kSpiders; ++i) {
        Sprite* thread = Spider_Thread[i];
        thread->setPosition(kSpiderColumns[i], 1700);
        const float u = SceneSupport::unitClosed(), v = SceneSupport::unitClosed(), w = SceneSupport::unitOpen();
        thread->stopAllActions();
        // The descent takes 8 to 12 s after a short random wait, so the spiders do not arrive
        // together.
        thread->runAction(Sequence::create(
            DelayTime::create(0.5f + u),
            EaseBounceOut::create(
                MoveTo::create(8.0f + 4.0f * v, Vec2(kSpiderColumns[i], 850.0f + 50.0f * w)))));
    }
    for (int i = 0; i < kSpiders; ++i) {
        const float u = SceneSupport::unitClosed(), v = SceneSupport::unitClosed(), w = SceneSupport::unitOpen();
        // Runs alongside the descent instead of replacing it, so it must be added after the
        // stopAllActions in the loop above. The jump has no net movement: every 5 to 8 s the
        // thread bobs by 30 to 60 units and returns to its line.
        Spider_Thread[i]->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(5.0f + 3.0f * u),
            EaseElasticOut::create(JumpBy::create(1.0f + 4.0f * v, Vec2(), 30.0f + 30.0f * w, 1),
                                   2.0f))));
    }
    Plant_Big->stopAllActions();
    Plant_Big->setOpacity(255);
    Plant_Big->setVisible(true);
    // The leaves are separate sprites in this stage, so the plant is shown bare.
    setPicture(Plant_Big, "Ph2_Plant_Big_Without_Leaves.png");
    Jar->stopAllActions();
    Jar->runAction(Sequence::create(DelayTime::create(0.2f),
                                    EaseBounceOut::create(MoveTo::create(0.2f, Vec2(874, 2)))));
    Jar_Cut->stopAllActions();
    Jar_Cut->runAction(Sequence::create(
        DelayTime::create(0.2f), EaseBounceOut::create(MoveTo::create(0.2f, Vec2(874, 249)))));
    // The jar is up after 0.4 s (0.2 s wait and 0.2 s rise), just before touches are allowed.
    restartTouchOn(0.5f);
    scheduleOnce(&Garden_PH2::Bug_Indication, 1.0f);
}

void Garden_PH2::bugTouchBegan()
{
    // Every bug under the finger clicks; the last of them is dragged.
    for (int c = 0; c < kBugs; ++c) {
        // A caught bug stays in the jar: unlike a strawberry, it cannot be taken out again.
        if (Bug_Caught[c] || !Bug[c]->getBoundingBox().containsPoint(Touch_Point))
            continue;
        parkHand();
        playEffect("OTHER BUTTON.mp3");
        Drag_Mode = kDragBug;
        Bug_Index = c;
        Bug[c]->setLocalZOrder(100);
    }
    for (int i = 0; i < kSpiders; ++i) {
        if (Spider_Tapped[i])
            continue;
        Sprite* thread = Spider_Thread[i];
        Sprite* body = Spider_Body[i];
        // The body's box is in the coordinates of its thread, so the touch point is converted into
        // them first.
        if (!body->getBoundingBox().containsPoint(thread->convertToNodeSpace(Touch_Point)))
            continue;
        playEffect("Ph2_Insects kill.mp3");
        Spider_Tapped[i] = 1;
        thread->stopAllActions();
        thread->setVisible(false);
        thread->setPosition(kParkedAt);
        body->stopAllActions();
        // Detaching it lets the body fall by itself while the thread is hidden. Its new parent is
        // the layer, so its old position no longer applies and it is put at the touch point.
        body->removeFromParentAndCleanup(false);
        addChild(body, 50);
        body->setScale(1.0f);
        body->setPosition(Touch_Point);
        body->runAction(Spawn::create(MoveTo::create(0.5f, Vec2(Touch_Point.x, -500)),
                                      RotateBy::create(0.5f, 360.0f)));
        Finish_Bugs_View();
        // One touch removes at most one spider, even where two overlap.
        break;
    }
}

void Garden_PH2::bugTouchMoved()
{
    if (Bug_Index < 0 || Bug_Index >= kBugs)
        return;
    // Copied so that the delayed call in land keeps this bug's number; Bug_Index may mean another
    // bug by then.
    const int c = Bug_Index;
    Sprite* bug = Bug[c];
    if (!dropOnto(bug, Jar_Cut, "Ph2_Insects kill.mp3"))
        return;
    Bug_Caught[c] = 1;
    // The bug jumps to a point above the jar and then falls to y 75, passing behind the jar's
    // front once its depth changes.
    land(bug,
         Sequence::create(JumpTo::create(0.2f, Vec2(876, 333), 20.0f, 1), MoveTo::create(0.3f, Vec2(876, 75))),
         [this, c] { Bugs_Order_Change(c); });
    // Called after each catch, not just the last, because it also brings back the overlay that
    // dropOnto has hidden.
    Finish_Bugs_View();
}

void Garden_PH2::bugTouchEnded()
{
    // Let go outside the jar: the bug crawls again at its place.
    Drag_Mode = kDragNone;
    setOverlayVisible(true);
    if (Bug_Index >= 0 && Bug_Index < kBugs) {
        Sprite* bug = Bug[Bug_Index];
        bug->stopAllActions();
        bug->setLocalZOrder(19);
        bug->setPosition(kBugPlaces[Bug_Index]);
        crawl(Bug_Index);
    }
    Bug_Index = -1;
}

// Runs after each caught bug and each tapped spider and goes on only when none of either is left.
// The flags that count the catches also keep a caught bug or tapped spider from triggering it
// twice.
void Garden_PH2::Finish_Bugs_View()
{
    setOverlayVisible(true);
    for (int c = 0; c < kBugs; ++c)
        if (!Bug_Caught[c])
            return;
    for (int i = 0; i < kSpiders; ++i)
        if (!Spider_Tapped[i])
            return;
    Sound_Appriciation();
    Small_Burst->setPosition(505, 527);
    Particle_Small_On();
    Jar->stopAllActions();
    // The 0.5 s wait equals the length of a bug's landing, so the last bug is down before the jar
    // moves.
    Jar->runAction(Sequence::create(DelayTime::create(0.5f),
                                    EaseBounceIn::create(MoveTo::create(0.2f, Vec2(874, -100)))));
    Jar_Cut->stopAllActions();
    Jar_Cut->runAction(Sequence::create(
        DelayTime::create(0.5f), EaseBounceIn::create(MoveTo::create(0.2f, Vec2(874, 147)))));
    // Phase 2 leads to the pruning. The curtain is black 0.6 s from now, before the interlude
    // starts at 1.0 s.
    Time_Lapse_Phase = 2;
    scheduleOnce(&Garden_PH2::Active_Shift_Animation, 0.1f);
    scheduleOnce(&Garden_PH2::Active_DayNight_Action, 1.0f);
}

void Garden_PH2::Bugs_Order_Change(int bug)
{
    // Depth 13 is behind the jar's front at 15, so the bug is seen inside it.
    if (bug >= 0 && bug < kBugs)
        Bug[bug]->setLocalZOrder(13);
}

// ---------------------------------------------------------------- pruning


void Garden_PH2::Create_Scissor_View()
{
    // Anchored at the middle of its right edge, so the finger holds the handles and the blades
    // reach out to the left.
    Scissor = SceneSupport::addSprite(Garden, "Scissor_1.png", Vec2(1500, 400), 30, Vec2(1.0f, 0.5f));
    Scissor_Hit = SceneSupport::addSprite(Garden, "Ph2_sun.png", Vec2(1500, 400), 30, Vec2(0.5f, 0.5f));
    Scissor_Hit->setScale(0.8f);
    Scissor_Hit->setVisible(false);
}

void Garden_PH2::Active_Scissor_View()
{
    playEffect("Ph2_you need to cut the wroten lives.mp3");
    for (int j = 0; j < kFreshLeaves; ++j)
        Leaf_Fresh[j]->setPosition(kFreshLeafPlaces[j]);
    for (int i = 0; i < kRottenLeaves; ++i)
        Leaf_Cut[i]->setPosition(kRottenLeafPlaces[i]);
    Plant_Big->stopAllActions();
    Plant_Big->setOpacity(255);
    Plant_Big->setVisible(true);
    setPicture(Plant_Big, "Ph2_Plant_Big_Without_Leaves.png");
    Scissor->stopAllActions();
    Scissor->runAction(evenMove(1.0f, Vec2(958, 504)));
    Scissor_Hit->stopAllActions();
    Scissor_Hit->runAction(evenMove(
        1.0f, Vec2(Scissor->getPositionX() - kBladeOffset, Scissor->getPositionY())));
    // The slide takes 1 s, so the scissors are at rest before they can be taken.
    restartTouchOn(1.5f);
}

void Garden_PH2::scissorTouchBegan()
{
    bool leafLeft = false;
    for (int flag : Leaf_Cut_Flag)
        leafLeft = leafLeft || !flag;
    // The scissors can no longer be taken once the last leaf is cut, so they can slide away
    // undisturbed.
    if (leafLeft && Scissor->getBoundingBox().containsPoint(Touch_Point))
        Drag_Mode = kDragScissor;
}

void Garden_PH2::scissorTouchMoved()
{
    setOverlayVisible(false);
    Scissor->setPosition(Touch_Point);
    Scissor_Hit->setPosition(Touch_Point.x - kBladeOffset, Touch_Point.y);
    const Rect blades = Scissor_Hit->getBoundingBox();
    for (int i = 0; i < kRottenLeaves; ++i) {
        // Leaves already cut may still be falling through the blades, and their flags keep them
        // from being cut again.
        if (Leaf_Cut_Flag[i] || !Leaf_Cut[i]->getBoundingBox().intersectsRect(blades))
            continue;
        // Either leaf of a pair cuts both: touching leaf 5 gives j = 2, which takes leaves 4 and 5
        // and brings out fresh leaf 2.
        const int j = i / 2;
        playEffect("Ph2_Scissor 2.mp3");
        // An earlier snip may still show the closed blades when this one starts; the snip
        // returns to the open scissors, not to whatever it found.
        Scissor->runAction(Sequence::create(
            DelayTime::create(0.1f), CallFunc::create([this] { Scissor->setTexture("Scissor_1.png"); }),
            Animate::create(Animation::createWithFiles({"Scissor_2.png", "Scissor_1.png"},
                                                       0.2f, true))));
        Leaf_Fresh[j]->stopAllActions();
        Leaf_Fresh[j]->runAction(
            Sequence::create(DelayTime::create(1.0f + SceneSupport::unitClosed()), squash(5.0f)));
        Leaf_Cut_Flag[2 * j] = 1;
        Leaf_Cut_Flag[2 * j + 1] = 1;
        // The two leaves hop to different sides for 0.3 s and 0.5 s, so they do not fall as one.
        const Vec2 jumps[2] = {Vec2(20, 20), Vec2(-20, 10)};
        const float times[2] = {0.3f, 0.5f};
        for (int k = 0; k < 2; ++k) {
            Sprite* leaf = Leaf_Cut[2 * j + k];
            // Read before the hop, so the leaf then falls back to its original x while it drops
            // off the screen.
            const float x = leaf->getPositionX();
            leaf->stopAllActions();
            leaf->setLocalZOrder(100);
            leaf->runAction(Sequence::create(
                JumpBy::create(times[k], jumps[k], 10.0f, 1),
                Spawn::create(MoveTo::create(1.0f, Vec2(x, -300)),
                              RotateBy::create(1.0f, 180.0f))));
        }
        break;
    }
    // Asked for on each move, cut or not; Finish_Scissor simply returns while a leaf is left. The
    // 3 s outlast the slowest fresh leaf, which waits up to 2 s and pops for 0.5 s.
    scheduleOnce(&Garden_PH2::Finish_Scissor, 3.0f);
}

void Garden_PH2::scissorTouchEnded()
{
    // The scissors stay where the finger left them.
    setOverlayVisible(true);
    Drag_Mode = kDragNone;
}

void Garden_PH2::Finish_Scissor()
{
    for (int i = 0; i < kRottenLeaves; ++i)
        if (!Leaf_Cut_Flag[i])
            return;
    // Ends the drag even if the finger is still down, or its next move would pull the scissors
    // back into view.
    Drag_Mode = kDragNone;
    playEffect("Ph2_the plant is growing so well.mp3");
    Small_Burst->setPosition(505, 527);
    Particle_Small_On();
    Scissor->stopAllActions();
    Scissor->runAction(evenMove(1.0f, Vec2(1500, Scissor->getPositionY())));
    Scissor_Hit->stopAllActions();
    Scissor_Hit->runAction(evenMove(1.0f, Vec2(1500, Scissor->getPositionY())));
    // Phase 3 leads to the picking.
    Time_Lapse_Phase = 3;
    scheduleOnce(&Garden_PH2::Active_Shift_Animation, 0.1f);
    scheduleOnce(&Garden_PH2::Active_DayNight_Action, 3.0f);
}

// ---------------------------------------------------------------- picking


void Garden_PH2::Create_Fruit_View()
{
    for (int i = 0; i < kStrawberries; ++i) {
        Fruit[i] = SceneSupport::addSprite(Garden, "ph2_straberry.png", kParkedAt, 20, Vec2(0.5f, 1.0f));
        // Unseen until the first pop in Active_Fruit_View.
        Fruit[i]->setScale(0.0f);
        Fruit_Picked[i] = 0;
    }
    Basket_Back = SceneSupport::addSprite(Garden, "Ph2_basket_Back.png", Vec2(1500, 141), 28, kCentre);
    Basket_Front = SceneSupport::addSprite(Garden, "Ph2_basket_Front.png", Vec2(1500, 141), 30, kCentre);
    // An invisible, shrunken copy of the basket serves as the drop target, so a strawberry has to
    // reach the middle of the basket and not just touch its edge.
    Basket_Drop = SceneSupport::addSprite(Garden, "Ph2_basket_Back.png", Vec2(1500, 157), 28, kCentre);
    Basket_Drop->setScale(0.45f, 0.5f);
    Basket_Drop->setVisible(false);
}

// The wait comes first, so a strawberry at scale 0 appears only with its first pop. Actions from
// an earlier call must be stopped beforehand.
void Garden_PH2::squashForever(int fruit, float wait)
{
    Fruit[fruit]->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(wait), squash(5.0f))));
}

void Garden_PH2::Active_Fruit_View()
{
    Fruits_Active = 1;
    setOverlayVisible(true);
    Basket_Back->stopAllActions();
    Basket_Back->runAction(MoveTo::create(1.0f, Vec2(849, 141)));
    Basket_Front->stopAllActions();
    Basket_Front->runAction(MoveTo::create(1.0f, Vec2(849, 141)));
    Basket_Drop->stopAllActions();
    Basket_Drop->runAction(MoveTo::create(1.0f, Vec2(858, 157)));
    Plant_Big->stopAllActions();
    Plant_Big->setOpacity(255);
    Plant_Big->setVisible(true);
    setPicture(Plant_Big, "Ph2_Plant_Big.png");
    for (int i = 0; i < kStrawberries; ++i) {
        Fruit[i]->setPosition(kFruitPlaces[i]);
        Fruit[i]->stopAllActions();
        // The first pops come 2 to 4 s from now and touches start at 3.0 s, so the last
        // strawberries may appear after picking has become possible.
        squashForever(i, 2.0f + 2.0f * SceneSupport::unitClosed());
    }
    restartTouchOn(3.0f);
    scheduleOnce(&Garden_PH2::Fruit_Indication, 3.0f);
    scheduleOnce(&Garden_PH2::Sound_Fruit_Vocal, 3.1f);
}

void Garden_PH2::fruitTouchBegan()
{
    // A strawberry already in the basket can be taken again.
    for (int i = 0; i < kStrawberries; ++i) {
        if (!Fruit[i]->getBoundingBox().containsPoint(Touch_Point))
            continue;
        parkHand();
        playEffect("OTHER BUTTON.mp3");
        Drag_Mode = kDragFruit;
        Fruit_Index = i;
        // Also cancels a landing still under way, including its settle call, which would otherwise
        // lower the depth in the middle of the new drag.
        Fruit[i]->stopAllActions();
        Fruit[i]->setLocalZOrder(50);
        break;
    }
}

void Garden_PH2::fruitTouchMoved()
{
    if (Fruit_Index < 0 || Fruit_Index >= kStrawberries)
        return;
    const int i = Fruit_Index;
    Sprite* fruit = Fruit[i];
    if (!dropOnto(fruit, Basket_Drop, "Ph2_Strawberry pick &_put.mp3"))
        return;
    Fruit_Picked[i] = 1;
    // Cleared here because the drag is over; the copy in i serves the landing and the delayed
    // depth change.
    Fruit_Index = -1;
    setOverlayVisible(true);
    // The jump goes to a point above the basket, then the strawberry falls to y 197 (157 + 40) at
    // the x where the finger let it go, with a random turn of up to 50 degrees either way.
    // Different drop points spread the strawberries over the basket.
    land(fruit,
         Sequence::create(
             JumpTo::create(0.2f, Vec2(849, 249), 10.0f, 1),
             Spawn::create(MoveTo::create(0.3f, Vec2(Touch_Point.x, Basket_Drop->getPositionY() + 40.0f)),
                           RotateBy::create(0.3f, 100.0f * SceneSupport::unitClosed() - 50.0f))),
         [this, i] { Change_Fruit_Order(i); });
    // 0.5 s is the length of the landing, so the last strawberry lies in the basket before
    // everything slides away.
    scheduleOnce(&Garden_PH2::Finish_Fruit_Action, 0.5f);
}

void Garden_PH2::fruitTouchEnded()
{
    // Let go outside the basket: back to its place on the plant.
    Drag_Mode = kDragNone;
    setOverlayVisible(true);
    if (Fruit_Index >= 0 && Fruit_Index < kStrawberries) {
        Sprite* fruit = Fruit[Fruit_Index];
        fruit->stopAllActions();
        fruit->setLocalZOrder(20);
        fruit->setPosition(kFruitPlaces[Fruit_Index]);
        // The pops resume after a random wait of 2 to 5 s.
        squashForever(Fruit_Index, 2.0f + 3.0f * SceneSupport::unitClosed());
    }
    Fruit_Index = -1;
}

void Garden_PH2::Sound_Fruit_Vocal()
{
    playEffect("Ph2_Collect the fruits in the basket.mp3");
}

// Runs after each drop and returns until all the strawberries have been picked.
void Garden_PH2::Finish_Fruit_Action()
{
    for (int i = 0; i < kStrawberries; ++i)
        if (!Fruit_Picked[i])
            return;
    Particle_Big_On();
    for (Sprite* s : Fruit) {
        // Ends any landing or popping, so only the slide moves the strawberry.
        s->stopAllActions();
        s->runAction(MoveTo::create(1.0f, Vec2(1500, s->getPositionY())));
    }
    for (Sprite* s : {Basket_Back, Basket_Front, Basket_Drop}) {
        s->stopAllActions();
        s->runAction(MoveTo::create(1.0f, Vec2(1500, s->getPositionY())));
    }
    // The slide takes 1 s; the rest of the 3 s is left for the big burst before the level map
    // opens.
    scheduleOnce(&Garden_PH2::ReplaceScene, 3.0f);
}

void Garden_PH2::Change_Fruit_Order(int fruit)
{
    // Depth 29 lies between the back of the basket (28) and its front (30), so the strawberry sits
    // inside.
    if (fruit >= 0 && fruit < kStrawberries)
        Fruit[fruit]->setLocalZOrder(29);
}
