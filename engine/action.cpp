/*
 * Turns frame deltas into progress: an interval's step() adds up time and passes update() a
 * fraction from 0 to 1, while an instant's step() passes 1 once. startWithTarget() must come
 * first, as it resets the clock or flag that step() and isDone() read.
 */
#include "engine/action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::update(float) {}

bool Action::isDone() const { return true; }

void Action::stop() { target_ = nullptr; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
    } else {
        elapsed_ += dt;
    }
    if (duration_ <= 0.0f) {
        update(1.0f);
        return;
    }
    const double t = std::clamp(elapsed_ / duration_, 0.0, 1.0);
    update(static_cast<float>(t));
}

bool ActionInterval::isDone() const {
    // With a zero duration, 0 >= 0 would otherwise report done before update(1) had run.
    if (firstTick_) return false;
    return elapsed_ >= duration_;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    done_ = true;
    update(1.0f);
}

}  // namespace engine
