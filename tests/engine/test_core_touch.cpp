// Touch routing: sets and ids, menus ahead of layers, swallowing, visibility, order.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"

using namespace engine;
using engine::testing::Headless;

// Not owned: it points at the log of the test now running. SetUp sets it and TearDown clears it,
// so a handler that runs outside those two writes nothing.
std::vector<std::string>* g_touchLog = nullptr;

// Layers and button callbacks write through here into one list, so a single comparison checks the
// order between them, such as a button firing before the layer's began.
void say(const std::string& s) {
  if (g_touchLog) g_touchLog->push_back(s);
}

::testing::AssertionResult near(const Vec2& got, const Vec2& want) {
  // Each axis may be off by 0.001, because points that went through a layer's transform carry
  // float rounding. Points read straight from a touch are compared exactly instead.
  if (std::fabs(got.x - want.x) <= 1e-3f && std::fabs(got.y - want.y) <= 1e-3f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ") want ("
                                       << want.x << ", " << want.y << ")";
}

// Joins the ids in set order with no separator: touches 0 and 1 give "01". That reads
// unambiguously only while ids have one digit.
std::string ids(const TouchSet& set) {
  std::string s;
  for (Touch* t : set) s += std::to_string(t->getID());
  return s;
}

// A game-like layer recording what reaches its handlers.
class RecLayer : public Layer {
 public:
  static RecLayer* create() { return createNode<RecLayer>(); }
  bool init() override {
    if (!Layer::init()) return false;
    // Touches are on from creation, so a test that wants a deaf layer must turn them off itself.
    // The back key and the accelerometer are not turned on here.
    setTouchEnabled(true);
    return true;
  }
  // The log line is written before the hook runs, so it stands even when the hook removes this
  // layer or switches another one. No member is touched after the hook returns, which matters when
  // the hook drops the last reference.
  void touchesBegan(const TouchSet& t) override {
    say(name + ".began " + ids(t));
    // Holds the set of the latest began or moved. An end does not replace it, so after a lift it
    // still shows the older set.
    last = t;
    if (onBegan) onBegan(t);
  }
  void touchesMoved(const TouchSet& t) override {
    say(name + ".moved " + ids(t));
    last = t;
    // Both lists grow by one entry per touch and are not cleared between events, so they stay
    // parallel. With two fingers down, the first moved event fills indices 0 and 1 and the second
    // fills 2 and 3.
    for (Touch* k : t) {
      locations.push_back(k->getLocation());
      previous.push_back(k->getPreviousLocation());
    }
  }
  void touchesEnded(const TouchSet& t) override { say(name + ".ended " + ids(t)); }
  void keyBackClicked() override { say(name + ".back"); }
  void didAccelerate(const Acceleration& a) override { readings.push_back(a); }
  std::string name = "layer";
  TouchSet last;
  std::vector<Vec2> locations, previous;
  std::vector<Acceleration> readings;
  std::function<void(const TouchSet&)> onBegan;
};

// A menu whose items fire on touch-down and which lets the touch through, as the game's
// touch-down menu does.
class DownMenu : public Menu {
 public:
  static DownMenu* create(MenuItem* item) {
    DownMenu* m = new DownMenu();
    // If init fails, the reference taken by new is dropped here. On success it goes to
    // autorelease, so the caller must add the menu to a parent to keep it.
    if (!m->initWithItems({item})) {
      m->release();
      return nullptr;
    }
    m->autorelease();
    return m;
  }
  void registerWithTouchDispatcher() override {
    // Priority 0 with swallowing off: the touch this menu takes still goes on to the layers.
    // Handlers of an earlier priority that swallow can keep the touch from getting here at all.
    Director::get().getInputDispatcher().addTargetedHandler(this, 0, false);
  }
  bool touchBegan(Touch* touch) override {
    // Only one finger is tracked at a time: while the state is not Waiting a second finger is
    // refused. Disabled or hidden menus, including those under a hidden ancestor, refuse as well.
    if (state_ != State::Waiting || !isEnabled() || !isVisibleWithAncestors()) return false;
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) return false;
    // The state and the selection are both set before activate(), so the item's callback already
    // sees the menu as tracking.
    state_ = State::TrackingTouch;
    selectedItem_->selected();
    selectedItem_->activate();
    return true;
  }
  // Nothing fires here, since the item fired on the way down. The state goes back to Waiting even
  // when no item is held; otherwise touchBegan would refuse every later touch.
  void touchEnded(Touch*) override {
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
    state_ = State::Waiting;
  }
};

namespace {

struct TouchTest : ::testing::Test {
  std::vector<std::string> log;
  Headless engine;
  Scene* scene = nullptr;
  RecLayer* layer = nullptr;
  void SetUp() override {
    // Set before any layer or button exists, so nothing they report is lost. The log is also
    // declared before the engine, so it is destroyed after it.
    g_touchLog = &log;
    scene = Scene::create();
    layer = RecLayer::create();
    scene->addChild(layer);
    engine.run(scene);
  }
  void TearDown() override { g_touchLog = nullptr; }

  // A 100x100 button centred on p (a blank picture of that size), firing "name.fired".
  MenuItemImage* button(const std::string& name, const Vec2& p) {
    // The callback copies the name, because it runs long after this call's argument is gone.
    MenuItemImage* item =
        MenuItemImage::create("", "", [name](Node*) { say(name + ".fired"); });
    // The size is the hit area. A button at (500, 400) covers x 450 to 550 and y 350 to 450, so a
    // touch at (520, 420) hits it and one at (100, 100) does not.
    item->setContentSize(Size(100, 100));
    item->setPosition(p);
    return item;
  }
  Menu* menuAt(Node* parent, const std::string& name, const Vec2& p, int z = 0) {
    Menu* m = Menu::create(button(name, p));
    // With the menu at its parent's origin, a button's position is also its point in the parent's
    // space, so tests can touch the same numbers they placed it at.
    m->setPosition(Vec2(0, 0));
    parent->addChild(m, z);
    return m;
  }
};

// -- sets and ids --

TEST_F(TouchTest, SetsCarryChangedTouchesAndMovedCarriesEveryFingerDown) {
  // Ids follow arrival, not finger numbers: finger 7 becomes 0 and finger 3 becomes 1. Two downs
  // in one frame stay two events, and the first moved lists 0 although only finger 3 moved.
  engine.down(7, Vec2(100, 100));
  engine.down(3, Vec2(200, 200));
  engine.step();
  engine.move(3, Vec2(210, 200));
  engine.step();
  engine.up(7, Vec2(100, 100));
  engine.step();
  engine.move(3, Vec2(220, 200));
  engine.step();
  EXPECT_EQ(log, std::vector<std::string>({"layer.began 0", "layer.began 1", "layer.moved 01",
                                           "layer.ended 0", "layer.moved 1"}));
}

TEST_F(TouchTest, MovesCoalesceIntoOneEventPerFrame) {
  engine.down(1, Vec2(100, 100));
  engine.down(2, Vec2(300, 300));
  engine.step();
  log.clear();
  engine.move(1, Vec2(110, 100));
  engine.move(2, Vec2(310, 300));
  // Replaces the pending move to (110, 100). That point is never reported, not even as the
  // previous location, which stays at the began point (100, 100).
  engine.move(1, Vec2(120, 100));
  engine.step();
  ASSERT_EQ(log, std::vector<std::string>({"layer.moved 01"}));
  // Latest location; previous = the location at the last event of that touch.
  EXPECT_EQ(layer->locations[0], Vec2(120, 100));
  EXPECT_EQ(layer->previous[0], Vec2(100, 100));
  EXPECT_EQ(layer->locations[1], Vec2(310, 300));
  engine.move(1, Vec2(130, 100));
  engine.step();
  // The still finger is in the set with previous == location.
  EXPECT_EQ(layer->previous[2], Vec2(120, 100));
  EXPECT_EQ(layer->locations[3], Vec2(310, 300));
  EXPECT_EQ(layer->previous[3], Vec2(310, 300));
}

TEST_F(TouchTest, AMoveBeforeTheLiftIsDeliveredFirst) {
  engine.down(1, Vec2(100, 100));
  engine.step();
  engine.move(1, Vec2(150, 100));
  engine.up(1, Vec2(150, 100));
  engine.step();
  EXPECT_EQ(log, std::vector<std::string>({"layer.began 0", "layer.moved 0", "layer.ended 0"}));
}

TEST_F(TouchTest, IdsAreTheLowestFreeSlot) {
  struct Step {
    char op;  // d = down, u = up
    int finger;
    int expectedId;  // for downs
  };
  // Fingers 10, 11 and 12 take 0, 1 and 2. Lifting 10 frees 0 for finger 13, lifting 12 frees 2
  // for finger 14, and finger 15 finds 0 to 2 taken and gets 3. The -1 of the lifts is not read.
  const Step steps[] = {{'d', 10, 0}, {'d', 11, 1}, {'d', 12, 2}, {'u', 10, -1},
                        {'d', 13, 0}, {'u', 12, -1}, {'d', 14, 2}, {'d', 15, 3}};
  for (const Step& s : steps) {
    // Without this, a began that never arrived would go unnoticed: the set of an earlier step also
    // has one touch and would pass the size check.
    layer->last.clear();
    if (s.op == 'd') {
      engine.down(s.finger, Vec2(50, 50));
    } else {
      engine.up(s.finger, Vec2(50, 50));
    }
    engine.step();
    if (s.op == 'd') {
      ASSERT_EQ(layer->last.size(), 1u);
      EXPECT_EQ(layer->last[0]->getID(), s.expectedId) << "finger " << s.finger;
    }
  }
}

TEST_F(TouchTest, FingersBeyondTheSlotsAreIgnored) {
  // Runs one past the slot count, so the finger numbered MAX_TOUCHES is the one that finds no
  // slot.
  for (int f = 0; f < Touch::MAX_TOUCHES + 1; ++f) engine.down(f, Vec2(10.0f * f, 10));
  engine.step();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& s) { return s.find("began") != s.npos; }),
            Touch::MAX_TOUCHES);
  log.clear();
  // A finger that got no slot has no id, so its lift must not end a touch that belongs to another
  // finger.
  engine.up(Touch::MAX_TOUCHES, Vec2(0, 0));  // the ignored one
  engine.step();
  EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, CancelIsHandledAsEnded) {
  engine.down(1, Vec2(100, 100));
  engine.step();
  engine.cancel(1, Vec2(100, 100));
  engine.step();
  EXPECT_EQ(log, std::vector<std::string>({"layer.began 0", "layer.ended 0"}));
}

TEST_F(TouchTest, TouchesOffMidGestureCutTheGestureOff) {
  engine.down(1, Vec2(100, 100));
  engine.step();
  // Touches stay off for the rest of this test, so neither the move nor the end is logged. The
  // next test shows what happens to the end when they come back on.
  layer->setTouchEnabled(false);
  engine.move(1, Vec2(120, 100));
  engine.up(1, Vec2(120, 100));
  engine.step();
  EXPECT_EQ(log, std::vector<std::string>({"layer.began 0"}));
}

// A finger lifted while the layer's touches are off still ends what it held: the end comes as
// a cancel (handled as ended) in the first frame after they are on again, before new input.
TEST_F(TouchTest, AFingerLiftedWhileTouchesAreOffEndsItsGestureOnceTheyAreOn) {
  engine.down(1, Vec2(100, 100));
  engine.down(2, Vec2(200, 100));
  engine.step();
  layer->setTouchEnabled(false);
  // Finger 2, id 1, lifts a frame before finger 1, id 0. The owed ends must come in that order, 1
  // then 0, and not by id.
  engine.up(2, Vec2(200, 100));
  engine.step();
  engine.up(1, Vec2(100, 100));
  engine.down(3, Vec2(300, 100));  // down and up while off: the layer never had it
  engine.step();
  engine.up(3, Vec2(300, 100));
  engine.step(3);
  EXPECT_EQ(log, std::vector<std::string>({"layer.began 0", "layer.began 1"}));
  layer->setTouchEnabled(true);
  // Goes down before the first frame with touches on again, so the log shows the owed ends coming
  // ahead of new input. It gets id 0, which is free by then.
  engine.down(4, Vec2(400, 100));
  engine.step();
  // In the order they lifted, one per event, then the new finger.
  EXPECT_EQ(log, std::vector<std::string>({"layer.began 0", "layer.began 1", "layer.ended 1",
                                           "layer.ended 0", "layer.began 0"}));
  // Delivered once.
  log.clear();
  // Switching off and on once more would bring the ends back if they were still queued after
  // delivery.
  layer->setTouchEnabled(false);
  layer->setTouchEnabled(true);
  engine.step(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, AFingerStillDownWhenTouchesComeBackEndsOnce) {
  engine.down(1, Vec2(100, 100));
  engine.step();
  layer->setTouchEnabled(false);
  engine.move(1, Vec2(120, 100));
  engine.step();
  // The finger is still down, so no end is owed and none may be made up. The move to (120, 100)
  // made while off is lost; the single moved in the log is the later one to (140, 100).
  layer->setTouchEnabled(true);
  engine.step();
  engine.move(1, Vec2(140, 100));
  engine.step();
  engine.up(1, Vec2(140, 100));
  // The extra frames leave room for a second end to show up if one were still pending.
  engine.step(3);
  EXPECT_EQ(log, std::vector<std::string>({"layer.began 0", "layer.moved 0", "layer.ended 0"}));
}

TEST_F(TouchTest, ALayerThatLeavesWithTouchesOffForgetsItsTouches) {
  RecLayer* other = RecLayer::create();
  other->name = "other";
  scene->addChild(other);
  engine.down(1, Vec2(100, 100));
  engine.step();
  other->setTouchEnabled(false);
  engine.up(1, Vec2(100, 100));
  engine.step();
  // The scene's reference goes with the removal, so this one keeps the layer alive until it is
  // added again.
  other->retain();
  other->removeFromParent();
  // Touches come on while the layer is outside the scene. The end owed from the lift above was
  // dropped when the layer left, so "other.ended" must not appear.
  other->setTouchEnabled(true);
  scene->addChild(other);
  other->release();
  engine.step(2);
  EXPECT_EQ(log, std::vector<std::string>({"layer.began 0", "other.began 0", "layer.ended 0"}));
}

TEST_F(TouchTest, HandlersChangedDuringAnEventTakeEffectAfterIt) {
  RecLayer* second = RecLayer::create();
  second->name = "second";
  // Needed because init turned touches on. Done before adding, so the layer starts out without
  // input.
  second->setTouchEnabled(false);
  scene->addChild(second);
  // The first layer turns the second one on during began: it misses this began only.
  layer->onBegan = [&](const TouchSet&) { second->setTouchEnabled(true); };
  engine.down(1, Vec2(100, 100));
  engine.step();
  // The second layer gets this moved without ever having had a began for the finger, so a handler
  // cannot count on the pair.
  engine.move(1, Vec2(110, 100));
  engine.step();
  EXPECT_EQ(log, std::vector<std::string>({"layer.began 0", "layer.moved 0", "second.moved 0"}));
  // Turning it off during an event still lets this event reach it.
  log.clear();
  layer->onBegan = [&](const TouchSet&) { second->setTouchEnabled(false); };
  engine.down(2, Vec2(300, 300));
  engine.step();
  engine.move(2, Vec2(310, 300));
  engine.step();
  EXPECT_EQ(log, std::vector<std::string>({"layer.began 1", "second.began 1", "layer.moved 01"}));
}

TEST_F(TouchTest, TouchLocationsArriveInDesignUnits) {
  engine.down(1, Vec2(1000, 20));
  engine.step();
  ASSERT_EQ(layer->last.size(), 1u);
  EXPECT_EQ(layer->last[0]->getLocation(), Vec2(1000, 20));
  // The view's y runs down from the top of the 768-unit-high design area: 768 - 20 = 748.
  EXPECT_EQ(layer->last[0]->getLocationInView(), Vec2(1000, 748));
  EXPECT_EQ(layer->convertTouchToNodeSpace(layer->last[0]), Vec2(1000, 20));
}

TEST_F(TouchTest, TouchPointsInAMovedOrSqueezedLayer) {
  // The ways the game reads a touch: the GL point as is, in the layer's space (previous point
  // too), and the GL point mapped through the layer's node-to-world transform.
  struct Case {
    const char* name;
    Vec2 position, anchor;
    float scaleY;
    Vec2 from, to;                   // GL points of the finger
    Vec2 inLayer, previousInLayer;   // `to` and `from` in the layer's space
    Vec2 throughNodeToWorld;         // `to` mapped through node-to-world
  };
  // Panned: the layer sits at x -770, so 120 becomes 120 + 770 = 890 inside it, while
  // node-to-world gives 120 - 770 = -650. Squeezed: y 768 stays fixed and distances from it halve,
  // so world 384 is 0 in the layer, and node-to-world takes 384 to 768 - 384 / 2 = 576.
  const Case cases[] = {
      {"panned world layer", {-770, 0}, {0.5f, 0.5f}, 1.0f, {100, 100}, {120, 90},
       {890, 90}, {870, 100}, {-650, 90}},
      {"banner squeeze about the top", {0, 0}, {0.5f, 1.0f}, 0.5f, {10, 768}, {10, 384},
       {10, 0}, {10, 768}, {10, 576}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case sets all three values, because the same layer carries over from the case before.
    layer->setPosition(c.position);
    layer->setAnchorPoint(c.anchor);
    layer->setScaleY(c.scaleY);
    engine.down(1, c.from);
    engine.step();
    engine.move(1, c.to);
    engine.step();
    ASSERT_EQ(layer->last.size(), 1u);
    Touch* t = layer->last[0];
    EXPECT_EQ(t->getLocation(), c.to);
    EXPECT_TRUE(near(layer->convertTouchToNodeSpace(t), c.inLayer));
    EXPECT_TRUE(near(layer->convertToNodeSpace(t->getPreviousLocation()), c.previousInLayer));
    EXPECT_TRUE(near(layer->nodeToWorldTransform().apply(t->getLocation()), c.throughNodeToWorld));
    engine.up(1, c.to);
    engine.step();
  }
}

// -- menus --

TEST_F(TouchTest, MenuSwallowsTheTouchesItTakes) {
  menuAt(layer, "play", Vec2(500, 400));
  // Finger 1 has id 0 and goes to the menu, finger 2 has id 1 and reaches the layer. The layer's
  // moved set lists 1 alone: a swallowed touch is also left out of the sets of fingers that are
  // down.
  engine.down(1, Vec2(520, 420));  // on the button
  engine.down(2, Vec2(100, 100));  // on the scenery
  engine.step();
  engine.move(1, Vec2(530, 420));
  engine.move(2, Vec2(110, 100));
  engine.step();
  engine.up(1, Vec2(530, 420));
  engine.up(2, Vec2(110, 100));
  engine.step();
  EXPECT_EQ(log, std::vector<std::string>({"layer.began 1", "layer.moved 1", "play.fired",
                                           "layer.ended 1"}));
}

TEST_F(TouchTest, SelectedItemFollowsTheFingerAndFiresOnlyOverAnItem) {
  // Item a covers x 150 to 250 and b covers 350 to 450, so x 300 lies in the gap between them.
  Menu* menu = Menu::createWithItems({button("a", Vec2(200, 200)), button("b", Vec2(400, 200))});
  menu->setPosition(Vec2(0, 0));
  layer->addChild(menu);
  auto* a = static_cast<MenuItem*>(menu->getChildren()[0]);
  auto* b = static_cast<MenuItem*>(menu->getChildren()[1]);
  struct Case {
    const char* name;
    std::vector<Vec2> path;  // down at the first, moves, up at the last
    std::vector<std::string> fired;
  };
  const Case cases[] = {
      {"tap", {{200, 200}, {200, 200}}, {"a.fired"}},
      {"slide onto the other item", {{200, 200}, {300, 200}, {400, 210}}, {"b.fired"}},
      {"slide off every item", {{200, 200}, {300, 200}, {300, 500}}, {}},
      {"slide off and back", {{200, 200}, {300, 500}, {210, 190}}, {"a.fired"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    engine.down(1, c.path.front());
    engine.step();
    EXPECT_TRUE(a->isSelected());
    for (size_t i = 1; i < c.path.size(); ++i) {
      engine.move(1, c.path[i]);
      engine.step();
      // The last point is skipped here, since what is selected there shows in what fires on the
      // lift.
      if (i + 1 < c.path.size()) {
        bool onB = b->hitTest(c.path[i]);
        EXPECT_EQ(b->isSelected(), onB);
      }
    }
    engine.up(1, c.path.back());
    engine.step();
    std::vector<std::string> fired;
    for (const std::string& s : log)
      if (s.find("fired") != s.npos) fired.push_back(s);
    EXPECT_EQ(fired, c.fired);
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    // The menu swallowed the whole gesture.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& s) { return s.rfind("layer.", 0) == 0; }),
              0);
  }
}

TEST_F(TouchTest, MenusRefuseTouchesWhenOff) {
  struct Case {
    const char* name;
    std::function<void(Node* holder, Menu* menu, MenuItem* item)> makeOff;
  };
  const Case cases[] = {
      {"menu disabled", [](Node*, Menu* m, MenuItem*) { m->setEnabled(false); }},
      {"menu invisible", [](Node*, Menu* m, MenuItem*) { m->setVisible(false); }},
      {"an ancestor invisible", [](Node* h, Menu*, MenuItem*) { h->setVisible(false); }},
      {"item disabled", [](Node*, Menu*, MenuItem* i) { i->setEnabled(false); }},
      {"item invisible", [](Node*, Menu*, MenuItem* i) { i->setVisible(false); }},
      {"item at scale 0", [](Node*, Menu*, MenuItem* i) { i->setScale(0.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh holder per case keeps one case's switched-off state from leaking into the next.
    Node* holder = Node::create();  // the overlay the menu lives in
    layer->addChild(holder);
    Menu* menu = menuAt(holder, "gear", Vec2(500, 400));
    c.makeOff(holder, menu, static_cast<MenuItem*>(menu->getChildren()[0]));
    log.clear();
    // The tap is at the button's exact centre, so a miss can only come from the case's switch.
    // tap() runs its own frames, so no step follows.
    engine.tap(Vec2(500, 400));
    EXPECT_EQ(log, std::vector<std::string>({"layer.began 0", "layer.ended 0"}));
    layer->removeChild(holder);
  }
}

TEST_F(TouchTest, ACancelledMenuTouchUnselectsWithoutFiring) {
  Menu* menu = menuAt(layer, "play", Vec2(500, 400));
  auto* item = static_cast<MenuItem*>(menu->getChildren()[0]);
  engine.down(1, Vec2(500, 400));
  engine.step();
  EXPECT_TRUE(item->isSelected());
  engine.cancel(1, Vec2(500, 400));
  engine.step();
  EXPECT_FALSE(item->isSelected());
  EXPECT_EQ(menu->getState(), Menu::State::Waiting);
  EXPECT_TRUE(log.empty());
  // Proves the cancel really freed the menu: one still tracking would refuse this touch.
  engine.tap(Vec2(500, 400));  // and it takes the next tap
  EXPECT_EQ(log, std::vector<std::string>({"play.fired"}));
}

TEST_F(TouchTest, AMenuLosingItsTouchMidGestureStaysUsable) {
  // Things the game may do while a finger rests on a button; the finger then moves and lifts.
  struct Case {
    const char* name;
    std::function<void(Menu* menu, MenuItem* held)> during;
    bool reEnable;  // touches of the menu turned back on before the next tap
    std::vector<std::string> gesture;  // what the finger's own gesture fires
  };
  // The selection still follows the finger onto the other item, when the menu keeps the touch.
  const Case cases[] = {
      {"held item removed and freed", [](Menu* m, MenuItem* i) { m->removeChild(i); }, false,
       {"next.fired"}},
      {"held item removed by tag", [](Menu* m, MenuItem*) { m->removeChildByTag(5); }, false,
       {"next.fired"}},
      {"all items removed", [](Menu* m, MenuItem*) { m->removeAllChildren(); }, false, {}},
      {"menu touches off and on", [](Menu* m, MenuItem*) { m->setTouchEnabled(false); }, true,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu* menu = Menu::createWithItems({button("held", Vec2(200, 200)), button("next", Vec2(600, 200))});
    menu->setPosition(Vec2(0, 0));
    layer->addChild(menu);
    auto* held = static_cast<MenuItem*>(menu->getChildren()[0]);
    // The tag that the removal-by-tag case looks for.
    held->setTag(5);
    log.clear();
    engine.down(1, Vec2(200, 200));
    engine.step();
    // Makes sure the gesture is under way before the case interferes with it.
    ASSERT_EQ(menu->getSelectedItem(), held);
    // The held pointer is not used after this call, as the removal cases may free the item. The
    // menu must not keep using it either: the next move lands where the item was.
    c.during(menu, held);
    engine.move(1, Vec2(210, 200));
    engine.step();
    engine.move(1, Vec2(600, 200));
    engine.step();
    engine.up(1, Vec2(600, 200));
    engine.step();
    // Must hold even when the menu's touches went off and it no longer got the lift; a menu stuck
    // in tracking would refuse later taps.
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
    std::vector<std::string> fired;
    for (const std::string& s : log)
      if (s.find("fired") != s.npos) fired.push_back(s);
    EXPECT_EQ(fired, c.gesture);
    if (c.reEnable) menu->setTouchEnabled(true);
    // A menu item added now, or the one left, takes the next tap.
    MenuItemImage* fresh = button("fresh", Vec2(800, 600));
    menu->addChild(fresh);
    log.clear();
    engine.tap(Vec2(800, 600));
    EXPECT_EQ(log, std::vector<std::string>({"fresh.fired"}));
    layer->removeChild(menu);
  }
}

TEST_F(TouchTest, AMenuDisabledMidGestureStillEndsItsTouch) {
  // Disabling refuses the next touches; the one being tracked ends as usual.
  Menu* menu = menuAt(layer, "play", Vec2(500, 400));
  engine.down(1, Vec2(500, 400));
  engine.step();
  // Differs from turning the menu's touches off, which drops the gesture without firing: here the
  // lift still fires the item.
  menu->setEnabled(false);
  engine.up(1, Vec2(500, 400));
  engine.step();
  EXPECT_EQ(log, std::vector<std::string>({"play.fired"}));
  log.clear();
  engine.tap(Vec2(500, 400));
  EXPECT_EQ(log, std::vector<std::string>({"layer.began 0", "layer.ended 0"}));
}

TEST_F(TouchTest, ALayerRemovedByItsOwnHandlerIsSafe) {
  RecLayer* doomed = RecLayer::create();
  doomed->name = "doomed";
  scene->addChild(doomed);
  // The hook is a member of the layer it removes, so the layer has to last until the handler
  // returns. It must then be gone from the dispatch, which is why the log has no "doomed.moved".
  doomed->onBegan = [&](const TouchSet&) { doomed->removeFromParent(); };  // last reference
  engine.down(1, Vec2(100, 100));
  engine.step();
  engine.move(1, Vec2(110, 100));
  engine.step();
  EXPECT_EQ(log, std::vector<std::string>({"layer.began 0", "doomed.began 0", "layer.moved 0"}));
}

TEST_F(TouchTest, EqualPriorityMenusServeTheTopMostFirst) {
  // A full-screen blocker and a pop-up button above it.
  Menu* blocker = Menu::create(button("blocker", Vec2(512, 384)));
  // Centred on (512, 384) with a size of 1024x768, the item covers the whole screen, so each tap
  // in this test falls on it.
  static_cast<MenuItem*>(blocker->getChildren()[0])->setContentSize(Size(1024, 768));
  static_cast<MenuItem*>(blocker->getChildren()[0])->setAnchorPoint(Vec2(0.5f, 0.5f));
  blocker->setPosition(Vec2(0, 0));
  layer->addChild(blocker, 10);
  Menu* popup = menuAt(layer, "popup", Vec2(500, 400), 20);
  engine.tap(Vec2(500, 400));
  EXPECT_EQ(log, std::vector<std::string>({"popup.fired"}));
  // Off the button the blocker takes it.
  log.clear();
  engine.tap(Vec2(100, 100));
  EXPECT_EQ(log, std::vector<std::string>({"blocker.fired"}));
  // Order follows drawing, not registration: raise the blocker above.
  log.clear();
  blocker->setLocalZOrder(30);
  engine.tap(Vec2(500, 400));
  EXPECT_EQ(log, std::vector<std::string>({"blocker.fired"}));
  (void)popup;
}

TEST_F(TouchTest, NonSwallowingTouchDownMenuRunsBeforeTheLayer) {
  MenuItemImage* item = button("scrub", Vec2(500, 400));
  DownMenu* menu = DownMenu::create(item);
  menu->setPosition(Vec2(0, 0));
  layer->addChild(menu);
  engine.down(1, Vec2(500, 400));
  engine.step();
  EXPECT_EQ(log, std::vector<std::string>({"scrub.fired", "layer.began 0"}));
  engine.up(1, Vec2(500, 400));
  engine.step();
  EXPECT_EQ(log.back(), "layer.ended 0");
}

TEST_F(TouchTest, ImageMenusAreServedBeforeThePriorityZeroHandler) {
  // Both buttons share one spot. Drawing order decides only between menus of equal priority; here
  // the image menu's priority comes first, and as it swallows the touch neither this menu nor the
  // layer logs anything.
  DownMenu* down = DownMenu::create(button("down", Vec2(500, 400)));
  down->setPosition(Vec2(0, 0));
  layer->addChild(down, 50);  // drawn above the image menu, yet served after it
  menuAt(layer, "image", Vec2(500, 400), 1);
  engine.tap(Vec2(500, 400));
  EXPECT_EQ(log, std::vector<std::string>({"image.fired"}));
}

TEST_F(TouchTest, MenuItemImageShowsItsSelectedPicture) {
  MenuItemImage* item = MenuItemImage::create("a.png", "b.png", nullptr);
  ASSERT_NE(item->getNormalImage(), nullptr);
  ASSERT_NE(item->getSelectedImage(), nullptr);
  EXPECT_TRUE(item->getNormalImage()->isVisible());
  EXPECT_FALSE(item->getSelectedImage()->isVisible());
  item->selected();
  EXPECT_FALSE(item->getNormalImage()->isVisible());
  EXPECT_TRUE(item->getSelectedImage()->isVisible());
  item->unselected();
  // Opacity set on the item goes to both pictures, including the hidden one, so a press does not
  // show a picture with another opacity.
  item->setOpacity(150);
  EXPECT_EQ(item->getOpacity(), 150);
  EXPECT_EQ(item->getNormalImage()->getOpacity(), 150);
  EXPECT_EQ(item->getSelectedImage()->getOpacity(), 150);
  // The new picture has to take over the item's opacity of 150, and the item's size follows the
  // new picture.
  item->setNormalImage("c.png");
  EXPECT_EQ(item->getNormalImage()->getOpacity(), 150);
  EXPECT_EQ(item->getContentSize(), item->getNormalImage()->getContentSize());
}

TEST_F(TouchTest, MemberCallbackGetsTheItemAsSender) {
  struct Target : Layer {
    int tag = 0;
    Ref* asRef = nullptr;
    void pressed(Node* sender) { tag = sender->getTag(); }
    void pressedRef(Ref* sender) { asRef = sender; }
  };
  Target* target = createNode<Target>();
  layer->addChild(target);
  MenuItemImage* item = MenuItemImage::create("a.png", "a.png", target, &Target::pressed);
  item->setTag(77);
  // Called directly, without a touch, so the item needs no menu around it.
  item->activate();
  EXPECT_EQ(target->tag, 77);
  MenuItemImage* other = MenuItemImage::create("a.png", "a.png", target, &Target::pressedRef);
  other->activate();
  EXPECT_EQ(target->asRef, other);
  // A disabled item does not fire.
  target->tag = 0;
  item->setEnabled(false);
  item->activate();
  EXPECT_EQ(target->tag, 0);
}

// -- back key and accelerometer --

TEST_F(TouchTest, BackKeyReachesEnabledLayersEvenWithTouchesOff) {
  RecLayer* other = RecLayer::create();
  other->name = "other";
  scene->addChild(other);
  // The two layers are set up as opposites: this one has the back key on and touches off, the
  // other has touches on and the back key off. Only the key setting counts.
  layer->setKeypadEnabled(true);
  layer->setTouchEnabled(false);
  engine.back();
  engine.step();
  EXPECT_EQ(log, std::vector<std::string>({"layer.back"}));
}

TEST_F(TouchTest, AccelerometerReadingsReachEnabledLayers) {
  // Sent while the accelerometer is off, so it is dropped and not kept for later: the count below
  // is 2, not 3.
  engine.tilt(0.25, -0.5, 0.75);
  engine.step();
  EXPECT_TRUE(layer->readings.empty());
  layer->setAccelerometerEnabled(true);
  engine.tilt(0.25, -0.5, 0.75);
  // Two readings in one frame both arrive, in order, whereas moves of one finger merge into the
  // latest.
  engine.tilt(0.125, 0.0, 1.0);
  engine.step();
  ASSERT_EQ(layer->readings.size(), 2u);
  // Exact comparison works because these values are sums of powers of two, which floating point
  // holds without rounding.
  EXPECT_EQ(layer->readings[0].x, 0.25);
  EXPECT_EQ(layer->readings[0].y, -0.5);
  EXPECT_EQ(layer->readings[0].z, 0.75);
  EXPECT_EQ(layer->readings[1].x, 0.125);
}

}  // namespace
