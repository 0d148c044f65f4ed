/*
 * Implements the scene tree's base node: ownership of children, entering and leaving the running
 * scene, per-frame action stepping, transforms and drawing. The add and remove methods funnel into
 * insertChild and detachChild, which pair the linking with the enter and exit calls. Child lists
 * are sorted lazily, when getChildren is next called. Actions sit in each node's own list, while a
 * registry shared by all nodes tells stepAllActions which ones to look at. Loops that call enter,
 * exit or action code work on retained copies, because that code may change the tree.
 */
#include "engine/node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/touch.h"

namespace engine {

namespace {

// Shared by all parents and raised on each insert or reorder, so among siblings a larger value
// means a later arrival.
uint64_t g_arrivals = 0;

// Nodes that hold actions, in the order of their first action. Entries of nodes that died or
// lost their actions while a step runs are nulled and dropped after it.
std::vector<Node*>& actionNodes() {
  static std::vector<Node*> nodes;
  return nodes;
}
// Above zero while stepAllActions runs, nested calls included. Registry entries may then be nulled
// but not erased, since the loop addresses them by index.
int g_actionStepDepth = 0;

void compactActionNodes() {
  auto& v = actionNodes();
  v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
}

bool holds(const std::vector<Action*>& list, const Action* a) {
  return std::find(list.begin(), list.end(), a) != list.end();
}

}  // namespace

Node* Node::create() {
  Node* n = new Node();
  if (!n->init()) {
    n->release();
    return nullptr;
  }
  n->autorelease();
  return n;
}

Node::Node() = default;

// Children are only unlinked and released here, without exit or cleanup calls. One that is
// retained elsewhere lives on as a root, so its parent pointer has to be cleared.
Node::~Node() {
  stopAllActions();
  if (inActionRegistry_) {
    auto& v = actionNodes();
    auto it = std::find(v.begin(), v.end(), this);
    if (it != v.end()) *it = nullptr;
    if (g_actionStepDepth == 0) compactActionNodes();
  }
  Director::get().getScheduler().unscheduleAllForNode(this);
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
  children_.clear();
}

bool Node::init() { return true; }

void Node::setPosition(const Vec2& position) { position_ = position; }

void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }

Vec2 Node::getAnchorPointInPoints() const {
  return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }

void Node::setContentSize(const Size& size) { contentSize_ = size; }

void Node::setScale(float scale) {
  setScaleX(scale);
  setScaleY(scale);
}

void Node::setScale(float scaleX, float scaleY) {
  setScaleX(scaleX);
  setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }
void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setVisible(bool visible) { visible_ = visible; }

void Node::setOpacity(int opacity) {
  // Clamped before narrowing: 300 becomes 255 and -5 becomes 0, where a bare cast would wrap 300
  // to 44.
  opacity_ = static_cast<uint8_t>(std::clamp(opacity, 0, 255));
}

void Node::setColor(const Color3B& color) { color_ = color; }

// -- tree --

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Node* child, int zOrder) {
  if (!child) {
    logTag(LogPriority::Warn, "engine", "addChild: null child ignored");
    return;
  }
  insertChild(child, zOrder);
}

void Node::addChild(Node* child, int zOrder, int tag) {
  if (!child) {
    logTag(LogPriority::Warn, "engine", "addChild: null child ignored");
    return;
  }
  // insertChild makes the same test, but it has to come before the tag is written so that a
  // refused child keeps its old tag.
  if (child->parent_ || child == this) {
    logTag(LogPriority::Warn, "engine", "addChild: child already has a parent");
    return;
  }
  child->tag_ = tag;
  insertChild(child, zOrder);
}

void Node::insertChild(Node* child, int zOrder) {
  if (child->parent_ || child == this) {
    logTag(LogPriority::Warn, "engine", "addChild: child already has a parent");
    return;
  }
  child->retain();
  child->zOrder_ = zOrder;
  child->arrival_ = ++g_arrivals;
  child->parent_ = this;
  children_.push_back(child);
  childrenDirty_ = true;
  // The child is fully linked before it enters, so its handlers see the right parent. Under a
  // parent that is not running, it waits for the parent's own onEnter.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::detachChild(Node* child, bool cleanup) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  if (child->running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // The exit handlers may have changed the list.
  it = std::find(children_.begin(), children_.end(), child);
  // A handler that removed the child itself has already used up the parent's reference; releasing
  // again would drop one too many.
  if (it == children_.end()) return;
  children_.erase(it);
  child->parent_ = nullptr;
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  Node* child = getChildByTag(tag);
  if (child) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  std::vector<Node*> copy = children_;
  for (Node* c : copy) c->retain();
  for (Node* c : copy) {
    if (c->parent_ == this) detachChild(c, cleanup);
  }
  for (Node* c : copy) c->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
  for (Node* c : getChildren()) {
    if (c->tag_ == tag) return c;
  }
  return nullptr;
}

void Node::sortChildren() const {
  if (!childrenDirty_) return;
  // std::sort is not stable, so the arrival number settles equal z. Children with (z, arrival) of
  // (0, 5), (0, 7) and (-1, 9) end up with arrivals in the order 9, 5, 7.
  std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
    return a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
  sortChildren();
  return children_;
}

void Node::reorderChild(Node* child, int zOrder) {
  if (!child || child->parent_ != this) return;
  child->zOrder_ = zOrder;
  child->arrival_ = ++g_arrivals;
  childrenDirty_ = true;
}

void Node::setLocalZOrder(int zOrder) {
  if (parent_) {
    parent_->reorderChild(this, zOrder);
  } else {
    zOrder_ = zOrder;
  }
}

// -- running --

namespace {
// Copy of the children, retained, so enter / exit handlers may change the tree.
struct ChildrenSnapshot {
  explicit ChildrenSnapshot(const std::vector<Node*>& c) : list(c) {
    for (Node* n : list) n->retain();
  }
  ~ChildrenSnapshot() {
    for (Node* n : list) n->release();
  }
  std::vector<Node*> list;
};
}  // namespace

void Node::onEnter() {
  // Set before the children are visited, so a child added by a handler from here on is entered by
  // insertChild. The running test below keeps one that was removed and added back meanwhile from
  // entering twice.
  running_ = true;
  Director::get().getScheduler().resumeNode(this);
  ChildrenSnapshot snap(getChildren());
  for (Node* c : snap.list) {
    if (c->parent_ == this && !c->running_) c->onEnter();
  }
}

void Node::onEnterTransitionDidFinish() {
  ChildrenSnapshot snap(getChildren());
  for (Node* c : snap.list) {
    if (c->parent_ == this) c->onEnterTransitionDidFinish();
  }
}

void Node::onExitTransitionDidStart() {
  ChildrenSnapshot snap(getChildren());
  for (Node* c : snap.list) {
    if (c->parent_ == this) c->onExitTransitionDidStart();
  }
}

void Node::onExit() {
  // Actions are left in place; stepAllActions skips nodes that are not running, so they pick up
  // again after the next onEnter.
  running_ = false;
  Director::get().getScheduler().pauseNode(this);
  ChildrenSnapshot snap(getChildren());
  for (Node* c : snap.list) {
    if (c->parent_ == this && c->running_) c->onExit();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  ChildrenSnapshot snap(getChildren());
  for (Node* c : snap.list) c->cleanup();
}

// -- actions --

Action* Node::runAction(Action* action) {
  if (!action) {
    logTag(LogPriority::Warn, "engine", "runAction: null action ignored");
    return nullptr;
  }
  if (holds(actions_, action)) {
    logTag(LogPriority::Warn, "engine", "runAction: action already running on this node");
    return action;
  }
  action->retain();
  actions_.push_back(action);
  action->startWithTarget(this);
  if (!inActionRegistry_) {
    inActionRegistry_ = true;
    actionNodes().push_back(this);
  }
  return action;
}

void Node::stopAllActions() {
  std::vector<Action*> list;
  // Emptying the list first means that an action started from within stop() lands in the fresh
  // list and does not disturb this loop.
  list.swap(actions_);
  for (Action* a : list) {
    a->stop();
    a->release();
  }
}

void Node::stopAction(Action* action) {
  auto it = std::find(actions_.begin(), actions_.end(), action);
  if (it == actions_.end()) return;
  actions_.erase(it);
  action->stop();
  action->release();
}

void Node::stepAllActions(float dt) {
  ++g_actionStepDepth;
  auto& nodes = actionNodes();
  // Nodes that get their first action during this step wait for the next frame.
  const size_t count = nodes.size();
  // Indexed because a step may add nodes and reallocate the registry, which would break iterators.
  // With three entries at the start, a fourth added meanwhile is not reached by this loop.
  for (size_t i = 0; i < count; ++i) {
    Node* node = nodes[i];
    if (!node || !node->running_ || node->actions_.empty()) continue;
    // An action may remove its own node from the tree, so the node and the copied actions are kept
    // alive until this pass is over.
    node->retain();
    std::vector<Action*> snapshot = node->actions_;
    for (Action* a : snapshot) a->retain();
    for (Action* a : snapshot) {
      // Tested before each action, since an earlier one may have stopped this one or taken the
      // node out of the scene.
      if (!node->running_ || !holds(node->actions_, a)) continue;
      a->step(dt);
      if (a->isDone()) {
        // The step may have stopped the action already, so it is looked up again; the list's
        // reference is released only if the list still has it.
        auto it = std::find(node->actions_.begin(), node->actions_.end(), a);
        if (it != node->actions_.end()) {
          node->actions_.erase(it);
          a->stop();
          a->release();
        }
      }
    }
    for (Action* a : snapshot) a->release();
    node->release();
  }
  --g_actionStepDepth;
  // Only the outermost step tidies up, as an outer loop would still be using the indexes.
  if (g_actionStepDepth == 0) {
    // Drop nodes without actions so the list does not grow with every node that ever moved.
    for (Node*& n : nodes) {
      if (n && n->actions_.empty()) {
        // Lets a later runAction register the node again, now at the end of the stepping order.
        n->inActionRegistry_ = false;
        n = nullptr;
      }
    }
    compactActionNodes();
  }
}

// -- scheduler --

void Node::scheduleUpdate() { Director::get().getScheduler().scheduleUpdate(this); }
void Node::unscheduleUpdate() { Director::get().getScheduler().unscheduleUpdate(this); }
void Node::update(float) {}

void Node::scheduleKey(const SelectorKey& key, Scheduler::Callback callback, float interval,
                       unsigned repeat, float delay) {
  Director::get().getScheduler().schedule(this, key, std::move(callback), interval, repeat, delay);
}

void Node::unscheduleKey(const SelectorKey& key) {
  Director::get().getScheduler().unschedule(this, key);
}

bool Node::isScheduledKey(const SelectorKey& key) const {
  return Director::get().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllSelectors() { Director::get().getScheduler().unscheduleAllForNode(this); }

// -- transforms --

AffineTransform Node::nodeToParentTransform() const {
  // The rightmost factor acts first: shift the anchor to the origin, scale, rotate, then move.
  // With size 100x50, anchor (0.5, 0.5), position (200, 100), no rotation and scale 2, the corner
  // (0, 0) goes to (-50, -25), then (-100, -50), then (100, 50). With the anchor ignored for
  // position the last move is by (250, 125), giving (150, 75).
  Vec2 ap = getAnchorPointInPoints();
  Vec2 pos = position_;
  if (ignoreAnchorForPosition_) pos += ap;
  AffineTransform t = AffineTransform::translation(pos.x, pos.y);
  if (rotation_ != 0.0f) t = t * AffineTransform::rotationClockwise(rotation_);
  if (scaleX_ != 1.0f || scaleY_ != 1.0f) t = t * AffineTransform::scaling(scaleX_, scaleY_);
  if (ap.x != 0.0f || ap.y != 0.0f) t = t * AffineTransform::translation(-ap.x, -ap.y);
  return t;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverse(); }

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  // Each ancestor is multiplied on the left, so the node's own transform acts first and the root's
  // last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  if (!touch) return Vec2();
  return convertToNodeSpace(touch->getLocation());
}

Rect Node::getBoundingBox() const {
  return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// -- drawing --

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::visit(Renderer& renderer, const AffineTransform& parentToTarget) {
  if (!visible_) return;
  AffineTransform t = parentToTarget * nodeToParentTransform();
  const std::vector<Node*>& children = getChildren();
  size_t i = 0;
  // The list is sorted, so this loop ends at the first z of 0 or more and the second goes on from
  // there: z of -2, -1, 0, 3 gives two children, the own picture, then two more. Both walk the
  // live list, so draw code must not add or remove children of a node being visited.
  for (; i < children.size() && children[i]->zOrder_ < 0; ++i) children[i]->visit(renderer, t);
  draw(renderer, t);
  for (; i < children.size(); ++i) children[i]->visit(renderer, t);
}

void Node::describe(NodeDescription&) const {}

std::string Node::className() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // Copied into a string before the buffer from __cxa_demangle is freed. If demangling fails the
  // mangled name stands, and free accepts the null pointer.
  std::string name = (status == 0 && demangled) ? demangled : mangled;
  std::free(demangled);
  const std::string prefix = "engine::";
  if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
  return name;
}

}  // namespace engine
