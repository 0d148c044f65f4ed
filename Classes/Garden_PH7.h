// Level 7: six strawberry pots from seed to harvest.
#pragma once

#include "LevelLayer.h"
#include "engine/math.h"

namespace engine {
class Layer;
class ParticleSystem;
class ProgressTimer;
class Scene;
class Sprite;
}

// Sow each pot with the seed packet, water each with the can, tap away sixteen insects, turn
// each pot in a top view until its strawberries ripen, then tap the six ripe bunches into the
// basket. No physics. Every call belongs to the frame-loop thread.
class Garden_PH7 : public LevelLayer<Garden_PH7> {
public:
    // Room pots (and top-view pots), insects, hand hints and the bees passing the window.
    static constexpr int kPots = 6;
    static constexpr int kInsects = 16;
    static constexpr int kHands = 6;
    static constexpr int kPassingBees = 5;
    // Where a node waits off screen.
    static constexpr float kParked = 1000000.0f;
    // Moves a finger must make on a top-view pot before it ripens.
    static constexpr int kTurnMoves = 50;

    // The set-up step: the common level frame, the room, the hands, the packet, the can, the
    // insects and the two layers of the last steps; false only when the layer's own set-up fails.
    bool init() override;

    // Each takes one touch of the set: while something is dragged, the finger that took it
    // (any touch when that finger is not in the set), otherwise the first.
    // Began: the packet, the can, the insects, a top-view pot, a ripe bunch.
    void touchesBegan(const engine::TouchSet& touches) override;
    // Moved: the packet or the can follows the finger and meets a pot; a selected pot turns.
    void touchesMoved(const engine::TouchSet& touches) override;
    // Ended: the drag or the turning ends; the settings overlay shows again.
    void touchesEnded(const engine::TouchSet& touches) override;

    // Builds the six hands, all invisible (set-up only).
    void CreateHint();

    // Sowing: the packet, the seeds, the sprouts with their green bunches and the red bunches
    // (set-up only); then the packet comes in and hand 1 shows.
    void Create_Seeds();
    void Active_Seeds();
    // One-shot, 1.0 s after a pot was sown: the sparkle; after the sixth, watering starts.
    void Finish_Seeds();

    // Watering: the can, the stream and the water meter (set-up only); then the can comes in.
    void Create_Water();
    void Active_Water();
    // One-shot, 2.0 s after a pot was watered: the sparkle; after the sixth, the insects come.
    void Finish_Water();
    // The water stream on (restarted) and off.
    void Water_Particle_On();
    void Water_Particle_Off();

    // The layer's touches on and off (one-shots after each pot).
    void Touch_On();
    void Touch_Off();

    // The sixteen insects, hidden (set-up only), and the start of their step.
    void CreateInsect();
    void ActiveInsect();

    // The top-view layer and the basket layer, both parked (set-up only).
    void CreateLayer();
    // One-shot: speaks the next stage and moves on to it.
    void LayerStart();
    // One-shot: a ripe bunch can be picked again.
    void setMover();

    // One-shot end of the level: the level map through a 0.5 s fade.
    void GameComplete();

protected:
    friend class MadeLayer<Garden_PH7>;
    Garden_PH7() = default;
    ~Garden_PH7() override;

private:
    friend struct Garden_PH7Probe;  // tests look at the state

    void createRoom();
    void createPassingBees();
    // The touch the handlers use, or null for an empty set.
    engine::Touch* pickTouch(const engine::TouchSet& touches) const;
    bool isDragging() const { return drag_mode != 0 || selected_pot != 0; }

    void sowPot(int i);
    void waterPot(int i);
    void tapInsects(const engine::Vec2& p);
    void turnPot(int k, engine::Touch* touch);
    void pickBunch(int i);
    // A new burst added at z-order 16; removed once it has finished.
    void addBurst(const char* file, const engine::Vec2& where);

    // -- sowing and watering --
    engine::Vec2 touch_point;
    int drag_mode = 0;  // 0 none, 1 the packet, 2 the can
    int drag_touch_id = -1;  // the finger that took the packet, the can or a top-view pot
    bool water_active = false;
    int pot_sown[kPots] = {};
    int pot_watered[kPots] = {};
    int current_pot = 0;  // 1..6

    engine::Sprite* back_wall = nullptr;
    engine::Sprite* floor_sprite = nullptr;
    engine::Sprite* window_sprite = nullptr;
    engine::Sprite* passing_bees[kPassingBees] = {};
    engine::Sprite* pots[kPots] = {};
    engine::Sprite* seeds[kPots] = {};
    engine::Sprite* sprouts[kPots] = {};
    engine::Sprite* green_bunches[kPots] = {};  // children of the sprouts
    engine::Sprite* red_bunches[kPots] = {};
    engine::Sprite* seed_packet = nullptr;
    engine::Sprite* water_can = nullptr;
    engine::ParticleSystem* water_stream = nullptr;
    engine::Sprite* hands[kHands] = {};
    engine::Sprite* meter_back = nullptr;
    engine::ProgressTimer* meter_fill = nullptr;
    engine::Sprite* meter_dot = nullptr;
    float meter_goal = 0.0f;  // where the fill bar's running progress ends

    // -- insects --
    engine::Sprite* insects[kInsects] = {};
    int insect_killed[kInsects] = {};
    int insects_killed = 0;
    int insects_active = 0;
    engine::Sprite* splat = nullptr;

    // -- turning and harvest --
    int stage = 0;  // 0 until the turning, 1 turning, 2 harvest
    int selected_pot = 0;  // 1..6 while a finger turns that top-view pot
    int pot_turned[kPots] = {};
    float move_counter[kPots] = {};
    int turned_pots = 0;
    int drag_sound = 0;
    unsigned int drag_sound_id = 0;
    int bunch_picked[kPots] = {};
    int picked_counter = 0;
    int busy = 0;

    engine::Layer* top_view = nullptr;
    engine::Sprite* top_pots[kPots] = {};
    engine::Sprite* top_leaves[kPots] = {};
    engine::Sprite* top_half_ripe[kPots] = {};
    engine::Sprite* top_ripe[kPots] = {};
    engine::Sprite* sunbeams = nullptr;
    engine::Sprite* circling_hint = nullptr;
    engine::Layer* basket_layer = nullptr;
    engine::Sprite* basket_bunches[kPots] = {};
};
