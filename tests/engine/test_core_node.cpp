// Node geometry, tree order and properties as the game reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/testing/headless.h"

using namespace engine;
using engine::testing::Headless;

namespace {

::testing::AssertionResult rectNear(const Rect& got, const Rect& want, float tol = 1e-3f) {
  // The four numbers are checked one by one against an absolute tolerance. A NaN fails every
  // comparison, so it is reported as a mismatch instead of passing.
  if (std::fabs(got.origin.x - want.origin.x) <= tol &&
      std::fabs(got.origin.y - want.origin.y) <= tol &&
      std::fabs(got.size.width - want.size.width) <= tol &&
      std::fabs(got.size.height - want.size.height) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.origin.x << "," << got.origin.y << ","
                                       << got.size.width << "," << got.size.height << ") want ("
                                       << want.origin.x << "," << want.origin.y << ","
                                       << want.size.width << "," << want.size.height << ")";
}

::testing::AssertionResult pointNear(const Vec2& got, const Vec2& want, float tol = 1e-3f) {
  if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.x << "," << got.y << ") want (" << want.x
                                       << "," << want.y << ")";
}

// A node that records when it draws its own picture.
class Marker : public Node {
 public:
  // Creates the marker and then hands it its name and log. draw uses the log without a null check,
  // so markers must come from here, and the log must outlive every visit.
  static Marker* make(const std::string& name, std::vector<std::string>* log) {
    Marker* m = createNode<Marker>();
    m->name = name;
    m->log = log;
    return m;
  }
  void draw(Renderer&, const AffineTransform&) override { log->push_back(name); }
  std::string name;
  std::vector<std::string>* log = nullptr;
};

struct NodeTest : ::testing::Test {
  // The test framework builds a new fixture for each test, so each one gets its own engine.
  Headless engine;  // director and pool in a known state
  // Many tests create nodes without stepping a frame, so nothing else would empty the pool. This
  // runs before the engine member is destroyed.
  void TearDown() override { AutoreleasePool::drain(); }
};

// -- rectangles --

TEST_F(NodeTest, RectTestsAreInclusive) {
  // Covers x 10 to 40 and y 20 to 60, edges included; the tables below sit on those limits or just
  // past them.
  const Rect r(10, 20, 30, 40);
  struct Case {
    Vec2 p;
    bool inside;
  };
  const Case points[] = {
      {{10, 20}, true},  {{40, 60}, true},   {{10, 60}, true},     {{40, 20}, true},
      {{25, 40}, true},  {{9.99f, 40}, false}, {{40.01f, 40}, false}, {{25, 60.01f}, false},
      {{25, 19.99f}, false},
  };
  for (const Case& c : points) {
    EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
  }
  struct RectCase {
    Rect other;
    bool meets;
  };
  const RectCase rects[] = {
      {Rect(40, 60, 10, 10), true},      // corner to corner
      {Rect(0, 0, 10, 20), true},        // touches the lower left corner
      {Rect(40.5f, 20, 5, 5), false},    // a gap to the right
      {Rect(25, 40, 0, 0), true},        // a point inside
      {Rect(10, 20, 0, 0), true},        // a point on the corner
      {Rect(0, 61, 100, 5), false},      // above
  };
  for (const RectCase& c : rects) {
    EXPECT_EQ(r.intersectsRect(c.other), c.meets);
    // Asked both ways round, since the answer must not depend on which box is the receiver.
    EXPECT_EQ(c.other.intersectsRect(r), c.meets);
  }
  // A zero-size box meets a box when its point lies inside it.
  EXPECT_TRUE(Rect(5, 5, 0, 0).intersectsRect(Rect(5, 5, 0, 0)));
}

// -- bounding boxes --

TEST_F(NodeTest, BoundingBoxInParentSpace) {
  struct Case {
    const char* name;
    Size content;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY, rotation;
    Rect box;
  };
  // The diagonal of a 100 by 100 square, about 141.4: the width and height of its box after a turn
  // of 45 degrees.
  const float d = 100.0f * std::sqrt(2.0f);
  // The box starts at position minus anchor times scaled size: 200 - 0.5 * 100 = 150 and 300 - 0.5
  // * 50 = 275 in the first case. A clockwise quarter turn sends (x, y) to (y, -x), so 100 by 50
  // becomes 50 wide and reaches down to -100. With scale -1.2 the width is 120 and the left edge
  // 200 - 60 = 140.
  const Case cases[] = {
      {"anchored at the centre", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 0,
       Rect(150, 275, 100, 50)},
      {"anchor (0,0)", {100, 50}, {0, 0}, {200, 300}, 1, 1, 0, Rect(200, 300, 100, 50)},
      {"scaled 2", {100, 50}, {0.5f, 0.5f}, {200, 300}, 2, 2, 0, Rect(100, 250, 200, 100)},
      {"scale 0 is a point at the position", {100, 50}, {0.5f, 0.5f}, {200, 300}, 0, 0, 0,
       Rect(200, 300, 0, 0)},
      {"scale 0 with anchor (0,0) too", {100, 50}, {0, 0}, {7, 8}, 0, 0, 0, Rect(7, 8, 0, 0)},
      {"rotated 45 grows", {100, 100}, {0.5f, 0.5f}, {0, 0}, 1, 1, 45,
       Rect(-d / 2, -d / 2, d, d)},
      {"rotated 90 swaps the sides", {100, 50}, {0, 0}, {0, 0}, 1, 1, 90, Rect(0, -100, 50, 100)},
      {"negative scale is normalised", {100, 50}, {0.5f, 0.5f}, {200, 300}, -1.2f, 1.2f, 0,
       Rect(140, 270, 120, 60)},
      {"mirrored with anchor (0,0) lies to the left", {100, 50}, {0, 0}, {200, 300}, -1, 1, 0,
       Rect(100, 300, 100, 50)},
      {"zero content is a point", {0, 0}, {0.5f, 0.5f}, {30, 40}, 1, 1, 0, Rect(30, 40, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = Node::create();
    n->setContentSize(c.content);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScaleX(c.scaleX);
    n->setScaleY(c.scaleY);
    n->setRotation(c.rotation);
    EXPECT_TRUE(rectNear(n->getBoundingBox(), c.box, 1e-2f));
    // Checked separately because the tolerance above would let a slightly negative size through.
    EXPECT_GE(n->getBoundingBox().size.width, 0.0f);
    EXPECT_GE(n->getBoundingBox().size.height, 0.0f);
  }
}

TEST_F(NodeTest, ScaleZeroBoxMeetsBoxesAroundItsPoint) {
  Node* seed = Node::create();
  seed->setContentSize(Size(40, 40));
  seed->setAnchorPoint(Vec2(0.5f, 0.5f));
  seed->setPosition(Vec2(100, 100));
  seed->setScale(0.0f);
  // The box has shrunk to the point (100, 100), which is the far corner of this rectangle; the
  // next one starts a unit beyond it.
  EXPECT_TRUE(seed->getBoundingBox().intersectsRect(Rect(90, 90, 10, 10)));  // on its edge
  EXPECT_FALSE(seed->getBoundingBox().intersectsRect(Rect(101, 101, 10, 10)));
}

TEST_F(NodeTest, RotationIsClockwise) {
  Node* n = Node::create();
  n->setRotation(90);
  // An anticlockwise turn would give (0, 10) instead.
  EXPECT_TRUE(pointNear(n->convertToWorldSpace(Vec2(10, 0)), Vec2(0, -10)));
}

TEST_F(NodeTest, HugeParkingPositionsStayFinite) {
  Node* n = Node::create();
  n->setContentSize(Size(50, 50));
  n->setAnchorPoint(Vec2(0.5f, 0.5f));
  // Floats of this size lie 64 apart, so a width of 50 cannot survive exactly. The test therefore
  // asks only for finite values and no false hits.
  n->setPosition(Vec2(564654592.0f, 1e6f));
  Rect box = n->getBoundingBox();
  EXPECT_TRUE(std::isfinite(box.origin.x) && std::isfinite(box.size.width));
  EXPECT_FALSE(box.containsPoint(Vec2(512, 384)));
  EXPECT_FALSE(box.intersectsRect(Rect(0, 0, 1024, 768)));
}

// -- layers: the anchor is only the pivot --

TEST_F(NodeTest, LayerKeepsItsOriginAndScalesAboutItsAnchor) {
  struct Case {
    const char* name;
    Vec2 anchor;
    float scaleY;
    Vec2 local, world;
  };
  // Only the distance to the pivot is scaled. With the pivot at y 384 and scale 0.5, y 0 goes to
  // 384 - 384 * 0.5 = 192; with the pivot at 768 and scale 0.9, it goes to 768 - 768 * 0.9 = 76.8.
  const Case cases[] = {
      {"unscaled layer maps points as they are", {0.5f, 0.5f}, 1.0f, {100, 200}, {100, 200}},
      {"centre pivot squeezes towards the middle", {0.5f, 0.5f}, 0.5f, {0, 0}, {0, 192}},
      {"centre pivot keeps the middle", {0.5f, 0.5f}, 0.5f, {512, 384}, {512, 384}},
      {"top pivot keeps the top edge", {0.5f, 1.0f}, 0.9f, {0, 768}, {0, 768}},
      {"top pivot lowers the bottom edge", {0.5f, 1.0f}, 0.9f, {0, 0}, {0, 76.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layer* layer = Layer::create();
    // A new layer already has the design size, which the pivots in the table depend on.
    EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
    EXPECT_EQ(layer->getPosition(), Vec2(0, 0));
    layer->setAnchorPoint(c.anchor);
    layer->setScaleY(c.scaleY);
    EXPECT_TRUE(pointNear(layer->convertToWorldSpace(c.local), c.world, 1e-2f));
    // The same pair is run backwards, so the inverse must use the same pivot.
    EXPECT_TRUE(pointNear(layer->convertToNodeSpace(c.world), c.local, 1e-2f));
  }
  // A sprite-like node with the same settings moves by its anchor instead.
  Node* n = Node::create();
  n->setContentSize(Size(1024, 768));
  n->setAnchorPoint(Vec2(0.5f, 0.5f));
  // Here half the content size is subtracted, which moves the local origin to (-512, -384).
  EXPECT_TRUE(pointNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(-512, -384)));
}

TEST_F(NodeTest, MenuAndSceneIgnoreTheirAnchorForPosition) {
  Menu* menu = Menu::create();
  // A new menu sits in the middle of the 1024 by 768 window.
  EXPECT_EQ(menu->getPosition(), Vec2(512, 384));
  menu->setAnchorPoint(Vec2(0, 0));
  menu->setPosition(Vec2(10, 20));
  EXPECT_TRUE(pointNear(menu->convertToWorldSpace(Vec2(0, 0)), Vec2(10, 20)));
  // Half the size would shift an ordinary node; the menu's origin must stay at (10, 20).
  menu->setAnchorPoint(Vec2(0.5f, 0.5f));
  EXPECT_TRUE(pointNear(menu->convertToWorldSpace(Vec2(0, 0)), Vec2(10, 20)));
  Scene* scene = Scene::create();
  EXPECT_TRUE(pointNear(scene->convertToWorldSpace(Vec2(3, 4)), Vec2(3, 4)));
}

// -- conversions --

TEST_F(NodeTest, ConversionsThroughNestedTransformsRoundTrip) {
  Node* root = Node::create();
  root->setPosition(Vec2(100, 50));
  root->setScale(2.0f);
  Node* mid = Node::create();
  mid->setContentSize(Size(40, 20));
  mid->setAnchorPoint(Vec2(0.5f, 0.5f));
  mid->setPosition(Vec2(10, 10));
  mid->setRotation(30);
  root->addChild(mid);
  Node* leaf = Node::create();
  leaf->setPosition(Vec2(5, -3));
  // Mirrors as well as stretches, so the way back must also cope with a transform that flips
  // orientation.
  leaf->setScaleX(-1.5f);
  mid->addChild(leaf);

  const Vec2 samples[] = {{0, 0}, {12.5f, -7}, {300, 400}};
  for (const Vec2& p : samples) {
    EXPECT_TRUE(pointNear(leaf->convertToNodeSpace(leaf->convertToWorldSpace(p)), p, 1e-3f));
  }
  // One node's point into another's space: via world space.
  Vec2 inRoot = root->convertToNodeSpace(leaf->convertToWorldSpace(Vec2(0, 0)));
  // The innermost transform is applied first. The root's own transform is left out because the
  // result is wanted in the root's space.
  Vec2 direct = mid->nodeToParentTransform().apply(leaf->nodeToParentTransform().apply(Vec2()));
  EXPECT_TRUE(pointNear(inRoot, direct, 1e-3f));
  // AR variants are relative to the anchor.
  EXPECT_TRUE(pointNear(mid->convertToWorldSpaceAR(Vec2(0, 0)), root->convertToWorldSpace(Vec2(10, 10))));
}

TEST_F(NodeTest, SingularTransformsGiveNoHitAndNoNaN) {
  Node* parent = Node::create();
  parent->setScale(0.0f);
  Node* child = Node::create();
  child->setContentSize(Size(100, 100));
  parent->addChild(child);
  // A zero scale has no inverse, so there is no true answer. Falling back to (0, 0) would be
  // wrong, because the inclusive box contains its corner and would report a hit.
  Vec2 p = child->convertToNodeSpace(Vec2(0, 0));
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_FALSE(Rect(0, 0, 100, 100).containsPoint(p));
  // One flat axis is enough to lose the inverse, even with x back to normal.
  parent->setScaleX(1.0f);  // still singular in y
  p = child->convertToNodeSpace(Vec2(0, 0));
  EXPECT_FALSE(Rect(0, 0, 100, 100).containsPoint(p));
}

// -- tree order --

TEST_F(NodeTest, DrawOrderByZThenArrivalAndNegativeZBeforeTheParent) {
  std::vector<std::string> log;
  Marker* parent = Marker::make("parent", &log);
  parent->addChild(Marker::make("a0", &log), 0);
  parent->addChild(Marker::make("b5", &log), 5);
  parent->addChild(Marker::make("c0", &log), 0);
  parent->addChild(Marker::make("neg", &log), -10);
  parent->addChild(Marker::make("d5", &log), 5);
  // visit is called directly, so the order can be checked without a running scene or a frame.
  parent->visit(Renderer::get(), AffineTransform::identity());
  // Negative z is drawn before the parent itself; the rest follow by rising z, and equal z keeps
  // the order of adding.
  EXPECT_EQ(log, std::vector<std::string>({"neg", "parent", "a0", "c0", "b5", "d5"}));
}

TEST_F(NodeTest, SettingAZAgainMovesTheChildOnTopOfItsEqualSiblings) {
  struct Case {
    const char* name;
    std::string moved;
    int z;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"same z again goes last among equals", "a", 0, {"a"}},
      {"a higher z goes above", "b", 1, {"b"}},
      {"a lower z goes below", "c", -1, {"c"}},
  };
  // Matched to the cases by position through i, so both lists must keep the same order and length.
  const std::vector<std::vector<std::string>> expected = {
      {"b", "c", "a"}, {"a", "c", "b"}, {"c", "a", "b"}};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    Node* parent = Node::create();
    Marker* m[3] = {Marker::make("a", &log), Marker::make("b", &log), Marker::make("c", &log)};
    for (Marker* k : m) parent->addChild(k, 0);
    Marker* moved = c.moved == "a" ? m[0] : c.moved == "b" ? m[1] : m[2];
    // Even an unchanged z counts as a new arrival: a, b, c with a set to 0 again is drawn as b, c,
    // a.
    moved->setLocalZOrder(c.z);
    EXPECT_EQ(moved->getLocalZOrder(), c.z);
    parent->visit(Renderer::get(), AffineTransform::identity());
    EXPECT_EQ(log, expected[i++]);
  }
  // reorderChild on the parent does the same.
  std::vector<std::string> log;
  Node* parent = Node::create();
  Marker* a = Marker::make("a", &log);
  parent->addChild(a, 3);
  parent->addChild(Marker::make("b", &log), 3);
  // a already has z 3, so only the renewed arrival can put it after b.
  parent->reorderChild(a, 3);
  parent->visit(Renderer::get(), AffineTransform::identity());
  EXPECT_EQ(log, std::vector<std::string>({"b", "a"}));
}

TEST_F(NodeTest, TagsAndChildren) {
  Node* parent = Node::create();
  Node* child = Node::create();
  EXPECT_EQ(child->getTag(), -1);  // no tag
  // The second argument is the z order, the third the tag.
  parent->addChild(child, 2, 900);
  EXPECT_EQ(child->getTag(), 900);
  EXPECT_EQ(child->getLocalZOrder(), 2);
  EXPECT_EQ(parent->getChildByTag(900), child);
  EXPECT_EQ(parent->getChildByTag(901), nullptr);
  EXPECT_EQ(child->getParent(), parent);
  // A child with a parent is refused elsewhere.
  Node* other = Node::create();
  // The refusal leaves both parents as they were: the child is neither moved nor listed twice.
  other->addChild(child);
  EXPECT_EQ(child->getParent(), parent);
  EXPECT_EQ(other->getChildrenCount(), 0u);
  parent->removeChildByTag(900);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  // The child can still be read after its removal because the pool holds it until TearDown.
  EXPECT_EQ(child->getParent(), nullptr);
}

// -- properties --

TEST_F(NodeTest, OpacityIsStoredExactlyAndClamped) {
  struct Case {
    int set;
    int read;
  };
  // Values out of range stop at the ends and do not wrap: 256 reads as 255 and not 0, -5 as 0 and
  // not 251.
  const Case cases[] = {{0, 0}, {1, 1}, {150, 150}, {247, 247}, {251, 251}, {255, 255},
                        {256, 255}, {300, 255}, {-5, 0}};
  Node* n = Node::create();
  for (const Case& c : cases) {
    n->setOpacity(c.set);
    EXPECT_EQ(n->getOpacity(), c.read) << c.set;
  }
  // Arithmetic on the read value, as the game does it.
  n->setOpacity(199);
  // Needs the exact value back; a rounded one would make step-by-step fades stall or skip.
  n->setOpacity(n->getOpacity() + 1);
  EXPECT_EQ(n->getOpacity(), 200);
}

TEST_F(NodeTest, OpacityAndColourDoNotCascade) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  parent->setOpacity(10);
  parent->setColor(Color3B(90, 138, 8));
  // The child keeps its defaults, full opacity and white, whatever the parent is given.
  EXPECT_EQ(child->getOpacity(), 255);
  EXPECT_EQ(child->getColor(), Color3B(255, 255, 255));
}

TEST_F(NodeTest, InvisibleSubtreeDrawsNothingButKeepsItsBox) {
  std::vector<std::string> log;
  Marker* parent = Marker::make("parent", &log);
  Marker* child = Marker::make("child", &log);
  child->setContentSize(Size(10, 10));
  child->setPosition(Vec2(5, 5));
  parent->addChild(child);
  parent->setVisible(false);
  parent->visit(Renderer::get(), AffineTransform::identity());
  EXPECT_TRUE(log.empty());
  // The box runs from (5, 5) to (15, 15) and is worked out without regard to visibility.
  EXPECT_TRUE(child->getBoundingBox().containsPoint(Vec2(10, 10)));
  parent->setVisible(true);
  child->setVisible(false);
  parent->visit(Renderer::get(), AffineTransform::identity());
  // The hidden visit added nothing, so the log needs no clearing; the parent is drawn although its
  // child is hidden.
  EXPECT_EQ(log, std::vector<std::string>({"parent"}));
}

TEST_F(NodeTest, DepthValueIsPlainState) {
  Node* n = Node::create();
  EXPECT_EQ(n->getVertexZ(), 0.0f);
  n->setVertexZ(15.0f);
  EXPECT_EQ(n->getVertexZ(), 15.0f);
  n->setVertexZ(-1.0f);
  EXPECT_EQ(n->getVertexZ(), -1.0f);
  // Depth has no part in the flat box, which stays an empty one at the origin.
  EXPECT_TRUE(rectNear(n->getBoundingBox(), Rect(0, 0, 0, 0)));
}

// -- actions held by the node --

class CountingAction : public Action {
 public:
  static CountingAction* create() {
    auto* a = new CountingAction();
    a->autorelease();
    return a;
  }
  void step(float) override { ++steps; }
  // The default limit is far beyond the frames any test here steps, so the action ends by itself
  // only when a test lowers it.
  bool isDone() const override { return steps >= limit; }
  void stop() override {
    ++stops;
    Action::stop();
  }
  int steps = 0;
  int stops = 0;
  int limit = 1000000;
};

TEST_F(NodeTest, ActionsStepWhileRunningAndSurviveARemovalWithoutCleanup) {
  Scene* scene = Scene::create();
  Node* a = Node::create();
  Node* b = Node::create();
  scene->addChild(a);
  scene->addChild(b);
  engine.run(scene);
  auto* act = CountingAction::create();
  // The node drops its reference on stopping the action, yet the counters are read afterwards.
  act->retain();
  b->runAction(act);
  engine.step(3);
  EXPECT_EQ(act->steps, 3);
  // Reparent without cleanup: the action goes on.
  b->retain();
  // The extra reference taken just above keeps b alive while it has no parent; it is given back
  // only after a has adopted it.
  b->removeFromParentAndCleanup(false);
  engine.step(2);
  EXPECT_EQ(act->steps, 3);  // waits while off the running tree
  a->addChild(b);
  b->release();
  engine.step(2);
  // Steps 3 before the removal, none while detached and 2 after the move make 5.
  EXPECT_EQ(act->steps, 5);
  EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
  // Removal with cleanup stops it.
  b->removeFromParent();
  // The stop happens within the removal itself, with no frame in between.
  EXPECT_EQ(act->stops, 1);
  act->release();
}

TEST_F(NodeTest, FinishedActionsAreStoppedAndDropped) {
  Scene* scene = Scene::create();
  Node* n = Node::create();
  scene->addChild(n);
  engine.run(scene);
  auto* act = CountingAction::create();
  act->limit = 2;
  act->retain();
  n->runAction(act);
  // Three frames more than the limit needs, so a step or stop too many would show in the counts.
  engine.step(5);
  EXPECT_EQ(act->steps, 2);
  EXPECT_EQ(act->stops, 1);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  act->release();
}

TEST_F(NodeTest, StopAllActionsFromInsideAStepIsSafe) {
  Scene* scene = Scene::create();
  Node* n = Node::create();
  scene->addChild(n);
  engine.run(scene);
  struct Stopper : CountingAction {
    Node* node = nullptr;
    void step(float dt) override {
      // Counted before the stop, because stopping takes away the node's reference to this action;
      // nothing may follow that relies on it.
      CountingAction::step(dt);
      node->stopAllActions();
    }
  };
  auto* s = new Stopper();
  s->autorelease();
  s->node = n;
  auto* other = CountingAction::create();
  // These references let the counters be read after the node has dropped both actions.
  RefPtr<Action> keepS(s), keepOther(other);
  // The order matters: this action must be stepped first, so that the other is still waiting for
  // its turn when everything is stopped.
  n->runAction(s);
  n->runAction(other);
  engine.step(2);
  EXPECT_EQ(s->steps, 1);
  EXPECT_EQ(other->steps, 0);  // stopped before its turn
  EXPECT_EQ(other->stops, 1);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, ClassNameIsDemangled) {
  // The name comes back without the engine namespace.
  EXPECT_EQ(Node::create()->className(), "Node");
  EXPECT_EQ(Layer::create()->className(), "Layer");
}

}  // namespace
