/*
 * Turns raw pointer input into touch events and delivers them to registered handlers. InputQueue
 * collects items under a mutex. Its dispatch then turns them into Touch objects held in slots,
 * merges moves, and calls InputDispatcher. The dispatcher offers each touch to targeted handlers
 * first, and what they do not swallow goes to the standard handlers as one set. Two lists carry
 * state from one event to the next: claims_ ties a touch to the targeted handlers that accepted
 * it, and given_ records which standard handlers have seen it. Each entry in either list holds a
 * reference to its touch.
 */
#include "engine/touch.h"

#include <algorithm>
#include <unordered_map>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine {

// -- Touch --

Touch::Touch(int id, const Vec2& viewPoint)
    : id_(id), location_(viewPoint), previous_(viewPoint), start_(viewPoint) {}

// The three positions are stored in view coordinates and converted on every read, so they follow
// whatever mapping the director uses at that moment.
Vec2 Touch::getLocation() const { return Director::get().convertToGL(location_); }
Vec2 Touch::getPreviousLocation() const { return Director::get().convertToGL(previous_); }
Vec2 Touch::getStartLocation() const { return Director::get().convertToGL(start_); }

// Shifts the current location into the previous one, so each call defines one step. Passing the
// current location again makes the step zero.
void Touch::moveTo(const Vec2& viewPoint) {
  previous_ = location_;
  location_ = viewPoint;
}

// -- InputDispatcher --

namespace {

// Keeps the nodes behind handlers alive while an event is delivered to them.
class NodeHolds {
 public:
  // Retains once per call, so a node behind two handlers is held twice and released twice.
  // Handlers without a node are skipped.
  void add(Node* n) {
    if (!n) return;
    n->retain();
    nodes_.push_back(n);
  }
  // These releases may be the last ones, so the object has to outlive every callback of the event.
  ~NodeHolds() {
    for (Node* n : nodes_) n->release();
  }

 private:
  std::vector<Node*> nodes_;
};

// Numbers a subtree from back to front: children with negative z, then the node, then the other
// children. The children must already be sorted by z, since the first loop stops at the first
// non-negative one. A node with children at z -1, 0 and 2 gives them 0, 2 and 3 and takes 1
// itself.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
  const std::vector<Node*>& children = node->getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    numberInDrawOrder(children[i], order, next);
  order[node] = next++;
  for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}

}  // namespace

InputDispatcher::InputDispatcher() = default;

InputDispatcher::~InputDispatcher() { clear(); }

// Adding a handler twice changes nothing, not even its priority. A suspended handler returns this
// way with a new registration number, so it goes behind its equals in priority. Its given_ entries
// survive, which lets deliverLostEnds still send the cancels it is owed.
void InputDispatcher::addStandardHandler(StandardTouchHandler* handler, int priority) {
  if (!handler || hasStandardHandler(handler)) return;
  suspended_.erase(std::remove(suspended_.begin(), suspended_.end(), handler), suspended_.end());
  standard_.push_back({handler, priority, ++registrations_});
}

// Unlike suspending, this also forgets the touches the handler has seen. An entry left behind
// would keep its touch alive and could match a later handler at the same address.
void InputDispatcher::removeStandardHandler(StandardTouchHandler* handler) {
  standard_.erase(std::remove_if(standard_.begin(), standard_.end(),
                                 [handler](const Standard& s) { return s.handler == handler; }),
                  standard_.end());
  suspended_.erase(std::remove(suspended_.begin(), suspended_.end(), handler), suspended_.end());
  forgetGiven(handler);
}

// Stops delivery but keeps the given_ entries, so touches lifted in the meantime can be cancelled
// once the handler is added again.
void InputDispatcher::suspendStandardHandler(StandardTouchHandler* handler) {
  if (!hasStandardHandler(handler)) return;
  standard_.erase(std::remove_if(standard_.begin(), standard_.end(),
                                 [handler](const Standard& s) { return s.handler == handler; }),
                  standard_.end());
  suspended_.push_back(handler);
}

// True for registered and suspended handlers alike; dispatch uses it to decide whether a handler
// may still get given_ entries.
bool InputDispatcher::knows(const StandardTouchHandler* handler) const {
  return hasStandardHandler(handler) ||
         std::find(suspended_.begin(), suspended_.end(), handler) != suspended_.end();
}

// Keeps one entry, and so one reference, per pair of handler and touch, however many moves follow.
// The final 0 means the touch is not lifted yet.
void InputDispatcher::noteGiven(StandardTouchHandler* handler, const TouchSet& touches) {
  for (Touch* t : touches) {
    bool known = std::any_of(given_.begin(), given_.end(), [&](const Given& g) {
      return g.handler == handler && g.touch == t;
    });
    if (known) continue;
    t->retain();
    given_.push_back({handler, t, 0});
  }
}

// Settles the entries of lifted touches. A handler in told has heard of the end, so its entry
// goes. Any other entry stays, stamped as lifted, for deliverLostEnds.
void InputDispatcher::noteEnded(const TouchSet& touches,
                                const std::vector<StandardTouchHandler*>& told) {
  std::vector<Touch*> dropped;
  for (Touch* t : touches) {
    for (auto it = given_.begin(); it != given_.end();) {
      if (it->touch != t) {
        ++it;
        continue;
      }
      if (std::find(told.begin(), told.end(), it->handler) != told.end()) {
        dropped.push_back(it->touch);
        it = given_.erase(it);
      } else {
        // The counter gives each entry its own place in lifting order. An entry already stamped
        // keeps its first number.
        if (!it->lifted) it->lifted = ++lifts_;
        ++it;
      }
    }
  }
  // References are given back only after the walk, when given_ is no longer being iterated.
  for (Touch* t : dropped) t->release();
}

void InputDispatcher::forgetGiven(const StandardTouchHandler* handler) {
  std::vector<Touch*> dropped;
  given_.erase(std::remove_if(given_.begin(), given_.end(),
                              [&](const Given& g) {
                                if (g.handler != handler) return false;
                                dropped.push_back(g.touch);
                                return true;
                              }),
               given_.end());
  for (Touch* t : dropped) t->release();
}

// Sends touchesCancelled for touches that were lifted while their handler could not be told, one
// touch per call, in lifting order. Entries of handlers still suspended stay for a later call.
void InputDispatcher::deliverLostEnds() {
  if (!dispatchEvents_) return;
  // Works on a copy because callbacks may change given_. The copies hold no references of their
  // own, so each one is looked up again before use.
  std::vector<Given> owed;
  for (const Given& g : given_) {
    if (g.lifted && hasStandardHandler(g.handler)) owed.push_back(g);
  }
  std::sort(owed.begin(), owed.end(),
            [](const Given& a, const Given& b) { return a.lifted < b.lifted; });
  for (const Given& g : owed) {
    // An earlier callback may have turned the handler off or removed it.
    auto it = std::find_if(given_.begin(), given_.end(), [&](const Given& e) {
      return e.handler == g.handler && e.touch == g.touch && e.lifted != 0;
    });
    if (it == given_.end() || !hasStandardHandler(g.handler)) continue;
    Touch* t = it->touch;  // the entry's reference, released below
    // Erased before the callback, so a nested call cannot deliver the same cancel twice.
    given_.erase(it);
    NodeHolds holds;
    holds.add(g.handler->touchHandlerNode());
    g.handler->touchesCancelled({t});
    t->release();
  }
}

void InputDispatcher::addTargetedHandler(TargetedTouchHandler* handler, int priority,
                                         bool swallowsTouches) {
  if (!handler || hasTargetedHandler(handler)) return;
  targeted_.push_back({handler, priority, swallowsTouches, ++registrations_});
}

// Claims go with the handler and no cancel is sent to it. For the rest of a running event the
// missing claims also keep moves and ends from reaching it.
void InputDispatcher::removeTargetedHandler(TargetedTouchHandler* handler) {
  targeted_.erase(std::remove_if(targeted_.begin(), targeted_.end(),
                                 [handler](const Targeted& t) { return t.handler == handler; }),
                  targeted_.end());
  dropClaimsOf(handler);
}

void InputDispatcher::addBackKeyHandler(BackKeyHandler* handler) {
  if (handler && std::find(backKey_.begin(), backKey_.end(), handler) == backKey_.end())
    backKey_.push_back(handler);
}

void InputDispatcher::removeBackKeyHandler(BackKeyHandler* handler) {
  backKey_.erase(std::remove(backKey_.begin(), backKey_.end(), handler), backKey_.end());
}

void InputDispatcher::addAccelerometerHandler(AccelerometerHandler* handler) {
  if (handler &&
      std::find(accelerometer_.begin(), accelerometer_.end(), handler) == accelerometer_.end())
    accelerometer_.push_back(handler);
}

void InputDispatcher::removeAccelerometerHandler(AccelerometerHandler* handler) {
  accelerometer_.erase(std::remove(accelerometer_.begin(), accelerometer_.end(), handler),
                       accelerometer_.end());
}

bool InputDispatcher::hasStandardHandler(const StandardTouchHandler* handler) const {
  return std::any_of(standard_.begin(), standard_.end(),
                     [handler](const Standard& s) { return s.handler == handler; });
}

bool InputDispatcher::hasTargetedHandler(const TargetedTouchHandler* handler) const {
  return std::any_of(targeted_.begin(), targeted_.end(),
                     [handler](const Targeted& t) { return t.handler == handler; });
}

bool InputDispatcher::claims(const TargetedTouchHandler* handler, const Touch* touch) const {
  return std::any_of(claims_.begin(), claims_.end(), [&](const Claim& c) {
    return c.handler == handler && c.touch == touch;
  });
}

// There is at most one claim per pair, because dispatch checks claims() before adding, so the
// search can stop at the first match.
void InputDispatcher::dropClaim(const TargetedTouchHandler* handler, const Touch* touch) {
  for (auto it = claims_.begin(); it != claims_.end(); ++it) {
    if (it->handler == handler && it->touch == touch) {
      // Copied first, since erasing invalidates the iterator.
      Touch* t = it->touch;
      claims_.erase(it);
      t->release();
      return;
    }
  }
}

// The predicate also collects the touches being dropped; they are released once claims_ is
// consistent again.
void InputDispatcher::dropClaimsOf(const TargetedTouchHandler* handler) {
  std::vector<Touch*> dropped;
  claims_.erase(std::remove_if(claims_.begin(), claims_.end(),
                               [&](const Claim& c) {
                                 if (c.handler != handler) return false;
                                 dropped.push_back(c.touch);
                                 return true;
                               }),
                claims_.end());
  for (Touch* t : dropped) t->release();
}

void InputDispatcher::dropClaimsOn(const Touch* touch) {
  std::vector<Touch*> dropped;
  claims_.erase(std::remove_if(claims_.begin(), claims_.end(),
                               [&](const Claim& c) {
                                 if (c.touch != touch) return false;
                                 dropped.push_back(c.touch);
                                 return true;
                               }),
                claims_.end());
  for (Touch* t : dropped) t->release();
}

// Lower priority values come first. Within one priority, handlers whose node is in the running
// scene go from front to back, followed by the others in registration order. Draw numbers 2, none
// and 5 at equal priority give 5, 2, none. Without a running scene, registration order alone
// decides ties.
std::vector<InputDispatcher::Targeted> InputDispatcher::orderedTargeted() const {
  std::vector<Targeted> list = targeted_;
  std::unordered_map<const Node*, int> order;
  if (Scene* scene = Director::get().getRunningScene()) {
    int next = 0;
    numberInDrawOrder(scene, order, next);
  }
  auto rank = [&order](const Targeted& t) {
    Node* n = t.handler->touchHandlerNode();
    auto it = n ? order.find(n) : order.end();
    // -1 marks a handler with no node, or with a node outside the running scene.
    return it == order.end() ? -1 : it->second;
  };
  std::stable_sort(list.begin(), list.end(), [&](const Targeted& a, const Targeted& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    int ra = rank(a), rb = rank(b);
    if (ra >= 0 && rb >= 0) return ra > rb;  // top-most first
    if ((ra >= 0) != (rb >= 0)) return ra >= 0;
    return a.order < b.order;
  });
  return list;
}

void InputDispatcher::dispatch(Phase phase, const TouchSet& touches) {
  if (touches.empty()) return;
  if (!dispatchEvents_) {
    // Dropped, but a lifted finger must not stay claimed.
    if (phase == Phase::Ended || phase == Phase::Cancelled) {
      for (Touch* t : touches) dropClaimsOn(t);
      // Nobody was told, so every standard handler that had seen these touches is owed a cancel,
      // which deliverLostEnds sends once events are on again.
      noteEnded(touches, {});
    }
    return;
  }
  // Snapshots: handlers added or removed from here on take effect with the next event.
  std::vector<Targeted> targeted = orderedTargeted();
  std::vector<Standard> standard = standard_;
  std::stable_sort(standard.begin(), standard.end(), [](const Standard& a, const Standard& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
  });
  // The snapshots hold bare handler pointers, and a callback may remove a later handler that is
  // still going to be called. Holding its node covers that call.
  NodeHolds holds;
  for (const Targeted& t : targeted) holds.add(t.handler->touchHandlerNode());
  for (const Standard& s : standard) holds.add(s.handler->touchHandlerNode());
  // Dropping claims or given_ entries below may release other references to a touch while it is
  // still in use here.
  for (Touch* t : touches) t->retain();

  // What the standard handlers will see. If a targeted handler swallows finger 0 of {0, 1}, they
  // get {1}.
  TouchSet remaining = touches;
  auto swallow = [&remaining](Touch* t) {
    remaining.erase(std::remove(remaining.begin(), remaining.end(), t), remaining.end());
  };
  for (Touch* touch : touches) {
    for (const Targeted& h : targeted) {
      if (phase == Phase::Began) {
        // Returning true claims the touch, and later phases reach only handlers with a claim.
        // Without swallowing, the touch goes on to the next handler, so several can claim it.
        if (h.handler->touchBegan(touch)) {
          // A handler that left during this event keeps no claim past it.
          if (hasTargetedHandler(h.handler) && !claims(h.handler, touch)) {
            touch->retain();
            claims_.push_back({h.handler, touch});
          }
          if (h.swallows) {
            swallow(touch);
            break;
          }
        }
        continue;
      }
      if (!claims(h.handler, touch)) continue;
      if (phase == Phase::Moved) {
        h.handler->touchMoved(touch);
      } else {
        // The claim goes before the callback, so it is already gone if the handler removes itself
        // there. The touch stays alive through the reference taken above.
        dropClaim(h.handler, touch);
        if (phase == Phase::Ended)
          h.handler->touchEnded(touch);
        else
          h.handler->touchCancelled(touch);
      }
      if (h.swallows) {
        swallow(touch);
        break;
      }
    }
  }

  std::vector<StandardTouchHandler*> told;
  if (!remaining.empty()) {
    for (const Standard& s : standard) {
      switch (phase) {
        case Phase::Began: s.handler->touchesBegan(remaining); break;
        case Phase::Moved: s.handler->touchesMoved(remaining); break;
        case Phase::Ended: s.handler->touchesEnded(remaining); break;
        case Phase::Cancelled: s.handler->touchesCancelled(remaining); break;
      }
      // Recorded even if the handler removed itself during the call: it has heard of this phase
      // and is owed no cancel for it.
      told.push_back(s.handler);
      // A handler removed during the event (perhaps freed after it) keeps nothing.
      if ((phase == Phase::Began || phase == Phase::Moved) && knows(s.handler))
        noteGiven(s.handler, remaining);
    }
  }
  if (phase == Phase::Ended || phase == Phase::Cancelled) {
    // Clears claims whose handler was not reached, for instance because a swallowing handler ahead
    // of it ended the loop.
    for (Touch* t : touches) dropClaimsOn(t);
    // A touch a targeted handler swallows never reached a standard handler: nothing to note.
    noteEnded(remaining, told);
  }
  for (Touch* t : touches) t->release();
}

void InputDispatcher::touchesBegan(const TouchSet& touches) { dispatch(Phase::Began, touches); }
void InputDispatcher::touchesMoved(const TouchSet& touches) { dispatch(Phase::Moved, touches); }
void InputDispatcher::touchesEnded(const TouchSet& touches) { dispatch(Phase::Ended, touches); }
void InputDispatcher::touchesCancelled(const TouchSet& touches) {
  dispatch(Phase::Cancelled, touches);
}

// Runs over a copy with the nodes held, so handlers may add or remove themselves while being
// called.
void InputDispatcher::backKey() {
  if (!dispatchEvents_) return;
  std::vector<BackKeyHandler*> list = backKey_;
  NodeHolds holds;
  for (BackKeyHandler* h : list) holds.add(h->inputHandlerNode());
  for (BackKeyHandler* h : list) h->keyBackClicked();
}

// Delivered regardless of dispatchEvents_, which gates touches and the back key.
void InputDispatcher::acceleration(const Acceleration& a) {
  std::vector<AccelerometerHandler*> list = accelerometer_;
  NodeHolds holds;
  for (AccelerometerHandler* h : list) holds.add(h->inputHandlerNode());
  for (AccelerometerHandler* h : list) h->didAccelerate(a);
}

// Returns to the starting state without calling any handler. The references held by claims_ and
// given_ must be released before the lists are emptied.
void InputDispatcher::clear() {
  standard_.clear();
  targeted_.clear();
  backKey_.clear();
  accelerometer_.clear();
  for (Claim& c : claims_) c.touch->release();
  claims_.clear();
  for (Given& g : given_) g.touch->release();
  given_.clear();
  suspended_.clear();
  dispatchEvents_ = true;
}

// -- InputQueue --

InputQueue::InputQueue() = default;

InputQueue::~InputQueue() { clear(); }

// Only records the input; the Touch object is created when dispatch reaches the item. The mutex
// guards items_ alone, not slots_, so dispatch and clear must not run at the same time.
void InputQueue::touchDown(intptr_t pointerId, float viewX, float viewY) {
  std::lock_guard<std::mutex> lock(mutex_);
  items_.push_back({Type::Down, pointerId, viewX, viewY, {}});
}

void InputQueue::touchMove(intptr_t pointerId, float viewX, float viewY) {
  std::lock_guard<std::mutex> lock(mutex_);
  items_.push_back({Type::Move, pointerId, viewX, viewY, {}});
}

void InputQueue::touchUp(intptr_t pointerId, float viewX, float viewY) {
  std::lock_guard<std::mutex> lock(mutex_);
  items_.push_back({Type::Up, pointerId, viewX, viewY, {}});
}

void InputQueue::touchCancel(intptr_t pointerId, float viewX, float viewY) {
  std::lock_guard<std::mutex> lock(mutex_);
  items_.push_back({Type::Cancel, pointerId, viewX, viewY, {}});
}

void InputQueue::backKey() {
  std::lock_guard<std::mutex> lock(mutex_);
  items_.push_back({Type::Back, 0, 0.0f, 0.0f, {}});
}

void InputQueue::acceleration(double x, double y, double z, double timestamp) {
  std::lock_guard<std::mutex> lock(mutex_);
  Acceleration a;
  a.x = x;
  a.y = y;
  a.z = z;
  a.timestamp = timestamp;
  items_.push_back({Type::Accel, 0, 0.0f, 0.0f, a});
}

// The pointers are not retained for the caller; they last as long as their slots or other holders
// keep them.
TouchSet InputQueue::touchesDown() const {
  TouchSet set;
  for (const Slot& s : slots_) {
    if (s.touch) set.push_back(s.touch);
  }
  return set;  // slots are ids, so already ascending
}

// Merges all moves since the last flush into one event for every finger that is down. If finger 0
// went from 10 to 14 to 20 while finger 1 rested at 50, handlers get one event: finger 0 from 10
// to 20, finger 1 from 50 to 50.
void InputQueue::flushMoves(InputDispatcher& dispatcher) {
  bool any = false;
  for (const Slot& s : slots_) any = any || (s.touch && s.movePending);
  if (!any) return;
  for (Slot& s : slots_) {
    if (!s.touch) continue;
    // Every finger of the set gets a fresh previous location, moved or not.
    s.touch->moveTo(s.movePending ? s.pendingLocation : s.touch->getLocationInView());
    s.movePending = false;
  }
  TouchSet set = touchesDown();
  // A callback might empty the slots through clear(), so the set keeps its own references until
  // delivery ends.
  for (Touch* t : set) t->retain();
  dispatcher.touchesMoved(set);
  for (Touch* t : set) t->release();
}

void InputQueue::dispatch(InputDispatcher& dispatcher) {
  std::vector<Item> items;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping keeps the lock short and leaves it free during callbacks. Input queued by a handler
    // therefore waits for the next dispatch instead of deadlocking.
    items.swap(items_);
  }
  auto slotOf = [this](intptr_t pointer) -> Slot* {
    for (Slot& s : slots_) {
      if (s.touch && s.pointer == pointer) return &s;
    }
    return nullptr;
  };
  for (const Item& item : items) {
    switch (item.type) {
      case Type::Down: {
        if (slotOf(item.pointer)) {
          logTag(LogPriority::Warn, "engine", "touch down for a pointer already down: ignored");
          break;
        }
        Slot* free = nullptr;
        // The lowest free slot gives the id, so ids are reused: with 0 and 2 down, a new finger
        // becomes 1.
        int id = 0;
        for (; id < Touch::MAX_TOUCHES; ++id) {
          if (!slots_[id].touch) {
            free = &slots_[id];
            break;
          }
        }
        if (!free) break;  // more fingers than slots: the extra one is ignored
        free->pointer = item.pointer;
        // The slot owns this first reference until the finger is lifted or the queue is cleared.
        free->touch = new Touch(id, Vec2(item.x, item.y));
        free->movePending = false;
        Touch* t = free->touch;
        t->retain();
        dispatcher.touchesBegan({t});
        t->release();
        break;
      }
      case Type::Move: {
        if (Slot* s = slotOf(item.pointer)) {
          // Only the newest position is kept; delivery waits for flushMoves. A move for a pointer
          // that is not down is dropped.
          s->movePending = true;
          s->pendingLocation = Vec2(item.x, item.y);
        }
        break;
      }
      case Type::Up:
      case Type::Cancel: {
        Slot* s = slotOf(item.pointer);
        if (!s) break;
        // The pending move goes out first so that no step is lost. With moves from 0 to 5 and a
        // lift at 8, handlers see a move from 0 to 5, then an end from 5 to 8.
        if (s->movePending) flushMoves(dispatcher);
        Touch* t = s->touch;
        t->moveTo(Vec2(item.x, item.y));
        // Free the slot first: handlers may read touchesDown().
        s->touch = nullptr;
        s->movePending = false;
        if (item.type == Type::Up)
          dispatcher.touchesEnded({t});
        else
          dispatcher.touchesCancelled({t});
        // This is the slot's reference, taken over by t when the slot was freed.
        t->release();
        break;
      }
      case Type::Back:
        // Moves queued before the key are delivered before it, keeping the order of input.
        flushMoves(dispatcher);
        dispatcher.backKey();
        break;
      case Type::Accel:
        dispatcher.acceleration(item.accel);
        break;
    }
  }
  // Moves still pending go out here as one event, so none is carried over to the next dispatch.
  flushMoves(dispatcher);
}

// Drops queued input and the fingers that are down without sending any end or cancel.
void InputQueue::clear() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.clear();
  }
  for (Slot& s : slots_) {
    if (s.touch) s.touch->release();
    s = Slot();
  }
}

}  // namespace engine
