// The frame loop: order within a frame, scene replacement, fades, stop / start.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/files.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"
#include "engine/texture.h"
#include "engine/transition.h"

using namespace engine;
using engine::testing::Headless;

// Runs the director through a headless driver and checks what happened from a shared log of words.
// The layers, actions and pooled objects below call note() from their callbacks, and the fixture
// points this pointer at its own log for the length of a test. A test puts a layer in a scene,
// runs it, clears the log where set-up noise would get in the way, steps frames and compares the
// words or their counts. Scene events, frame counts and the scheduler's timer count cover what the
// log cannot show.
std::vector<std::string>* g_log = nullptr;

// Callbacks and destructors can run while no test is listening; with a null log the word is
// dropped.
void note(const std::string& s) {
  if (g_log) g_log->push_back(s);
}

// Global-namespace layer classes, as the game's are.
class OrderLayer : public Layer {
 public:
  static OrderLayer* create() { return createNode<OrderLayer>(); }
  bool init() override {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
  }
  void touchesBegan(const TouchSet&) override { note("input"); }
  void touchesMoved(const TouchSet& t) override { note(name + ".moved " + std::to_string(t.size())); }
  void touchesEnded(const TouchSet& t) override { note(name + ".ended " + std::to_string(t.size())); }
  void update(float) override { note("update"); }
  // onTimer lets a test run code from inside a frame's timer phase, which is where game code would
  // ask for a new scene. The word is logged first, so whatever the hook causes comes after it.
  void tick(float) {
    note("timer");
    if (onTimer) onTimer();
  }
  void onEnter() override {
    Layer::onEnter();
    note(name + ".enter");
  }
  // The word is logged before the base class takes the layer down, the mirror of onEnter, which
  // logs after the base class is done.
  void onExit() override {
    note(name + ".exit");
    Layer::onExit();
  }
  void draw(Renderer&, const AffineTransform&) override { note("draw"); }
  void keyBackClicked() override { note(name + ".back"); }
  std::function<void()> onTimer;
  std::string name = "layer";
};

class NextLayer : public OrderLayer {
 public:
  static NextLayer* create() { return createNode<NextLayer>(); }
  ~NextLayer() override { note("next.destroyed"); }
  void later(float) { note("next.timer"); }
  std::vector<uint64_t> fired;
  // Stores the frame number of each call, so a test can check exactly when a timer fired and not
  // just that it did.
  void counted(float) { fired.push_back(Director::get().getFrameCount()); }
  bool init() override {
    if (!OrderLayer::init()) return false;
    name = "next";
    return true;
  }
};

namespace {

class NoteAction : public Action {
 public:
  static NoteAction* create() {
    auto* a = new NoteAction();
    a->autorelease();
    return a;
  }
  void step(float) override { note("action"); }
  // Never done, so the action stays on its node and logs in each frame that steps it.
  bool isDone() const override { return false; }
};

class Noisy : public Ref {
 public:
  ~Noisy() override { note("drain"); }
};

// Adds frames up in float one by one instead of dividing, so rounding builds up as it does in a
// running clock. For t = 0.125 at 1/60 s a frame, 7 frames give about 0.117 and 8 give about
// 0.133, so the result is 8.
int frameReaching(float t) {
  float elapsed = 0.0f;
  for (int n = 1;; ++n) {
    elapsed += Headless::FRAME;
    if (elapsed >= t) return n;
  }
}

Scene* sceneWith(Layer* layer) {
  Scene* s = Scene::create();
  s->addChild(layer);
  return s;
}

// A Headless made in the test body is destroyed before TearDown, so words logged while it shuts
// down still reach the log.
struct DirectorTest : ::testing::Test {
  std::vector<std::string> log;
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
};

TEST_F(DirectorTest, FrameOrder) {
  Headless engine(true);  // draws when the machine has GL
  OrderLayer* first = OrderLayer::create();
  engine.run(sceneWith(first));
  first->scheduleUpdate();
  // An interval of 0 fires on each frame, so one step is enough to see the timer phase.
  first->schedule(&OrderLayer::tick, 0.0f);
  first->runAction(NoteAction::create());
  first->onTimer = [&]() {
    (new Noisy())->autorelease();
    Director::get().replaceScene(sceneWith(NextLayer::create()));
    // The hook clears itself so that a later tick cannot ask for the scene again.
    first->onTimer = nullptr;
  };
  log.clear();
  engine.down(1, Vec2(100, 100));
  engine.step();
  std::vector<std::string> expected = {"input", "action", "update", "timer", "layer.exit",
                                       "next.enter"};
  // There is one draw at most, from the new layer: the switch comes after the timers and before
  // drawing, so the old layer is already out. The pool is drained last, which keeps objects made
  // during the frame usable until it has been drawn.
  if (engine.hasGL()) expected.push_back("draw");
  expected.push_back("drain");
  EXPECT_EQ(log, expected);
}

TEST_F(DirectorTest, CodeAfterReplaceStillRunsOnTheOldScene) {
  Headless engine;
  OrderLayer* old = OrderLayer::create();
  Scene* oldScene = sceneWith(old);
  engine.run(oldScene);
  Scene* seenAfter = nullptr;
  old->onTimer = [&]() {
    Director::get().replaceScene(sceneWith(NextLayer::create()));
    seenAfter = Director::get().getRunningScene();
    old->onTimer = nullptr;
  };
  old->schedule(&OrderLayer::tick, 0.0f);
  old->scheduleOnce(&OrderLayer::update, 0.0f);  // a second timer in the same frame
  engine.step();
  // The old scene may be freed by now, so its pointer is only compared, not followed.
  EXPECT_EQ(seenAfter, oldScene);
  // The second timer of that frame ran on the old scene before the switch.
  auto exitAt = std::find(log.begin(), log.end(), "layer.exit");
  auto updateAt = std::find(log.begin(), log.end(), "update");
  ASSERT_NE(exitAt, log.end());
  ASSERT_NE(updateAt, log.end());
  EXPECT_LT(updateAt - log.begin(), exitAt - log.begin());
  // The old scene is gone: its timers ended with it.
  EXPECT_EQ(engine.layerClass(), "NextLayer");
  EXPECT_EQ(Director::get().getScheduler().timerCount(), 0u);
  auto scenes = engine.events(events::Kind::Scene);
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0].details, "OrderLayer");
  EXPECT_EQ(scenes[1].details, "NextLayer");
  EXPECT_EQ(scenes[1].frame, 1u);
}

TEST_F(DirectorTest, LastReplaceOfAFrameWins) {
  Headless engine;
  engine.run(sceneWith(OrderLayer::create()));
  // Both requests come between two frames. Each replaces the pending one, so the next step sees
  // only the last.
  Director::get().replaceScene(sceneWith(NextLayer::create()));
  OrderLayer* last = OrderLayer::create();
  last->name = "last";
  Director::get().replaceScene(sceneWith(last));
  engine.step();
  EXPECT_EQ(engine.layer(), last);
  // The dropped request never entered and was freed.
  EXPECT_EQ(std::count(log.begin(), log.end(), "next.enter"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "next.destroyed"), 1);
}

TEST_F(DirectorTest, FadeTransitionTimeline) {
  Headless engine;
  OrderLayer* old = OrderLayer::create();
  // Keeps the old layer readable after its scene is released; the checks on isRunning() and
  // getParent() at the end depend on it.
  RefPtr<OrderLayer> keepOld(old);
  engine.run(sceneWith(old));
  old->scheduleUpdate();
  NextLayer* next = NextLayer::create();
  next->setKeypadEnabled(true);
  next->schedule(&NextLayer::counted, 0.1f);  // asked in set-up, before the scene runs
  const float d = 0.5f;
  TransitionFade* fade = TransitionFade::create(d, sceneWith(next));
  Director::get().replaceScene(fade);
  engine.step();
  const uint64_t start = Director::get().getFrameCount();
  EXPECT_TRUE(Director::get().isInTransition());
  EXPECT_EQ(Director::get().getRunningScene(), fade);
  EXPECT_TRUE(next->isRunning());  // the incoming scene runs from the start
  EXPECT_EQ(engine.layerClass(), "OrderLayer");

  // Touches, the back key and new scene requests are ignored meanwhile.
  log.clear();
  engine.tap(Vec2(500, 400));
  engine.back();
  Director::get().replaceScene(sceneWith(OrderLayer::create()));
  // tap() and back() run two frames between them, so two are taken off: 8 - 2 = 6 here, and the
  // old layer logs 6 + 2 = 8 updates. Full cover comes half way, after 15 frames, so 8 frames give
  // about 255 * 8 / 15 = 136, inside the limits of 90 and 170.
  int quarter = frameReaching(d / 4) - 2;
  engine.step(quarter > 0 ? quarter : 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "input"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "next.back"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "update"), quarter + 2);  // old scene still runs
  EXPECT_GT(fade->coverOpacity(), 90);
  EXPECT_LT(fade->coverOpacity(), 170);

  // The incoming scene's timers count from the transition start.
  ASSERT_FALSE(next->fired.empty());
  EXPECT_EQ(next->fired[0], start + frameReaching(0.1f));

  ASSERT_TRUE(engine.runUntil([] { return !Director::get().isInTransition(); }, 1.0));
  const uint64_t end = Director::get().getFrameCount();
  EXPECT_NEAR(double(end - start), d * 60.0, 1.0);
  EXPECT_EQ(Director::get().getRunningScene(), next->getParent());
  EXPECT_FALSE(old->isRunning());
  EXPECT_EQ(old->getParent(), nullptr);  // its scene was released
  auto scenes = engine.events(events::Kind::Scene);
  // The first run and the end of the fade make one event each. The request ignored during the fade
  // leaves none, and the new layer is recorded when the fade ends, not when it was asked for.
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1].details, "NextLayer");
  EXPECT_EQ(scenes[1].frame, end);

  // Input is back on.
  log.clear();
  engine.tap(Vec2(500, 400));
  engine.back();
  engine.step();
  EXPECT_EQ(std::count(log.begin(), log.end(), "input"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "next.back"), 1);
}

TEST_F(DirectorTest, AResetDuringAFadeEndsBothScenes) {
  {
    Headless engine;
    OrderLayer* old = OrderLayer::create();
    engine.run(sceneWith(old));
    old->schedule(&OrderLayer::tick, 0.0f);
    Director::get().replaceScene(TransitionFade::create(1.0f, sceneWith(NextLayer::create())));
    engine.step(10);
    ASSERT_TRUE(Director::get().isInTransition());
    // Cleared just before the closing brace, so the counts below hold only what the reset itself
    // causes.
    log.clear();
  }  // the driver resets the director here
  EXPECT_EQ(std::count(log.begin(), log.end(), "layer.exit"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "next.exit"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "next.destroyed"), 1);
  EXPECT_EQ(Director::get().getRunningScene(), nullptr);
  EXPECT_FALSE(Director::get().isInTransition());
  EXPECT_EQ(Director::get().getScheduler().timerCount(), 0u);
}

TEST_F(DirectorTest, AFingerHeldAcrossAFadeReachesTheNewSceneOnlyWithItsLaterEvents) {
  Headless engine;
  OrderLayer* old = OrderLayer::create();
  RefPtr<OrderLayer> keepOld(old);
  engine.run(sceneWith(old));
  engine.down(1, Vec2(100, 100));
  engine.step();
  NextLayer* next = NextLayer::create();
  Director::get().replaceScene(TransitionFade::create(0.5f, sceneWith(next)));
  engine.step();
  ASSERT_TRUE(Director::get().isInTransition());
  engine.down(2, Vec2(300, 300));  // goes down while the fade runs
  engine.step();
  engine.move(1, Vec2(105, 100));  // moves while the fade runs: nobody hears it
  ASSERT_TRUE(engine.runUntil([] { return !Director::get().isInTransition(); }, 1.0));
  EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& s) {
    return s.find(".moved") != s.npos || s.find(".ended") != s.npos;
  }));
  log.clear();
  // Both fingers are still down: the new scene gets what they do from now on, never a began.
  engine.move(1, Vec2(110, 100));
  engine.step();
  engine.up(2, Vec2(300, 300));
  engine.step();
  engine.up(1, Vec2(110, 100));
  engine.down(3, Vec2(500, 500));
  engine.step();
  // A moved event carries both held fingers although only finger 1 moved, hence 2, while an ended
  // event carries just the finger that lifted. In the last step the lift of finger 1 is heard
  // before finger 3 goes down, the order in which they were sent.
  EXPECT_EQ(log, std::vector<std::string>({"next.moved 2", "next.ended 1", "next.ended 1", "input"}));
  EXPECT_FALSE(old->isRunning());
}

// A level layer whose own actions and its child's actions call back into it: layer -> child ->
// action -> layer circles that only the scene's cleanup can break.
class CircleLayer : public OrderLayer {
 public:
  static CircleLayer* create() { return createNode<CircleLayer>(); }
  ~CircleLayer() override { note("circle.destroyed"); }
  void ping() {}
  bool init() override {
    if (!OrderLayer::init()) return false;
    Node* child = Node::create();
    addChild(child);
    // The call holds a reference to this layer, and the endless repeat never lets go of it by
    // itself. Without cleanup the layer's count could not reach zero.
    child->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create(this, &CircleLayer::ping))));
    // 100 seconds is far longer than the test runs, so this action still holds the layer when the
    // scene is replaced.
    runAction(Sequence::create(DelayTime::create(100.0f), CallFunc::create(this, &CircleLayer::ping)));
    schedule(&OrderLayer::tick, 0.5f);
    return true;
  }
};

TEST_F(DirectorTest, AReplacedSceneIsFreedWithItsLayer) {
  struct Case {
    const char* name;
    float fade;  // 0 = plain replace
  };
  const Case cases[] = {{"plain replace", 0.0f}, {"half-second fade", 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headless engine;
    engine.run(sceneWith(CircleLayer::create()));
    engine.step(30);
    Scene* next = sceneWith(NextLayer::create());
    // A fade is itself a scene that wraps the incoming one, so both kinds of replacement go
    // through the same call.
    Director::get().replaceScene(c.fade > 0 ? TransitionFade::create(c.fade, next) : next);
    log.clear();
    engine.step();
    if (c.fade > 0) {
      // The outgoing scene lives until the fade ends.
      EXPECT_EQ(std::count(log.begin(), log.end(), "circle.destroyed"), 0);
      ASSERT_TRUE(engine.runUntil([] { return !Director::get().isInTransition(); }, 1.0));
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "circle.destroyed"), 1);
    EXPECT_EQ(engine.layerClass(), "NextLayer");
  }
}

TEST_F(DirectorTest, FadeCoverRisesThenFalls) {
  Headless engine;
  engine.run(sceneWith(OrderLayer::create()));
  TransitionFade* fade = TransitionFade::create(1.0f, sceneWith(NextLayer::create()));
  // The fade is still read after the director has moved on to the next scene, so the test needs a
  // reference of its own, given back on the last line.
  fade->retain();
  Director::get().replaceScene(fade);
  engine.step();
  std::vector<int> cover;
  for (int i = 0; i < 59; ++i) {
    cover.push_back(fade->coverOpacity());
    EXPECT_TRUE(Director::get().isInTransition()) << "frame " << i;
    engine.step();
  }
  cover.push_back(fade->coverOpacity());
  engine.step();
  int peak = int(std::max_element(cover.begin(), cover.end()) - cover.begin());
  EXPECT_NEAR(peak, 30, 1);
  // The cover climbs to 255 in 30 frames, 8.5 a frame, so 250 asks for a sample within about half
  // a frame of full cover.
  EXPECT_GE(cover[peak], 250);
  for (int i = 1; i <= peak; ++i) EXPECT_GE(cover[i], cover[i - 1]);
  for (int i = peak + 1; i < 60; ++i) EXPECT_LE(cover[i], cover[i - 1]);
  // Float sums of 1/60 may land a frame late.
  EXPECT_TRUE(engine.runUntil([fade] { return fade->isFinished(); }, 1.0 / 60));
  fade->release();
}

TEST_F(DirectorTest, StopAndStartLetNoTimePass) {
  Headless engine;
  NextLayer* layer = NextLayer::create();
  engine.run(sceneWith(layer));
  // The 2 seconds must be made up of running time alone: 1.0 before the stop, one frame of 1/60
  // after it, then 0.9, about 1.92 in all and still silent. The last 0.2 passes the mark. Had the
  // 10 seconds of pause or the 9-second frame counted, the timer would have fired early.
  layer->scheduleOnce(&NextLayer::counted, 2.0f);
  engine.runFor(1.0);
  Director::get().stopAnimation();
  uint64_t frames = Director::get().getFrameCount();
  double time = Director::get().getTotalTime();
  engine.runFor(10.0);
  EXPECT_EQ(Director::get().getFrameCount(), frames);
  EXPECT_EQ(Director::get().getTotalTime(), time);
  EXPECT_TRUE(layer->fired.empty());
  Director::get().startAnimation();
  // A long first frame after the pause counts as one ordinary frame.
  Director::get().mainLoop(9.0f);
  EXPECT_NEAR(Director::get().getTotalTime(), time + 1.0 / 60, 1e-6);
  engine.runFor(0.9);
  EXPECT_TRUE(layer->fired.empty());
  engine.runFor(0.2);
  EXPECT_EQ(layer->fired.size(), 1u);
}

TEST_F(DirectorTest, WindowIsTheDesignSizeAndTouchesConvert) {
  Headless engine;
  Director& d = Director::get();
  EXPECT_EQ(d.getWinSize(), Size(1024, 768));
  struct Case {
    Size frame;
    Vec2 view, gl;
  };
  // Views count y down from the top, GL counts it up from the bottom, and each axis is scaled by
  // itself to 1024 by 768. In the last row x is 640 * 1024 / 1280 = 512 and y is 768 - 360 * 768 /
  // 720 = 384.
  const Case cases[] = {
      {{1024, 768}, {0, 0}, {0, 768}},
      {{1024, 768}, {100, 700}, {100, 68}},
      {{2048, 1536}, {1024, 768}, {512, 384}},
      {{800, 600}, {800, 600}, {1024, 0}},
      {{1280, 720}, {640, 360}, {512, 384}},  // exact fit stretches unevenly
  };
  for (const Case& c : cases) {
    if (!engine.hasGL()) d.setFrameSize(c.frame.width, c.frame.height);
    Vec2 gl = d.convertToGL(c.view);
    EXPECT_NEAR(gl.x, c.gl.x, 1e-3);
    EXPECT_NEAR(gl.y, c.gl.y, 1e-3);
    Vec2 back = d.convertToUI(gl);
    EXPECT_NEAR(back.x, c.view.x, 1e-3);
    EXPECT_NEAR(back.y, c.view.y, 1e-3);
    EXPECT_EQ(d.getWinSize(), Size(1024, 768));
  }
}

TEST_F(DirectorTest, RunWithSceneEntersAtOnceAndRecordsTheLayer) {
  Headless engine;
  OrderLayer* layer = OrderLayer::create();
  engine.run(sceneWith(layer));
  EXPECT_TRUE(layer->isRunning());
  auto scenes = engine.events(events::Kind::Scene);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].details, "OrderLayer");
}

TEST_F(DirectorTest, ObjectsNobodyKeepsLiveUntilTheFrameEnds) {
  Headless engine;
  engine.run(sceneWith(OrderLayer::create()));
  log.clear();
  (new Noisy())->autorelease();
  EXPECT_TRUE(log.empty());
  engine.step();
  // The layer has asked for no updates, timers or actions, so the pooled object is the only thing
  // that speaks.
  EXPECT_EQ(log, std::vector<std::string>({"drain"}));
}

// The scene a frame asks for is the one that frame set up: the host names it in --stats.
TEST_F(DirectorTest, TheLastSceneRequestNamesItsFrameAndLayerThroughAFade) {
  Headless engine;
  engine.run(sceneWith(OrderLayer::create()));
  EXPECT_EQ(Director::get().lastSceneRequestFrame(), 0u);
  EXPECT_EQ(Director::get().lastSceneRequestClass(), "OrderLayer");
  engine.step(5);
  OrderLayer* layer = dynamic_cast<OrderLayer*>(engine.layer());
  ASSERT_NE(layer, nullptr);
  layer->onTimer = [&]() {
    Director::get().replaceScene(TransitionFade::create(0.5f, sceneWith(NextLayer::create())));
    layer->onTimer = nullptr;
  };
  layer->schedule(&OrderLayer::tick, 0.0f);
  engine.step();
  // Five frames have passed, so the timer asks in the sixth. The name is that of the layer inside
  // the incoming scene, not of the fade around it.
  EXPECT_EQ(Director::get().lastSceneRequestFrame(), 6u);
  EXPECT_EQ(Director::get().lastSceneRequestClass(), "NextLayer");
  // A request dropped during the fade names nothing.
  Director::get().replaceScene(sceneWith(OrderLayer::create()));
  EXPECT_EQ(Director::get().lastSceneRequestClass(), "NextLayer");
  // 60 frames outlast the half-second fade; the switch at its end is not counted as a new request.
  engine.step(60);
  EXPECT_EQ(Director::get().lastSceneRequestFrame(), 6u);
}

// Pictures only the ended scene showed leave the texture cache with it, so a child going from
// scene to scene never piles up the pictures of every scene seen; pictures the new scene shows
// too stay the same textures (no second decode).
TEST_F(DirectorTest, PicturesOnlyAnEndedSceneUsedLeaveTheCacheWithIt) {
  char tmpl[] = "/tmp/tb-director-XXXXXX";
  // mkdtemp() writes the final name into the array itself, so tmpl has to be writable and dir can
  // only be built after this call.
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = std::string(tmpl) + "/";
  FileUtils::get().setResourcesDir(dir);
  for (const char* name : {"old.png", "shared.png", "new.png", "kept.png", "loose.png"}) {
    Image image;
    ASSERT_TRUE(image.initWithSize(8, 8));
    ASSERT_TRUE(image.savePNG(dir + name, true));
  }
  TextureCache& cache = TextureCache::get();
  struct Case {
    const char* name;
    float fade;  // 0 = plain replace
  };
  const Case cases[] = {{"plain replace", 0.0f}, {"half-second fade", 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both rounds use the same file names, so textures left from the first would spoil the second
    // one's checks.
    cache.removeAllTextures();
    Headless engine;
    Layer* first = OrderLayer::create();
    first->addChild(Sprite::create("old.png"));
    first->addChild(Sprite::create("shared.png"));
    engine.run(sceneWith(first));
    cache.addImage("loose.png");  // loaded, never shown
    Texture2D* kept = cache.addImage("kept.png");
    kept->retain();               // held by someone else than a scene
    engine.step(3);
    Texture2D* shared = cache.textureForName("shared.png");
    ASSERT_NE(shared, nullptr);

    Layer* next = NextLayer::create();
    // The new scene's sprite uses the shared texture before the old scene goes, so there is no
    // moment when nobody needs it.
    next->addChild(Sprite::create("shared.png"));
    next->addChild(Sprite::create("new.png"));
    Scene* scene = sceneWith(next);
    Director::get().replaceScene(c.fade > 0 ? TransitionFade::create(c.fade, scene) : scene);
    engine.step();
    if (c.fade > 0) {
      // The outgoing scene still shows its pictures during the fade.
      EXPECT_NE(cache.textureForName("old.png"), nullptr);
      ASSERT_TRUE(engine.runUntil([] { return !Director::get().isInTransition(); }, 1.0));
      engine.step();
    }
    EXPECT_EQ(cache.textureForName("old.png"), nullptr);
    EXPECT_EQ(cache.textureForName("loose.png"), nullptr);
    EXPECT_EQ(cache.textureForName("shared.png"), shared);
    EXPECT_NE(cache.textureForName("new.png"), nullptr);
    EXPECT_EQ(cache.textureForName("kept.png"), kept);
    // The three left are shared.png and new.png, in use by the new scene, and kept.png, held by
    // the test's own reference.
    EXPECT_EQ(cache.textureCount(), 3u);
    kept->release();
  }
  cache.removeAllTextures();
  std::error_code ignored;
  // The error_code form does not throw on a file system error, so a failed clean-up cannot fail
  // the test.
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace
