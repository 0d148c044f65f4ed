#pragma once
// The interval and instant actions: moves, jumps, scales, rotations, Bezier paths, fades, delays,
// progress, visibility, flips, calls, and the composites Sequence, Spawn, Repeat, RepeatForever;
// plus Follow. Every create() returns an autoreleased object (null on a null inner action).
//
// To-actions read their start value when they start (each repeat cycle starts them again);
// their targets are fixed at creation. By-actions also start from the value read at start and
// write start + delta * t: writes are absolute, so of two actions setting the same property the
// one stepped last in the frame wins.

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/action.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

// Moves the position to an end point.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    MoveTo(float duration, const Vec2& end) : ActionInterval(duration), end_(end) {}
    Vec2 start_, end_;
};

// Moves the position by a vector.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}
    Vec2 start_, delta_;
};

// Jumps by a vector: the straight path plus `jumps` arcs of the given height
// (y offset height * 4f(1-f), f = fmod(t * jumps, 1); eased time past 1 starts a new small arc,
// before 0 the arc dips below the line).
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    JumpBy(float duration, const Vec2& delta, float height, int jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
    Vec2 start_, delta_;
    float height_;
    int jumps_;
};

// Jumps to an end point (the vector is taken at start).
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
protected:
    JumpTo(float duration, const Vec2& end, float height, int jumps)
        : JumpBy(duration, Vec2(), height, jumps), end_(end) {}
    Vec2 end_;
};

// Cubic Bezier from the start position through two control points to an end point
// (all absolute positions in the parent's space).
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const Vec2& control1, const Vec2& control2,
                            const Vec2& end);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    BezierTo(float duration, const Vec2& c1, const Vec2& c2, const Vec2& end)
        : ActionInterval(duration), c1_(c1), c2_(c2), end_(end) {}
    Vec2 start_, c1_, c2_, end_;
};

// Scales to an end scale, uniform or per axis.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    float startX_ = 1.0f, startY_ = 1.0f, endX_, endY_;
};

// Rotates to an angle in degrees (clockwise positive) the short way round: the start is taken
// modulo 360 and the turn is at most 180 degrees either way, so "to 360" from 0 turns nothing.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}
    float start_ = 0.0f, delta_ = 0.0f, end_;
};

// Rotates by an angle in degrees.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}
    float start_ = 0.0f, delta_;
};

// Opacity from one fixed value to another (255 * t rounded down for FadeIn). Acts only on a node
// that has opacity (Node::hasOpacity()); on others, such as a plain layer, it only takes time.
class FadeFromTo : public ActionInterval {
public:
    static FadeFromTo* create(float duration, uint8_t from, uint8_t to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    FadeFromTo(float duration, uint8_t from, uint8_t to)
        : ActionInterval(duration), from_(from), to_(to) {}
    uint8_t from_, to_;
    bool active_ = false;
};

// Opacity 0 -> 255, whatever the opacity was.
class FadeIn : public FadeFromTo {
public:
    static FadeIn* create(float duration);
protected:
    explicit FadeIn(float duration) : FadeFromTo(duration, 0, 255) {}
};

// Opacity 255 -> 0, whatever the opacity was.
class FadeOut : public FadeFromTo {
public:
    static FadeOut* create(float duration);
protected:
    explicit FadeOut(float duration) : FadeFromTo(duration, 255, 0) {}
};

// Opacity from the value at start to a given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    FadeTo(float duration, uint8_t to) : ActionInterval(duration), to_(to) {}
    uint8_t from_ = 255, to_;
    bool active_ = false;
};

// Does nothing for a time (0 allowed: done on its first step).
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
protected:
    using ActionInterval::ActionInterval;
};

// Runs a ProgressTimer's percentage from one value to another; nothing on other nodes.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    void update(float t) override;
protected:
    ProgressFromTo(float duration, float from, float to)
        : ActionInterval(duration), from_(from), to_(to) {}
    float from_, to_;
};

// Sets visible = true.
class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
protected:
    Show() = default;
};

// Sets visible = false.
class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
protected:
    Hide() = default;
};

// Sets a sprite's horizontal picture flip; nothing on other nodes.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    void update(float t) override;
protected:
    explicit FlipX(bool flipped) : flipped_(flipped) {}
    bool flipped_;
};

// Sets a sprite's vertical picture flip; nothing on other nodes.
class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    void update(float t) override;
protected:
    explicit FlipY(bool flipped) : flipped_(flipped) {}
    bool flipped_;
};

// Sets the position at once.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;
protected:
    explicit Place(const Vec2& p) : position_(p) {}
    Vec2 position_;
};

// Calls a function once. The member form retains its object (when it is a Ref) until the action
// is destroyed, so the object outlives every call; a node's actions end with its scene.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    // Calls (object->*member)(); the member may belong to a base class of the object's.
    template <class T, class U>
    static CallFunc* create(T* object, void (U::*member)()) {
        static_assert(std::is_base_of_v<U, T>, "the member must belong to the object's class");
        CallFunc* action = create([object, member] { (object->*member)(); });
        if constexpr (std::is_base_of_v<Ref, T>) action->keepAlive_ = object;
        return action;
    }
    void update(float t) override;
protected:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
    RefPtr<Ref> keepAlive_;
};

// Runs its actions one after another. Zero-length members (instants, 0 s intervals) take effect
// when the time reaches them; each member starts when its turn comes and is stopped when it ends.
class Sequence : public ActionInterval {
public:
    // Any number of actions; null ones are skipped (with a log line).
    template <class... A>
    static Sequence* create(A*... actions) {
        return createWithList(std::vector<FiniteTimeAction*>{actions...});
    }
    static Sequence* createWithList(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // Number of members (null ones left out).
    size_t size() const { return items_.size(); }
protected:
    Sequence() : ActionInterval(0.0f) {}
    struct Item {
        RefPtr<FiniteTimeAction> action;
        double start = 0.0;
        double duration = 0.0;
        enum State { Waiting, Running, Finished } state = Waiting;
    };
    std::vector<Item> items_;
};

// Runs its actions together; lasts as long as the longest. A shorter member is completed and
// stopped when its own time is up.
class Spawn : public ActionInterval {
public:
    // Any number of actions; null ones are skipped (with a log line).
    template <class... A>
    static Spawn* create(A*... actions) {
        return createWithList(std::vector<FiniteTimeAction*>{actions...});
    }
    static Spawn* createWithList(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // Number of members (null ones left out).
    size_t size() const { return items_.size(); }
protected:
    Spawn() : ActionInterval(0.0f) {}
    struct Item {
        RefPtr<FiniteTimeAction> action;
        bool finished = false;
    };
    std::vector<Item> items_;
};

// Runs an action `times` times (up to 4294967295), starting it anew each cycle (to-actions read
// their start again). Time is kept per cycle, so long runs stay exact. A zero-length inner action
// runs one cycle per step.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, uint32_t times);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    void stop() override;
    // Cycles completed since the start.
    uint64_t completedCycles() const { return done_; }
protected:
    Repeat(FiniteTimeAction* inner, uint32_t times);
    // Ends the current cycle; starts the next one unless that was the last. False when the
    // action was stopped from inside (by game code) or is finished.
    bool finishCycle();
    RefPtr<FiniteTimeAction> inner_;
    uint64_t times_;
    uint64_t done_ = 0;
    double cycleElapsed_ = 0.0;
    bool innerRunning_ = false;
};

// Runs an action again and again, starting it anew each cycle; never done (stopAllActions ends it).
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    // Cycles completed since the start.
    uint64_t completedCycles() const { return done_; }
protected:
    explicit RepeatForever(ActionInterval* inner) : inner_(inner) {}
    RefPtr<ActionInterval> inner_;
    uint64_t done_ = 0;
    double cycleElapsed_ = 0.0;
    bool firstTick_ = true;
};

// Keeps the followed node in the middle of the window by moving the target (a layer):
// target position = half the window size - followed position, each step. No boundary.
// Retains the followed node; done when that node has left the running scene.
class Follow : public Action {
public:
    static Follow* create(Node* followed);
    ~Follow() override;
    void step(float dt) override;
    bool isDone() const override;
protected:
    explicit Follow(Node* followed);
    RefPtr<Node> followed_;
};

}  // namespace engine
