// Level 9: make a strawberry milkshake in a blender.
#pragma once

#include "LevelLayer.h"
#include "engine/math.h"

namespace engine {
class ProgressTimer;
class Scene;
class Sprite;
}

class Setting_Button;

// The eight steps, driven by the touch handlers: tap the cap off, drag the bowl, the milk and the
// cap onto the jar's mouth, press the button, tap the cap off again, drag the jar to the glass.
// No physics: every object is a sprite moved by the finger or by actions.
class Juice_maker : public LevelLayer<Juice_maker> {
public:
    // touch_points holds this many touches of a set; later ones are ignored.
    static constexpr int kTouchSlots = 10;

    bool init() override;

    // Every touch of the set is handled in turn (the first kTouchSlots of it), its point kept
    // in touch_points. Began: taps on the cap and the button, grabs of the bowl, milk, cap, jar.
    void touchesBegan(const engine::TouchSet& touches) override;
    // Moved: the held object follows the point and is dropped when it meets the target.
    void touchesMoved(const engine::TouchSet& touches) override;
    // Ended: a held object goes back home; the overlay shows again.
    void touchesEnded(const engine::TouchSet& touches) override;

    // Starts the hand path of hint_stage 2..6 (any other stage: nothing at all).
    void indication();
    // Speaks the line of voice_id while the gate is open, then closes it for 1.0 s; a line
    // asked for while it is closed is dropped.
    void sound_APPRECIATION();
    // Opens the voice gate again (one-shot of sound_APPRECIATION).
    void enable_appreciation();
    // Plays the effect of effect_id once (1..6; other values play nothing).
    void sound_SFX();
    // Sparkles at particle_point, or the success burst when final_particles is set.
    void particles();
    // Puts the strawberries behind the jar (a call action of the tipping bowl).
    void change_z_order();
    // Blending: touches off, the jar contents spin for 3.0 s; then the next step.
    void juice_animation();
    void stop_juice_animation();

    // One-shot end of the level: the level map through a 0.5 s fade.
    void go_to_next_phase();

protected:
    friend class MadeLayer<Juice_maker>;
    Juice_maker() = default;
    ~Juice_maker() override;

private:
    friend struct Juice_makerProbe;  // tests look at the state

    void build_layout();
    // Cap off the jar and down onto the counter at x.
    void run_cap_lift(float x);
    // The hand's bowl path: to the bowl, up and over to the jar.
    void run_bowl_path();
    // Hand path: turn, optional jump to start, show, the moves, hide, back to start; forever.
    void run_hand_path(float rotation, const engine::Vec2& start, bool jumpFirst,
                       const engine::Vec2* ends, const float* durations, int moves);
    void hide_hand();

    // The settings overlay (a child, tag 900), also kept in a shared global.
    Setting_Button* setting_overlay = nullptr;

    // Game state.
    int step = 1;
    int hint_stage = 0;
    int voice_id = 1;
    bool voice_gate = true;
    int effect_id = 0;
    bool final_particles = false;
    engine::Vec2 particle_point;
    bool bowl_held = false;
    bool bowl_done = false;
    bool milk_held = false;
    bool milk_done = false;
    bool cap_held = false;
    bool jar_held = false;
    engine::Vec2 touch_points[kTouchSlots];

    // Nodes of the layout, owned by the layer's tree.
    engine::Sprite* background = nullptr;
    engine::Sprite* carpet = nullptr;
    engine::Sprite* bowl = nullptr;
    engine::Sprite* bowl_copy = nullptr;
    engine::Sprite* glass = nullptr;
    engine::ProgressTimer* glass_fill = nullptr;
    engine::Sprite* blender = nullptr;
    engine::Sprite* blender_button = nullptr;
    engine::Sprite* strawberries = nullptr;
    engine::Sprite* jar = nullptr;
    engine::Sprite* jar_copy = nullptr;
    engine::ProgressTimer* milk_in_jar = nullptr;
    engine::Sprite* jar_contents = nullptr;
    engine::Sprite* jar_back = nullptr;
    engine::Sprite* cap = nullptr;
    engine::Sprite* drop_target = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::Sprite* milk_carton = nullptr;
    engine::Sprite* milk_stream = nullptr;
    engine::Sprite* pour_stream = nullptr;
    engine::Sprite* hand = nullptr;
};
