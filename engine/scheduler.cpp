/*
 * Runs per-node updates and timers in two passes over updates_ and groups_, both kept in request
 * order. Because callbacks may change these lists while a pass walks them, additions go to the end
 * and removals only set dead flags; purge erases the flagged entries once depth_ is back to zero.
 * Each timer and update records the frame it was made in, and the passes skip it until frame_ has
 * moved past that, so setFrame must advance the number before the passes run.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {

struct Scheduler::Timer {
  SelectorKey key;
  Callback callback;
  float interval = 0.0f;
  float delay = 0.0f;
  unsigned repeat = 0;
  bool forever = true;
  bool useDelay = false;
  float elapsed = 0.0f;
  unsigned executed = 0;
  uint64_t startFrame = 0;  // counts only in later frames
  bool dead = false;
};

struct Scheduler::NodeTimers {
  Node* node = nullptr;
  std::vector<std::unique_ptr<Timer>> timers;
  bool dead = false;
};

struct Scheduler::UpdateEntry {
  Node* node = nullptr;
  uint64_t startFrame = 0;
  bool dead = false;
};

namespace {
// Keeps a node alive across a callback that may remove it from its tree.
struct Hold {
  explicit Hold(Node* n) : node(n) { node->retain(); }
  ~Hold() { node->release(); }
  Node* node;
};
}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::NodeTimers* Scheduler::findGroup(const Node* node) const {
  for (const auto& g : groups_) {
    if (!g->dead && g->node == node) return g.get();
  }
  return nullptr;
}

void Scheduler::schedule(Node* node, const SelectorKey& key, Callback callback, float interval,
                         unsigned repeat, float delay) {
  if (!node || !callback) return;
  NodeTimers* group = findGroup(node);
  if (group) {
    for (auto& t : group->timers) {
      if (!t->dead && t->key == key) {
        // Already scheduled: only the interval changes (a pending one-shot keeps its due time).
        t->interval = interval;
        // The new callback, repeat and delay are dropped; the timer keeps the ones it has.
        return;
      }
    }
  } else {
    groups_.push_back(std::make_unique<NodeTimers>());
    group = groups_.back().get();
    group->node = node;
  }
  auto t = std::make_unique<Timer>();
  t->key = key;
  t->callback = std::move(callback);
  t->interval = interval;
  t->delay = delay;
  t->repeat = repeat;
  t->forever = repeat == REPEAT_FOREVER;
  // Without a delay the first call waits a full interval, and an interval of 0 fires on every
  // counted frame.
  t->useDelay = delay > 0.0f;
  t->startFrame = frame_;
  group->timers.push_back(std::move(t));
}

void Scheduler::unschedule(Node* node, const SelectorKey& key) {
  NodeTimers* group = findGroup(node);
  if (!group) return;
  for (auto& t : group->timers) {
    if (!t->dead && t->key == key) t->dead = true;
  }
  if (depth_ == 0) purge();
}

bool Scheduler::isScheduled(const Node* node, const SelectorKey& key) const {
  NodeTimers* group = findGroup(node);
  if (!group) return false;
  for (const auto& t : group->timers) {
    if (!t->dead && t->key == key) return true;
  }
  return false;
}

void Scheduler::scheduleUpdate(Node* node) {
  if (!node || isUpdateScheduled(node)) return;
  UpdateEntry e;
  e.node = node;
  e.startFrame = frame_;
  updates_.push_back(e);
}

void Scheduler::unscheduleUpdate(Node* node) {
  for (auto& e : updates_) {
    if (e.node == node) e.dead = true;
  }
  if (depth_ == 0) purge();
}

bool Scheduler::isUpdateScheduled(const Node* node) const {
  return std::any_of(updates_.begin(), updates_.end(),
                     [node](const UpdateEntry& e) { return !e.dead && e.node == node; });
}

void Scheduler::unscheduleAllForNode(Node* node) {
  for (auto& g : groups_) {
    if (g->node != node) continue;
    // findGroup passes over a dead group, so a timer requested later in the same pass opens a new
    // group at the back of the order.
    g->dead = true;
    for (auto& t : g->timers) t->dead = true;
  }
  unscheduleUpdate(node);
}

void Scheduler::pauseNode(Node*) {
  // Nothing to store: the passes skip nodes that are not running.
}

void Scheduler::resumeNode(Node* node) {
  // The frame the node enters in does not count.
  if (NodeTimers* group = findGroup(node)) {
    for (auto& t : group->timers) t->startFrame = frame_;
  }
  for (auto& e : updates_) {
    if (e.node == node && !e.dead) e.startFrame = frame_;
  }
}

void Scheduler::runUpdates(float dt) {
  ++depth_;
  // update() may grow updates_ and move its elements, so the loop goes by index, rereads the size
  // and copies the node pointer before the call.
  for (size_t i = 0; i < updates_.size(); ++i) {
    if (updates_[i].dead || updates_[i].startFrame >= frame_) continue;
    Node* node = updates_[i].node;
    if (!node->isRunning()) continue;
    // If this turns out to be the last reference, the node dies at the end of the iteration, while
    // depth_ is still above zero, so its entries are only flagged.
    Hold hold(node);
    node->update(dt);
  }
  --depth_;
  if (depth_ == 0) purge();
}

void Scheduler::runTimers(float dt) {
  ++depth_;
  for (size_t g = 0; g < groups_.size(); ++g) {
    NodeTimers* group = groups_[g].get();
    // dead is tested first because groups do not retain their node: a dead group's pointer may no
    // longer be valid.
    if (group->dead || !group->node->isRunning()) continue;
    Hold hold(group->node);
    for (size_t i = 0; i < group->timers.size() && !group->dead; ++i) {
      // Timers are held by pointer, so t stays valid when a callback schedules more and the vector
      // reallocates.
      Timer* t = group->timers[i].get();
      if (t->dead || t->startFrame >= frame_) continue;
      t->elapsed += dt;
      bool fire = false;
      float since = t->elapsed;
      if (t->useDelay) {
        if (t->elapsed >= t->delay) {
          fire = true;
          // The overshoot counts towards the first interval: with delay 0.5 and elapsed 0.75, the
          // callback receives 0.75 and 0.25 is carried on, whereas the branch below restarts from
          // 0.
          t->elapsed -= t->delay;
          t->useDelay = false;
        }
      } else if (t->elapsed >= t->interval) {
        fire = true;
        t->elapsed = 0.0f;
      }
      if (!fire) continue;
      ++t->executed;
      // A request for this member made from inside its last call finds it still scheduled.
      t->callback(since);
      // repeat counts the calls after the first: with repeat 2 the test is 3 > 2 after the third
      // call, and with 0 it ends a one-shot.
      if (!t->forever && t->executed > t->repeat) t->dead = true;
    }
  }
  --depth_;
  if (depth_ == 0) purge();
}

void Scheduler::purge() {
  for (auto& g : groups_) {
    auto& v = g->timers;
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& t) { return t->dead; }), v.end());
    if (v.empty()) g->dead = true;
  }
  groups_.erase(std::remove_if(groups_.begin(), groups_.end(), [](const auto& g) { return g->dead; }),
                groups_.end());
  updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                [](const UpdateEntry& e) { return e.dead; }),
                 updates_.end());
}

std::size_t Scheduler::timerCount() const {
  std::size_t n = 0;
  for (const auto& g : groups_) {
    if (g->dead) continue;
    for (const auto& t : g->timers) n += t->dead ? 0 : 1;
  }
  return n;
}

void Scheduler::clear() {
  // Erasing here would destroy the callback that is running, so entries are flagged and the
  // outermost pass purges them.
  if (depth_ > 0) {
    for (auto& g : groups_) {
      g->dead = true;
      for (auto& t : g->timers) t->dead = true;
    }
    for (auto& e : updates_) e.dead = true;
    return;
  }
  groups_.clear();
  updates_.clear();
}

}  // namespace engine
