// Scheduler timing rules: the frame counts the game's step chains rely on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/testing/headless.h"

using engine::Director;
using engine::Layer;
using engine::Scene;
using engine::testing::Headless;

namespace {

uint64_t frame() { return Director::get().getFrameCount(); }

// First frame (counting from 1) whose float sum of 1/60 s reaches t: how the scheduler counts.
int frameReaching(float t) {
  float elapsed = 0.0f;
  for (int n = 1;; ++n) {
    elapsed += Headless::FRAME;
    if (elapsed >= t) return n;
  }
}

// A layer whose members record the frames they ran in.
class Probe : public Layer {
 public:
  static Probe* create() { return engine::createNode<Probe>(); }
  std::vector<uint64_t> a, b, c;
  std::function<void()> onA, onB;
  void memberA(float) {
    a.push_back(frame());
    if (onA) onA();
  }
  void memberB(float) {
    b.push_back(frame());
    if (onB) onB();
  }
  void memberC() { c.push_back(frame()); }
  std::vector<uint64_t> updates;
  std::function<void()> onUpdate;
  void update(float) override {
    updates.push_back(frame());
    if (onUpdate) onUpdate();
  }
};

struct Fixture : ::testing::Test {
  Headless engine;
  Probe* probe = nullptr;
  void SetUp() override {
    Scene* scene = Scene::create();
    probe = Probe::create();
    scene->addChild(probe);
    engine.run(scene);  // enters at frame 0
  }
  // Steps until the given frame number has run.
  void runTo(uint64_t f) {
    while (frame() < f) engine.step();
  }
};

using SchedulerTest = Fixture;

// -- the re-request rule --

struct ReRequest {
  const char* name;
  // frame -> action done in that frame's update (after stepping to it)
  std::vector<std::pair<int, std::function<void(Probe*)>>> script;
  std::vector<uint64_t> expected;  // frames memberA ran in
};

TEST_F(SchedulerTest, ReRequestOfAPendingOneShotKeepsTheFirstDueTime) {
  // Requests are made from frame 10's update; a timer created in frame 10 counts from frame 11.
  const uint64_t base = 10;
  auto due = [&](float delay) { return base + frameReaching(delay); };
  std::vector<ReRequest> cases = {
      {"second request with a longer delay runs once, at the first time",
       {{10, [](Probe* p) { p->scheduleOnce(&Probe::memberA, 0.3f); }},
        {10, [](Probe* p) { p->scheduleOnce(&Probe::memberA, 0.5f); }}},
       {due(0.3f)}},
      {"a later shorter request changes nothing",
       {{10, [](Probe* p) { p->scheduleOnce(&Probe::memberA, 0.5f); }},
        {20, [](Probe* p) { p->scheduleOnce(&Probe::memberA, 0.05f); }}},
       {due(0.5f)}},
      {"unschedule first makes the new delay count",
       {{10, [](Probe* p) { p->scheduleOnce(&Probe::memberA, 0.3f); }},
        {12, [](Probe* p) {
           p->unschedule(&Probe::memberA);
           p->scheduleOnce(&Probe::memberA, 0.5f);
         }}},
       {12 + static_cast<uint64_t>(frameReaching(0.5f))}},
      {"a request after the one-shot ran arms it again",
       {{10, [](Probe* p) { p->scheduleOnce(&Probe::memberA, 0.1f); }},
        {40, [](Probe* p) { p->scheduleOnce(&Probe::memberA, 0.1f); }}},
       {due(0.1f), 40 + static_cast<uint64_t>(frameReaching(0.1f))}},
  };
  for (const ReRequest& c : cases) {
    SCOPED_TRACE(c.name);
    probe->a.clear();
    probe->unschedule(&Probe::memberA);
    uint64_t start = frame();
    // Shift the script so frame 10 means "10 frames from now".
    std::vector<std::pair<uint64_t, std::function<void(Probe*)>>> script;
    for (auto& s : c.script) script.push_back({start + s.first, s.second});
    probe->onUpdate = [&]() {
      for (auto& s : script) {
        if (s.first == frame()) s.second(probe);
      }
    };
    probe->scheduleUpdate();
    runTo(start + 100);
    probe->unscheduleUpdate();
    std::vector<uint64_t> expected;
    for (uint64_t f : c.expected) expected.push_back(start + f);
    EXPECT_EQ(probe->a, expected);
  }
}

TEST_F(SchedulerTest, ReRequestOfARepeatingTimerOnlyChangesItsInterval) {
  probe->schedule(&Probe::memberA, 10 * Headless::FRAME);  // created at frame 0
  runTo(10);
  ASSERT_EQ(probe->a, std::vector<uint64_t>({10}));
  probe->schedule(&Probe::memberA, 2 * Headless::FRAME);  // same member: interval only
  runTo(14);
  EXPECT_EQ(probe->a, std::vector<uint64_t>({10, 12, 14}));
  EXPECT_EQ(Director::get().getScheduler().timerCount(), 1u);
}

// -- one-shots and repeats --

TEST_F(SchedulerTest, ZeroDelayOneShotRunsNextFrameWhereverItIsAsked) {
  // From the update.
  uint64_t asked = 0;
  probe->onUpdate = [&]() {
    if (asked == 0) {
      asked = frame();
      probe->scheduleOnce(&Probe::memberB, 0.0f);
    }
  };
  probe->scheduleUpdate();
  runTo(5);
  probe->unscheduleUpdate();
  ASSERT_EQ(probe->b.size(), 1u);
  EXPECT_EQ(probe->b[0], asked + 1);

  // From a timer callback (memberA asks for memberB).
  probe->b.clear();
  uint64_t askedInTimer = 0;
  probe->onA = [&]() {
    askedInTimer = frame();
    probe->scheduleOnce(&Probe::memberB, 0.0f);
  };
  probe->scheduleOnce(&Probe::memberA, 0.0f);
  runTo(frame() + 5);
  ASSERT_EQ(probe->b.size(), 1u);
  EXPECT_EQ(probe->b[0], askedInTimer + 1);

  // Between frames (as a touch handler would, before the tick).
  probe->b.clear();
  uint64_t before = frame();
  probe->scheduleOnce(&Probe::memberB, 0.0f);
  runTo(before + 3);
  EXPECT_EQ(probe->b, std::vector<uint64_t>({before + 1}));
}

TEST_F(SchedulerTest, RepeatCountsAndFirstDelay) {
  struct Case {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    size_t calls;
    int firstFrame;  // after the creation frame
  };
  const std::vector<Case> cases = {
      {"repeat 2 after a delay: three calls in all", 0.5f, 2u, 1.0f, 3, frameReaching(1.0f)},
      {"repeat 0 after a delay is a one-shot", 0.5f, 0u, 1.0f, 1, frameReaching(1.0f)},
      {"repeat 1 without delay calls twice", 0.25f, 1u, 0.0f, 2, frameReaching(0.25f)},
      {"repeat 0 without delay calls once", 0.25f, 0u, 0.0f, 1, frameReaching(0.25f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    probe->a.clear();
    uint64_t start = frame();
    probe->schedule(&Probe::memberA, c.interval, c.repeat, c.delay);
    runTo(start + 600);
    ASSERT_EQ(probe->a.size(), c.calls);
    EXPECT_EQ(probe->a[0], start + c.firstFrame);
    for (size_t i = 1; i < probe->a.size(); ++i) {
      // Intervals restart from 0 after each call.
      EXPECT_NEAR(double(probe->a[i] - probe->a[i - 1]), c.interval * 60.0, 1.0);
    }
    EXPECT_FALSE(probe->isScheduled(&Probe::memberA));
  }
}

TEST_F(SchedulerTest, ThreeCallsEveryFiveSecondsSpanFifteenSeconds) {
  probe->schedule(&Probe::memberA, 5.0f, 2u, 5.0f);
  engine.runFor(20.0);
  ASSERT_EQ(probe->a.size(), 3u);
  EXPECT_NEAR(probe->a[0] / 60.0, 5.0, 2.0 / 60);
  EXPECT_NEAR(probe->a[1] / 60.0, 10.0, 2.0 / 60);
  EXPECT_NEAR(probe->a[2] / 60.0, 15.0, 3.0 / 60);
}

TEST_F(SchedulerTest, UnscheduleFromInsideItsOwnCallback) {
  probe->onA = [&]() {
    if (probe->a.size() == 3) probe->unschedule(&Probe::memberA);
  };
  probe->schedule(&Probe::memberA, 0.0f);
  engine.step(10);
  EXPECT_EQ(probe->a, std::vector<uint64_t>({1, 2, 3}));
  EXPECT_FALSE(probe->isScheduled(&Probe::memberA));
}

TEST_F(SchedulerTest, UnscheduleOfALaterTimerInTheSameFrameStopsIt) {
  probe->schedule(&Probe::memberA, 0.0f);
  probe->schedule(&Probe::memberB, 0.0f);
  probe->onA = [&]() { probe->unschedule(&Probe::memberB); };
  engine.step(3);
  EXPECT_EQ(probe->a.size(), 3u);
  EXPECT_TRUE(probe->b.empty());
}

TEST_F(SchedulerTest, UnscheduleThenScheduleInsideTheCallbackRestartsTheDelay) {
  probe->onA = [&]() {
    probe->unschedule(&Probe::memberA);
    if (probe->a.size() < 3) probe->scheduleOnce(&Probe::memberA, 3 * Headless::FRAME);
  };
  probe->scheduleOnce(&Probe::memberA, 3 * Headless::FRAME);
  engine.step(20);
  // Each new request counts from the frame after the call that made it.
  EXPECT_EQ(probe->a, std::vector<uint64_t>({3, 6, 9}));
}

TEST_F(SchedulerTest, SelfRequestFromInsideTheLastCallIsAbsorbed) {
  // The member is still scheduled while it runs, so the rule applies to it too.
  probe->onA = [&]() { probe->scheduleOnce(&Probe::memberA, 0.1f); };
  probe->scheduleOnce(&Probe::memberA, 0.0f);
  engine.step(30);
  EXPECT_EQ(probe->a, std::vector<uint64_t>({1}));
}

TEST_F(SchedulerTest, NoArgumentMembersAreScheduledToo) {
  probe->scheduleOnce(&Probe::memberC, 2 * Headless::FRAME);
  engine.step(5);
  EXPECT_EQ(probe->c, std::vector<uint64_t>({2}));
}

TEST_F(SchedulerTest, TimersRunPerNodeInSchedulingOrder) {
  std::vector<std::string> order;
  Probe* other = Probe::create();
  probe->getParent()->addChild(other);
  probe->onA = [&]() { order.push_back("first.A"); };
  other->onA = [&]() { order.push_back("second.A"); };
  probe->onB = [&]() { order.push_back("first.B"); };
  probe->schedule(&Probe::memberA, 0.0f);
  other->schedule(&Probe::memberA, 0.0f);
  probe->schedule(&Probe::memberB, 0.0f);
  engine.step(2);
  EXPECT_EQ(order, std::vector<std::string>({"first.A", "first.B", "second.A", "first.A",
                                             "first.B", "second.A"}));
}

TEST_F(SchedulerTest, NoCatchUpInALongFrame) {
  probe->schedule(&Probe::memberA, 0.05f);
  engine.step();                      // creation frame of nothing: the timer counts from here
  Director::get().mainLoop(0.19f);    // several intervals in one frame: one call
  EXPECT_EQ(probe->a.size(), 1u);
  engine.step();
  EXPECT_EQ(probe->a.size(), 1u);  // restarted from 0, no carry
}

TEST_F(SchedulerTest, UpdateGetsTheFrameDtAndStartsAfterItsCreationFrame) {
  float seen = 0.0f;
  probe->scheduleUpdate();
  engine.step(3);
  EXPECT_EQ(probe->updates, std::vector<uint64_t>({1, 2, 3}));
  probe->onUpdate = [&]() { seen = Director::get().getDeltaTime(); };
  Director::get().mainLoop(0.1f);
  EXPECT_FLOAT_EQ(seen, 0.1f);
}

TEST_F(SchedulerTest, TimersWaitWhileTheNodeIsOffTheRunningTree) {
  Probe* loose = Probe::create();
  loose->retain();
  loose->schedule(&Probe::memberA, 0.0f);
  engine.step(5);
  EXPECT_TRUE(loose->a.empty());
  uint64_t entered = frame();
  probe->addChild(loose);  // enters now: this frame does not count
  engine.step(2);
  EXPECT_EQ(loose->a, std::vector<uint64_t>({entered + 1, entered + 2}));

  // Removed without cleanup: paused, resumes on re-adding.
  loose->removeFromParentAndCleanup(false);
  engine.step(3);
  EXPECT_EQ(loose->a.size(), 2u);
  probe->addChild(loose);
  engine.step(1);
  EXPECT_EQ(loose->a.size(), 3u);

  // Removed with cleanup: gone for good.
  loose->removeFromParentAndCleanup(true);
  EXPECT_FALSE(loose->isScheduled(&Probe::memberA));
  probe->addChild(loose);
  engine.step(3);
  EXPECT_EQ(loose->a.size(), 3u);
  loose->release();
}

TEST_F(SchedulerTest, ACallbackThatRemovesItsOwnNodeIsSafe) {
  Probe* victim = Probe::create();
  probe->addChild(victim);
  int calls = 0;
  victim->onA = [&]() {
    ++calls;
    victim->removeFromParent();  // last reference goes; the node must survive its callback
  };
  victim->schedule(&Probe::memberA, 0.0f);
  victim->schedule(&Probe::memberB, 0.0f);
  engine.step(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Director::get().getScheduler().timerCount(), 0u);
}

}  // namespace
