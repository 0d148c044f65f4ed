// Level 1: sow, grow and harvest five kinds of vegetable in twelve holes (free play).
#pragma once

#include <box2d/box2d.h>

#include <map>

#include "LevelLayer.h"
#include "engine/math.h"

namespace engine {
class Animation;
class ParticleSystem;
class Scene;
class Sprite;
}

// The layer owns its Box2D world (bodies, joints) for its whole life; every call belongs to the
// frame-loop thread.
class Growing_Phase : public LevelLayer<Growing_Phase> {
public:
    // The garden: 4 rows x 3 columns of holes, 5 kinds of vegetable, 30 pairs of clouds, 4 rays.
    static constexpr int kRows = 4;
    static constexpr int kColumns = 3;
    static constexpr int kKinds = 5;
    static constexpr int kCloudPairs = 30;
    static constexpr int kRays = 4;
    // Touch points kept per event; a touch further down the set is ignored.
    static constexpr int kTouchSlots = 35;
    // Design units per metre.
    static constexpr float kPtm = 32.0f;

    // The set-up step: the common level frame, then the garden; false only when the layer's own
    // set-up fails.
    bool init() override;

    // White-out of the raining clouds, then the physics step, the bodies' sprites and bagging.
    void update(float dt) override;
    // Each walks the touches in set order (the first kTouchSlots only) and routes them.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // The spoken welcome, 1.0 s after set-up.
    void Start_Sound();
    // The orange tree's squash and its falling leaves.
    void Tree_Leaf_Effect();

    // Builds the five seed bags on their slots (set-up only).
    void Create_Carosal();
    // Turn the carousel one step: the right (forward) or the left (backward) bag comes to the
    // middle and is selected; touches are off for 0.3 s.
    void Move_Forward();
    void Move_Backward();
    // Slot k := where bag k stands now (0.3 s after a turn).
    void Shift_Position();
    // Clears the five seed flags.
    void noseed_selected();
    // Touches back on after a turn.
    void set_touch_enabled();
    // The sparkle sound of a growing plant.
    void Plant_Growing_Sound();

    // Sends the next pair of clouds across the sky (every 8 s).
    void cloud_move();
    // Big / small cloud i (1..30) turned white: it stops raining and drifts away for good.
    void cloud_gets_white(int i);
    void smallcloud_gets_white(int i);
    // Clears the sun lock 0.5 s after a tap on the sun.
    void Set_counter();

    // One rain (rain = true) or sun step at probe point p, for every hole whose growing plant
    // holds p: a plant never takes two steps of the same kind in a row; a grown one only hops.
    void apply_growth(const engine::Vec2& p, bool rain);

    // The vegetable of `kind` (1..5) pulled out of hole (row, column) at design point (x, y):
    // a falling body with the praise of the harvest counter.
    void add_vegetable(int row, int column, float x, float y, int kind);

    // -- views for tests and tools: the pointers stay owned by the layer (valid while it lives);
    //    rows, columns, kinds, bags, rays and clouds count from 1, out of range gives null/false --
    float plantBaseScale() const { return plant_base_scale; }
    engine::Sprite* plant(int row, int column, int kind) const;
    engine::Sprite* holeMarker(int row, int column) const;
    engine::Sprite* fertiliserMark(int row, int column) const;
    bool isHoleFree(int row, int column) const;
    bool isHoleFertilised(int row, int column) const;
    engine::Sprite* bigSeed() const { return big_seed; }
    bool isSeedHeld() const { return seed_held; }
    // The selected kind 1..5 (0 when none).
    int selectedKind() const;
    engine::Sprite* seedBag(int k) const;
    engine::Sprite* fertiliserBag() const { return fertiliser_bag; }
    bool isFertiliserHeld() const { return fertiliser_held; }
    engine::Sprite* sunFace() const { return sun_face; }
    engine::Sprite* rayRing() const { return ray_ring; }
    engine::Sprite* ray(int k) const;
    engine::Sprite* cloud(int i, bool big) const;
    engine::Sprite* cloudWhite(int i, bool big) const;
    bool isCloudRaining(int i, bool big) const;
    bool isCloudDone(int i, bool big) const;
    engine::Sprite* carryBagFront() const { return carry_bag_front; }
    engine::Sprite* vegetableIcon(int kind) const;
    int harvestCounter() const { return harvest_counter; }
    b2World* physicsWorld() const { return world; }
    b2MouseJoint* mouseJoint() const { return mouse_joint; }
    engine::Sprite* house() const { return house_sprite; }
    engine::Sprite* fence() const { return fence_sprite; }
    engine::Sprite* orangeTree() const { return orange_tree; }

protected:
    friend class MadeLayer<Growing_Phase>;
    Growing_Phase() = default;
    ~Growing_Phase() override;

private:
    struct Hole {
        engine::Sprite* marker = nullptr;
        engine::Sprite* hit_area = nullptr;
        engine::Sprite* fertiliser_mark = nullptr;
        engine::ParticleSystem* grow_particle = nullptr;
        engine::Sprite* plants[kKinds] = {};
        engine::Vec2 plant_home[kKinds];
        engine::Vec2 position;
        bool free_flag = false;
        bool fertilised = false;
        bool rain_flag = false;
        bool sun_flag = false;
    };
    struct Cloud {
        engine::Sprite* sprite = nullptr;
        engine::Sprite* curtain = nullptr;
        engine::Sprite* body = nullptr;
        engine::Sprite* shadow = nullptr;
        engine::Sprite* white = nullptr;
        engine::ParticleSystem* rain = nullptr;
        engine::Sprite* probe = nullptr;
        bool raining = false;
        bool done = false;
    };

    void createWorld();
    void createScenery();
    void createSun();
    void createHoles();
    void createClouds();
    void createFertiliser();
    void createCarryBag();
    Cloud makeCloud(int i, bool big);

    void touchBegan(int touchId, const engine::Vec2& p, bool& stop);
    void touchMoved(int touchId, const engine::Vec2& p);
    void touchEnded(int touchId);

    // One turn of the carousel: each seed shows at its bag turned to seedRotation, the bag at x
    // chosenX gives its seed, and bag k moves to slot k + shift.
    void turnCarousel(float seedRotation, float chosenX, int shift);
    void squash(engine::Node* node);
    void tapSun();
    // Returns false when the handler must stop (the touch owns a cloud or a ray already).
    bool pickUpClouds(int touchId, const engine::Vec2& p);
    bool takeRays(int touchId, const engine::Vec2& p);
    void takeVegetable(const engine::Vec2& p);
    void dragCloud(Cloud& c, const engine::Vec2& p);
    void letCloudGo(Cloud& c, int touchId);
    void pullRay(int k, const engine::Vec2& p);
    void letRayGo(int k);
    void sowSeed();
    void useFertiliser();
    void bagVegetable(b2Body* body, engine::Sprite* sprite);
    void whiteOut(Cloud& c, int i, bool big);
    void sendCloudAway(Cloud& c);
    void destroyJoint();
    void setMarkersVisible(bool visible);
    void showRain(Cloud& c, bool on);
    void stopRainLoop(int touchId);
    bool ownsCloudOrRay(int touchId, bool countRays) const;
    // The first kind (0-based) growing in the hole whose box holds p / meets r, or -1.
    int growingKindAt(const Hole& h, const engine::Vec2& p) const;
    int growingKindMeeting(const Hole& h, const engine::Rect& r) const;
    void runGrowthStep(engine::Sprite* plant, float step);

    Hole holes[kRows][kColumns];
    Cloud clouds[kCloudPairs][2];  // [i][0] big, [i][1] small
    engine::Size window_size;
    float plant_base_scale = 0.0f;
    engine::Vec2 touch_points[kTouchSlots];
    b2Vec2 physics_point{0.0f, 0.0f};

    b2World* world = nullptr;
    b2Body* anchor_body = nullptr;
    b2BodyDef vegetable_body_def;
    b2MouseJoint* mouse_joint = nullptr;
    bool joint_flag = false;

    bool seed_flags[kKinds] = {};
    engine::Sprite* bags[kKinds] = {};
    engine::Sprite* bag_seeds[kKinds] = {};
    engine::Sprite* bag_fronts[kKinds] = {};
    engine::Vec2 slots[kKinds];
    engine::Sprite* big_seed = nullptr;
    bool seed_held = false;

    engine::Sprite* fertiliser_bag = nullptr;
    bool fertiliser_held = false;
    bool fertiliser_used = false;

    engine::Sprite* sun_face = nullptr;
    engine::Sprite* ray_ring = nullptr;
    engine::Sprite* rays[kRays] = {};
    engine::Sprite* ray_tips[kRays] = {};
    bool ray_held[kRays] = {};
    int sun_lock = 0;
    engine::Animation* blink_animation = nullptr;  // retained
    int cloud_counter = 0;

    engine::Sprite* carry_bag_front = nullptr;
    engine::Sprite* bag_front = nullptr;
    engine::Sprite* vegetable_icons[kKinds] = {};
    int harvest_counter = 0;

    engine::Sprite* house_sprite = nullptr;
    engine::Sprite* orange_tree = nullptr;
    engine::Sprite* fence_sprite = nullptr;
    engine::ParticleSystem* leaf_particle = nullptr;

    unsigned int sun_voice_id = 0;
    unsigned int rain_sound_id = 0;
    std::map<int, unsigned int> rain_loop_ids;  // by touch id
};
