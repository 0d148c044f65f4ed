/*
 * Bends the linear time of an action: free functions compute the curves, and the ease actions pass
 * the result to the action they wrap. Start, update and stop are each forwarded to inner_ without
 * a null test, so the create functions turn a null action away first.
 */
#include "engine/ease.h"

#include <cmath>

#include "engine/log.h"

namespace engine {

namespace ease {

namespace {
constexpr float kPi = 3.14159265358979f;

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken off and
// put back: t -0.25 with e 0.5 gives -0.5. Such t arrives when a back or elastic ease wraps this
// one.
float signedPow(float t, float e) { return t < 0.0f ? -std::pow(-t, e) : std::pow(t, e); }
}  // namespace

float in(float t, float rate) { return signedPow(t, rate); }

// Rate 0 would divide by zero, so it yields the end value at once. With rate 2, t 0.25 gives 0.5.
float out(float t, float rate) { return rate == 0.0f ? 1.0f : signedPow(t, 1.0f / rate); }

float inOut(float t, float rate) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * signedPow(t, rate);
    // The first half turned about its midpoint: t 0.75 at rate 2 is doubled to 1.5 and gives 1 -
    // 0.5 * 0.25 = 0.875.
    return 1.0f - 0.5f * signedPow(2.0f - t, rate);
}

float backIn(float t) {
    const float s = kBackOvershoot;
    return t * t * ((s + 1.0f) * t - s);
}

float backOut(float t) {
    const float s = kBackOvershoot;
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}

float backInOut(float t) {
    const float s = kBackOvershoot * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
    // Runs from -1 to 0 here, so both halves meet at 0.5.
    t -= 2.0f;
    return 0.5f * (t * t * ((s + 1.0f) * t + s)) + 1.0f;
}

// Each arc is a parabola that touches 1 where it meets the next. The second bottoms out at 0.75,
// the third at 0.9375 and the last at 0.984375.
float bounceOut(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) { return 1.0f - bounceOut(1.0f - t); }

float elasticOut(float t, float period) {
    // At t 1 the formula misses slightly (about 1.0005 with period 0.3), so the ends are returned
    // exactly.
    if (t == 0.0f || t == 1.0f) return t;
    if (period <= 0.0f) period = kElasticPeriod;
    // A quarter period of shift makes the sine -1 at t 0, which cancels the + 1.
    const float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

float elasticIn(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    if (period <= 0.0f) period = kElasticPeriod;
    const float s = period / 4.0f;
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
}

}  // namespace ease

ActionEase::ActionEase(ActionInterval* inner)
    : ActionInterval(inner ? inner->getDuration() : 0.0f), inner_(inner) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
    if (target_) inner_->update(ease(t));
}

void ActionEase::stop() {
    // Tested before the base stop, so the check sees the target the action ran with.
    if (target_) inner_->stop();
    ActionInterval::stop();
}

namespace {
bool checkInner(ActionInterval* inner) {
    if (inner) return true;
    logTag(LogPriority::Error, "engine", "ease without an action to wrap");
    return false;
}

// Passes the creation reference to the autorelease pool; a caller that keeps the action must
// retain it.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}
}  // namespace

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    return checkInner(inner) ? autoreleased(new EaseIn(inner, rate)) : nullptr;
}
EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    return checkInner(inner) ? autoreleased(new EaseOut(inner, rate)) : nullptr;
}
EaseInOut* EaseInOut::create(ActionInterval* inner, float rate) {
    return checkInner(inner) ? autoreleased(new EaseInOut(inner, rate)) : nullptr;
}
EaseBackIn* EaseBackIn::create(ActionInterval* inner) {
    return checkInner(inner) ? autoreleased(new EaseBackIn(inner)) : nullptr;
}
EaseBackOut* EaseBackOut::create(ActionInterval* inner) {
    return checkInner(inner) ? autoreleased(new EaseBackOut(inner)) : nullptr;
}
EaseBackInOut* EaseBackInOut::create(ActionInterval* inner) {
    return checkInner(inner) ? autoreleased(new EaseBackInOut(inner)) : nullptr;
}
EaseBounceIn* EaseBounceIn::create(ActionInterval* inner) {
    return checkInner(inner) ? autoreleased(new EaseBounceIn(inner)) : nullptr;
}
EaseBounceOut* EaseBounceOut::create(ActionInterval* inner) {
    return checkInner(inner) ? autoreleased(new EaseBounceOut(inner)) : nullptr;
}
// A period of 0 or less is stored as given and replaced by the default whenever the curve is
// evaluated.
EaseElasticIn* EaseElasticIn::create(ActionInterval* inner, float period) {
    return checkInner(inner) ? autoreleased(new EaseElasticIn(inner, period)) : nullptr;
}
EaseElasticOut* EaseElasticOut::create(ActionInterval* inner, float period) {
    return checkInner(inner) ? autoreleased(new EaseElasticOut(inner, period)) : nullptr;
}

}  // namespace engine
