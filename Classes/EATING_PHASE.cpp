/*
 * Runs a feeding level: pieces of food are dragged to a guest's mouth, leave leftovers to be
 * dragged into a bag, and scatter crumbs to be scrubbed off. Each piece is a sprite tied to a
 * Box2D body, and held_tag carries the grabbed sprite's tag from the touch handlers to update,
 * where testHeld decides on a bite or a drop in the bag. A bite starts a timed chain: leftover at
 * once, chew 0.3 s later, next vegetable 0.89 s after that. Members for eaten, bagged and cleaned
 * progress are polled twice a second to end the level.
 */
#include "EATING_PHASE.h"

#include <algorithm>

#include "EATING_PHASE_Guest.h"
#include "GB2ShapeCache.h"
#include "Globals.h"
#include "LevelFrame.h"
#include "MenuTouchDown.h"
#include "PhysicsSupport.h"
#include "SceneSupport.h"
#include "Setting_Button.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/ease.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite.h"

using namespace engine;

namespace {

// Two groups of three: a picture, a shape file and the name of the body inside that shape file.
// The body name need not follow the picture's, as the carrot's leftover shows.
struct KindFiles {
    const char* vegetable;
    const char* vegetableShape;
    const char* vegetableBody;
    // Design units. x = 550 lies between the carry bag's walls at 455 and 630, so the vegetable
    // comes down between them.
    Vec2 spawn;
    const char* waste;
    const char* wasteShape;
    const char* wasteBody;
};

// By kind 1..5 (index kind - 1).
const KindFiles kKindFiles[EATING_PHASE::kKinds] = {
    {"carrot-with-plant.png", "plant_carrot.plist", "carrot-with-plant", {550, 160},
     "CARROT_WASTE.png", "alone_carrot.plist", "carrot-with-plant_1"},
    {"tomato-with-plant.png", "plant_tomato.plist", "tomato-with-plant", {550, 160},
     "TOMATO_WASTE.png", "alone_tomato.plist", "TOMATO_WASTE"},
    {"onion-with-plant.png", "plant_onion.plist", "onion-with-plant", {550, 250},
     "ONION_WASTE.png", "alone_onion.plist", "ONION_WASTE"},
    {"potato-with-plant.png", "plant_potato.plist", "potato-with-plant", {550, 250},
     "POTATO_WASTE.png", "alone_potato.plist", "POTATO_WASTE"},
    {"pumpkin-with-plant.png", "plant_pumpkin.plist", "pumpkin-with-plant", {550, 250},
     "PUMPKIN_WASTE.png", "alone_pumpkin.plist", "PUMPKIN_WASTE"},
};

const Vec2 kCrumbPlaces[EATING_PHASE::kCrumbs] = {
    {154, 225}, {280, 273}, {300, 215}, {315, 289}, {171, 186}, {262, 294}};
// Off the 1024-wide screen until the first chew calls Set_Dust_Position.
const Vec2 kCrumbParked(5120, 451);
const Vec2 kFarAway(100000, 100000);

const Vec2 kHintHome(600, 100);
const Vec2 kHintTarget(270, 330);
const Vec2 kScrubberHome(585, 312);
const Vec2 kGlassHome(440, 330);
// Below the bottom edge (y = 0); raiseWasteBag brings the bag up to y = 120.
const Vec2 kWasteBagHome(760, -120);
// Seconds each wall frame waits in Wall_Frame_Effect. The last starts at 3.0 s and its squash
// takes 0.4 s, so the ripple ends at 3.4 s, before the 5.0 s timer starts the next.
const float kFrameDelays[4] = {0.0f, 1.0f, 2.0f, 3.0f};

const char* const kClick = "OTHER BUTTON.mp3";
const char* const kSmallBurstSound = "Partical_small.mp3";
const char* const kPotSound = "VIEW_8_Drag 2.mp3";

// up is the scale the node is left with; the two steps take 0.4 s together.
Sequence* squashTo(float down, float up)
{
    return Sequence::create(ScaleTo::create(0.2f, down), ScaleTo::create(0.2f, up));
}

// Fires a long-lived system again at a new place, so a burst needs no new node.
void restart(ParticleSystem* system, const Vec2& at)
{
    system->setPosition(at);
    system->stopSystem();
    system->resetSystem();
}

}  // namespace

// The comparison matters because call_setting is shared: if it already points to another overlay,
// that pointer is left alone.
EATING_PHASE::~EATING_PHASE()
{
    // call_setting is not owning: it must not outlive this layer's overlay.
    if (call_setting == setting_overlay)
        call_setting = nullptr;
    // The world owns every body and joint; sprites belong to the layer's tree.
    mouse_joint = nullptr;
    delete world;
    world = nullptr;
}

// Order matters: createRoom gives the guests their layers before build runs, the rest positions
// are recorded after build and before breathe, and the first vegetable needs the world.
bool EATING_PHASE::init()
{
    // A failed base set-up leaves world null, and the destructor's delete of null does nothing.
    if (!Layer::init())
        return false;
    setting_overlay = LevelFrame::addCommonFrame(this, 3, 4500, true);
    call_setting = setting_overlay;

    // The draw uses the first pick_count entries: indexes 0 to 3 give kinds 1, 3, 4 and 5. The
    // fifth entry, 0, lies outside it.
    pick_table[0] = 1;
    pick_table[1] = 3;
    pick_table[2] = 4;
    pick_table[3] = 5;
    pick_table[4] = 0;
    pick_count = 4;
    praise_state = 1;
    expression_state = 1;
    guest_on_view = 0;

    createWorld();

    createRoom();
    guests[0].build(1);
    guests[1].build(2);
    SceneSupport::addSprite(this, "EATING_PHASE_Chair.png", Vec2(185, 310));
    createTableThings();

    schedule(&EATING_PHASE::Eye_Animation_Char1, 3.0f);
    schedule(&EATING_PHASE::Eye_Animation_Char2, 3.0f);
    restartExpressions();
    Get_Point_for_Char1();
    Get_Point_for_Char2();
    scheduleUpdate();
    Generate_Random_Vegetable();

    guest_on_view = 1;
    guests[0].setVisible(true);
    guests[1].setVisible(false);

    createParticles();
    scheduleOnce(&EATING_PHASE::Start_Hint_Animation, 1.0f);
    for (EATING_PHASE_Guest& guest : guests)
        guest.breathe();
    scheduleOnce(&EATING_PHASE::Start_Main_Sound, 1.0f);
    schedule(&EATING_PHASE::Wall_Frame_Effect, 5.0f);
    schedule(&EATING_PHASE::Check_wastage_counter, 0.5f);

    LevelFrame::finishSetUp(this, "Tindlebrook_EATING_PHASE");
    return true;
}

// ---- set-up ----

void EATING_PHASE::createWorld()
{
    // Design units are divided by kPtm (32) on the way in, so the 1024 x 768 screen is 32 x 24 m
    // to the solver.
    world = new b2World(b2Vec2(0.0f, -18.0f));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);

    const b2FixtureDef fixture = PhysicsSupport::sceneryFixture(nullptr, 0);
    // The screen's top and sides, the ground line and the bag walls.
    const Vec2 edges[8][2] = {
        {{0, 768}, {1024, 768}}, {{0, 0}, {0, 768}},     {{1024, 0}, {1024, 768}}, {{0, 110}, {1024, 110}},
        {{455, 30}, {455, 240}}, {{630, 30}, {630, 240}}, {{670, 30}, {670, 240}},  {{855, 30}, {855, 240}},
    };
    // The last four edges are the upright walls of the two bags: x 455 to 630 around the carry
    // bag, 670 to 855 around the raised waste bag.
    PhysicsSupport::addEdges(world, fixture, edges, std::size(edges), kPtm);

    // The anchor of every mouse joint: a flat line along the bottom edge, under the ground line.
    anchor_body = PhysicsSupport::addFlatLine(world, fixture, b2Vec2(0.0f, 0.0f), 1024.0f / kPtm);

    // Both definitions are reused for new pieces; addPiece overwrites position and user data on
    // each call.
    vegetable_body_def.type = b2_dynamicBody;
    waste_body_def.type = b2_dynamicBody;
}

void EATING_PHASE::createRoom()
{
    for (EATING_PHASE_Guest& guest : guests)
        guest.addLayers(this);
    // The table, crumbs, wall frames and buttons live in this layer at z 2. Bags and pieces are
    // children of the level itself with z 180 and up, so they are drawn over the table.
    front_layer = Layer::create();
    addChild(front_layer, 2);

    SceneSupport::addSprite(this, "EATING_PHASE_BG_IPAD.png", Vec2(512, 384));
    SceneSupport::addSprite(this, "EATING_PHASE_window_Image.png", Vec2(304, 617));
    SceneSupport::addSprite(this, "EATING_PHASE_Window_Frame.png", Vec2(315, 590));
    SceneSupport::addSprite(this, "EATING_PHASE_Curtains.png", Vec2(302, 548));
    pots[0] = SceneSupport::addSprite(this, "EATING_PHASE_Pot.png", Vec2(190, 522));
    pots[1] = SceneSupport::addSprite(this, "EATING_PHASE_Pot.png", Vec2(411, 496));
    pots[1]->setScale(0.7f);
    pots[1]->setFlipX(true);
}

void EATING_PHASE::createTableThings()
{
    SceneSupport::addSprite(front_layer, "EATING_PHASE_Table.png", Vec2(512, 160));

    // The bag is two sprites so that a piece can be drawn inside it: back at z 180, front at 5000,
    // and testHeld lifts a held leftover to 4500, between them.
    waste_bag_back = SceneSupport::addSprite(this, "COMMON_WASTE_BAG_BACK.png", kWasteBagHome, 180);
    waste_bag_back->setColor(Color3B(90, 138, 8));
    const char* const icons[kKinds] = {"CARROT_WASTE.png", "TOMATO_WASTE.png", "ONION_WASTE.png",
                                       "POTATO_WASTE.png", "PUMPKIN_WASTE.png"};
    const Size back = waste_bag_back->getContentSize();
    // The icons are children of the bag's back half, so they ride with it. testHeld shows one when
    // the first leftover of its kind goes in; later ones of that kind add no new icon.
    for (int k = 0; k < kKinds; ++k) {
        const float raise = k == 0 ? 30.0f : 50.0f;
        waste_icons[k] = SceneSupport::addSprite(waste_bag_back, icons[k], Vec2(back.width / 2, back.height / 2 + raise), 190);
        waste_icons[k]->setVisible(false);
    }
    waste_bag_front = SceneSupport::addSprite(this, "COMMON_WASTE_BAG_FRONT.png", kWasteBagHome, 5000);
    waste_bag_front->setColor(Color3B(154, 186, 8));
    // The first vegetable of a kind gets z 191, between these halves at 180 and 200, so it appears
    // to stand in the bag.
    carry_bag_back = SceneSupport::addSprite(this, "COMMON_CARRY_BAG_BACK.png", Vec2(540, 120), 180);
    carry_bag_front = SceneSupport::addSprite(this, "COMMON_CARRY_BAG_FRONT.png", Vec2(540, 120), 200);

    // The two buttons fire on touch-down and let the same touch reach the level.
    scrubber_item = MenuItemImage::create("EATING_Scrubber.png", "EATING_Scrubber.png",
                                          [this](Node*) { Scrubber_Action(); });
    scrubber_menu = MenuTouchDown::createWithArray({scrubber_item});
    scrubber_menu->setPosition(kScrubberHome);
    front_layer->addChild(scrubber_menu, 5000);
    glass_item = MenuItemImage::create("EATING_Glass_Full.png", "EATING_Glass_Full.png",
                                       [this](Node*) { Glass_Action(); });
    glass_menu = MenuTouchDown::createWithArray({glass_item});
    glass_menu->setPosition(kGlassHome);
    front_layer->addChild(glass_menu, 0);

    // These two follow the finger in place of the menu buttons, which are hidden while the tool is
    // held. At x = 6400 they wait off the screen.
    scrubber_sprite = SceneSupport::addSprite(this, "EATING_Scrubber.png", Vec2(6400, 110), 5000);
    glass_sprite = SceneSupport::addSprite(this, "EATING_Glass_Full.png", Vec2(6400, 110), 5000);

    frames[0] = SceneSupport::addSprite(front_layer, "EATING_frame_3.png", Vec2(668, 422), 200);
    frames[1] = SceneSupport::addSprite(front_layer, "EATING_frame_2.png", Vec2(850, 572), 200);
    frames[2] = SceneSupport::addSprite(front_layer, "EATING_frame_1.png", Vec2(680, 588), 200);
    frames[3] = SceneSupport::addSprite(front_layer, "EATING_frame_1.png", Vec2(831, 401), 200);

    hint_hand = SceneSupport::addSprite(this, "COMMON_HAND_HINT.png", kHintHome, 2000);
    hint_hand->setVisible(false);

    for (Sprite*& crumb : crumbs) {
        crumb = SceneSupport::addSprite(front_layer, "EATING_DUST_02.png", kCrumbParked, 200);
        crumb->setScale(0.26f);
        crumb->setOpacity(0);
    }
}

// The systems are created far off the screen, so what they emit before their first use is not
// seen; restart moves them into place.
void EATING_PHASE::createParticles()
{
    food_left = ParticleSystem::create("food_particle_left.plist");
    food_left->setPosition(Vec2(10000, 10000));
    food_left->setScale(0.5f);
    addChild(food_left, 2000);
    food_right = ParticleSystem::create("food_particle_right.plist");
    food_right->setPosition(Vec2(10000, 10000));
    food_right->setScale(0.5f);
    addChild(food_right, 2000);
    small_burst = ParticleSystem::create("PHASE7_successMiniGame.plist");
    small_burst->setPosition(kFarAway);
    addChild(small_burst, 2000);
}

// ---- the hint and the opening voice ----

void EATING_PHASE::Start_Hint_Animation()
{
    hint_hand->setVisible(true);
    // One loop lasts 2.5 s. Its closing call returns the hand and starts a separate 0.5 s fade-in,
    // which runs during the next loop's 1.0 s wait, so the hand is visible again before it moves.
    hint_hand->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1.0f), EaseIn::create(MoveTo::create(0.5f, kHintTarget), 0.5f),
        DelayTime::create(0.5f), FadeOut::create(0.5f),
        CallFunc::create(this, &EATING_PHASE::Move_Hint_Back_To_Original_Position))));
}

void EATING_PHASE::Move_Hint_Back_To_Original_Position()
{
    hint_hand->setPosition(kHintHome);
    hint_hand->runAction(FadeIn::create(0.5f));
}

void EATING_PHASE::Start_Main_Sound()
{
    Audio::get().playEffect("Hey feed your guest with the food.mp3");
}

// The actions are stopped before the move, because a loop still running would carry the hand back
// to its path.
void EATING_PHASE::parkHint()
{
    hint_hand->stopAllActions();
    hint_hand->setPosition(Vec2(10000, 10000));
}

// ---- touches ----

Vec2 EATING_PHASE::storeTouch(size_t index, const Touch* touch)
{
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    touch_points[index] = p;
    // Holds the last touch stored. With several touches the mouse joint therefore follows the last
    // one, while grab's search and the guest's look use touch_points[0]. A touch at (320, 160)
    // becomes (10, 5) in metres.
    physics_point = b2Vec2(p.x / kPtm, p.y / kPtm);
    return p;
}

// The cap keeps storeTouch inside touch_points: 12 touches count as 10.
size_t EATING_PHASE::slotCount(const TouchSet& touches)
{
    return std::min(touches.size(), static_cast<size_t>(kTouchSlots));
}

// Taps on the wall frames are handled before the grab and the guest's look, so a guest put on view
// by this touch is the one that turns to it.
void EATING_PHASE::touchesBegan(const TouchSet& touches)
{
    const size_t count = slotCount(touches);
    for (size_t index = 0; index < count; ++index)
        tapFramesAndPots(storeTouch(index, touches[index]));
    if (count == 0)
        return;
    grab(touch_points[0]);
    parkHint();
    // grab sets held_tag when it finds a piece. Otherwise the tag of the last piece held may still
    // stand, so a touch beside a dropped leftover raises the bag as well.
    if (held_tag > 1000)
        raiseWasteBag();
    faceFollow(touch_points[0], true);
}

void EATING_PHASE::touchesMoved(const TouchSet& touches)
{
    const size_t count = slotCount(touches);
    for (size_t index = 0; index < count; ++index) {
        const Vec2 p = storeTouch(index, touches[index]);
        if (scrubber_held == 1)
            scrubAt(p);
        // Checked anew for each touch: moveGlass can set the state to 2, and the remaining touches
        // of this event then leave the glass alone.
        if (glass_state == 1)
            moveGlass(p);
    }
    if (count == 0)
        return;
    // Scrubber_Action can clear drag_flag while a joint still exists; the joint then keeps its
    // last target.
    if (drag_flag && mouse_joint)
        mouse_joint->SetTarget(physics_point);
    faceFollow(touch_points[0], false);
}

// Lifting one finger ends the whole hold, whichever finger it was: piece, scrubber and carried
// glass are let go. held_tag is kept, so testHeld goes on watching a piece that was dropped or
// thrown.
void EATING_PHASE::touchesEnded(const TouchSet& touches)
{
    const size_t count = slotCount(touches);
    for (size_t index = 0; index < count; ++index)
        storeTouch(index, touches[index]);
    if (count == 0)
        return;
    releaseJoint();
    if (scrubber_held == 1)
        putScrubberBack();
    if (glass_state == 1)
        putGlassBack();
    lowerWasteBag();
    faceToRest();
    restartExpressions();
}

// ---- vegetables and waste pieces ----

void EATING_PHASE::Generate_Random_Vegetable()
{
    // Drawn before the check below, so a call that deals nothing still uses up a random number.
    // With pick_count 0 the index is 0 and the modulo is never reached.
    const int i = pick_count > 0 ? static_cast<int>(random32() % static_cast<uint32_t>(pick_count)) : 0;
    // vegetable_grabbed is 1 from the grab to the chew. Dealing in between would put a second
    // vegetable in play and change current_kind, which Generate_waste reads at the bite.
    if (eaten_count >= kGoal || vegetable_grabbed)
        return;
    current_kind = pick_table[i];
    switch (current_kind) {
    case 1: Add_Vegetable1(); break;
    case 2: Add_Vegetable2(); break;
    case 3: Add_Vegetable3(); break;
    case 4: Add_Vegetable4(); break;
    case 5: Add_Vegetable5(); break;
    default: break;
    }
    Audio::get().playEffect("Drad 1.mp3");
    // Reopens the bite test in testHeld for the new vegetable. The early return above leaves the
    // guards as they were.
    bite_guards[0] = 0;
    bite_guards[1] = 0;
}

void EATING_PHASE::Add_Vegetable1() { addVegetable(1); }
void EATING_PHASE::Add_Vegetable2() { addVegetable(2); }
void EATING_PHASE::Add_Vegetable3() { addVegetable(3); }
void EATING_PHASE::Add_Vegetable4() { addVegetable(4); }
void EATING_PHASE::Add_Vegetable5() { addVegetable(5); }

void EATING_PHASE::addVegetable(int kind)
{
    const KindFiles& files = kKindFiles[kind - 1];
    // n starts at 1, so the first carrot is tagged 101 and the first onion 301. While n stays
    // below 100 the kinds' tags cannot meet, and they stay under 1000, where the leftovers begin.
    const int n = ++vegetable_counters[kind - 1];
    addPiece(files.vegetable, files.spawn, n + 190, n + 100 * kind, vegetable_body_def, files.vegetableShape,
             files.vegetableBody);
}

// The sprite belongs to the layer's tree and the body keeps a plain pointer to it. update writes
// through that pointer each frame, so the sprite must not be removed before its body is destroyed.
void EATING_PHASE::addPiece(const char* picture, const Vec2& at, int z, int tag, b2BodyDef& def,
                            const char* shapeFile, const char* bodyName)
{
    Sprite* sprite = Sprite::create(picture);
    sprite->setPosition(at);
    addChild(sprite, z, tag);

    GB2ShapeCache* shapes = GB2ShapeCache::sharedGB2ShapeCache();
    shapes->addShapesWithFile(shapeFile);
    // def is shared between pieces, so position and user data must be set before CreateBody copies
    // them.
    def.position.Set(at.x / kPtm, at.y / kPtm);
    def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
    b2Body* body = world->CreateBody(&def);
    body->SetEnabled(true);
    body->SetAwake(true);
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(sprite);
    body->SetAngularVelocity(0.0f);
    // Until this call the body has no fixtures, and so no outline to collide with.
    shapes->addFixturesToBody(body, bodyName);
}

void EATING_PHASE::Generate_waste()
{
    switch (current_kind) {
    case 1: Add_Waste1(); break;
    case 2: Add_Waste2(); break;
    case 3: Add_Waste3(); break;
    case 4: Add_Waste4(); break;
    case 5: Add_Waste5(); break;
    default: break;
    }
    Audio::get().playEffect("Drad 3.mp3");
}

void EATING_PHASE::Add_Waste1() { addWaste(1); }
void EATING_PHASE::Add_Waste2() { addWaste(2); }
void EATING_PHASE::Add_Waste3() { addWaste(3); }
void EATING_PHASE::Add_Waste4() { addWaste(4); }
void EATING_PHASE::Add_Waste5() { addWaste(5); }

void EATING_PHASE::addWaste(int kind)
{
    const KindFiles& files = kKindFiles[kind - 1];
    // n + 1000 * kind starts at 1001 and lets testHeld get the kind back by division: the second
    // onion leftover is 3002, and 3002 / 1000 = 3.
    const int n = ++waste_counters[kind - 1];
    addPiece(files.waste, onView().lips()->getPosition(), n + 190, n + 1000 * kind, waste_body_def, files.wasteShape,
             files.wasteBody);
}

void EATING_PHASE::Character_Eat_Animation()
{
    Appreciation_Sound();
    Set_Dust_Position();
    LevelFrame::setOverlayVisible(this, true);

    Sprite* mouth = onView().lips();
    onView().chew();
    restart(food_left, mouth->getPosition());
    restart(food_right, mouth->getPosition());

    for (Sprite* crumb : crumbs) {
        // Chews take a clean crumb through 30, 60 and so on to 180 and 210, then to 250, where it
        // stays. These are multiples of 5, as scrubAt needs in order to land exactly on 0 with its
        // steps of 5.
        const int opacity = crumb->getOpacity();
        crumb->setOpacity(opacity < 200 ? opacity + 30 : 250);
    }
    Audio::get().playEffect("Chew food.mp3");
    scheduleOnce(&EATING_PHASE::Yumm_sound, 2.0f);

    // Cleared before the next deal is due, or Generate_Random_Vegetable would return at its check.
    vegetable_grabbed = 0;
    scheduleOnce(&EATING_PHASE::Generate_Random_Vegetable, 0.89f);
    // The bite is counted here and not in testHeld, so the count lags a bite by 0.3 s. The
    // equality holds once, at the 15th chew; the deal scheduled above then finds the goal reached
    // and adds nothing.
    if (++eaten_count == kGoal)
        scheduleOnce(&EATING_PHASE::Only_Waste_bag, 1.0f);
}

void EATING_PHASE::Appreciation_Sound()
{
    switch (praise_state) {
    case 1:
        Audio::get().playEffect("fabulous work.mp3");
        praise_state = 2;
        break;
    case 2:
        Audio::get().playEffect("they found the fruit delicious.mp3");
        praise_state = 3;
        break;
    case 3:
        Audio::get().playEffect("Yeppeeee they enjoyed it.mp3");
        praise_state = 4;
        break;
    case 4:
        Audio::get().playEffect("Yummyyy.mp3");
        praise_state = 1;
        break;
    default:
        break;
    }
}

void EATING_PHASE::Yumm_sound()
{
    Audio::get().playEffect("food muming.mp3");
}

// This also brings back crumbs that scrubAt moved away, so a chew dirties a scrubbed table again.
void EATING_PHASE::Set_Dust_Position()
{
    for (int i = 0; i < kCrumbs; ++i)
        crumbs[i]->setPosition(kCrumbPlaces[i]);
}

// From here the waste bag takes the place at x = 540. raiseWasteBag picks the same place once the
// goal is reached, and lowerWasteBag no longer acts.
void EATING_PHASE::Only_Waste_bag()
{
    carry_bag_front->setPosition(Vec2(540, 120));
    for (Sprite* half : {carry_bag_back, carry_bag_front}) {
        half->stopAllActions();
        half->runAction(EaseBackIn::create(MoveTo::create(0.5f, Vec2(540, -300))));
    }
    // A slide begun by raiseWasteBag or lowerWasteBag may still be running and would pull against
    // the new one.
    waste_bag_back->stopAllActions();
    waste_bag_front->stopAllActions();
    waste_bag_front->setPosition(Vec2(540, -320));
    for (Sprite* half : {waste_bag_back, waste_bag_front})
        half->runAction(Repeat::create(EaseBackIn::create(MoveTo::create(0.5f, Vec2(540, 120))), 5));
    startScrubberPulse();
}

void EATING_PHASE::raiseWasteBag()
{
    bags_raised = 1;
    const Vec2 to = eaten_count >= kGoal ? Vec2(540, 120) : Vec2(760, 120);
    for (Sprite* half : {waste_bag_back, waste_bag_front}) {
        half->stopAllActions();
        half->runAction(EaseBackOut::create(MoveTo::create(0.5f, to)));
    }
}

void EATING_PHASE::lowerWasteBag()
{
    // Without bags_raised, a touch that raised nothing would still send the bag on its way down.
    if (!bags_raised || eaten_count >= kGoal)
        return;
    bags_raised = 0;
    for (Sprite* half : {waste_bag_back, waste_bag_front}) {
        half->stopAllActions();
        // The 2 s wait gives a piece let go above the bag time to fall in, since testHeld still
        // follows it after the release.
        half->runAction(Sequence::create(DelayTime::create(2.0f),
                                         EaseBackOut::create(MoveTo::create(0.5f, Vec2(760, -150)))));
    }
}

// ---- dragging ----

void EATING_PHASE::grab(const Vec2& p)
{
    b2Body* body = PhysicsSupport::bodyAt(world, p, false);
    // With nothing under the finger, held_tag and an existing joint stay as they are.
    if (!body)
        return;
    // One joint at a time: a second finger's grab lets go of the first body.
    destroyJoint();
    mouse_joint = PhysicsSupport::makeMouseJoint(world, anchor_body, body, physics_point, 40000.0f, 2500.0f, 1.0f);
    drag_flag = true;

    held_tag = PhysicsSupport::spriteOf(body)->getTag();
    LevelFrame::setOverlayVisible(this, false);
    // Stops the piece from spinning round the point it is held by. It is not undone on release, so
    // a dropped piece keeps its angle.
    body->SetFixedRotation(true);
    Audio::get().playEffect("Drad 2.mp3");
    // The && makes the counter count leftover grabs alone, so the instruction is spoken at the
    // first of them and cuts off the effects already playing.
    if (held_tag > 1000 && ++first_waste_voice == 1) {
        Audio::get().stopAllEffects();
        Audio::get().playEffect("Collect the west part in the bag.mp3");
    }
    if (held_tag < 1000)
        vegetable_grabbed = 1;
}

void EATING_PHASE::destroyJoint()
{
    PhysicsSupport::destroyJoint(world, mouse_joint);
}

void EATING_PHASE::releaseJoint()
{
    // Without a joint there is nothing to undo: if testHeld ended the drag, it has already cleared
    // drag_flag and shown the overlay.
    if (!mouse_joint)
        return;
    drag_flag = false;
    destroyJoint();
    LevelFrame::setOverlayVisible(this, true);
}

// Walks the world's body list and compares sprite pointers. A sprite whose body has been destroyed
// gives null, which testHeld takes as nothing to do.
b2Body* EATING_PHASE::bodyOf(const Node* sprite) const
{
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
        if (PhysicsSupport::spriteOf(body) == sprite)
            return body;
    return nullptr;
}

// ---- frame ----

void EATING_PHASE::update(float dt)
{
    // Bodies are destroyed after this call, because Box2D does not allow it while the world is
    // locked inside Step.
    world->Step(dt, 25, 1);
    for (b2Body* body = world->GetBodyList(); body;) {
        // Taken before the tests, because body itself may be destroyed below.
        b2Body* next = body->GetNext();
        Sprite* sprite = PhysicsSupport::spriteOf(body);
        if (sprite) {
            const b2Vec2 p = body->GetPosition();
            sprite->setPosition(Vec2(p.x * kPtm, p.y * kPtm));
            // Radians to degrees, with the sign turned: Box2D angles grow counter-clockwise,
            // sprite rotation clockwise.
            sprite->setRotation(-body->GetAngle() * 57.29578f);
            // testHeld is called for each body that has a sprite, but it clears held_tag when it
            // returns one, so a frame destroys at most one body. A leftover's body created by a
            // bite goes to the head of Box2D's list, so this walk does not reach it.
            if (b2Body* gone = testHeld()) {
                // The held body may be the one the walk goes to next.
                if (gone == next)
                    next = next->GetNext();
                // Box2D frees the joints of a destroyed body; a pointer kept here would lead
                // releaseJoint to destroy the joint a second time.
                if (mouse_joint && mouse_joint->GetBodyB() == gone)
                    mouse_joint = nullptr;  // goes with its body
                world->DestroyBody(gone);
            }
        }
        body = next;
    }
}

// Works from held_tag and not from the joint, so a piece already let go still counts when it falls
// into the bag or meets the mouth. On success the sprite shrinks away by its own action, which
// update no longer disturbs because the body is gone.
b2Body* EATING_PHASE::testHeld()
{
    if (held_tag > 1000) {
        Sprite* held = dynamic_cast<Sprite*>(getChildByTag(held_tag));
        if (!held)
            return nullptr;
        held->setLocalZOrder(4500);
        // Overlapping boxes are enough; the piece need not be fully inside the bag.
        if (!held->getBoundingBox().intersectsRect(waste_bag_front->getBoundingBox()))
            return nullptr;
        b2Body* body = bodyOf(held);
        if (!body)
            return nullptr;
        // A joint on another body would be left pinned for good.
        if (mouse_joint && mouse_joint->GetBodyB() != body)
            destroyJoint();
        held->runAction(Sequence::create(MoveTo::create(0.2f, Vec2(waste_bag_front->getPositionX(), 150)),
                                         ScaleTo::create(0.2f, 0.0f)));
        // The division drops n: tag 4003 gives kind 4 and shows waste_icons[3].
        const int kind = held_tag / 1000;
        if (kind >= 1 && kind <= kKinds)
            waste_icons[kind - 1]->setVisible(true);
        drag_flag = false;
        held_tag = 0;
        LevelFrame::setOverlayVisible(this, true);
        ++bag_count;
        return body;
    }
    if (held_tag >= 1 && held_tag <= 999) {
        // With a vegetable as the last piece held, the bag is set back home each frame. Once the
        // goal is reached it belongs in the middle and is left there.
        if (eaten_count != kGoal) {
            waste_bag_back->setPosition(kWasteBagHome);
            waste_bag_front->setPosition(kWasteBagHome);
        }
        Sprite* held = dynamic_cast<Sprite*>(getChildByTag(held_tag));
        if (!held)
            return nullptr;
        const int guest = guest_on_view == 2 ? 1 : 0;
        const Vec2 mouth = onView().lips()->getPosition();
        // The order counts: the guard rises when the mouth point is inside the piece's box, and
        // just the step from 0 to 1 goes through.
        if (!held->getBoundingBox().containsPoint(mouth) || ++bite_guards[guest] != 1)
            return nullptr;
        b2Body* body = bodyOf(held);
        if (!body)
            return nullptr;
        if (mouse_joint && mouse_joint->GetBodyB() != body)
            destroyJoint();
        held->stopAllActions();
        held->runAction(Spawn::create(MoveTo::create(0.25f, mouth), ScaleTo::create(0.25f, 0.0f)));
        drag_flag = false;
        held_tag = 0;
        // The 0.3 s delay outlasts the 0.25 s shrink, so the chewing starts once the food is out
        // of sight. The leftover is made now, while current_kind still names the eaten vegetable.
        scheduleOnce(&EATING_PHASE::Character_Eat_Animation, 0.3f);
        Generate_waste();
        return body;
    }
    return nullptr;
}

// ---- the scrubber and the glass ----

void EATING_PHASE::Scrubber_Action()
{
    scrubber_held = 1;
    drag_flag = false;
    LevelFrame::setOverlayVisible(this, false);
    scrubber_sprite->stopAllActions();
    scrubber_sprite->setPosition(kScrubberHome);
    Audio::get().playEffect(kClick);
    scrubber_item->stopAllActions();
    scrubber_menu->setVisible(false);
    // Disabled as well as hidden, so a second finger cannot pick the scrubber up until
    // Scrubber_Action_2 brings the button back.
    scrubber_menu->setEnabled(false);
}

// Each moved touch lowers the crumbs under the scrubber by 5, so a crumb at 30 needs 6 such moves
// and one at 250 needs 50.
void EATING_PHASE::scrubAt(const Vec2& p)
{
    scrubber_sprite->setPosition(p);
    for (Sprite* crumb : crumbs) {
        if (!scrubber_sprite->getBoundingBox().intersectsRect(crumb->getBoundingBox()))
            continue;
        const int opacity = crumb->getOpacity();
        if (opacity != 0) {
            crumb->setOpacity(opacity - 5);
            // The looping sound is started at the first hit of a hold; Scrubber_Action_2 stops it
            // and sets the counter back to 0.
            if (++scrub_sound_counter == 1)
                Audio::get().playEffect("scrubber.mp3", true);
        } else {
            // A crumb already at 0 is moved off the table, so the scrubber no longer meets it.
            crumb->setPosition(kFarAway);
        }
        // All six crumbs are looked at, not just this one: the table is clean when the last of
        // them reaches 0.
        bool allClear = true;
        for (const Sprite* c : crumbs)
            allClear = allClear && c->getOpacity() == 0;
        if (!allClear)
            continue;
        clean_now = 1;
        Audio::get().stopAllEffects();
        crumb->setPosition(kFarAway);
        restart(small_burst, Vec2(221, 245));
        // Another crumb at 0 that still lies in its place can bring the loop here again in the
        // same hold; the counter keeps the burst sound to one.
        if (++clean_burst_counter == 1)
            Audio::get().playEffect(kSmallBurstSound);
    }
}

void EATING_PHASE::putScrubberBack()
{
    scrubber_held = 0;
    scrubber_sprite->stopAllActions();
    scrubber_sprite->runAction(MoveTo::create(0.5f, kScrubberHome));
    // The delay equals the length of the move, so the sprite is swapped for the button as it
    // arrives.
    scheduleOnce(&EATING_PHASE::Scrubber_Action_2, 0.5f);
}

void EATING_PHASE::Scrubber_Action_2()
{
    scrubber_sprite->stopAllActions();
    scrubber_sprite->setPosition(Vec2(2270, 86));
    Audio::get().stopAllEffects();
    scrub_sound_counter = 0;
    clean_burst_counter = 0;
    scrubber_menu->setVisible(true);
    scrubber_menu->setEnabled(true);
    LevelFrame::setOverlayVisible(this, true);
    // Scrubber_Action stopped the button's pulse, so it starts again if the food is finished but
    // this hold did not clear the table.
    if (!clean_now && eaten_count == kGoal)
        startScrubberPulse();
    // clean_now lasts for one hold; cleaned_flag keeps the result and stays 1 from then on.
    if (clean_now)
        cleaned_flag = 1;
    clean_now = 0;
}

void EATING_PHASE::startScrubberPulse()
{
    // A pulse already running is replaced, not doubled.
    scrubber_item->stopAllActions();
    scrubber_item->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.4f, 1.1f), ScaleTo::create(0.4f, 1.0f))));
}

void EATING_PHASE::Glass_Action()
{
    // glass_state is 0 while the glass stands on the table, 1 while a finger carries it and 2
    // while the guest drinks.
    glass_state = 1;
    glass_sprite->stopAllActions();
    glass_sprite->setPosition(kGlassHome);
    glass_sprite->setTexture("EATING_Glass_Full.png");
    Audio::get().playEffect("glass pick.mp3");
    LevelFrame::setOverlayVisible(this, false);
    glass_menu->setVisible(false);
    glass_menu->setEnabled(false);
}

void EATING_PHASE::moveGlass(const Vec2& p)
{
    glass_sprite->setPosition(p);
    const Rect glass = glass_sprite->getBoundingBox();
    // Either guest's lips will do, whichever is on view; the end position below depends on the one
    // on view.
    if (!glass.intersectsRect(guests[0].lips()->getBoundingBox()) &&
        !glass.intersectsRect(guests[1].lips()->getBoundingBox()))
        return;
    // Leaving state 1 takes the glass from the finger: touchesMoved no longer moves it and
    // touchesEnded no longer sends it back, so Glass_Empty alone returns it.
    glass_state = 2;
    glass_sprite->stopAllActions();
    const Vec2 to = guest_on_view == 2 ? Vec2(230, 400) : Vec2(230, 340);
    glass_sprite->runAction(Spawn::create(MoveTo::create(0.2f, to), RotateTo::create(0.2f, -50.0f)));
    Audio::get().playEffect("Drinking water.mp3");
    scheduleOnce(&EATING_PHASE::Glass_Empty, 0.8f);
}

void EATING_PHASE::putGlassBack()
{
    glass_state = 0;
    glass_sprite->stopAllActions();
    glass_sprite->runAction(MoveTo::create(0.5f, kGlassHome));
    scheduleOnce(&EATING_PHASE::Glass_Action_2, 0.5f);
}

void EATING_PHASE::Glass_Empty()
{
    glass_sprite->setTexture("EATING_Glass_Empty.png");
    // The turn (0.2 s) and the move (0.3 s) run side by side and are over before the glass is
    // parked 0.8 s later.
    glass_sprite->runAction(RotateTo::create(0.2f, 0.0f));
    glass_sprite->runAction(MoveTo::create(0.3f, kGlassHome));
    scheduleOnce(&EATING_PHASE::Glass_Action_2, 0.8f);
}

// Both ways back end here: 0.5 s after a release without a drink, or 0.8 s after Glass_Empty.
void EATING_PHASE::Glass_Action_2()
{
    glass_sprite->stopAllActions();
    glass_sprite->setPosition(Vec2(8000, 160));
    glass_state = 0;
    glass_menu->setVisible(true);
    glass_menu->setEnabled(true);
    LevelFrame::setOverlayVisible(this, true);
}

// ---- the end ----

void EATING_PHASE::Check_wastage_counter()
{
    // The conditions can come true in different orders, and the poll catches the last one
    // whichever it is: 15 pieces bagged, 15 bites chewed, the table scrubbed clean.
    if (bag_count < kGoal || cleaned_flag != 1 || eaten_count < kGoal)
        return;
    // Otherwise the poll would pass again 0.5 s later and add more bursts before Redirect_Scene
    // runs at 2.5 s.
    unschedule(&EATING_PHASE::Check_wastage_counter);
    ParticleSystem* burst = ParticleSystem::create("puzzleSuccess.plist");
    burst->setPosition(Vec2(512, 384));
    burst->setScale(1.0f);
    addChild(burst, 100);
    Audio::get().playEffect("VIEW_DONEParticle 2.mp3");
    scheduleOnce(&EATING_PHASE::Redirect_Scene, 2.5f);
}

void EATING_PHASE::Redirect_Scene()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}

// ---- the guests ----

void EATING_PHASE::showBear(int shirt)
{
    guest_on_view = 1;
    guests[0].setVisible(true);
    // shirt is 0 or 1 while the guest counts from 1: 0 shows shirt 1 and hides 2, 1 shows shirt 2
    // and hides 1.
    guests[0].shirt(shirt + 1)->setVisible(true);
    guests[0].shirt(2 - shirt)->setVisible(false);
    guests[1].setVisible(false);
}

void EATING_PHASE::Frame_Bear_1()
{
    showBear(0);
}

void EATING_PHASE::Frame_Bear_2()
{
    showBear(1);
}

void EATING_PHASE::Frame_Giraffe_1()
{
    guest_on_view = 2;
    guests[0].setVisible(false);
    guests[1].setVisible(true);
}

void EATING_PHASE::Frame_Giraffe_2()
{
    Frame_Giraffe_1();
}

void EATING_PHASE::Get_Point_for_Char1()
{
    guests[0].recordRest();
}

void EATING_PHASE::Get_Point_for_Char2()
{
    guests[1].recordRest();
}

// When a touch begins, the expression timer is stopped and the lips are put to rest, so no timed
// look starts while the guest follows the finger. touchesEnded starts the timer again.
void EATING_PHASE::faceFollow(const Vec2& p, bool began)
{
    if (began) {
        unschedule(&EATING_PHASE::Random_Expression);
        onView().restLips();
    }
    onView().follow(p);
}

void EATING_PHASE::faceToRest()
{
    onView().toRest();
}

// Unscheduling first keeps a single timer and makes the 3.5 s wait start over from this call.
void EATING_PHASE::restartExpressions()
{
    unschedule(&EATING_PHASE::Random_Expression);
    schedule(&EATING_PHASE::Random_Expression, 3.5f);
}

void EATING_PHASE::Eye_Animation_Char1()
{
    guests[0].blink();
}

void EATING_PHASE::Eye_Animation_Char2()
{
    guests[1].blink();
}

// expression_state names the look to play next. It is kept across touches, so the cycle goes on
// where it stopped.
void EATING_PHASE::Random_Expression()
{
    switch (expression_state) {
    case 1:
        Ear_Animation();
        expression_state = 2;
        break;
    case 2:
        Confused_Expression();
        expression_state = 3;
        break;
    case 3:
        Happy_Expression();
        expression_state = 1;
        break;
    default:
        break;
    }
}

void EATING_PHASE::Ear_Animation()
{
    onView().flapEars();
}

void EATING_PHASE::Confused_Expression()
{
    Audio::get().playEffect("Charactor motion 2.mp3");
    onView().lookPuzzled();
}

void EATING_PHASE::Happy_Expression()
{
    onView().lookHappy();
}

// The loop does not stop at a hit: if two frames' boxes both held the point, each would react and
// the later one would decide the guest.
void EATING_PHASE::tapFramesAndPots(const Vec2& p)
{
    for (int i = 0; i < 4; ++i) {
        Sprite* frame = frames[i];
        if (!frame->getBoundingBox().containsPoint(p))
            continue;
        frame->stopAllActions();
        frame->runAction(squashTo(0.7f, 1.0f));
        switch (i) {
        case 0: Frame_Bear_1(); break;
        case 1: Frame_Bear_2(); break;
        case 2: Frame_Giraffe_1(); break;
        default: Frame_Giraffe_2(); break;
        }
        Audio::get().playEffect(kSmallBurstSound);
        restart(small_burst, frame->getPosition());
    }
    if (pots[0]->getBoundingBox().containsPoint(p)) {
        pots[0]->stopAllActions();
        pots[0]->runAction(squashTo(1.2f, 1.0f));
        Audio::get().playEffect(kPotSound);
    }
    if (pots[1]->getBoundingBox().containsPoint(p)) {
        pots[1]->stopAllActions();
        pots[1]->runAction(squashTo(0.85f, 0.6f));
        Audio::get().playEffect(kPotSound);
    }
}

void EATING_PHASE::Wall_Frame_Effect()
{
    for (int i = 0; i < 4; ++i) {
        // A squash started by a tap is cut short here, and the new action still ends at scale 1.0.
        frames[i]->stopAllActions();
        if (kFrameDelays[i] > 0.0f)
            frames[i]->runAction(Sequence::create(DelayTime::create(kFrameDelays[i]), ScaleTo::create(0.2f, 0.7f),
                                                  ScaleTo::create(0.2f, 1.0f)));
        else
            frames[i]->runAction(squashTo(0.7f, 1.0f));
    }
}

// ---- views ----

EATING_PHASE_Guest& EATING_PHASE::onView()
{
    // A value other than 2, including the 0 held during set-up, means the first guest, so the
    // index stays in range.
    return guests[guest_on_view == 2 ? 1 : 0];
}

// Counts vegetables dealt, not eaten, so the sum over the kinds can run ahead of eatenCount.
int EATING_PHASE::vegetableCount(int kind) const
{
    return kind >= 1 && kind <= kKinds ? vegetable_counters[kind - 1] : 0;
}

// Counts leftovers made at the mouth; bagCount tells how many pieces reached the bag.
int EATING_PHASE::wasteCount(int kind) const
{
    return kind >= 1 && kind <= kKinds ? waste_counters[kind - 1] : 0;
}

const EATING_PHASE_Guest* EATING_PHASE::guest(int n) const
{
    return n == 1 || n == 2 ? &guests[n - 1] : nullptr;
}

Sprite* EATING_PHASE::lips(int n) const
{
    return guest(n) ? guest(n)->lips() : nullptr;
}

Layer* EATING_PHASE::guestBodyLayer(int n) const
{
    return guest(n) ? guest(n)->body() : nullptr;
}

Layer* EATING_PHASE::guestHeadLayer(int n) const
{
    return guest(n) ? guest(n)->head() : nullptr;
}

// Shirts are asked of the first guest; n is passed on without a range check here.
Sprite* EATING_PHASE::shirt(int n) const
{
    return guests[0].shirt(n);
}

Sprite* EATING_PHASE::crumb(int n) const
{
    return n >= 1 && n <= kCrumbs ? crumbs[n - 1] : nullptr;
}

// Frames count from 1 here but from 0 in tapFramesAndPots, where indexes 0 and 1 bring the first
// guest and 2 and 3 the second.
Sprite* EATING_PHASE::wallFrame(int n) const
{
    return n >= 1 && n <= 4 ? frames[n - 1] : nullptr;
}

Sprite* EATING_PHASE::pot(int n) const
{
    return n >= 1 && n <= 2 ? pots[n - 1] : nullptr;
}

Sprite* EATING_PHASE::wasteIcon(int kind) const
{
    return kind >= 1 && kind <= kKinds ? waste_icons[kind - 1] : nullptr;
}

// The upper bound comes from the chosen guest's own followerCount, so an index good for one guest
// need not be good for the other.
Sprite* EATING_PHASE::follower(int n, int i) const
{
    const EATING_PHASE_Guest* g = guest(n);
    return g && i >= 0 && i < g->followerCount() ? g->follower(i) : nullptr;
}

// Out of range gives a default Vec2, which looks like a real position; follower with the same
// arguments returns null and tells the cases apart.
Vec2 EATING_PHASE::restPosition(int n, int i) const
{
    const EATING_PHASE_Guest* g = guest(n);
    return g && i >= 0 && i < g->followerCount() ? g->restPosition(i) : Vec2();
}
