// Per-frame updates and member timers of nodes.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace engine {

class Node;

// Identity of a member callback: its type and the bytes of the member pointer. Two requests
// for the same member of the same node compare equal.
struct SelectorKey {
  const std::type_info* type = nullptr;
  unsigned char bytes[2 * sizeof(void*)] = {};

  template <class M>
  static SelectorKey of(M member) {
    static_assert(sizeof(M) <= sizeof(bytes), "member pointer too large");
    SelectorKey k;
    k.type = &typeid(M);
    std::memcpy(k.bytes, &member, sizeof(M));
    return k;
  }
  bool operator==(const SelectorKey& o) const {
    return type && o.type && *type == *o.type && std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0;
  }
  bool operator!=(const SelectorKey& o) const { return !(*this == o); }
};

// The director's scheduler. Timing rules (the game depends on them):
// - a timer or update does not count the frame in which it was created or its node entered
//   the running scene; from the next frame on it accumulates each frame's dt;
// - a repeating timer fires on the first frame where elapsed >= interval, then restarts from 0
//   (no carry, no catch-up: at most one call per frame);
// - with a first delay the first call comes at elapsed >= delay, then every interval;
//   repeat = number of further calls after the first (REPEAT_FOREVER for no end);
// - asking again for a member that is still scheduled on the same node only updates its
//   interval: a pending one-shot keeps its first due time and runs once;
// - timers run per node, nodes in the order their first timer was scheduled, each node's timers
//   in scheduling order; callbacks may (un)schedule anything, their own timer included.
// Timers of a node run only while the node is running (in the running scene).
class Scheduler {
 public:
  static constexpr unsigned REPEAT_FOREVER = UINT_MAX;
  using Callback = std::function<void(float)>;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Schedules callback under (node, key); see the re-request rule above. The node is not
  // retained; Node removes its timers when cleaned up or destroyed.
  void schedule(Node* node, const SelectorKey& key, Callback callback, float interval,
                unsigned repeat = REPEAT_FOREVER, float delay = 0.0f);
  // Cancels a pending or repeating timer; allowed from inside its own callback. No-op when absent.
  void unschedule(Node* node, const SelectorKey& key);
  bool isScheduled(const Node* node, const SelectorKey& key) const;

  // Calls node->update(dt) once per frame while the node runs. Asking twice keeps one entry.
  void scheduleUpdate(Node* node);
  void unscheduleUpdate(Node* node);
  bool isUpdateScheduled(const Node* node) const;

  // Timers and update of a node; Node calls this from cleanup() and its destructor.
  void unscheduleAllForNode(Node* node);
  // Node calls these on enter / exit of the running scene.
  void pauseNode(Node* node);
  void resumeNode(Node* node);

  // Frame steps, called by the director in this order each frame.
  void runUpdates(float dt);
  void runTimers(float dt);
  // The frame number the director is on (timers created in this frame do not count it).
  void setFrame(uint64_t frame) { frame_ = frame; }

  // Live timers (not cancelled), for tests and the dump.
  std::size_t timerCount() const;
  // Drops everything (director reset).
  void clear();

 private:
  struct Timer;
  struct NodeTimers;
  struct UpdateEntry;
  NodeTimers* findGroup(const Node* node) const;
  void purge();

  std::vector<std::unique_ptr<NodeTimers>> groups_;
  std::vector<UpdateEntry> updates_;
  uint64_t frame_ = 0;
  int depth_ = 0;  // > 0 while a pass runs: removals are deferred
};

}  // namespace engine
