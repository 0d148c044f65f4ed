// Level 8: sort the garbage into five bins.
#pragma once

#include <box2d/box2d.h>

#include "LevelLayer.h"
#include "engine/math.h"

namespace engine {
class Scene;
class Sprite;
}

class GARBAUGE_COLLECTOR : public LevelLayer<GARBAUGE_COLLECTOR> {
public:
    static constexpr int kPieces = 10;
    static constexpr int kBins = 5;
    // Touch points kept per event; a touch further down the set is ignored.
    static constexpr int kTouchSlots = 10;
    // Design units per metre.
    static constexpr float kPtm = 32.0f;
    // The held piece is never pulled below this height (metres).
    static constexpr float kLowestTarget = 9.0f;

    bool init() override;

    // Steps the world, puts every sprite on its body and judges each unsorted piece against
    // the bins; takes the win once.
    void update(float dt) override;
    // Each walks the touches in set order (the first kTouchSlots only): take a body on the
    // mouse joint, steer it (never below kLowestTarget), let it go.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // One-shot end of the level: the level map through a 0.5 s fade.
    void go_to_next_phase();

    // The garbage family: each makes piece n (sprite with tag n at a random x, its shape file,
    // a dynamic body carrying the sprite); called by the set-up step and by a wrong drop.
    void create_garbage_1();
    void create_garbage_2();
    void create_garbage_3();
    void create_garbage_4();
    void create_garbage_5();
    void create_garbage_6();
    void create_garbage_7();
    void create_garbage_8();
    void create_garbage_9();
    void create_garbage_10();

    // Speaks the line of praise_index if the voice gate is open, then shuts the gate for
    // 0.5 s; a line asked for while the gate is shut is dropped.
    void sound_APPRECIATION();
    // Opens the voice gate again.
    void enable_appreciation();
    // Plays the effect of effect_index (2 let go, 3 junk fall, 4 pick; any other nothing).
    void sound_SFX();
    // A new sparkle at sparkle_point, or the success burst at the centre once level_won is set;
    // either way the burst sound.
    void particles();
    // The bin sounds of bins 1 to 3, each run once by a timer; each shows the overlay.
    void Fruit_waste_sound();
    void Paper_Sound();
    void Bottle_sound();

    // -- read-only views for tests (pieces count from 1, bins from 1; owned by the layer or
    //    its world; a piece's body is null only between its destruction and its new copy) --
    engine::Sprite* garbageSprite(int n) const;
    b2Body* garbageBody(int n) const;
    engine::Sprite* binTarget(int k) const;
    b2Body* binBody(int k) const;
    int binCount(int k) const;
    b2World* physicsWorld() const { return world; }
    b2Body* anchorBody() const { return anchor_body; }
    b2MouseJoint* mouseJoint() const { return mouse_joint; }
    bool isDragging() const { return dragging; }
    bool isLevelWon() const { return level_won; }
    bool isPraiseGateOpen() const { return praise_gate; }
    int praiseIndex() const { return praise_index; }
    b2Vec2 jointTarget() const { return joint_target; }
    engine::Vec2 sparklePoint() const { return sparkle_point; }

protected:
    friend class MadeLayer<GARBAUGE_COLLECTOR>;
    GARBAUGE_COLLECTOR() = default;
    ~GARBAUGE_COLLECTOR() override;

private:
    void createWorld();
    void createYard();
    void createBins();
    void createGarbage(int n);

    // Takes the newest body under p that is not a sorted piece.
    void takeBody(const engine::Vec2& p);
    // Destroys the joint (if any) and forgets it.
    void destroyJoint();
    // The sorting stages for the sprite of one body; true when the body was destroyed.
    bool judge(b2Body* body, engine::Sprite* sprite);
    void rightDrop(engine::Sprite* sprite, int k);
    void wrongDrop(b2Body* body, engine::Sprite* sprite, int n);
    void winTest();
    void setOverlayVisible(bool visible);

    b2World* world = nullptr;
    b2Body* anchor_body = nullptr;
    b2MouseJoint* mouse_joint = nullptr;
    b2Body* bin_bodies[kBins] = {};

    engine::Vec2 touch_points[kTouchSlots];
    b2Vec2 joint_target{0.0f, 0.0f};
    bool dragging = false;

    engine::Sprite* garbage_sprites[kPieces] = {};
    b2Body* garbage_bodies[kPieces] = {};
    engine::Sprite* bin_targets[kBins] = {};
    int bin_counts[kBins] = {};
    bool level_won = false;

    engine::Vec2 sparkle_point;
    int praise_index = 0;
    bool praise_gate = false;
    int effect_index = 0;
};
