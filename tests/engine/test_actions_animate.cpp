// Frame animations: when each frame shows, skipped frames in long steps, and the
// restore-original-frame flag at the end, per repeat cycle and on stop.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/texture.h"

using namespace engine;

namespace {

// Plays frame animations on a sprite that logs each picture it is given, then compares the log,
// the texture and the size with what the timing demands. Actions are mostly driven by hand:
// startWithTarget, then step in fixed 1/60 s ticks, then stop. The first step counts as time 0, so
// step n shows the picture due at (n - 1) / 60 s. Objects come from the autorelease pool, which is
// drained after each test, and a RefPtr holds those that must last longer.
constexpr float kFrame = 1.0f / 60.0f;

Texture2D* makeTexture(const std::string& name, int w, int h) {
    RefPtr<Image> image(new Image());
    // The RefPtr takes its own reference, so release() gives up the one from new and the image is
    // freed on return. The texture is autoreleased instead: a caller that keeps it past a drain
    // must hold it.
    image->release();
    image->initWithSize(w, h);
    auto* t = new Texture2D();
    t->initWithImage(*image, name);
    t->autorelease();
    return t;
}

// Records every picture change a frame animation makes.
class RecordingSprite : public Sprite {
public:
    static RecordingSprite* make(Texture2D* texture) {
        auto* s = new RecordingSprite();
        s->initWithTexture(texture);
        s->autorelease();
        return s;
    }
    // Logs the name before passing the change on, with an empty string for a null texture. Setting
    // the same picture twice would make two entries, so the log also reveals needless changes.
    void setTextureAndRect(Texture2D* texture, const Rect& rect) override {
        changes.push_back(texture ? texture->name() : "");
        Sprite::setTextureAndRect(texture, rect);
    }
    std::vector<std::string> changes;
};

class Animate_ : public ::testing::Test {
protected:
    void SetUp() override {
        original = makeTexture("own", 10, 10);
        sprite = RecordingSprite::make(original.get());
        sprite->changes.clear();  // the sprite's own set-up is not part of any animation
    }
    void TearDown() override { AutoreleasePool::drain(); }

    // n frames "f0".."f(n-1)", each 20 x 30.
    Animation* frames(int n, float delay, bool restore) {
        Animation* a = Animation::create();
        for (int i = 0; i < n; ++i) {
            Texture2D* t = makeTexture("f" + std::to_string(i), 20, 30);
            a->addFrame(t, Rect(0, 0, 20, 30));
        }
        a->setDelayPerUnit(delay);
        a->setRestoreOriginalFrame(restore);
        return a;
    }
    // Runs to the end like the node's action manager; returns steps taken.
    int run(Action* a) {
        // Keeps the action alive through the loop even if nothing else holds it.
        RefPtr<Action> hold(a);
        a->startWithTarget(sprite.get());
        // The limit turns an action that never finishes into -1 instead of a hang.
        for (int i = 1; i < 100000; ++i) {
            a->step(kFrame);
            if (a->isDone()) {
                a->stop();
                return i;
            }
        }
        return -1;
    }

    RefPtr<Texture2D> original;
    RefPtr<RecordingSprite> sprite;
};

// The pairs must be in rising step order, because the test only steps forward between them.
struct TimingCase {
    const char* name;
    int frames;
    float delay;
    std::vector<std::pair<int, int>> stepToFrame;  // (step number, frame index shown after it)
};

// Test names show the case, not its bytes.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class FrameTiming : public Animate_, public ::testing::WithParamInterface<TimingCase> {};

// For "Tenths", step 7 is at 6/60 = 0.1 s and shows frame 1, step 12 at 0.183 s still shows it,
// and step 13 at 0.2 s shows frame 2. Step 19 is at 0.3 s, the very end, where the index stays at
// the last frame and does not run on to 3.
TEST_P(FrameTiming, FrameIShowsFromITimesDelay) {
    const TimingCase& c = GetParam();
    RefPtr<Animate> a = Animate::create(frames(c.frames, c.delay, false));
    a->startWithTarget(sprite.get());
    int step = 0;
    for (const auto& [at, expected] : c.stepToFrame) {
        while (step < at) {
            a->step(kFrame);
            ++step;
        }
        EXPECT_EQ(a->currentFrameIndex(), expected) << c.name << " step " << at;
    }
}

// For the shortest delay, step 2 is at 0.0167 s, which is 3.3 delays of 0.005 s, hence a jump from
// frame 0 to 3.
const TimingCase kTimings[] = {
    // The first frame shows on the first step (time 0).
    {"Tenths", 3, 0.1f, {{1, 0}, {6, 0}, {7, 1}, {12, 1}, {13, 2}, {19, 2}}},
    {"OneSecondDigits", 15, 1.0f, {{1, 0}, {60, 0}, {61, 1}, {841, 14}}},
    // 0.02 s frames at 60 Hz: some frames never show.
    {"FasterThanTheFrameRate", 5, 0.02f, {{1, 0}, {2, 0}, {3, 1}, {4, 2}, {6, 4}}},
    {"FourFramesInOneStep", 4, 0.005f, {{1, 0}, {2, 3}}},
};

INSTANTIATE_TEST_SUITE_P(AnimateCases, FrameTiming, ::testing::ValuesIn(kTimings),
                         [](const ::testing::TestParamInfo<TimingCase>& i) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters and digits only.
                             return std::string(i.param.name);
                         });

TEST_F(Animate_, SeveralFramesDueInOneStepShowOnlyTheLast) {
    run(Animate::create(frames(4, 0.005f, false)));
    // The animation ends on the third step, yet "f3" is logged once: a frame already showing is
    // not set again.
    EXPECT_EQ(sprite->changes, (std::vector<std::string>{"f0", "f3"}));
}

TEST_F(Animate_, DurationIsFramesTimesDelay) {
    RefPtr<Animate> a = Animate::create(frames(6, 0.13f, false));
    EXPECT_NEAR(a->getDuration(), 0.78f, 1e-6f);
    // 0.78 s is 46.8 ticks, so the 47th tick after time 0 is the first past the end, which makes
    // 48 steps. The tolerance of one allows for float rounding.
    EXPECT_NEAR(run(a.get()), 48, 1);
}

TEST_F(Animate_, FrameSetsTextureAndRect) {
    RefPtr<Animate> a = Animate::create(frames(2, 0.1f, false));
    a->startWithTarget(sprite.get());
    a->step(kFrame);
    EXPECT_EQ(sprite->getTexture()->name(), "f0");
    // The sprite started at 10 x 10, so the size has to come from the frame's rect.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 30));
}

TEST_F(Animate_, WithoutRestoreKeepsTheLastFrame) {
    run(Animate::create(frames(3, 0.1f, false)));
    EXPECT_EQ(sprite->getTexture()->name(), "f2");
    EXPECT_EQ(sprite->getContentSize(), Size(20, 30));
}

TEST_F(Animate_, WithRestoreReturnsToItsOwnPictureAndSize) {
    run(Animate::create(frames(3, 0.1f, true)));
    EXPECT_EQ(sprite->getTexture(), original.get());
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    // The own picture comes back once, and only after the last frame has been shown.
    EXPECT_EQ(sprite->changes, (std::vector<std::string>{"f0", "f1", "f2", "own"}));
}

TEST_F(Animate_, RestoreHappensOnEveryRepeatForeverCycle) {
    RefPtr<RepeatForever> r = RepeatForever::create(Animate::create(frames(2, 0.1f, true)));
    r->startWithTarget(sprite.get());
    for (int i = 0; i < 26; ++i) r->step(kFrame);  // 0.42 s: two cycles and the next begun
    EXPECT_EQ(sprite->changes,
              (std::vector<std::string>{"f0", "f1", "own", "f0", "f1", "own", "f0"}));
}

TEST_F(Animate_, RepeatSixTimesRestoresEachTime) {
    run(Repeat::create(Animate::create(frames(2, 0.05f, true)), 6));
    int restores = 0;
    // The comparison counts as 0 or 1, so this adds up the restores. Exactly six also rules out a
    // second restore within a cycle.
    for (const auto& c : sprite->changes) restores += c == "own";
    EXPECT_EQ(restores, 6);
    EXPECT_EQ(sprite->getTexture(), original.get());
}

TEST_F(Animate_, StoppingEarlyRestores) {
    RefPtr<Animate> a = Animate::create(frames(3, 0.1f, true));
    a->startWithTarget(sprite.get());
    // Eight steps reach 7/60 = 0.117 s, inside the second frame and well before the end at 0.3 s.
    for (int i = 0; i < 8; ++i) a->step(kFrame);
    EXPECT_EQ(sprite->getTexture()->name(), "f1");
    a->stop();  // what stopAllActions does
    EXPECT_EQ(sprite->getTexture(), original.get());
}

TEST_F(Animate_, StopAllActionsOnTheSpriteRestores) {
    sprite->runAction(Animate::create(frames(3, 0.1f, true)));
    // No step has run yet, so the picture to restore must have been noted when the action started,
    // not when its first frame showed.
    sprite->setTextureAndRect(makeTexture("f1", 20, 30), Rect(0, 0, 20, 30));  // as if mid-run
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getTexture(), original.get());
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

// seen stays null if the call never runs, so the check fails for a missing call as well as for a
// late restore.
TEST_F(Animate_, RestoredFrameIsBackBeforeTheNextMemberOfASequence) {
    Texture2D* seen = nullptr;
    run(Sequence::create(Animate::create(frames(2, 0.1f, true)),
                         CallFunc::create([&] { seen = sprite->getTexture(); })));
    EXPECT_EQ(seen, original.get());
}

TEST_F(Animate_, OneAnimationSharedByTwoSprites) {
    RefPtr<Animation> shared = frames(2, 0.1f, false);
    RefPtr<RecordingSprite> other = RecordingSprite::make(original.get());
    RefPtr<Animate> a = Animate::create(shared.get());
    RefPtr<Animate> b = Animate::create(shared.get());
    a->startWithTarget(sprite.get());
    b->startWithTarget(other.get());
    // The steps alternate between the two, so progress has to be kept in each Animate and not in
    // the shared Animation. Thirteen steps reach 0.2 s, the end, where both show the last frame.
    for (int i = 0; i < 13; ++i) {
        a->step(kFrame);
        b->step(kFrame);
    }
    EXPECT_EQ(sprite->getTexture()->name(), "f1");
    EXPECT_EQ(other->getTexture()->name(), "f1");
}

TEST_F(Animate_, FramesSurviveATextureCachePurge) {
    RefPtr<Animation> anim = Animation::createWithFiles({"no_such_frame_e1b.png"}, 0.1f);
    TextureCache::get().removeAllTextures();
    // After the purge and this drain neither the cache nor the pool holds the texture, so the
    // animation's own reference must keep it alive.
    AutoreleasePool::drain();
    ASSERT_EQ(anim->getFrames().size(), 1u);
    EXPECT_TRUE(anim->getFrames()[0].texture->isPlaceholder());  // missing picture: placeholder
    run(Animate::create(anim.get()));
    EXPECT_EQ(sprite->getTexture(), anim->getFrames()[0].texture.get());
}

TEST_F(Animate_, OnAPlainNodeItOnlyTakesTime) {
    RefPtr<Animate> a = Animate::create(frames(3, 0.1f, true));
    RefPtr<Node> plain = Node::create();
    a->startWithTarget(plain.get());
    int steps = 0;
    // 0.3 s is 18 ticks after the first step, hence about 19 steps; the limit of 100 keeps a stuck
    // action from looping forever.
    while (!a->isDone() && steps < 100) {
        a->step(kFrame);
        ++steps;
    }
    // The animation asks for a restore, but a plain node has no picture, so stopping must cope
    // with having nothing to put back.
    a->stop();
    EXPECT_NEAR(steps, 19, 1);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

}  // namespace
