// A minimal notification centre: post by name, observers optional.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
 public:
  using Handler = std::function<void(Ref* object)>;

  static NotificationCenter& get();

  // owner identifies the observer for removal (not dereferenced, not retained).
  void addObserver(const void* owner, const std::string& name, Handler handler);
  void removeObserver(const void* owner, const std::string& name);
  void removeAllObservers(const void* owner);
  // Calls every observer of name in the order added; observers removed meanwhile are not
  // called, those added meanwhile wait for the next post. Returns how many were called.
  int post(const std::string& name, Ref* object = nullptr);
  std::size_t observerCount() const { return observers_.size(); }
  void clear() { observers_.clear(); }

 private:
  struct Observer {
    const void* owner;
    std::string name;
    Handler handler;
    bool removed;
  };
  std::vector<Observer> observers_;
};

}  // namespace engine
