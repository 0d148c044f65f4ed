// Touches, the back key and the accelerometer: how host input reaches layers and menus.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Node;

// One finger. The id is the lowest free slot (0..MAX_TOUCHES-1) when the finger goes down and
// is reused after it lifts. Locations are in view pixels (y down); getLocation() converts
// through the director to GL / design units.
class Touch : public Ref {
 public:
  static constexpr int MAX_TOUCHES = 5;

  Touch(int id, const Vec2& viewPoint);
  int getID() const { return id_; }
  Vec2 getLocationInView() const { return location_; }
  // Location at the previous event delivered for this touch (the start location at began).
  Vec2 getPreviousLocationInView() const { return previous_; }
  Vec2 getStartLocationInView() const { return start_; }
  Vec2 getLocation() const;
  Vec2 getPreviousLocation() const;
  Vec2 getStartLocation() const;
  // Engine use: a new location; the old one becomes the previous location.
  void moveTo(const Vec2& viewPoint);

 private:
  int id_;
  Vec2 location_;
  Vec2 previous_;
  Vec2 start_;
};

// A set of touches in ascending id.
using TouchSet = std::vector<Touch*>;

// Accelerometer reading in units of g; timestamp in seconds.
struct Acceleration {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double timestamp = 0.0;
};

// Receives whole sets: began/ended/cancelled carry the touches that changed, moved carries
// every touch that is down.
class StandardTouchHandler {
 public:
  virtual ~StandardTouchHandler() = default;
  virtual void touchesBegan(const TouchSet& touches) {}
  virtual void touchesMoved(const TouchSet& touches) {}
  virtual void touchesEnded(const TouchSet& touches) {}
  // Default: handled as ended.
  virtual void touchesCancelled(const TouchSet& touches) { touchesEnded(touches); }
  // The node this handler is (retained during dispatch); nullptr if none.
  virtual Node* touchHandlerNode() { return nullptr; }
};

// Claims single touches on began (return true) and then gets that touch's moved / ended /
// cancelled. A swallowing handler's claimed touches reach no later handler.
class TargetedTouchHandler {
 public:
  virtual ~TargetedTouchHandler() = default;
  virtual bool touchBegan(Touch* touch) = 0;
  virtual void touchMoved(Touch* touch) {}
  virtual void touchEnded(Touch* touch) {}
  virtual void touchCancelled(Touch* touch) { touchEnded(touch); }
  // The node whose draw order ranks equal-priority handlers (top-most first); nullptr ranks
  // by registration (earlier first), after the nodes.
  virtual Node* touchHandlerNode() { return nullptr; }
};

class BackKeyHandler {
 public:
  virtual ~BackKeyHandler() = default;
  virtual void keyBackClicked() = 0;
  virtual Node* inputHandlerNode() { return nullptr; }
};

class AccelerometerHandler {
 public:
  virtual ~AccelerometerHandler() = default;
  virtual void didAccelerate(const Acceleration& acceleration) = 0;
  virtual Node* inputHandlerNode() { return nullptr; }
};

// Priority of image menus: ahead of every layer (layers and standard handlers use 0).
constexpr int MENU_HANDLER_PRIORITY = -128;

// Routes input to the registered handlers. Per touch event: targeted handlers first, in
// ascending priority (equal priority: top-most node in draw order first), then the standard
// handlers (in registration order) with the touches nobody swallowed. Handlers added or
// removed while an event is dispatched take effect after that event. Handlers are not owned;
// layers register on enter and unregister on exit.
class InputDispatcher {
 public:
  InputDispatcher();
  ~InputDispatcher();
  InputDispatcher(const InputDispatcher&) = delete;
  InputDispatcher& operator=(const InputDispatcher&) = delete;

  // A handler added again after suspendStandardHandler first gets, at the start of the next
  // frame's input, a cancelled event for each touch it was given that lifted meanwhile.
  void addStandardHandler(StandardTouchHandler* handler, int priority = 0);
  // Stops delivery and forgets the touches the handler was given.
  void removeStandardHandler(StandardTouchHandler* handler);
  // Stops delivery but keeps the touches the handler was given (a layer turning its touches
  // off), so that a finger lifted meanwhile still ends whatever the handler let it hold.
  void suspendStandardHandler(StandardTouchHandler* handler);
  void addTargetedHandler(TargetedTouchHandler* handler, int priority, bool swallowsTouches);
  void removeTargetedHandler(TargetedTouchHandler* handler);
  void addBackKeyHandler(BackKeyHandler* handler);
  void removeBackKeyHandler(BackKeyHandler* handler);
  void addAccelerometerHandler(AccelerometerHandler* handler);
  void removeAccelerometerHandler(AccelerometerHandler* handler);
  bool hasStandardHandler(const StandardTouchHandler* handler) const;
  bool hasTargetedHandler(const TargetedTouchHandler* handler) const;

  // Off: touches and the back key are dropped (the director turns it off during transitions).
  void setDispatchEvents(bool on) { dispatchEvents_ = on; }
  bool isDispatchEvents() const { return dispatchEvents_; }

  // Engine use (the input queue): deliver one event.
  void touchesBegan(const TouchSet& touches);
  void touchesMoved(const TouchSet& touches);
  void touchesEnded(const TouchSet& touches);
  void touchesCancelled(const TouchSet& touches);
  void backKey();
  void acceleration(const Acceleration& acceleration);
  // Director use, at the start of each frame's input: the cancelled events owed to handlers
  // added again since their touches lifted, one touch per event, in the order they lifted.
  void deliverLostEnds();

  // Drops every handler and claim (director reset).
  void clear();

 private:
  enum class Phase { Began, Moved, Ended, Cancelled };
  struct Standard {
    StandardTouchHandler* handler;
    int priority;
    uint64_t order;
  };
  struct Targeted {
    TargetedTouchHandler* handler;
    int priority;
    bool swallows;
    uint64_t order;
  };
  struct Claim {
    TargetedTouchHandler* handler;
    Touch* touch;  // retained
  };
  // A touch a standard handler was given (began or moved) and has not seen end.
  struct Given {
    StandardTouchHandler* handler;
    Touch* touch;  // retained
    uint64_t lifted;  // 0, or the order in which it ended while the handler was not served
  };
  void dispatch(Phase phase, const TouchSet& touches);
  std::vector<Targeted> orderedTargeted() const;
  bool claims(const TargetedTouchHandler* handler, const Touch* touch) const;
  void dropClaim(const TargetedTouchHandler* handler, const Touch* touch);
  void dropClaimsOf(const TargetedTouchHandler* handler);
  void dropClaimsOn(const Touch* touch);
  bool knows(const StandardTouchHandler* handler) const;
  void noteGiven(StandardTouchHandler* handler, const TouchSet& touches);
  void noteEnded(const TouchSet& touches, const std::vector<StandardTouchHandler*>& told);
  void forgetGiven(const StandardTouchHandler* handler);

  std::vector<Standard> standard_;
  std::vector<Targeted> targeted_;
  std::vector<Claim> claims_;
  std::vector<StandardTouchHandler*> suspended_;
  std::vector<Given> given_;
  std::vector<BackKeyHandler*> backKey_;
  std::vector<AccelerometerHandler*> accelerometer_;
  uint64_t registrations_ = 0;
  uint64_t lifts_ = 0;
  bool dispatchEvents_ = true;
};

// Host input waiting for the next frame. Thread-safe: any thread may push; the director drains
// it at the start of each frame. Pointer ids are the host's; the queue maps them to touch slots.
// Moves are coalesced: one moved event per frame carries every finger's latest location (a
// pending move goes out early only when its finger lifts, or a back key comes, in that frame).
class InputQueue {
 public:
  InputQueue();
  ~InputQueue();
  InputQueue(const InputQueue&) = delete;
  InputQueue& operator=(const InputQueue&) = delete;

  // View pixels, y down.
  void touchDown(intptr_t pointerId, float viewX, float viewY);
  void touchMove(intptr_t pointerId, float viewX, float viewY);
  void touchUp(intptr_t pointerId, float viewX, float viewY);
  void touchCancel(intptr_t pointerId, float viewX, float viewY);
  void backKey();
  void acceleration(double x, double y, double z, double timestamp);

  // Director use: deliver everything queued to the dispatcher, in order.
  void dispatch(InputDispatcher& dispatcher);
  // Touches now down, ascending id.
  TouchSet touchesDown() const;
  // Forgets queued events and lifted-less touches without delivering them (director reset).
  void clear();

 private:
  enum class Type { Down, Move, Up, Cancel, Back, Accel };
  struct Item {
    Type type;
    intptr_t pointer;
    float x, y;
    Acceleration accel;
  };
  struct Slot {
    intptr_t pointer = 0;
    Touch* touch = nullptr;  // retained while down
    bool movePending = false;
    Vec2 pendingLocation;
  };
  void flushMoves(InputDispatcher& dispatcher);

  mutable std::mutex mutex_;
  std::vector<Item> items_;
  Slot slots_[Touch::MAX_TOUCHES];
};

}  // namespace engine
