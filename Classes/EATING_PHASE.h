// Level 3: feed a guest at the table and clean up.
#pragma once

#include <box2d/box2d.h>

#include "EATING_PHASE_Guest.h"
#include "LevelLayer.h"
#include "engine/math.h"

namespace engine {
class Animation;
class Layer;
class Menu;
class MenuItemImage;
class ParticleSystem;
class Scene;
class Sprite;
}

class Setting_Button;

// The layer owns its Box2D world (bodies, joints) for its whole life; every call belongs to the
// frame-loop thread.
class EATING_PHASE : public LevelLayer<EATING_PHASE> {
public:
    // Kinds 1 carrot, 2 tomato, 3 onion, 4 potato, 5 pumpkin.
    static constexpr int kKinds = 5;
    // Bites (and waste pieces in the bag) that finish the level.
    static constexpr int kGoal = 15;
    static constexpr int kCrumbs = 6;
    // Touch points kept per event; a touch further down the set is ignored.
    static constexpr int kTouchSlots = 10;
    // Design units per metre.
    static constexpr float kPtm = 32.0f;

    // The set-up step: the common level frame, the dining room, the guests and the world.
    bool init() override;

    // Steps the world, places the bodies' sprites and tests the held piece (bite, bag).
    void update(float dt) override;
    // Each walks the touches in set order (the first kTouchSlots only), then acts on the
    // first touch point or the last one, as each step needs.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // -- the hint and the opening voice (1.0 s after set-up) --
    // The hand loops from the carry bag towards the mouth until the first touch parks it.
    void Start_Hint_Animation();
    void Move_Hint_Back_To_Original_Position();
    void Start_Main_Sound();

    // -- vegetables, bites and waste pieces --
    // The next vegetable, unless 15 are eaten or one is grabbed and not yet eaten.
    void Generate_Random_Vegetable();
    // A vegetable of kind 1..5 into the carry bag.
    void Add_Vegetable1();
    void Add_Vegetable2();
    void Add_Vegetable3();
    void Add_Vegetable4();
    void Add_Vegetable5();
    // The waste piece of the current kind, from the lips of the guest on view.
    void Generate_waste();
    // A waste piece of kind 1..5 at the lips of the guest on view.
    void Add_Waste1();
    void Add_Waste2();
    void Add_Waste3();
    void Add_Waste4();
    void Add_Waste5();
    // The chew, 0.3 s after a bite: praise, crumbs, lips, counters.
    void Character_Eat_Animation();
    // The next of the four praise voices, in turn.
    void Appreciation_Sound();
    // The yum sound, 2.0 s after a chew.
    void Yumm_sound();
    // 1.0 s after the 15th chew: the carry bag leaves, the waste bag takes its place.
    void Only_Waste_bag();
    // The six crumbs to their places on the table; their opacity stays.
    void Set_Dust_Position();

    // -- the scrubber, the glass and the end --
    // Menu members: run when a finger goes down on the button.
    void Scrubber_Action();
    void Glass_Action();
    // 0.5 s after the scrubber is put back: the button again, and the clean table counted.
    void Scrubber_Action_2();
    // 0.8 s after the guest starts drinking: the empty glass goes back.
    void Glass_Empty();
    // The glass parked and its button back.
    void Glass_Action_2();
    // Every 0.5 s: ends the level once the goal holds.
    void Check_wastage_counter();
    // One-shot end of the level: the level map through a 0.5 s fade.
    void Redirect_Scene();

    // -- the guests (each an EATING_PHASE_Guest; these members act on the one on view) --
    // Guest 1 in shirt 1 / shirt 2, or guest 2 (both giraffe frames), on view.
    void Frame_Bear_1();
    void Frame_Bear_2();
    void Frame_Giraffe_1();
    void Frame_Giraffe_2();
    // Record the followers' rest positions (set-up).
    void Get_Point_for_Char1();
    void Get_Point_for_Char2();
    // A blink of each guest (every 3.0 s, whichever is on view).
    void Eye_Animation_Char1();
    void Eye_Animation_Char2();
    // Every 3.5 s while no finger is down: ear flap, puzzled look, happy look, in turn.
    void Random_Expression();
    void Ear_Animation();
    void Confused_Expression();
    void Happy_Expression();
    // Every 5.0 s: a squash rippling over the four wall frames.
    void Wall_Frame_Effect();

    // -- views for tests and tools: pointers stay owned by the layer (valid while it lives);
    //    kinds, guests, crumbs and frames count from 1, out of range gives null --
    b2World* physicsWorld() const { return world; }
    b2Body* anchorBody() const { return anchor_body; }
    b2MouseJoint* mouseJoint() const { return mouse_joint; }
    bool isDragging() const { return drag_flag; }
    int heldTag() const { return held_tag; }
    int currentKind() const { return current_kind; }
    int eatenCount() const { return eaten_count; }
    int bagCount() const { return bag_count; }
    int cleanedFlag() const { return cleaned_flag; }
    int guestOnView() const { return guest_on_view; }
    int praiseState() const { return praise_state; }
    int expressionState() const { return expression_state; }
    int glassState() const { return glass_state; }
    int scrubberHeld() const { return scrubber_held; }
    int vegetableCount(int kind) const;
    int wasteCount(int kind) const;
    engine::Sprite* lips(int guest) const;
    engine::Layer* guestBodyLayer(int guest) const;
    engine::Layer* guestHeadLayer(int guest) const;
    engine::Sprite* shirt(int n) const;
    engine::Sprite* crumb(int n) const;
    engine::Sprite* wallFrame(int n) const;
    engine::Sprite* pot(int n) const;
    engine::Sprite* wasteIcon(int kind) const;
    // Follower i (0-based) of a guest and its rest position.
    engine::Sprite* follower(int guest, int i) const;
    engine::Vec2 restPosition(int guest, int i) const;
    engine::Sprite* wasteBagBack() const { return waste_bag_back; }
    engine::Sprite* wasteBagFront() const { return waste_bag_front; }
    engine::Sprite* carryBagBack() const { return carry_bag_back; }
    engine::Sprite* carryBagFront() const { return carry_bag_front; }
    engine::Sprite* scrubberSprite() const { return scrubber_sprite; }
    engine::Sprite* glassSprite() const { return glass_sprite; }
    engine::Menu* scrubberMenu() const { return scrubber_menu; }
    engine::Menu* glassMenu() const { return glass_menu; }
    engine::MenuItemImage* scrubberItem() const { return scrubber_item; }
    engine::MenuItemImage* glassItem() const { return glass_item; }
    engine::Sprite* hintHand() const { return hint_hand; }
    engine::ParticleSystem* successBurst() const { return small_burst; }

protected:
    friend class MadeLayer<EATING_PHASE>;
    EATING_PHASE() = default;
    ~EATING_PHASE() override;

private:
    // Set-up and the hint.
    void createWorld();
    void createRoom();
    void createTableThings();
    void createParticles();
    void parkHint();

    // Vegetables, bites and waste pieces.
    void addVegetable(int kind);
    void addWaste(int kind);
    // A new sprite of picture at `at` (z, tag) on a new body from def with the fixtures of
    // bodyName in shapeFile.
    void addPiece(const char* picture, const engine::Vec2& at, int z, int tag, b2BodyDef& def,
                  const char* shapeFile, const char* bodyName);
    void raiseWasteBag();
    void lowerWasteBag();
    void grab(const engine::Vec2& p);
    void destroyJoint();
    void releaseJoint();
    b2Body* bodyOf(const engine::Node* sprite) const;
    // Bite or bag test of the held piece; returns the body to destroy (or null).
    b2Body* testHeld();

    // Keeps touch `index` of the event (in the layer's own space) and its metres; returns the point.
    engine::Vec2 storeTouch(size_t index, const engine::Touch* touch);
    // How many touches of the set the level keeps (the first kTouchSlots).
    static size_t slotCount(const engine::TouchSet& touches);

    // The scrubber and the glass.
    void scrubAt(const engine::Vec2& p);
    void putScrubberBack();
    void startScrubberPulse();
    void moveGlass(const engine::Vec2& p);
    void putGlassBack();

    // The guests and the wall.
    // The bear with shirt 0 or 1, the giraffe hidden.
    void showBear(int shirt);
    void faceFollow(const engine::Vec2& p, bool began);
    void faceToRest();
    void restartExpressions();
    void tapFramesAndPots(const engine::Vec2& p);
    EATING_PHASE_Guest& onView();
    // Guest 1 or 2; null for any other number.
    const EATING_PHASE_Guest* guest(int n) const;

    // The settings overlay (a child, tag 900), also kept in a shared global.
    Setting_Button* setting_overlay = nullptr;

    // -- state --
    engine::Vec2 touch_points[kTouchSlots];
    b2Vec2 physics_point{0.0f, 0.0f};
    int pick_table[5] = {};
    int pick_count = 0;
    int current_kind = 0;
    b2World* world = nullptr;
    b2Body* anchor_body = nullptr;
    b2BodyDef vegetable_body_def;
    b2BodyDef waste_body_def;
    bool drag_flag = false;
    b2MouseJoint* mouse_joint = nullptr;
    int held_tag = 0;
    int vegetable_counters[kKinds] = {};
    int waste_counters[kKinds] = {};
    int bite_guards[2] = {};
    int eaten_count = 0;
    int bag_count = 0;
    int cleaned_flag = 0;
    int vegetable_grabbed = 0;
    int first_waste_voice = 0;
    int praise_state = 1;
    int expression_state = 1;
    int guest_on_view = 0;
    int bags_raised = 0;
    int scrubber_held = 0;
    int glass_state = 0;
    int clean_now = 0;
    int scrub_sound_counter = 0;
    int clean_burst_counter = 0;

    // -- the scene --
    EATING_PHASE_Guest guests[2];
    engine::Layer* front_layer = nullptr;
    engine::Sprite* pots[2] = {};
    engine::Sprite* waste_bag_back = nullptr;
    engine::Sprite* waste_bag_front = nullptr;
    engine::Sprite* waste_icons[kKinds] = {};
    engine::Sprite* carry_bag_back = nullptr;
    engine::Sprite* carry_bag_front = nullptr;
    engine::Menu* scrubber_menu = nullptr;
    engine::MenuItemImage* scrubber_item = nullptr;
    engine::Menu* glass_menu = nullptr;
    engine::MenuItemImage* glass_item = nullptr;
    engine::Sprite* scrubber_sprite = nullptr;
    engine::Sprite* glass_sprite = nullptr;
    engine::Sprite* frames[4] = {};
    engine::Sprite* hint_hand = nullptr;
    engine::Sprite* crumbs[kCrumbs] = {};
    engine::ParticleSystem* food_left = nullptr;
    engine::ParticleSystem* food_right = nullptr;
    engine::ParticleSystem* small_burst = nullptr;
};
