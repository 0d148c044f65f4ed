// The view: exact fit of the design area, point conversion, context re-creation.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ref.h"
#include "engine/sprite.h"
#include "test_gl_support.h"

using engine::Color4B;
using engine::GLView;
using engine::Renderer;
using engine::Texture2D;
using engine::TextureCache;
using engine::Vec2;
namespace blend = engine::blend;

namespace {

using ViewTest = gltest::GLFixture;

const engine::BlendFunc kPremul(blend::ONE, blend::ONE_MINUS_SRC_ALPHA);

struct FitCase {
    int frameW, frameH;
    Vec2 view;    // pixels, y down
    Vec2 design;  // units, y up
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << "frame " << c.frameW << "x" << c.frameH << " view (" << c.view.x << "," << c.view.y << ")"; }

class ExactFit : public gltest::GLFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ExactFit, ViewPointsMapToDesignUnitsPerAxis) {
    const FitCase& c = GetParam();
    view->setFrameSize(c.frameW, c.frameH);
    ASSERT_EQ(view->frameSize(), engine::Size(c.frameW, c.frameH));
    EXPECT_EQ(view->designSize(), engine::Size(1024, 768));
    EXPECT_FLOAT_EQ(view->scaleX(), c.frameW / 1024.0f);
    EXPECT_FLOAT_EQ(view->scaleY(), c.frameH / 768.0f);
    const Vec2 d = view->viewToDesign(c.view);
    EXPECT_NEAR(d.x, c.design.x, 1e-3);
    EXPECT_NEAR(d.y, c.design.y, 1e-3);
    const Vec2 back = view->designToView(d);
    EXPECT_NEAR(back.x, c.view.x, 1e-3);
    EXPECT_NEAR(back.y, c.view.y, 1e-3);
    view->setFrameSize(1024, 768);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ExactFit,
    ::testing::Values(FitCase{1024, 768, {0, 0}, {0, 768}}, FitCase{1024, 768, {1024, 768}, {1024, 0}},
                      FitCase{1024, 768, {100, 68}, {100, 700}}, FitCase{2048, 1536, {1024, 768}, {512, 384}},
                      FitCase{512, 384, {256, 96}, {512, 576}},
                      // Non-uniform stretch: each axis scales by itself.
                      FitCase{1024, 384, {512, 96}, {512, 576}}, FitCase{800, 768, {400, 0}, {512, 768}},
                      FitCase{1280, 720, {640, 360}, {512, 384}}),
    [](const ::testing::TestParamInfo<FitCase>& info) {
        const FitCase& c = info.param;
        return "frame" + std::to_string(c.frameW) + "x" + std::to_string(c.frameH) + "_at" +
               std::to_string(static_cast<int>(c.view.x)) + "_" + std::to_string(static_cast<int>(c.view.y));
    });

// The whole frame is the viewport: the design area stretches over it, non-uniformly too.
TEST_F(ViewTest, DesignAreaFillsAStretchedFrame) {
    view->setFrameSize(512, 192);  // x half, y quarter
    Renderer& r = Renderer::get();
    r.endFrame();
    r.beginFrame();
    // Design bottom-left quarter (0..512 x 0..384) = pixels 0..256 x 0..96.
    gltest::drawRect(nullptr, kPremul, 0, 0, 512, 384, {255, 0, 0, 255});
    gltest::drawRect(nullptr, kPremul, 1020, 764, 1024, 768, {0, 255, 0, 255});
    EXPECT_TRUE(gltest::near(gltest::readPixel(250, 90), {255, 0, 0, 255}));
    EXPECT_TRUE(gltest::near(gltest::readPixel(260, 90), {0, 0, 0, 255}));
    EXPECT_TRUE(gltest::near(gltest::readPixel(250, 100), {0, 0, 0, 255}));
    EXPECT_TRUE(gltest::near(gltest::readPixel(511, 191), {0, 255, 0, 255}));
    r.endFrame();
    view->setFrameSize(1024, 768);
    r.beginFrame();
}

TEST_F(ViewTest, DesignResolutionRejectsNonsense) {
    view->setDesignResolution(0, 768);
    view->setDesignResolution(-5, 10);
    EXPECT_EQ(view->designSize(), engine::Size(1024, 768));
}

// After the context is re-created every texture draws again: from its file, or from the kept
// pixels of a made-up one; the renderer works with new shaders and buffers.
TEST_F(ViewTest, ContextRecreationKeepsTexturesDrawing) {
    writePNG("red.png", 2, 2, std::vector<Color4B>(4, Color4B(255, 0, 0, 255)));
    Texture2D* fromFile = TextureCache::get().addImage("red.png");
    fromFile->retain();
    fromFile->setAliasTexParameters();
    Texture2D* missing = TextureCache::get().addImage("NotThere.png");
    Texture2D* made = gltest::makeTexture(1, 1, {{0, 0, 255, 255}});
    const int generation = Renderer::get().generation();
    const int views = view->contextGeneration();

    Renderer::get().endFrame();
    ASSERT_TRUE(view->recreateContext());
    EXPECT_EQ(Renderer::get().generation(), generation + 1);
    EXPECT_EQ(view->contextGeneration(), views + 1);
    ASSERT_TRUE(Renderer::get().available());

    Renderer::get().beginFrame();
    EXPECT_NE(fromFile->glName(), 0u);
    gltest::drawRect(fromFile, kPremul, 0, 0, 10, 10);
    gltest::drawRect(missing, kPremul, 20, 0, 84, 64);
    gltest::drawRect(made, kPremul, 100, 0, 110, 10);
    EXPECT_TRUE(gltest::near(gltest::readPixel(5, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(gltest::near(gltest::readPixel(52, 20), {255, 0, 255, 255}));
    EXPECT_TRUE(gltest::near(gltest::readPixel(105, 5), {0, 0, 255, 255}));
    EXPECT_TRUE(fromFile->isAliased());
    Renderer::get().endFrame();
    EXPECT_EQ(Renderer::get().lastFrameStats().drawCalls, 3);
    Renderer::get().beginFrame();
    fromFile->release();
    made->release();
}

// Only a texture made up from pixels keeps a CPU copy for a lost context: a picture is read from
// its file again and a placeholder painted again, so a scene's pictures cost no second copy in
// memory. All three come back right.
TEST_F(ViewTest, OnlyMadeUpTexturesKeepPixelsAndEveryKindComesBackAfterALostContext) {
    writePNG("green.png", 4, 2, std::vector<Color4B>(8, Color4B(0, 255, 0, 255)));
    Texture2D* fromFile = TextureCache::get().addImage("green.png");
    Texture2D* missing = TextureCache::get().addImage("Gone.png");
    Texture2D* made = gltest::makeTexture(2, 1, {{0, 0, 255, 255}, {0, 0, 255, 255}});
    EXPECT_EQ(fromFile->keptBytes(), 0u);
    EXPECT_EQ(missing->keptBytes(), 0u);
    EXPECT_TRUE(missing->isPlaceholder());
    EXPECT_EQ(made->keptBytes(), 2u * 1 * 4);

    Renderer::get().endFrame();
    ASSERT_TRUE(view->recreateContext());
    Renderer::get().beginFrame();
    gltest::drawRect(fromFile, kPremul, 0, 0, 40, 20);
    gltest::drawRect(missing, kPremul, 100, 0, 164, 64);
    gltest::drawRect(made, kPremul, 200, 0, 220, 10);
    EXPECT_TRUE(gltest::near(gltest::readPixel(20, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(gltest::near(gltest::readPixel(132, 20), {255, 0, 255, 255}));  // magenta inside
    EXPECT_TRUE(gltest::near(gltest::readPixel(100, 0), {110, 0, 110, 255}));   // dark border
    EXPECT_TRUE(gltest::near(gltest::readPixel(210, 5), {0, 0, 255, 255}));
    EXPECT_EQ(fromFile->keptBytes(), 0u);
    EXPECT_EQ(missing->keptBytes(), 0u);
    made->release();
}

// The nearest-sampling switch is a texture's own setting: a re-created context must give it back
// to the GL texture (a mask drawn after a context loss keeps its hard edges), and leave the
// others linear.
TEST_F(ViewTest, ContextRecreationKeepsEachTexturesSampling) {
    writePNG("hard.png", 2, 1, {{0, 0, 0, 255}, {255, 255, 255, 255}});
    writePNG("soft.png", 2, 1, {{0, 0, 0, 255}, {255, 255, 255, 255}});
    Texture2D* hard = TextureCache::get().addImage("hard.png");
    Texture2D* soft = TextureCache::get().addImage("soft.png");
    hard->setAliasTexParameters();
    Renderer::get().endFrame();
    ASSERT_TRUE(view->recreateContext());
    Renderer::get().beginFrame();
    gltest::drawRect(hard, kPremul, 0, 0, 100, 10);
    gltest::drawRect(soft, kPremul, 0, 20, 100, 30);
    for (int x = 40; x < 60; ++x) {
        const int v = gltest::readPixel(x, 5).r;
        EXPECT_TRUE(v == 0 || v == 255) << "aliased texture blends at x=" << x << ": " << v;
    }
    const int mid = gltest::readPixel(50, 25).r;
    EXPECT_GT(mid, 60) << "the linear texture became nearest";
    EXPECT_LT(mid, 200) << "the linear texture became nearest";
}

// A sprite whose texture left the cache (the cache was emptied while it was shown) still draws
// its picture after the context comes back.
TEST_F(ViewTest, ContextRecreationReachesSpritesOfPurgedTextures) {
    writePNG("green.png", 4, 4, std::vector<Color4B>(16, Color4B(0, 255, 0, 255)));
    engine::Sprite* sprite = engine::Sprite::create("green.png");
    sprite->retain();
    sprite->setPosition(50, 50);
    sprite->setScale(10);
    TextureCache::get().removeAllTextures();
    EXPECT_EQ(TextureCache::get().textureCount(), 0u);
    Renderer::get().endFrame();
    ASSERT_TRUE(view->recreateContext());
    Renderer::get().beginFrame();
    sprite->visit(Renderer::get(), engine::AffineTransform::identity());
    EXPECT_TRUE(gltest::near(gltest::readPixel(50, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(gltest::near(gltest::readPixel(25, 50), {0, 0, 0, 255}));
    sprite->release();
    engine::AutoreleasePool::drain();
}

}  // namespace
