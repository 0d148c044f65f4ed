// Actions run by nodes in a running scene through the frame loop: game code in calls that
// stops, removes or starts things mid-step, and ends with the scene.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"

using namespace engine;

namespace {

// Steps a headless engine frame by frame and checks what remains after callbacks have stopped,
// removed or started things while their own action was being stepped. The fixture starts a scene
// with one layer; the tests hang nodes on it, run actions, advance frames and read the node, layer
// or counters. Nodes are owned by the tree and handled through plain pointers, so a removed node
// must not be read again. Frames advance only when a test asks, so times in the tests are
// simulated.
class RunningActions : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = std::make_unique<engine::testing::Headless>(false);
        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        engine_->run(scene);
        engine_->step(1);
    }
    // Dropping the driver resets the director and ends the scene, so the layer pointer dangles
    // from here on.
    void TearDown() override { engine_.reset(); }

    Node* addNode() {
        Node* n = Sprite::create();
        layer->addChild(n);
        return n;
    }
    std::unique_ptr<engine::testing::Headless> engine_;
    Layer* layer = nullptr;
};

TEST_F(RunningActions, OneSecondMoveFinishesAfterAboutSixtyFrames) {
    Node* n = addNode();
    n->runAction(MoveTo::create(1.0f, Vec2(100, 0)));
    int frames = 0;
    // The cap turns an action that never ends into a failed expectation below instead of a hang.
    while (n->getNumberOfRunningActions() > 0 && frames < 200) {
        engine_->step(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 61, 2);
    EXPECT_EQ(n->getPosition(), Vec2(100, 0));
}

TEST_F(RunningActions, CallThatStopsAllActionsOfItsOwnNode) {
    Node* n = addNode();
    int after = 0;
    // The delay gives the rotation a few frames first, so the stop hits a second action already in
    // progress as well as the sequence making the call.
    n->runAction(Sequence::create(DelayTime::create(0.1f),
                                  CallFunc::create([n] { n->stopAllActions(); }),
                                  CallFunc::create([&] { ++after; })));
    n->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    engine_->runFor(0.5);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // A rotation still running would add 90 * 0.2 = 18 degrees in the next wait.
    const float r = n->getRotation();
    engine_->runFor(0.2);
    EXPECT_FLOAT_EQ(n->getRotation(), r);  // the other action ended too
}

TEST_F(RunningActions, CallThatRemovesItsOwnNodeFromTheTree) {
    Node* n = addNode();
    int after = 0;
    // With no delay ahead of it, the removal happens inside the sequence's own first step, so the
    // engine has to survive losing the node and action it is working on.
    n->runAction(Sequence::create(CallFunc::create([n] { n->removeFromParent(); }),
                                  CallFunc::create([&] { ++after; })));
    engine_->step(3);  // the node is gone (and freed) with its actions; nothing touches it
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0);
}

TEST_F(RunningActions, CallThatStartsAnotherActionOnTheSameNode) {
    Node* n = addNode();
    // The call adds to the node's actions while they are being stepped. MoveBy is relative and
    // starts once MoveTo has reached (10, 0), so the end is (10, 0) + (0, 10).
    n->runAction(Sequence::create(
        MoveTo::create(0.1f, Vec2(10, 0)),
        CallFunc::create([n] { n->runAction(MoveBy::create(0.1f, Vec2(0, 10))); })));
    engine_->runFor(0.5);
    EXPECT_EQ(n->getPosition(), Vec2(10, 10));
}

TEST_F(RunningActions, MemberCallbackOfTheLayer) {
    struct Counter : public Node {
        void tick() { ++ticks; }
        int ticks = 0;
    };
    auto* c = new Counter();
    // The pool takes over the reference from new; the layer's own reference keeps the node once
    // the pool drains.
    c->autorelease();
    layer->addChild(c);
    // Three rounds need about 0.3 s; the full second run below would expose a fourth.
    c->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f),
                                                 CallFunc::create(c, &Counter::tick)),
                                3));
    engine_->runFor(1.0);
    EXPECT_EQ(c->ticks, 3);
}

TEST_F(RunningActions, ActionsEndWithTheirScene) {
    Node* n = addNode();
    n->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
    // A call of a layer member holds the layer, which holds the node running it: the scene's
    // end must break that circle (the leak checker sees it otherwise).
    n->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create(layer, &Layer::keyBackClicked))));
    // Long enough for the 0.5 s call to have run once and the next round to be waiting when the
    // scene ends.
    engine_->runFor(0.6);
    Scene* next = Scene::create();
    next->addChild(Layer::create());
    engine_->run(next);
    engine_->step(3);  // the old scene is released with its running actions; no leak, no crash
    SUCCEED();
}

TEST_F(RunningActions, StopAllActionsRestoresAnAnimatedSprite) {
    Sprite* s = Sprite::create("e1b_own_picture.png");
    layer->addChild(s);
    Texture2D* own = s->getTexture();
    s->runAction(RepeatForever::create(Animate::create(Animation::createWithFiles(
        {"e1b_frame_a.png", "e1b_frame_b.png"}, 0.1f, true))));
    // 0.15 s falls within the second 0.1 s picture. The repeat has no end of its own, so only the
    // stop can bring the first texture back.
    engine_->runFor(0.15);
    EXPECT_NE(s->getTexture(), own);
    s->stopAllActions();
    EXPECT_EQ(s->getTexture(), own);
}

TEST_F(RunningActions, AutoRemovedParticleSystemLeavesTheTree) {
    // A burst made for one event and forgotten by the game.
    char tmpl[] = "/tmp/e1b-burst-XXXXXX";
    // mkdtemp writes the final name into its argument, which is why the template is a writable
    // array.
    const std::string dir = mkdtemp(tmpl);
    const std::string path = dir + "/burst.plist";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(path) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                           "<key>maxParticles</key><string>20</string>"
                           "<key>duration</key><string>0.1</string>"
                           "<key>particleLifespan</key><string>0.2</string>"
                           "</dict></plist>";
    ParticleSystem* burst = ParticleSystem::create(path);
    ParticleSystem* kept = ParticleSystem::create(path);
    burst->setAutoRemoveOnFinish(true);
    layer->addChild(burst);
    layer->addChild(kept);
    engine_->runFor(0.1);
    EXPECT_EQ(layer->getChildrenCount(), 2u);
    EXPECT_GT(burst->getParticleCount(), 0u);
    // Emission ends at 0.1 s and the last particles die near 0.3 s, so both systems are finished
    // by 0.6 s; only the flagged one may leave.
    engine_->runFor(0.5);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(layer->getChildren()[0], kept);
    std::remove(path.c_str());
    rmdir(dir.c_str());
}

TEST_F(RunningActions, AutoRemovedBrokenSystemGoesAtOnce) {
    // A missing file still yields an object, and with nothing to play it must count as finished.
    ParticleSystem* burst = ParticleSystem::create("e1b_missing_burst.plist");
    burst->setAutoRemoveOnFinish(true);
    layer->addChild(burst);
    engine_->step(3);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

}  // namespace
