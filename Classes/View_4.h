// Level 4: tractor, helicopter and harvester on a scrolling field two screens wide.
#pragma once

#include <box2d/box2d.h>

#include "LevelLayer.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
class Animation;
class ParticleSystem;
class Scene;
class Sprite;
}

class MyContactListener;
class Setting_Button;

// The layer owns its Box2D world (bodies, joints) and its contact listener for its whole life;
// sprites and particle systems are its children. Every call belongs to the frame-loop thread.
class View_4 : public LevelLayer<View_4> {
public:
    // Sprite counts: every seed and wheat exists, only the first kSeedsPlaced / kWheatPlaced
    // stand on the field; the rest stay hidden far off it.
    static constexpr int kSeeds = 550;
    static constexpr int kSeedsPlaced = 492;
    static constexpr int kWheat = 550;
    static constexpr int kWheatPlaced = 182;
    // Trash items the plough picks up.
    static constexpr int kTrash = 7;
    // Tag of the current vehicle's chassis sprite.
    static constexpr int kChassisTag = 5;
    // Design units per metre.
    static constexpr float kPtm = 32.0f;

    // The set-up step: the common frame, the world, the scenery, the tractor and the helicopter;
    // false only when the layer's own set-up fails.
    bool init() override;

    // Camera, probes, the step changes, the physics step with the sprite sync, the completion.
    void update(float dt) override;
    // Each works with the first touch of the set it is given (an empty set is ignored).
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // Every frame: keeps the settings overlay at the same place on screen while the field scrolls.
    void Setting_position(float dt);

    // The vehicles. car_body_create builds a chassis at design (x, y) facing by harvester_mode;
    // the part makers add the tractor's or the harvester's pieces to the current chassis.
    void car_body_create(float x, float y);
    void tractor_body_part_create();
    void Harveste_body_part_create();
    void car_helicopter_create();

    // Wheel-motor settings of the current vehicle; nothing while it has no joints.
    void Accelerate_method();
    void Reverse_method();
    void break_method();

    // The helicopter step starts (2.2 s after the tractor left).
    void start_water_tag();
    // The harvester step starts (end of the helicopter step's pan).
    void Harvester_View_Start();
    // Touches back on after the first pan of the helicopter step.
    void Touch_on();
    // One-shot end of the level: the level map through a 0.5 s fade.
    void Redirect_scene();

    // Every 3.0 s: the scenery's own animations, by chance.
    void Effect_of_phase(float dt);

    // -- state, read by tests: pointers stay owned by the layer (nodes) or the world (Box2D) --
    engine::Vec2 touch_point;
    engine::ParticleSystem* success_particles = nullptr;
    b2World* world = nullptr;
    b2Body* ground_body = nullptr;
    b2BodyDef ground_def;
    b2Body* left_wall_body = nullptr;
    b2BodyDef left_wall_def;
    MyContactListener* contact_listener = nullptr;
    b2Body* right_wall_body = nullptr;
    b2BodyDef right_wall_def;
    bool field_panned = false;
    unsigned int crane_loop_id = 0, harvester_loop_id = 0, helicopter_loop_id = 0, rain_loop_id = 0;
    b2Body* chassis_body = nullptr;
    b2Body* front_wheel_body = nullptr;
    b2Body* back_wheel_body = nullptr;
    b2Body* front_axle_body = nullptr;
    b2Body* back_axle_body = nullptr;
    b2PrismaticJoint* front_axle_joint = nullptr;
    b2PrismaticJoint* back_axle_joint = nullptr;
    b2RevoluteJoint* front_wheel_joint = nullptr;
    b2RevoluteJoint* back_wheel_joint = nullptr;
    engine::Sprite* chassis_sprite = nullptr;
    engine::Sprite* seed_probe = nullptr;
    engine::Sprite* plough = nullptr;
    engine::Sprite* plough_probe = nullptr;
    engine::Sprite* silencer = nullptr;
    engine::Sprite* pump = nullptr;
    // Picture holders, never in the scene: retained here.
    engine::RefPtr<engine::Sprite> chassis_picture, front_tire_picture, back_tire_picture;
    engine::ParticleSystem* feed_particles = nullptr;
    engine::Sprite* front_wheel_sprite = nullptr;
    engine::Sprite* back_wheel_sprite = nullptr;
    bool tractor_active = false;
    bool level_done = false;
    engine::Sprite* sky = nullptr;
    bool wow_played = false;
    engine::Sprite* view_front = nullptr;
    engine::Sprite* view_back = nullptr;
    engine::Sprite* trees2[4] = {};
    engine::Sprite* trees3[4] = {};
    engine::ParticleSystem* orange_leaves = nullptr;
    engine::ParticleSystem* pain_leaves = nullptr;
    // The newest one; it may already have finished and left the layer.
    engine::RefPtr<engine::ParticleSystem> green_design;
    engine::Vec2 trees3_rest_scale[4];
    engine::Sprite* trees1[4] = {};
    engine::Vec2 trees1_rest_scale[4];
    engine::Vec2 trees2_rest_scale[4];
    engine::Sprite* cutter_stand_back = nullptr;
    engine::Sprite* harvester_overlay = nullptr;
    engine::Sprite* cutter = nullptr;
    engine::Sprite* cutter_probe = nullptr;
    engine::Sprite* cutter_stand_front = nullptr;
    engine::Sprite* harvester_silencer = nullptr;
    bool harvester_mode = false;
    bool helicopter_held = false, helicopter_gone = false;
    bool tractor_done = false, watering_done = false, tractor_gone = false;
    engine::RefPtr<engine::Animation> big_rotor_animation, small_rotor_animation;
    engine::Sprite* helicopter = nullptr;
    engine::Sprite* rain_probe = nullptr;
    engine::Sprite* big_rotor = nullptr;
    engine::Sprite* small_rotor = nullptr;
    engine::ParticleSystem* rain_particles = nullptr;
    bool watering_started = false, tractor_locked = false;
    engine::Sprite* back_land = nullptr;
    engine::Sprite* seeds[kSeeds] = {};
    engine::Sprite* wheat[kWheat] = {};
    int grown_count = 0;
    engine::Sprite* front_land = nullptr;
    engine::Sprite* front_grass = nullptr;
    // The newest corner-tree burst; it may already have finished and left the layer.
    engine::RefPtr<engine::ParticleSystem> green_leaves;
    engine::Sprite* left_tree = nullptr;
    engine::Sprite* right_tree = nullptr;
    engine::Sprite* fence = nullptr;
    engine::Sprite* slopes[3] = {};
    engine::Sprite* house_shadows[2] = {};
    engine::Sprite* houses[2] = {};
    engine::Sprite* small_fences[4] = {};
    engine::Sprite* pig = nullptr;
    engine::Sprite* stone = nullptr;
    engine::Sprite* frog = nullptr;
    engine::Sprite* sheep = nullptr;
    engine::Sprite* pond = nullptr;
    engine::Sprite* lily_leaves[3] = {};
    engine::Sprite* trash[kTrash] = {};
    engine::Sprite* trash_boxes[kTrash] = {};
    // A wheat once cut is never cut again (its fade restarts at full opacity on its first frame).
    bool wheat_cut[kWheat] = {};

protected:
    friend class MadeLayer<View_4>;
    // Out of line: the members' RefPtrs need their complete types.
    View_4();
    ~View_4() override;

private:
    // Set-up: the scenery with its animations, then the ground and the left wall.
    void createScenery();
    void createGround();

    void setWheelMotors(float frontSpeed, float frontTorque, float backSpeed, float backTorque);
    void cameraRule();
    void syncBodies();
    void checkCompletion();
    void tractorLeaves();
    void helicopterStep();
    void growWheat(engine::Sprite* w, float delay);
    void faceHelicopter(bool right);
    void cornerLeaves(const engine::Vec2& corner);
    void leftTreeShake();
    void treeSquash(int kind, int k, int greenDesignZ);
    void houseSquash(engine::Sprite* pair[2], int k);
    void fenceRattle(int k);

    // The settings overlay (a child, tag 900), also kept in a shared global.
    Setting_Button* setting_overlay = nullptr;
};
