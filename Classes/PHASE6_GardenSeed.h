// Level 6: sow, rake and water a field, sort the leaves and mow the lawn.
#pragma once

#include "LevelLayer.h"
#include "engine/math.h"

namespace engine {
class LayerColor;
class ParticleSystem;
class Scene;
class Sprite;
}

class PHASE6_GardenSeed : public LevelLayer<PHASE6_GardenSeed> {
public:
    // Nine seed spots; three kinds of leaf, four of each, and one heap per kind.
    static constexpr int kSeeds = 9;
    static constexpr int kLeafKinds = 3;
    static constexpr int kLeavesPerKind = 4;
    // Seed states, kept in each seed's depth value.
    static constexpr float kSeedBare = 1.0f;
    static constexpr float kSeedSown = 2.0f;
    static constexpr float kSeedRaked = 3.0f;

    // The set-up step: the level frame, the field, the tools, the leaves and the mower.
    bool init() override;

    // Each handler uses the first touch of the set as the current touch (the others are
    // ignored) and acts by the step: taking a tool, sowing, raking, watering, the leaves and
    // the mower.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // One-shot end of the level: the level map through a 0.5 s fade.
    void Redirect_Scene();

    // Plays the effect of sfx_id (2 mower, 3 shower, 4 rake, 5 seeds: looping, each keeping its
    // handle; 6 pick; 7 swish); any other id plays nothing.
    void sound_SFX();
    // Speaks the line of voice_id while the voice gate is open, then shuts the gate for 1.0 s;
    // a line asked for while the gate is shut is dropped.
    void sound_APPRECIATION();
    // Opens the voice gate again.
    void enable_appreciation();
    // A sparkle at particle_spot, or, once the lawn is mown, the success burst at the centre
    // and the way out 2.5 s later; either way the praise 1.0 s later.
    void particles();
    // Random praise, or the closing line once the lawn is mown.
    void APPRECIATION_SOUND();
    // Switches the layer's touches on again after a tool change.
    void TOUCH_ENABLE();
    // The end of watering: the can leaves and the leaves come (runs once, 0.5 s after the
    // field is fully green).
    void go_to_leaf_collector();

    // -- read-only views for tests (kinds and leaves count from 1; nodes owned by the layer) --
    int currentStep() const { return step; }
    int seedCount() const { return seed_count; }
    engine::Sprite* seedSprite(int i) const;  // 0..kSeeds-1
    engine::Sprite* leafSprite(int kind, int n) const;
    engine::Vec2 leafHome(int kind, int n) const;
    bool isLeafHeld(int kind, int n) const;
    bool isLeafDone(int kind, int n) const;
    engine::Sprite* heapSprite(int kind) const;
    int heapCount(int kind) const;
    bool isHeapComplete(int kind) const;
    bool isAllDone() const { return all_done; }
    bool isVoiceGateOpen() const { return voice_gate; }
    engine::Sprite* waitingBasket() const { return basket_waiting; }
    engine::Sprite* basketInHand() const { return basket_in_hand; }
    engine::ParticleSystem* seedStream() const { return seed_stream; }
    engine::Sprite* hitArea() const { return hit_area; }
    engine::Sprite* rake() const { return rake_sprite; }
    engine::Sprite* can() const { return can_sprite; }
    engine::ParticleSystem* shower() const { return shower_system; }
    engine::Sprite* sun() const { return sun_sprite; }
    engine::Sprite* plantField() const { return field_watered; }
    engine::Sprite* wateredField() const { return green_field; }
    engine::Sprite* lawn() const { return lawn_sprite; }
    engine::Sprite* mownLawn() const { return mown_lawn; }
    engine::LayerColor* mowerLayer() const { return mower_layer; }
    engine::Sprite* mowerBody() const { return mower_body; }
    engine::Sprite* brush() const { return brush_sprite; }
    unsigned int cutterLoopId() const { return cutter_loop_id; }

protected:
    friend class MadeLayer<PHASE6_GardenSeed>;
    PHASE6_GardenSeed() = default;
    ~PHASE6_GardenSeed() override;

private:
    void buildScenery();
    void buildSeeds();
    void buildTools();
    void buildHeapsAndLeaves();
    void buildMower();

    // The current touch of a set, into touch_point; false for an empty set.
    bool takeTouchPoint(const engine::TouchSet& touches);
    void sow();
    void rakeSeeds();
    void water();
    void pickLeaves();
    void dragLeaves();
    void dropLeaves();
    void mowerTaken();
    void mow();
    // Starts a looping effect, stopping the one its handle still holds.
    unsigned int startLoop(unsigned int& handle, const char* file);
    void setOverlayVisible(bool visible);

    // The step machine: 0 basket waits, 1 sowing, 2 rake waits, 3 raking, 4 can waits,
    // 5 watering, 6 leaves, 8 mower waits, 9 mowing.
    int step = 0;
    int seed_count = 0;
    engine::Sprite* seeds[kSeeds] = {};
    engine::Sprite* leaves[kLeafKinds][kLeavesPerKind] = {};
    engine::Vec2 leaf_home[kLeafKinds][kLeavesPerKind];
    bool leaf_held[kLeafKinds][kLeavesPerKind] = {};
    bool leaf_done[kLeafKinds][kLeavesPerKind] = {};
    int heap_count[kLeafKinds] = {};
    bool heap_complete[kLeafKinds] = {};
    bool all_done = false;
    engine::Vec2 particle_spot;
    int sfx_id = 0;
    int voice_id = 0;
    bool voice_gate = false;
    bool shower_loop_on = false;
    bool plough_loop_on = false;
    // A separate started flag: 0 may be a valid sound id.
    bool seeds_loop_started = false;
    unsigned int seeds_loop_id = 0;
    unsigned int shower_loop_id = 0;
    unsigned int plough_loop_id = 0;
    unsigned int cutter_loop_id = 0;
    engine::Vec2 touch_point;

    // Nodes (all owned by the layer's tree).
    engine::Sprite* sun_sprite = nullptr;
    engine::Sprite* field_watered = nullptr;  // "phase6_furtle_Land_2.png", the watering target
    engine::Sprite* green_field = nullptr;    // turns green as it is watered
    engine::Sprite* lawn_sprite = nullptr;    // the uncut lawn
    engine::Sprite* mown_lawn = nullptr;
    engine::Sprite* basket_waiting = nullptr;
    engine::Sprite* hit_area = nullptr;
    engine::Sprite* basket_in_hand = nullptr;
    engine::ParticleSystem* seed_stream = nullptr;
    engine::Sprite* rake_sprite = nullptr;
    engine::Sprite* can_sprite = nullptr;
    engine::ParticleSystem* shower_system = nullptr;
    engine::Sprite* heaps[kLeafKinds] = {};
    engine::LayerColor* mower_layer = nullptr;
    engine::Sprite* mower_body = nullptr;
    engine::Sprite* brush_sprite = nullptr;
};
