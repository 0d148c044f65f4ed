#pragma once
// The action base classes. Node keeps its running actions and steps them once a frame:
//
//   node->runAction(a):   retain a, a->startWithTarget(node), add to the node's list
//   each frame (actions phase), for every action of the node, in the order they were run:
//                         retain a; a->step(dt); if (a->isDone()) { a->stop(); drop it }; release a
//   node->stopAllActions(): for every action: a->stop(); drop it (values stay as they are)
//
// An action may run arbitrary game code while it steps (CallFunc), which may run or stop actions
// on any node, its own included; the node must tolerate its list changing under the loop.
// Several actions on one node write their properties absolutely (not added up): the one stepped
// last that frame wins.

#include "engine/ref.h"

namespace engine {

class Node;

// Base of every action. Each concrete class has a static create(...) returning an autoreleased
// object; a node running it (or a composite holding it) retains it.
class Action : public Ref {
public:
    ~Action() override = default;

    // Binds the action to its target and resets its clock. Called by Node::runAction, and by
    // composites for their inner actions (again at each repeat cycle). The target is not retained:
    // the node owns its running actions and outlives them.
    virtual void startWithTarget(Node* target);

    // Advances the action by one frame of dt seconds. Only after startWithTarget.
    virtual void step(float dt) = 0;

    // Applies progress t (0 = start, 1 = end). Eases may pass t below 0 or above 1; the
    // actions that can extrapolate (moves, jumps, scales, rotations, Bezier) do.
    virtual void update(float t);

    // True once the action has finished; the running node then calls stop() and drops it.
    virtual bool isDone() const;

    // Ends the action, finished or cancelled: properties keep their current values (an Animate
    // with the restore flag puts the original frame back). Clears the target. Safe to call twice.
    virtual void stop();

    // The node the action runs on, null before start and after stop.
    Node* getTarget() const { return target_; }

protected:
    Action() = default;
    Node* target_ = nullptr;
};

// An action with a known length in seconds: intervals and instants.
class FiniteTimeAction : public Action {
public:
    // Length in seconds (0 for instants; a Repeat's is count x its inner action's).
    float getDuration() const { return duration_; }

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0.0f ? 0.0f : duration) {}
    float duration_;
};

// An action that runs over its duration. The first step after a start applies time 0; later
// steps add their dt. A zero duration completes (applies t = 1) on its first step.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

    // Seconds run since the start (0 until the second step).
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    double elapsed_ = 0.0;
    bool firstTick_ = true;
};

// An action that takes effect on its first step and is then done.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    ActionInstant() : FiniteTimeAction(0.0f) {}
    bool done_ = false;
};

}  // namespace engine
