// Sprites: picture swaps, flips, blend defaults, and what they put on screen.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <vector>

#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"
#include "engine/texture.h"

using namespace engine;
using engine::testing::Headless;

namespace {

// A texture of straight RGBA pixels given row by row from the top; premultiplied like a PNG.
RefPtr<Texture2D> texture(int w, int h, const std::vector<Color4B>& topDown, const char* name,
                          bool premultiply = true) {
  std::vector<uint8_t> bytes;
  for (const Color4B& c : topDown) {
    // Flattens to four bytes a pixel, so topDown must hold w × h colours for initWithRGBA() to
    // read.
    bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
  }
  Image image;
  image.initWithRGBA(w, h, bytes.data());
  // The pixels used here have alpha 255, so their values do not change. What the tests see of this
  // step is the sprite's default blend function.
  if (premultiply) image.premultiplyAlpha();
  auto* t = new Texture2D();
  t->initWithImage(image, name);
  // Takes its reference before the one from new is released, leaving the caller as sole owner. In
  // the other order the count would reach zero and the texture would be gone.
  RefPtr<Texture2D> p(t);
  t->release();
  return p;
}

RefPtr<Texture2D> plain(int w, int h, const char* name, Color4B c = {255, 255, 255, 255}) {
  // Widens w before multiplying, so the pixel count is not computed in int.
  return texture(w, h, std::vector<Color4B>(size_t(w) * h, c), name);
}

struct SpriteTest : ::testing::Test {
  Headless engine;
};

TEST_F(SpriteTest, FromATextureShowsAllOfIt) {
  auto t = plain(40, 30, "box");
  Sprite* s = Sprite::createWithTexture(t.get());
  EXPECT_EQ(s->getContentSize(), Size(40, 30));
  EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 40, 30));
  EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
  s->setPosition(Vec2(100, 100));
  // With the anchor at the centre, the corner is 100 - 40/2 = 80 and 100 - 30/2 = 85.
  EXPECT_EQ(s->getBoundingBox(), Rect(80, 85, 40, 30));
  NodeDescription d;
  s->describe(d);
  EXPECT_EQ(d.textureName, "box");
}

TEST_F(SpriteTest, AMissingPictureStillGivesASprite) {
  Sprite* s = Sprite::create("no such picture.png");
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->getTexture(), nullptr);
  EXPECT_TRUE(s->getTexture()->isPlaceholder());
  EXPECT_GT(s->getContentSize().width, 0.0f);
}

TEST_F(SpriteTest, TextureSwapKeepsRectAndSizeButFrameChangesThem) {
  auto body = plain(120, 60, "tractor_body");
  auto other = plain(80, 80, "tractor_other");
  Sprite* s = Sprite::createWithTexture(body.get());
  // The two pictures differ in both dimensions, so a rect or size taken from the new one would
  // show in the checks below.
  s->setTexture(other.get());
  EXPECT_EQ(s->getTexture(), other.get());
  EXPECT_EQ(s->getContentSize(), Size(120, 60));
  EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 120, 60));
  // A frame animation sets picture and rect.
  s->setTextureAndRect(other.get(), Rect(0, 0, 80, 80));
  EXPECT_EQ(s->getContentSize(), Size(80, 80));
  s->setTextureAndFullRect(body.get());
  EXPECT_EQ(s->getContentSize(), Size(120, 60));
  // An empty sprite takes the whole picture at its first texture.
  Sprite* empty = Sprite::create();
  empty->setTexture(other.get());
  EXPECT_EQ(empty->getContentSize(), Size(80, 80));
}

TEST_F(SpriteTest, SwappedTexturesStayAliveWithTheSprite) {
  Sprite* s = Sprite::create();
  // A reference of the test's own, given back at the end, so the sprite's life does not depend on
  // the autorelease pool.
  s->retain();
  {
    // This handle ends with the block, so the count of 1 below is the sprite's own reference and
    // nothing else holds the texture.
    auto t = plain(8, 8, "held");
    s->setTexture(t.get());
  }
  ASSERT_NE(s->getTexture(), nullptr);
  EXPECT_EQ(s->getTexture()->name(), "held");
  EXPECT_EQ(s->getTexture()->referenceCount(), 1u);
  s->release();
}

TEST_F(SpriteTest, FlipsMirrorOnlyThePicture) {
  auto t = plain(40, 20, "flip");
  Sprite* s = Sprite::createWithTexture(t.get());
  s->setPosition(Vec2(50, 50));
  Node* child = Node::create();
  child->setPosition(Vec2(30, 0));
  s->addChild(child);
  Rect before = s->getBoundingBox();
  // A flip done as a negative scale would leave the bounding box as it was but move this
  // off-centre child, so the child's position tells the two apart.
  Vec2 childBefore = child->convertToWorldSpace(Vec2());
  s->setFlipX(true);
  s->setFlipY(true);
  EXPECT_EQ(s->getBoundingBox(), before);
  EXPECT_EQ(child->convertToWorldSpace(Vec2()), childBefore);
  EXPECT_EQ(s->getScaleX(), 1.0f);
}

TEST_F(SpriteTest, BlendDefaultsFollowTheTextureAndAnExplicitChoiceStays) {
  auto premul = texture(1, 1, {{255, 255, 255, 255}}, "p", true);
  auto straight = texture(1, 1, {{255, 255, 255, 255}}, "s", false);
  Sprite* s = Sprite::createWithTexture(premul.get());
  // Premultiplied colours already carry their alpha, so the source factor is ONE. Straight ones
  // still need it applied, hence SRC_ALPHA after the swap below.
  EXPECT_EQ(s->getBlendFunc(), BlendFunc(blend::ONE, blend::ONE_MINUS_SRC_ALPHA));
  s->setTexture(straight.get());
  EXPECT_EQ(s->getBlendFunc(), BlendFunc(blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA));
  // A ZERO source factor matches neither default, so a reset by the next setTexture() could not go
  // unnoticed.
  s->setBlendFunc(BlendFunc(blend::ZERO, blend::ONE_MINUS_SRC_ALPHA));
  s->setTexture(premul.get());
  EXPECT_EQ(s->getBlendFunc(), BlendFunc(blend::ZERO, blend::ONE_MINUS_SRC_ALPHA));
}

// -- pixels --

struct SpritePixels : ::testing::Test {
  // Asks for offscreen GL, which the machine may not provide, so SetUp() checks hasGL() before a
  // test draws.
  Headless engine{true};
  void SetUp() override {
    if (!engine.hasGL()) GTEST_SKIP() << "no offscreen GL on this machine";
    // The tests open and close frames themselves, so that they can read pixels in between.
    engine.setDrawing(false);
  }
  Color4B pixel(int x, int y) {
    // Quads still queued are not in the framebuffer yet, and glReadPixels would miss them.
    Renderer::get().flush();
    uint8_t p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom, so a larger y is higher on the screen.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Color4B(p[0], p[1], p[2], p[3]);
  }
  void drawAlone(Node* n) {
    Renderer& r = Renderer::get();
    // The frame stays open on return so that pixel() can read it. A test that draws again calls
    // endFrame() first.
    r.beginFrame();
    n->visit(r, AffineTransform::identity());
    r.flush();
  }
  void TearDown() override {
    // GoogleTest runs TearDown() even when SetUp() skipped the test, and then there is no GL frame
    // to end.
    if (engine.hasGL()) Renderer::get().endFrame();
  }
};

::testing::AssertionResult near(Color4B got, Color4B want, int tol = 2) {
  auto d = [](int a, int b) { return a > b ? a - b : b - a; };
  // Alpha takes no part in the comparison. The tolerance leaves room for rounding in the blend.
  if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << int(got.r) << "," << int(got.g) << ","
                                       << int(got.b) << " want " << int(want.r) << ","
                                       << int(want.g) << "," << int(want.b);
}

TEST_F(SpritePixels, TintAndOpacityArePremultipliedIntoTheVertexColour) {
  auto white = plain(8, 8, "white");
  Sprite* s = Sprite::createWithTexture(white.get());
  s->setPosition(Vec2(100, 100));
  struct Case {
    Color3B tint;
    int opacity;
    Color4B onBlack;
  };
  // At opacity 128 the tint is scaled by 128/255: 90 becomes 45.2, 138 becomes 69.3 and 8 becomes
  // 4.0. Opacity 0 must leave the black background.
  const Case cases[] = {
      {{255, 255, 255}, 255, {255, 255, 255, 255}},
      {{90, 138, 8}, 255, {90, 138, 8, 255}},
      {{90, 138, 8}, 128, {45, 69, 4, 255}},
      {{255, 110, 207}, 0, {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    s->setColor(c.tint);
    s->setOpacity(c.opacity);
    drawAlone(s);
    EXPECT_TRUE(near(pixel(100, 100), c.onBlack)) << int(c.opacity);
    // Ends the frame only after the read. The next case expects a black background again, so it
    // relies on beginFrame() to clear the last picture.
    Renderer::get().endFrame();
  }
}

TEST_F(SpritePixels, FlipXMirrorsTheTexture) {
  // Left half red, right half blue.
  auto t = texture(2, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}}, "rb");
  Sprite* s = Sprite::createWithTexture(t.get());
  // The 2 by 1 picture becomes 40 by 20 and covers x 180 to 220, with pixel centres at 190 and
  // 210. The samples at 185 and 215 lie outside those centres, away from the seam where filtering
  // could mix the colours.
  s->setScale(20.0f);
  s->setPosition(Vec2(200, 200));
  drawAlone(s);
  EXPECT_TRUE(near(pixel(185, 200), {255, 0, 0, 255}));
  EXPECT_TRUE(near(pixel(215, 200), {0, 0, 255, 255}));
  Renderer::get().endFrame();
  s->setFlipX(true);
  drawAlone(s);
  EXPECT_TRUE(near(pixel(185, 200), {0, 0, 255, 255}));
  EXPECT_TRUE(near(pixel(215, 200), {255, 0, 0, 255}));
}

TEST_F(SpritePixels, TopRowOfThePictureIsDrawnAtTheTop) {
  auto t = texture(1, 2, {{0, 255, 0, 255}, {255, 0, 0, 255}}, "gr");
  Sprite* s = Sprite::createWithTexture(t.get());
  // The picture now covers y 280 to 320, so 315 falls in its first row and 285 in its second.
  s->setScale(20.0f);
  s->setPosition(Vec2(300, 300));
  drawAlone(s);
  EXPECT_TRUE(near(pixel(300, 315), {0, 255, 0, 255}));
  EXPECT_TRUE(near(pixel(300, 285), {255, 0, 0, 255}));
  Renderer::get().endFrame();
  s->setFlipY(true);
  drawAlone(s);
  EXPECT_TRUE(near(pixel(300, 315), {255, 0, 0, 255}));
}

TEST_F(SpritePixels, TheDirectorDrawsTheRunningScene) {
  auto t = plain(50, 50, "green", {0, 200, 0, 255});
  Scene* scene = Scene::create();
  Sprite* s = Sprite::createWithTexture(t.get());
  s->setPosition(Vec2(512, 384));
  scene->addChild(s);
  engine.run(scene);
  // SetUp() turned drawing off, and here step() itself has to draw the scene.
  engine.setDrawing(true);
  engine.step();
  Renderer::Stats stats = Renderer::get().lastFrameStats();
  // Only the sprite has a picture, so the scene node must add no quad of its own.
  EXPECT_EQ(stats.quads, 1);
  EXPECT_EQ(stats.drawCalls, 1);
  Renderer::get().beginFrame();  // balance TearDown
}

}  // namespace
