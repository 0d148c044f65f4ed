// Node: the base of everything in the scene tree.
#pragma once

#include <optional>
#include <type_traits>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scheduler.h"

namespace engine {

class Action;
class Renderer;
class Touch;

// What the tree dump and the test queries read from a node beyond its plain properties;
// subclasses fill it in describe().
struct NodeDescription {
  std::string textureName;                 // "" when the node draws no texture
  std::string particleFile;                // "" unless a particle system
  std::optional<bool> particleActive;      // particle systems: still emitting
  std::optional<float> progressPercent;    // progress timers: 0..100
};

// A node of the scene tree. Children are retained by their parent and drawn in ascending
// z-order; equal z keeps the order of arrival, where setting a child's z (even to the same
// value) makes it the last arrival. Children with negative z draw before the parent's own
// picture. Transform: T(position) R S T(-anchorInPoints), or, for nodes that ignore the
// anchor for position (layers, scenes, menus), T(position + anchorInPoints) R S T(-anchorInPoints):
// there the anchor only moves the pivot. Rotation is in degrees, positive clockwise.
// Opacity and colour do not cascade to children.
class Node : public Ref {
 public:
  static Node* create();  // autoreleased
  virtual bool init();

  // -- geometry --
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

  // Normalised (0..1 of the content size; other values allowed).
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const;
  // Layers, scenes and menus set this: the anchor then moves only the pivot.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }

  // Uniform scale sets both axes; getScale() reads the x scale (both are equal when set so).
  virtual void setScale(float scale);
  void setScale(float scaleX, float scaleY);
  float getScale() const { return scaleX_; }
  virtual void setScaleX(float scaleX);
  virtual void setScaleY(float scaleY);
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  virtual void setRotation(float degrees);
  float getRotation() const { return rotation_; }

  // Depth value: pure state, it does not change the picture.
  void setVertexZ(float z) { vertexZ_ = z; }
  float getVertexZ() const { return vertexZ_; }

  // -- appearance --
  // Invisible: the subtree draws nothing; boxes, timers and actions stay live.
  virtual void setVisible(bool visible);
  bool isVisible() const { return visible_; }
  // 0..255; writes are clamped and read back exactly.
  virtual void setOpacity(int opacity);
  uint8_t getOpacity() const { return opacity_; }
  // True for nodes whose picture has an opacity (sprites, colour layers...); fades act only there.
  virtual bool hasOpacity() const { return false; }
  // Tint multiplied into the picture.
  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return color_; }

  // -- tree --
  // The child is retained. A child that already has a parent is refused with a log line.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int zOrder);
  virtual void addChild(Node* child, int zOrder, int tag);
  // cleanup: stop the child's (and its subtree's) actions and timers. Without cleanup they
  // survive and resume when the child enters a running tree again.
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  // First direct child with that tag, or nullptr.
  Node* getChildByTag(int tag) const;
  // Children in draw order (sorted by z, then arrival).
  const std::vector<Node*>& getChildren() const;
  std::size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }

  // Moves the child to z and makes it the newest arrival among its equal-z siblings.
  void reorderChild(Node* child, int zOrder);
  // Same through the parent (or plain state when the node has none).
  void setLocalZOrder(int zOrder);
  void setZOrder(int zOrder) { setLocalZOrder(zOrder); }
  int getLocalZOrder() const { return zOrder_; }
  int getZOrder() const { return zOrder_; }

  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }  // -1 = no tag

  // -- life in the running scene --
  bool isRunning() const { return running_; }
  // Called when the node joins / leaves the running scene; the node itself first, then its
  // children. Overrides must call the base.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops all actions and timers of this node and its subtree.
  virtual void cleanup();

  // -- actions --
  // Starts the action on this node (retained until it ends or is stopped); several actions
  // run at once. While the node is not running, the action waits. Returns the action.
  Action* runAction(Action* action);
  // Stops every running action; properties keep their current values.
  void stopAllActions();
  // Stops one action (no-op when it is not running on this node).
  void stopAction(Action* action);
  std::size_t getNumberOfRunningActions() const { return actions_.size(); }
  // The director's per-frame step of every running node's actions (in order of their first
  // action; each node's actions in the order they were run). Finished actions are stopped and
  // dropped.
  static void stepAllActions(float dt);

  // -- scheduler (member callbacks identified by node and member) --
  // update(dt) every frame while running.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt);

  // Every interval seconds (0 = every frame), optionally repeat further times after a delay.
  template <class T>
  void schedule(void (T::*member)(float), float interval = 0.0f,
                unsigned repeat = Scheduler::REPEAT_FOREVER, float delay = 0.0f) {
    T* self = castSelf<T>();
    scheduleKey(SelectorKey::of(member), [self, member](float dt) { (self->*member)(dt); },
                interval, repeat, delay);
  }
  template <class T>
  void schedule(void (T::*member)(), float interval = 0.0f,
                unsigned repeat = Scheduler::REPEAT_FOREVER, float delay = 0.0f) {
    T* self = castSelf<T>();
    scheduleKey(SelectorKey::of(member), [self, member](float) { (self->*member)(); }, interval,
                repeat, delay);
  }
  // Once after delay seconds (0 = next frame).
  template <class M>
  void scheduleOnce(M member, float delay) { schedule(member, 0.0f, 0u, delay); }
  template <class M>
  void unschedule(M member) { unscheduleKey(SelectorKey::of(member)); }
  template <class M>
  bool isScheduled(M member) const { return isScheduledKey(SelectorKey::of(member)); }
  // Every timer and the update of this node (not of its children).
  void unscheduleAllSelectors();

  void scheduleKey(const SelectorKey& key, Scheduler::Callback callback, float interval,
                   unsigned repeat, float delay);
  void unscheduleKey(const SelectorKey& key);
  bool isScheduledKey(const SelectorKey& key) const;

  // -- transforms and conversions --
  AffineTransform nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const;
  // Up to the root of the tree this node is in.
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // Relative to the anchor point in points.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  // The touch's GL location in this node's space.
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  // Box of (0,0,content size) in the parent's space; scale 0 gives a zero-size box at the
  // mapped origin. Tests with it are inclusive (see Rect).
  Rect getBoundingBox() const;

  // -- drawing --
  // Draws the node's own picture; toTarget maps node space into the target's space.
  virtual void draw(Renderer& renderer, const AffineTransform& toTarget);
  // Draws the subtree if visible: negative-z children, own picture, the others.
  virtual void visit(Renderer& renderer, const AffineTransform& parentToTarget);
  // Draws the subtree with this node's own transform only (render textures use it).
  void visitOwnTransform(Renderer& renderer) { visit(renderer, AffineTransform::identity()); }

  // -- description --
  virtual void describe(NodeDescription& out) const;
  // Demangled dynamic class name, e.g. "engine::Sprite" or "HelloWorld".
  std::string className() const;

 protected:
  Node();
  ~Node() override;

 private:
  friend class Scene;
  template <class T>
  T* castSelf() {
    static_assert(std::is_base_of<Node, T>::value, "members of nodes only");
    return static_cast<T*>(this);
  }
  void sortChildren() const;
  void setParent(Node* parent) { parent_ = parent; }
  void insertChild(Node* child, int zOrder);
  void detachChild(Node* child, bool cleanup);

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  float rotation_ = 0.0f;
  float vertexZ_ = 0.0f;
  bool visible_ = true;
  bool ignoreAnchorForPosition_ = false;
  bool running_ = false;
  uint8_t opacity_ = 255;
  Color3B color_;
  int zOrder_ = 0;
  int tag_ = -1;
  uint64_t arrival_ = 0;  // order of arrival among siblings
  Node* parent_ = nullptr;
  mutable std::vector<Node*> children_;
  mutable bool childrenDirty_ = false;
  std::vector<Action*> actions_;  // retained
  bool inActionRegistry_ = false;
};

// Generic create(): T must have a default constructor and bool init().
template <class T>
T* createNode() {
  return createAutoreleased<T>();
}

}  // namespace engine
