/*
 * Keeps one flat list of observers and calls those whose name matches a post, in the order they
 * were added. post works from a copy and checks the live list before each call, so handlers may
 * add or remove observers while it runs.
 */
#include "engine/notification.h"

#include <algorithm>

namespace engine {

// The centre is never deleted, so it stays usable while other static objects are destroyed at
// exit.
NotificationCenter& NotificationCenter::get() {
  static NotificationCenter* center = new NotificationCenter();
  return *center;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, Handler handler) {
  if (!handler) return;
  observers_.push_back({owner, name, std::move(handler), false});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
  for (Observer& o : observers_) {
    if (o.owner == owner && o.name == name) o.removed = true;
  }
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                  [](const Observer& o) { return o.removed; }),
                   observers_.end());
}

void NotificationCenter::removeAllObservers(const void* owner) {
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                  [owner](const Observer& o) { return o.owner == owner; }),
                   observers_.end());
}

int NotificationCenter::post(const std::string& name, Ref* object) {
  // A copy: observers may change the list while they run.
  std::vector<Observer> current = observers_;
  int called = 0;
  for (const Observer& o : current) {
    if (o.name != name) continue;
    // If the first of two handlers removes the second, the second is skipped and post returns 1.
    bool stillThere = std::any_of(observers_.begin(), observers_.end(), [&](const Observer& x) {
      return x.owner == o.owner && x.name == o.name;
    });
    if (!stillThere) continue;
    o.handler(object);
    ++called;
  }
  return called;
}

}  // namespace engine
