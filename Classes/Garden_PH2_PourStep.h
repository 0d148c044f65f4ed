// One of level 2's four pouring steps (sand, seeds, fertiliser, water): its row of the step
// table, its two container sprites, its particle stream with the looping sound, and its flags;
// with them the rules of the tilt indicator that all four share. Garden_PH2 owns the four steps,
// runs their timers and chains them. Every call belongs to the frame-loop thread.
#pragma once

#include "engine/math.h"

namespace engine {
class Node;
class ParticleSystem;
class Sprite;
struct Acceleration;
}

class Garden_PH2_PourStep {
public:
    // Builds the step's containers (off screen to the right, resting) and its stopped stream
    // into garden, which owns them. step is one of Garden_PH2's PourStep values.
    void build(engine::Node* garden, int step);

    // The step begins: its voice, the active flag, the pouring flag cleared, and the containers
    // slide in beside the pot in 2.0 s.
    void activate();
    // Sets the pouring flag and turns both containers into the pouring pose (0.5 s).
    void pourPose();
    // Clears the pouring flag and turns both containers back into the resting pose (0.5 s).
    void restPose();
    // Both containers wait 0.6 s, then leave to the right in 1.0 s, each at its own height.
    void leave();
    // The stream starts again and the looping sound with it (an earlier loop is stopped first).
    void streamOn();
    // The looping sound and the stream stop.
    void streamOff();

    // True when p lies in the front container's box and the step is not done yet.
    bool holds(const engine::Vec2& p) const;
    // The drag mode that holding this step's container sets.
    int dragMode() const;

    // The tilt indicator (the blurred background, now at p) after one accelerometer reading a:
    // moved and kept inside its box while it lies inside, else left where it is.
    static engine::Vec2 tilted(const engine::Vec2& p, const engine::Acceleration& a);
    // What the indicator's x does to a step that nobody holds: starts its pour, or stops it.
    static bool startsPour(float x);
    static bool stopsPour(float x);
    // Lifting the finger from a container keeps its pour going while the indicator's x is here.
    static bool keepsPouring(float x);

    bool active = false;
    bool held = false;
    bool done = false;
    int pouring = 0;
    int ticks = 0;
    engine::Sprite* front = nullptr;
    engine::Sprite* back = nullptr;
    engine::ParticleSystem* particle = nullptr;

private:
    int step_ = 0;
    unsigned int loop_id_ = 0;
    bool looping_ = false;  // loop_id_ holds a live effect (0 may be a valid id)
};
