#pragma once
// Easing curves (the usual Penner equations) as pure functions, and the ease actions that wrap an
// interval action and feed it eased time. Back and elastic curves leave 0..1 on the way; the
// wrapped action receives that time as is and extrapolates.

#include "engine/action.h"
#include "engine/ref.h"

namespace engine {

namespace ease {

// Overshoot of the back curves.
constexpr float kBackOvershoot = 1.70158f;
// Default period of the elastic curves.
constexpr float kElasticPeriod = 0.3f;

// t^rate; rate 1 is linear. Below 0 the curve is mirrored (-(-t)^rate) so it stays defined.
float in(float t, float rate);
// t^(1/rate).
float out(float t, float rate);
// In over the first half, out over the second.
float inOut(float t, float rate);
// Pulls back below 0 before heading for 1.
float backIn(float t);
// Overshoots above 1, then settles at 1.
float backOut(float t);
// Back-in over the first half, back-out over the second (larger overshoot).
float backInOut(float t);
// Bounces off 1 with falling heights, ending at 1.
float bounceOut(float t);
// Mirror of bounceOut: small bounces first.
float bounceIn(float t);
// Springs past 1 and settles; 0 and 1 map to themselves.
float elasticOut(float t, float period = kElasticPeriod);
// Mirror of elasticOut.
float elasticIn(float t, float period = kElasticPeriod);

}  // namespace ease

// Base of the ease actions: runs the wrapped action over its own duration with eased time.
// Retains the wrapped action; the wrapped one must not run elsewhere at the same time.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // The wrapped action.
    ActionInterval* getInner() const { return inner_.get(); }

protected:
    explicit ActionEase(ActionInterval* inner);
    // The curve: maps linear time to eased time.
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> inner_;
};

// Eases with a rate: t^rate and relatives. rate 1 is an even speed.
class EaseIn : public ActionEase {
public:
    // Autoreleased; null when inner is null.
    static EaseIn* create(ActionInterval* inner, float rate);
protected:
    EaseIn(ActionInterval* inner, float rate) : ActionEase(inner), rate_(rate) {}
    float ease(float t) const override { return ease::in(t, rate_); }
    float rate_;
};

class EaseOut : public ActionEase {
public:
    // Autoreleased; null when inner is null.
    static EaseOut* create(ActionInterval* inner, float rate);
protected:
    EaseOut(ActionInterval* inner, float rate) : ActionEase(inner), rate_(rate) {}
    float ease(float t) const override { return ease::out(t, rate_); }
    float rate_;
};

class EaseInOut : public ActionEase {
public:
    // Autoreleased; null when inner is null.
    static EaseInOut* create(ActionInterval* inner, float rate);
protected:
    EaseInOut(ActionInterval* inner, float rate) : ActionEase(inner), rate_(rate) {}
    float ease(float t) const override { return ease::inOut(t, rate_); }
    float rate_;
};

class EaseBackIn : public ActionEase {
public:
    // Autoreleased; null when inner is null.
    static EaseBackIn* create(ActionInterval* inner);
protected:
    using ActionEase::ActionEase;
    float ease(float t) const override { return ease::backIn(t); }
};

class EaseBackOut : public ActionEase {
public:
    // Autoreleased; null when inner is null.
    static EaseBackOut* create(ActionInterval* inner);
protected:
    using ActionEase::ActionEase;
    float ease(float t) const override { return ease::backOut(t); }
};

class EaseBackInOut : public ActionEase {
public:
    // Autoreleased; null when inner is null.
    static EaseBackInOut* create(ActionInterval* inner);
protected:
    using ActionEase::ActionEase;
    float ease(float t) const override { return ease::backInOut(t); }
};

class EaseBounceIn : public ActionEase {
public:
    // Autoreleased; null when inner is null.
    static EaseBounceIn* create(ActionInterval* inner);
protected:
    using ActionEase::ActionEase;
    float ease(float t) const override { return ease::bounceIn(t); }
};

class EaseBounceOut : public ActionEase {
public:
    // Autoreleased; null when inner is null.
    static EaseBounceOut* create(ActionInterval* inner);
protected:
    using ActionEase::ActionEase;
    float ease(float t) const override { return ease::bounceOut(t); }
};

class EaseElasticIn : public ActionEase {
public:
    // Autoreleased; null when inner is null.
    static EaseElasticIn* create(ActionInterval* inner, float period = ease::kElasticPeriod);
protected:
    EaseElasticIn(ActionInterval* inner, float period) : ActionEase(inner), period_(period) {}
    float ease(float t) const override { return ease::elasticIn(t, period_); }
    float period_;
};

class EaseElasticOut : public ActionEase {
public:
    // Autoreleased; null when inner is null.
    static EaseElasticOut* create(ActionInterval* inner, float period = ease::kElasticPeriod);
protected:
    EaseElasticOut(ActionInterval* inner, float period) : ActionEase(inner), period_(period) {}
    float ease(float t) const override { return ease::elasticOut(t, period_); }
    float period_;
};

}  // namespace engine
