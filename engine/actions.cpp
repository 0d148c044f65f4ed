/*
 * Applies progress to nodes. Property actions such as moves and rotations capture a start value
 * when started and write start plus a scaled change on each update(); composites translate their
 * own progress into that of their members. Members are driven through startWithTarget(), update()
 * and stop(), not step(), so nested timing comes from the outermost action. A callback may stop
 * the running action in the middle of an update. Since stop() clears target_, composite updates
 * hold a reference to themselves and recheck target_ before going on.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"

namespace engine {

namespace {

template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// t is not clamped, which is what lets an overshooting ease carry a move past its end: from 0 to
// 100, t = 1.2 gives 120.
Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }

// A catch-up of cycles beyond this within one update skips straight to the last one: the
// in-between cycles would only start and finish the inner action again.
constexpr uint64_t kMaxCatchUpCycles = 100000;

}  // namespace

// ---- moves and jumps ----

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}

// A Sequence calls this when the member's turn comes, so start_ is the position the previous
// member left behind, not the one at the time the Sequence began.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta));
}

// Under a Repeat, each cycle reads the position again and so continues from the last landing
// point: a delta of 10 run three times moves the node by 30.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // One arc per jump. Eased time outside 0..1 keeps the remainder's sign (fmod): past the end
    // the arc starts again above the landing point, before the start it dips below.
    const double f = std::fmod(static_cast<double>(t) * jumps_, 1.0);
    // The factor 4 makes the arc peak at exactly height_, since 4 * 0.5 * 0.5 = 1. With two jumps,
    // t = 0.25 gives f = 0.5, the top of the first arc; at t = 1 f is 0, so the node lands on the
    // line.
    const float y = static_cast<float>(height_ * 4.0 * f * (1.0 - f));
    target_->setPosition(Vec2(start_.x + delta_.x * t, start_.y + delta_.y * t + y));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Needs the start_ that JumpBy has just read, so it must follow the base call. From here
    // JumpBy::update() does the work.
    delta_ = end_ - start_;
}

BezierTo* BezierTo::create(float duration, const Vec2& control1, const Vec2& control2,
                           const Vec2& end) {
    return autoreleased(new BezierTo(duration, control1, control2, end));
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierTo::update(float t) {
    if (!target_) return;
    const float u = 1.0f - t;
    // The four weights sum to 1 for any t, so the curve stays defined when t leaves 0..1. At t =
    // 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    const float a = u * u * u, b = 3.0f * u * u * t, c = 3.0f * u * t * t, d = t * t * t;
    target_->setPosition(start_ * a + c1_ * b + c2_ * c + end_ * d);
}

// ---- scale and rotation ----

ScaleTo* ScaleTo::create(float duration, float scale) {
    return autoreleased(new ScaleTo(duration, scale, scale));
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    // fmod leaves a difference between -360 and 360, and the two corrections fold it into
    // -180..180. From 350 to 10 the difference is -340, which becomes 20, so the node turns
    // forward to 370 instead of back through 340 degrees.
    float delta = std::fmod(end_ - start_, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    delta_ = delta;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Unlike RotateTo, the start is not reduced modulo 360, so turns of more than a full circle
    // and accumulated angles are kept.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// ---- fades, delay, progress ----

namespace {
// Truncates like an 8-bit store of a float would, after clamping (eases may overshoot).
int opacityAt(float from, float to, float t) {
    // The sum is done in float because an overshooting value would not fit in 8 bits. From 0 to
    // 255, t = 0.5 gives 127.5, stored as 127.
    const float v = from + (to - from) * t;
    return static_cast<int>(std::clamp(v, 0.0f, 255.0f));
}
}  // namespace

FadeFromTo* FadeFromTo::create(float duration, uint8_t from, uint8_t to) {
    return autoreleased(new FadeFromTo(duration, from, to));
}

void FadeFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Asked once per start and kept in active_, so update() relies on the answer given here for
    // the whole run.
    active_ = target->hasOpacity();
}

void FadeFromTo::update(float t) {
    if (target_ && active_) target_->setOpacity(opacityAt(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }

FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    active_ = target->hasOpacity();
    // Read at start, so a fade that interrupts another one continues from the opacity reached so
    // far instead of jumping.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_ && active_) target_->setOpacity(opacityAt(from_, to_, t));
}

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return autoreleased(new ProgressFromTo(duration, fromPercent, toPercent));
}

void ProgressFromTo::update(float t) {
    // The cast yields null both for another node type and for a null target_, so this one test
    // also covers an action that has been stopped.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) {
        timer->setPercentage(from_ + (to_ - from_) * t);
    }
}

// ---- instants ----

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

FlipX* FlipX::create(bool flipped) { return autoreleased(new FlipX(flipped)); }
void FlipX::update(float) {
    // A null target_ casts to null, so no separate check is needed.
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setFlipX(flipped_);
}

FlipY* FlipY::create(bool flipped) { return autoreleased(new FlipY(flipped)); }
void FlipY::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setFlipY(flipped_);
}

Place* Place::create(const Vec2& position) { return autoreleased(new Place(position)); }
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return autoreleased(new CallFunc(std::move(fn)));
}

// A Sequence or Spawn calls this directly, bypassing step() and its done_ flag; the composite's
// own finished mark then keeps it to one call per start.
void CallFunc::update(float) {
    if (!target_ || !fn_) return;
    // The call may stop this action (stopAllActions on its node) and drop the last reference.
    RefPtr<CallFunc> self(this);
    fn_();
}

// ---- Sequence ----

namespace {
// Keeps the order of the remaining actions. An empty or all-null list gives an empty result, and
// so a composite with no members and zero duration.
std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions,
                                            const char* what) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : actions) {
        if (a) {
            out.push_back(a);
        } else {
            logTag(LogPriority::Warn, "engine", "%s: a null action was left out", what);
        }
    }
    return out;
}
}  // namespace

// Lays the members end to end on one time line. Durations 1, 0 and 2 get the starts 0, 1 and 1,
// and a total of 3. Durations are read here once, so update() works from these stored values.
Sequence* Sequence::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    auto* seq = new Sequence();
    double start = 0.0;
    for (FiniteTimeAction* a : withoutNulls(actions, "Sequence")) {
        Item item;
        item.action = a;
        item.start = start;
        item.duration = a->getDuration();
        start += item.duration;
        seq->items_.push_back(std::move(item));
    }
    seq->duration_ = static_cast<float>(start);
    return autoreleased(seq);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Item& item : items_) item.state = Item::Waiting;
}

// Walks the members in order, completing those whose time has passed and giving the current one
// its share. With durations 1, 0 and 2, t = 0.5 is time 1.5: the first two complete in this call,
// and the third receives (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    // The empty check also protects the size() - 1 below, which would wrap around for an unsigned
    // size.
    if (!target_ || items_.empty()) return;
    RefPtr<Sequence> self(this);  // game code inside a member may stop and drop us
    Node* target = target_;
    const size_t last = items_.size() - 1;
    // Member times are summed in double; using that sum (not the float duration) makes t = 1
    // reach every member, a trailing instant included.
    const double total = items_[last].start + items_[last].duration;
    const double time = static_cast<double>(t) * total;
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        // A finished member is not reopened until the next startWithTarget(), even if an ease
        // moves time backwards past its end.
        if (item.state == Item::Finished) continue;
        const double end = item.start + item.duration;
        // Before this member's turn: leave it and the rest waiting (time may be negative under
        // an ease that pulls back, which the first member still receives).
        if (time < item.start && !(i == 0 && item.duration > 0.0)) break;
        if (item.state == Item::Waiting) {
            item.state = Item::Running;
            item.action->startWithTarget(target);
            // A null target_ here means that stop() ran during the call and has already ended the
            // running member, so nothing more may be touched. The same holds for the checks below.
            if (!target_) return;
        }
        const bool passed = item.duration > 0.0 ? time >= end : time >= item.start;
        // The last member extrapolates under an overshooting ease and ends only at t = 1.
        if (passed && (i != last || t == 1.0f || item.duration <= 0.0)) {
            item.action->update(1.0f);
            if (!target_) return;
            // Marked before stop() is called, so that a nested Sequence::stop() finds no Running
            // member and does not stop this one twice.
            item.state = Item::Finished;
            item.action->stop();
            if (!target_) return;
            continue;
        }
        // The division is safe from zero: a zero-length member has either been completed above or
        // broken out of the loop.
        item.action->update(static_cast<float>((time - item.start) / item.duration));
        return;
    }
}

void Sequence::stop() {
    if (target_) {
        for (Item& item : items_) {
            // Waiting members were not started in this run and finished ones have already been
            // stopped, so just the current one needs ending.
            if (item.state == Item::Running) {
                item.state = Item::Finished;
                item.action->stop();
            }
        }
    }
    ActionInterval::stop();
}

// ---- Spawn ----

Spawn* Spawn::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    float longest = 0.0f;
    for (FiniteTimeAction* a : withoutNulls(actions, "Spawn")) {
        Item item;
        item.action = a;
        longest = std::max(longest, a->getDuration());
        spawn->items_.push_back(std::move(item));
    }
    spawn->duration_ = longest;
    return autoreleased(spawn);
}

// All members start at once and read their start values before any of them is updated.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Item& item : items_) {
        item.finished = false;
        item.action->startWithTarget(target);
        if (!target_) return;
    }
}

// Converts overall progress to seconds, then to each member's own progress. With members of 1 and
// 2 seconds, t = 0.25 is 0.5 s, giving 0.5 and 0.25; at t = 0.75 the shorter one has completed and
// the longer gets 0.75.
void Spawn::update(float t) {
    if (!target_) return;
    RefPtr<Spawn> self(this);
    const double time = static_cast<double>(t) * duration_;
    for (Item& item : items_) {
        if (item.finished) continue;
        const float d = item.action->getDuration();
        // Without the duration_ test, a Spawn made up of instants would take this branch and hand
        // them t as it is instead of 1.
        if (d >= duration_ && duration_ > 0.0f) {
            // The longest member follows the overall time as is, overshoot included.
            item.action->update(t);
            if (!target_) return;
            // Compared with exactly 1, so a member pushed past its end by an ease stays open and
            // can still settle back.
            if (t == 1.0f) {
                item.finished = true;
                item.action->stop();
            }
        } else if (d <= 0.0f || time >= d) {
            item.action->update(1.0f);
            if (!target_) return;
            item.finished = true;
            item.action->stop();
        } else {
            item.action->update(static_cast<float>(time / d));
        }
        if (!target_) return;
    }
}

void Spawn::stop() {
    if (target_) {
        for (Item& item : items_) {
            // Members that ran out earlier were stopped by update(); this ends the rest. The mark
            // goes first so a nested stop() skips them.
            if (!item.finished) {
                item.finished = true;
                item.action->stop();
            }
        }
    }
    ActionInterval::stop();
}

// ---- Repeat ----

Repeat::Repeat(FiniteTimeAction* inner, uint32_t times)
    : ActionInterval(static_cast<float>(static_cast<double>(inner->getDuration()) * times)),
      inner_(inner),
      times_(times) {}

Repeat* Repeat::create(FiniteTimeAction* action, uint32_t times) {
    // Must come before the construction, as the constructor asks the inner action for its
    // duration.
    if (!action) {
        logTag(LogPriority::Error, "engine", "Repeat without an action");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    cycleElapsed_ = 0.0;
    innerRunning_ = false;
    // With zero times the inner action is not started at all, and innerRunning_ stays false so
    // that stop() leaves it alone.
    if (times_ > 0) {
        innerRunning_ = true;
        inner_->startWithTarget(target);
    }
}

bool Repeat::finishCycle() {
    RefPtr<Repeat> self(this);
    Node* target = target_;
    inner_->update(1.0f);
    if (!target_) return false;
    // Cleared before the inner stop(), so a Repeat::stop() triggered from inside it does not end
    // the inner action a second time.
    innerRunning_ = false;
    inner_->stop();
    if (!target_) return false;
    ++done_;
    if (done_ >= times_) return false;
    innerRunning_ = true;
    inner_->startWithTarget(target);
    return target_ != nullptr;
}

void Repeat::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        cycleElapsed_ = 0.0;
    } else {
        cycleElapsed_ += dt;
    }
    if (!target_ || done_ >= times_) return;
    RefPtr<Repeat> self(this);
    const double d = inner_->getDuration();
    // A zero length has to be handled apart, because the loop below would not use up any time and
    // the final division would be by zero.
    if (d <= 0.0) {
        finishCycle();
        return;
    }
    while (cycleElapsed_ >= d) {
        cycleElapsed_ -= d;
        if (!finishCycle()) return;
    }
    inner_->update(static_cast<float>(cycleElapsed_ / d));
}

// Used when a composite drives the Repeat. Progress is spread over all cycles: with 3 times, t =
// 0.5 gives a total of 1.5, so one cycle is completed and the second is at 0.5.
void Repeat::update(float t) {
    if (!target_ || times_ == 0) return;
    RefPtr<Repeat> self(this);
    const double total = static_cast<double>(t) * static_cast<double>(times_);
    uint64_t cycle = 0;
    double local = 0.0;
    if (t >= 1.0f) {
        if (t == 1.0f) {
            cycle = times_;
        } else {
            // Overshoot goes to the last cycle if it is still open: with 3 times, t = 1.1 gives a
            // total of about 3.3, so cycle index 2 gets about 1.3.
            cycle = times_ - 1;
            local = total - static_cast<double>(times_ - 1);
        }
    } else if (total > 0.0) {
        cycle = std::min<uint64_t>(static_cast<uint64_t>(total), times_ - 1);
        local = total - static_cast<double>(cycle);
    } else {
        // Negative progress from an ease that pulls back is passed on to the inner action as it
        // is.
        local = total;
    }
    if (cycle > done_ + kMaxCatchUpCycles) {
        // Jump: finish this cycle, count the skipped ones, start the last one needed.
        if (!finishCycle()) return;
        done_ = std::min(cycle, times_);
        if (done_ >= times_) return;
    }
    while (done_ < cycle) {
        if (!finishCycle()) return;
    }
    if (done_ < times_ && innerRunning_) inner_->update(static_cast<float>(local));
}

// The firstTick_ test makes a Repeat of zero times take one step before it reports done.
bool Repeat::isDone() const { return !firstTick_ && done_ >= times_; }

void Repeat::stop() {
    if (target_ && innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logTag(LogPriority::Error, "engine", "RepeatForever without an action");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

// Builds on Action directly and so has no duration; not being a FiniteTimeAction, it cannot be a
// member of a Sequence, Spawn or Repeat.
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = 0;
    cycleElapsed_ = 0.0;
    firstTick_ = true;
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    if (firstTick_) {
        firstTick_ = false;
        cycleElapsed_ = 0.0;
    } else {
        cycleElapsed_ += dt;
    }
    RefPtr<RepeatForever> self(this);
    Node* target = target_;
    const double d = inner_->getDuration();
    // Same order as Repeat::finishCycle(), but without a last cycle: false just means that the
    // action was stopped from inside.
    auto finishCycle = [&]() {
        inner_->update(1.0f);
        if (!target_) return false;
        inner_->stop();
        if (!target_) return false;
        ++done_;
        inner_->startWithTarget(target);
        return target_ != nullptr;
    };
    if (d <= 0.0) {
        finishCycle();
        return;
    }
    uint64_t cycles = 0;
    while (cycleElapsed_ >= d) {
        cycleElapsed_ -= d;
        if (!finishCycle()) return;
        // After a very long frame this drops the remaining whole cycles and keeps the phase, so
        // the loop condition fails and the step ends.
        if (++cycles >= kMaxCatchUpCycles) cycleElapsed_ = std::fmod(cycleElapsed_, d);
    }
    inner_->update(static_cast<float>(cycleElapsed_ / d));
}

void RepeatForever::stop() {
    // The inner action is started together with this one, so a set target_ means it still has to
    // be stopped.
    if (target_) inner_->stop();
    Action::stop();
}

// ---- Follow ----

Follow::Follow(Node* followed) : followed_(followed) {}
// The header only forward-declares Node; defining the destructor here lets RefPtr<Node> be
// destroyed where the full type is known.
Follow::~Follow() = default;

Follow* Follow::create(Node* followed) {
    if (!followed) {
        logTag(LogPriority::Error, "engine", "Follow without a node to follow");
        return nullptr;
    }
    return autoreleased(new Follow(followed));
}

void Follow::step(float) {
    if (!target_) return;
    const Size win = Director::get().getWinSize();
    // In a 960 x 640 window, a followed node at (500, 300) puts the target at (-20, 20). Positions
    // are subtracted as they are, with no conversion between coordinate spaces.
    target_->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f) - followed_->getPosition());
}

bool Follow::isDone() const { return !followed_->isRunning(); }

}  // namespace engine
