// Level 5: feed vegetable waste to the compost bugs and carry the manure (free play).
#pragma once

#include <box2d/box2d.h>

#include "LevelLayer.h"
#include "engine/math.h"

namespace engine {
class ParticleSystem;
class Scene;
class Sprite;
}

// The layer owns its Box2D world (bodies and the one mouse joint) for its whole life; every call
// belongs to the frame-loop thread.
class FERTILISER_PHASE : public LevelLayer<FERTILISER_PHASE> {
public:
    // Five kinds of waste, three bugs, eight heap pieces.
    static constexpr int kKinds = 5;
    static constexpr int kBugs = 3;
    static constexpr int kHeapPieces = 8;
    // Touch points kept per event; a touch further down the set is ignored.
    static constexpr int kTouchSlots = 10;
    // Design units per metre.
    static constexpr float kPtm = 32.0f;
    // At most this many manure portions are carried in one run.
    static constexpr int kMaxPortions = 10;

    // The set-up step: the common level frame, the world, the compost corner and its timers;
    // false only when the layer's own set-up fails.
    bool init() override;

    // Steps the world, moves the waste sprites with their bodies and lets the peeping bug eat.
    void update(float dt) override;
    // Each refreshes the points of the event (the first kTouchSlots touches only), then runs its
    // steps in the level's order.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // -- the heap and its bugs (timers of the set-up step) --
    // Each bug shows the other of its two pictures (every 1.0 s).
    void Change_Bug1_Texture();
    void Change_Bug2_Texture();
    void Change_Bug3_Texture();
    // The closed eyes show for 0.3 s (every 3.0 s).
    void Dump_Eye_Blink();
    // A random mouth, the third one with a yawn (every 4.5 s); normal again 1.5 s later.
    void Dump_Lips_Expression();
    void Lips_To_Normal_Texture();
    // The opening hand hint (0.7 s after set-up, only while no finger has touched yet).
    void Start_Hint_Animation();
    void Move_Hand_To_Original_Position();
    // The spoken opening line (1.0 s after set-up).
    void Start_Main_Sound();

    // -- feeding the bugs --
    // A new random waste piece drops into the bag (set-up, and 0.5 s after every waste meal).
    void Generate_Random_Waste();
    // The five kinds: carrot, tomato, onion, potato, pumpkin.
    void Add_Waste1();
    void Add_Waste2();
    void Add_Waste3();
    void Add_Waste4();
    void Add_Waste5();
    // A random bug peeps out for 2.5 s (every 6.0 s once the hint is over).
    void Character_Peeps();
    void Character_To_Original_Position();
    // The next praise line of a waste meal.
    void Appreciation_Sound();
    // The heap grows one step (waste meals beyond the fifth).
    void Dump_Move_Up();
    // The leaf falls (and comes back) for ever; the fall time is fixed when this runs.
    void Fall_The_Leaf();
    void Move_Leaf_To_Original_Position();

    // -- fence door, manure bucket and scenery --
    // After every meal: the door hops and sparkles 0.7 s later; manure is ready.
    void Door_Shake();
    void Door_Shake_Particle();
    // A tap on the ready door: one portion per meal flies into the bucket, touches off meanwhile.
    void Move_Fertilizer_To_Bucket();
    void Move_Fertilizer_To_Original_Position();
    void Close_The_Door();
    // The heap shrinks one step (runs of more than three portions).
    void Dump_Move_Down();
    void Set_Fence_Position();
    void Set_Dump_Position();

    // -- views for tests and tools: pointers stay owned by the layer (valid while it lives);
    //    kinds, bugs and heap pieces count from 1, out of range gives null / 0 --
    b2World* physicsWorld() const { return world; }
    b2Body* anchorBody() const { return anchor_body; }
    b2MouseJoint* mouseJoint() const { return mouse_joint; }
    bool isDragging() const { return dragging; }
    b2Body* wasteBody(int kind) const;
    engine::Sprite* wasteSprite(int kind) const;
    int wasteCount(int kind) const;
    engine::Sprite* bug(int n) const;
    engine::Sprite* heapPiece(int n) const;
    int peepingBug() const { return peeping_bug; }
    int eatenCount() const { return eaten_count; }
    int portionCount() const { return portions; }
    int manureReady() const { return manure_ready; }
    int doorHeld() const { return door_held; }
    int praiseIndex() const { return praise_index; }
    int heapGrowth() const { return heap_growth; }
    int leafState() const { return leaf_state; }
    float leafFallTime() const { return leaf_fall_time; }
    int hintRunning() const { return hint_running; }
    engine::Layer* faceLayer() const { return face_layer; }
    // 0 left, 1 right.
    engine::Sprite* eyeOpen(int side) const { return eyes_open[side & 1]; }
    engine::Sprite* eyeball(int side) const { return eyeballs[side & 1]; }
    engine::Sprite* eyeClosed(int side) const { return eyes_closed[side & 1]; }
    engine::Sprite* lips() const { return lips_sprite; }
    engine::Sprite* door() const { return door_sprite; }
    engine::Sprite* leaf() const { return leaf_sprite; }
    engine::Sprite* hand() const { return hand_sprite; }
    engine::Sprite* manurePortion() const { return manure_portion; }
    engine::Sprite* bucketManure() const { return bucket_manure; }
    engine::Sprite* bucketBack() const { return bucket_back; }
    engine::Sprite* bucketFront() const { return bucket_front; }
    engine::Sprite* fence() const { return fence_sprite; }
    engine::Sprite* sunflower() const { return sunflower_sprite; }
    // 1 or 2.
    engine::Sprite* tree(int n) const;
    engine::Sprite* branch(int n) const;
    engine::Sprite* bush(int n) const;
    engine::ParticleSystem* doorParticles() const { return door_particles; }
    engine::ParticleSystem* leafParticles(int n) const;

protected:
    friend class MadeLayer<FERTILISER_PHASE>;
    FERTILISER_PHASE() = default;
    ~FERTILISER_PHASE() override;

private:
    void createWorld();
    void createScenery();
    // One waste piece of kind (0-based): sprite, body and fixtures.
    void addWaste(int kind);
    // Takes every point of the event; false when the set is empty.
    bool refreshPoints(const engine::TouchSet& touches);

    void endHint();
    // One step of the face with the heap, from where the last step sends it, in 1.0 s.
    void moveFaceBy(const engine::Vec2& step);
    void grabWaste();
    void eyesFollow();
    void faceHome();
    void tapDoor();
    void slideDoor();
    void releaseDoor();
    void grabLeaf();
    void dragLeaf();
    void releaseLeaf();
    void decorativeTaps();
    void releaseJoint();
    // The waste of `body` (with `sprite`) goes into bug n's mouth (1..3).
    void eatWaste(b2Body* body, engine::Sprite* sprite, int n);
    void destroyJoint();
    void shake(engine::Node* node, const engine::Vec2& step);
    void squashTree(engine::Sprite* tree);

    // -- physics --
    b2World* world = nullptr;
    b2Body* anchor_body = nullptr;
    b2BodyDef waste_body_def;
    b2MouseJoint* mouse_joint = nullptr;
    bool dragging = false;
    b2Vec2 joint_target{0.0f, 0.0f};

    // -- touches --
    engine::Vec2 touch_point;
    engine::Vec2 touch_points[kTouchSlots];

    // -- waste and meals --
    b2Body* waste_bodies[kKinds] = {};
    engine::Sprite* waste_sprites[kKinds] = {};
    int waste_counts[kKinds] = {};
    int bug_picture_state[kBugs] = {};
    int peeping_bug = 0;
    int eaten_count = 0;
    int portions = 0;
    int manure_ready = 0;
    int door_held = 0;
    int praise_index = 1;
    int heap_growth = 0;
    int leaf_state = 0;
    float leaf_fall_time = 7.0f;
    bool heap_piece_tapped = false;
    int hint_running = 1;

    // -- the face --
    engine::Layer* face_layer = nullptr;
    // Where the heap's steps put the face (a step may come while the last one still moves it).
    engine::Vec2 face_target;
    engine::Sprite* eyes_open[2] = {};
    engine::Sprite* eyeballs[2] = {};
    engine::Sprite* eyes_closed[2] = {};
    engine::Sprite* lips_sprite = nullptr;
    engine::Vec2 eyes_open_home[2];
    engine::Vec2 eyeball_home[2];
    engine::Vec2 lips_home;

    // -- the scene --
    engine::Sprite* heap_pieces[kHeapPieces] = {};
    engine::Sprite* bugs[kBugs] = {};
    engine::Sprite* door_sprite = nullptr;
    engine::Sprite* leaf_sprite = nullptr;
    engine::Sprite* hand_sprite = nullptr;
    engine::Sprite* manure_portion = nullptr;
    engine::Sprite* bucket_manure = nullptr;
    engine::Sprite* bucket_back = nullptr;
    engine::Sprite* bucket_front = nullptr;
    engine::Sprite* fence_sprite = nullptr;
    engine::Sprite* sunflower_sprite = nullptr;
    engine::Sprite* trees[2] = {};
    engine::Sprite* branches[2] = {};
    engine::Sprite* bushes[2] = {};
    engine::ParticleSystem* door_particles = nullptr;
    engine::ParticleSystem* leaf_particles[2] = {};
};
