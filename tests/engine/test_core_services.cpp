// Reference counting, notifications, the tree dump, the application delegate and the driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/node_dump.h"
#include "engine/notification.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"
#include "engine/texture.h"

using namespace engine;
using engine::testing::Headless;

// Checks engine services through their public calls, with no reading of pixels. The Ref tests
// share g_destroyed, which Counted's destructor raises, so each test that reads it sets it to zero
// first. The notification tests share one NotificationCenter and clear it before registering,
// using addresses of locals as observer identities. Tests that need a Director build a Headless
// engine first, then run a scene or launch the delegate, step frames and query the result.
// DumpLayer gives those scenes a layer with a recognisable class name.
class DumpLayer : public Layer {
 public:
  static DumpLayer* create() { return createNode<DumpLayer>(); }
};

namespace {

int g_destroyed = 0;

class Counted : public Ref {
 public:
  Counted() = default;
  ~Counted() override { ++g_destroyed; }
  int untouched;  // the constructor leaves it alone
};

TEST(RefTest, AutoreleasedObjectsDieAtTheDrainUnlessRetained) {
  g_destroyed = 0;
  Counted* loose = new Counted();
  loose->autorelease();
  Counted* kept = new Counted();
  kept->autorelease();
  kept->retain();
  // Retaining adds an owner but does not take the object out of the pool, so both are still
  // pending.
  EXPECT_EQ(AutoreleasePool::pendingCount(), 2u);
  AutoreleasePool::drain();
  EXPECT_EQ(g_destroyed, 1);
  // The count goes from 1 at new to 2 at retain(), and the drain gives back one, so the release
  // below is the last.
  EXPECT_EQ(kept->referenceCount(), 1u);
  kept->release();
  EXPECT_EQ(g_destroyed, 2);
  EXPECT_EQ(AutoreleasePool::pendingCount(), 0u);
}

TEST(RefTest, RefPtrHoldsOneReference) {
  g_destroyed = 0;
  Counted* c = new Counted();
  {
    // Takes a reference beside the one from new, making 2. Without the release that follows, the
    // object would outlive the block and g_destroyed would stay 0.
    RefPtr<Counted> a(c);
    c->release();  // the RefPtr is now the only owner
    EXPECT_EQ(c->referenceCount(), 1u);
    RefPtr<Counted> b = a;
    EXPECT_EQ(c->referenceCount(), 2u);
    // Moving hands over b's reference instead of adding one, so the two owners are now a and
    // moved.
    RefPtr<Counted> moved = std::move(b);
    EXPECT_EQ(c->referenceCount(), 2u);
    // The last owner, moved, ends at the closing brace, which is why the destruction is checked
    // after the block.
    a.reset();
    EXPECT_EQ(g_destroyed, 0);
  }
  EXPECT_EQ(g_destroyed, 1);
}

TEST(RefTest, NewObjectsStartZeroFilled) {
  // Scribble over freed memory first so a missing fill would show.
  for (int i = 0; i < 8; ++i) {
    Counted* c = new Counted();
    // Leaves a non-zero pattern in a block that is freed at once, since the allocator is likely to
    // hand the same block to the next Counted.
    c->untouched = 0x5a5a5a5a;
    c->release();
  }
  Counted* c = new Counted();
  EXPECT_EQ(c->untouched, 0);
  c->release();
}

TEST(RefTest, CreateAutoreleasedRefusesAFailedInit) {
  struct Failing : Node {
    bool init() override { return false; }
  };
  EXPECT_EQ(createAutoreleased<Failing>(), nullptr);
  // The failed node must not stay queued for a later drain. The pool is shared, so this also needs
  // it to be empty when the test starts.
  EXPECT_EQ(AutoreleasePool::pendingCount(), 0u);
}

TEST(NotificationTest, PostReachesObserversOfThatNameInOrder) {
  NotificationCenter& nc = NotificationCenter::get();
  // Observers left from elsewhere would add to the totals that post() and observerCount() return.
  nc.clear();
  std::vector<std::string> got;
  int a = 0, b = 0;
  nc.addObserver(&a, "event_come_to_foreground", [&](Ref*) { got.push_back("a"); });
  // Removes a while the post is still being delivered. Having registered first, a has already run,
  // so the first post returns 2 and the second returns 1. The second post repeats the removal, so
  // removing an absent observer must do no harm.
  nc.addObserver(&b, "event_come_to_foreground", [&](Ref*) {
    got.push_back("b");
    nc.removeObserver(&a, "event_come_to_foreground");
  });
  nc.addObserver(&b, "other", [&](Ref*) { got.push_back("other"); });
  EXPECT_EQ(nc.post("event_come_to_foreground"), 2);
  EXPECT_EQ(nc.post("event_come_to_foreground"), 1);
  EXPECT_EQ(got, std::vector<std::string>({"a", "b", "b"}));
  EXPECT_EQ(nc.post("nobody listens"), 0);
  // Drops both of b's registrations, the event and "other", whatever their names.
  nc.removeAllObservers(&b);
  EXPECT_EQ(nc.observerCount(), 0u);
}

TEST(NotificationTest, TheContextRestartPostsTheForegroundEvent) {
  Headless engine;
  NotificationCenter& nc = NotificationCenter::get();
  nc.clear();
  int posted = 0;
  nc.addObserver(&posted, "event_come_to_foreground", [&](Ref*) { ++posted; });
  Director::get().handleContextRecreated();
  EXPECT_EQ(posted, 1);
  // The callback refers to the local posted, so it has to go before the test returns.
  nc.clear();
}

TEST(DumpTest, TreeAsJson) {
  Headless engine;
  Scene* scene = Scene::create();
  DumpLayer* layer = DumpLayer::create();
  scene->addChild(layer);
  Image image;
  image.initWithSize(10, 20);
  RefPtr<Texture2D> t(new Texture2D());
  t->release();
  // The quotes in the name make the dump escape them, as the expected texture field shows.
  t->initWithImage(image, "GROW_seed \"1\".png");
  Sprite* s = Sprite::createWithTexture(t.get());
  s->setPosition(Vec2(100, 200));
  s->setOpacity(247);
  // The box is 10 × 1.5 = 15 wide and centred on x 100, so it starts at 92.5. A negative scale
  // mirrors the sprite, yet the box keeps a positive width.
  s->setScaleX(-1.5f);
  s->setColor(Color3B(1, 2, 3));
  s->setVisible(false);
  layer->addChild(s, 4500, 900);
  std::string json = dumpNodeTree(scene);
  const char* expected[] = {
      "\"class\":\"Scene\"",
      "\"class\":\"DumpLayer\"",
      "\"class\":\"Sprite\",\"tag\":900,\"z\":4500,\"position\":[100,200],\"anchor\":[0.5,0.5],"
      "\"scaleX\":-1.5,\"scaleY\":1,\"rotation\":0,\"opacity\":247,\"color\":[1,2,3],"
      "\"visible\":false,\"contentSize\":[10,20],\"worldBox\":[92.5,190,15,20],\"vertexZ\":0,"
      "\"texture\":\"GROW_seed \\\"1\\\".png\",\"children\":[]",
  };
  // Searching for fragments leaves the rest of the tree free to change, but the sprite's fragment
  // fixes its field order and compact spacing.
  for (const char* e : expected) EXPECT_NE(json.find(e), std::string::npos) << e << "\n" << json;
  EXPECT_EQ(dumpNodeTree(nullptr), "null");
  // Pretty output holds the same fields.
  EXPECT_NE(dumpNodeTree(scene, true).find("\"tag\": 900"), std::string::npos);
}

class TestApp : public Application {
 public:
  bool applicationDidFinishLaunching() override {
    Scene* scene = Scene::create();
    scene->addChild(DumpLayer::create());
    Director::get().runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override {
    ++background;
    Director::get().stopAnimation();
  }
  void applicationWillEnterForeground() override {
    ++foreground;
    Director::get().startAnimation();
  }
  int background = 0;
  int foreground = 0;
};

TEST(HeadlessTest, LaunchPauseAndResumeThroughTheDelegate) {
  Headless engine;
  TestApp app;
  EXPECT_EQ(Application::getInstance(), &app);
  ASSERT_TRUE(engine.launch(&app));
  EXPECT_EQ(engine.layerClass(), "DumpLayer");
  engine.runFor(1.0);
  EXPECT_EQ(Director::get().getFrameCount(), 60u);
  engine.pause();
  // This second adds no frames, and the step after resume() gives 61, so paused time is not made
  // up.
  engine.runFor(1.0);
  EXPECT_EQ(Director::get().getFrameCount(), 60u);
  engine.resume();
  engine.step();
  EXPECT_EQ(Director::get().getFrameCount(), 61u);
  EXPECT_EQ(app.background, 1);
  EXPECT_EQ(app.foreground, 1);
}

TEST(HeadlessTest, QueriesFindNodesAnywhereInTheScene) {
  Headless engine;
  Scene* scene = Scene::create();
  DumpLayer* layer = DumpLayer::create();
  scene->addChild(layer);
  Node* holder = Node::create();
  layer->addChild(holder, 0, 900);
  Sprite* a = Sprite::create("COMMON_gear.png");
  a->setTag(1111);
  holder->addChild(a);
  Sprite* b = Sprite::create("COMMON_gear.png");
  layer->addChild(b, 0, 1111);
  engine.run(scene);
  // One match lies under holder and the other directly under the layer, so the search has to go
  // below the first level.
  EXPECT_EQ(engine.byTag(1111).size(), 2u);
  EXPECT_EQ(engine.firstByTag(900), holder);
  EXPECT_EQ(engine.firstByTag(12345), nullptr);
  EXPECT_EQ(engine.byTexture("COMMON_gear.png").size(), 2u);
  EXPECT_TRUE(engine.byParticleFile("star.plist").empty());
  EXPECT_NE(engine.dump().find("COMMON_gear.png"), std::string::npos);
}

TEST(HeadlessTest, RunUntilStopsAtItsDeadline) {
  Headless engine;
  Scene* scene = Scene::create();
  scene->addChild(DumpLayer::create());
  engine.run(scene);
  // The condition never holds, so the run lasts 0.5 s × 60 = 30 frames and reports false.
  EXPECT_FALSE(engine.runUntil([] { return false; }, 0.5));
  EXPECT_EQ(Director::get().getFrameCount(), 30u);
  // Ten more frames reach 40, well inside the 60 that the limit allows, and the run stops there.
  EXPECT_TRUE(engine.runUntil([] { return Director::get().getFrameCount() >= 40; }, 1.0));
  EXPECT_EQ(Director::get().getFrameCount(), 40u);
}

TEST(HeadlessTest, EachDriverStartsFromAClearEngine) {
  {
    // Destroyed at the closing brace with a scene running and five frames counted, so leftovers
    // would show in the next engine.
    Headless engine;
    Scene* scene = Scene::create();
    scene->addChild(DumpLayer::create());
    engine.run(scene);
    engine.step(5);
  }
  Headless engine;
  EXPECT_EQ(Director::get().getRunningScene(), nullptr);
  EXPECT_EQ(Director::get().getFrameCount(), 0u);
  EXPECT_TRUE(engine.events(events::Kind::Scene).empty());
}

}  // namespace
