// Render textures: transparent start, own-transform drawing, persistence, upright read-back,
// bottom-up texture, PNG files, context loss.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/ref.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "test_gl_support.h"

using engine::AffineTransform;
using engine::Color4B;
using engine::Image;
using engine::Node;
using engine::RefPtr;
using engine::Renderer;
using engine::RenderTexture;
using engine::Sprite;
using engine::Texture2D;
using engine::TextureCache;
using engine::Vec2;
namespace blend = engine::blend;

namespace {

// Nodes and render textures from create() are held here as raw pointers and not released by the
// tests, so teardown has to empty the autorelease pool.
class RenderTextureTest : public gltest::GLFixture {
protected:
    void TearDown() override {
        // Pooled nodes go first, while what the base fixture set up is still in place; the second
        // drain picks up anything pooled during the base teardown.
        engine::AutoreleasePool::drain();
        gltest::GLFixture::TearDown();
        engine::AutoreleasePool::drain();
    }

    // A 1x2 picture, red on top and blue below, as a file the cache can read.
    Sprite* redOverBlue(float x, float y, float w, float h) {
        writePNG("rb.png", 1, 2, {{255, 0, 0, 255}, {0, 0, 255, 255}});
        Sprite* s = Sprite::create("rb.png");
        // Nearest filtering keeps the red and blue halves hard-edged. Smoothing would mix them
        // around the middle, and the exact colour checks next to that edge would fail.
        s->getTexture()->setAliasTexParameters();
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(x, y);
        // The picture is 1 wide and 2 high, so only the height is halved: for 40 x 20 the scales
        // are 40 and 10, and each colour covers 40 x 10.
        s->setScale(w, h / 2.0f);
        return s;
    }

    // Reads the target back as an image. newImage hands over a reference of its own; once the
    // RefPtr holds the image, release() gives that one back and the RefPtr alone keeps it alive.
    static RefPtr<Image> imageOf(RenderTexture* rt) {
        RefPtr<Image> image(rt->newImage());
        image->release();
        return image;
    }
};

TEST_F(RenderTextureTest, StartsTransparentWhateverTheScreenHolds) {
    // A white screen makes a mix-up visible: reading the wrong framebuffer would give white
    // instead of an empty image.
    gltest::drawRect(nullptr, {blend::ONE, blend::ZERO}, 0, 0, 1024, 768, {255, 255, 255, 255});
    RenderTexture* rt = RenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getContentSize(), engine::Size(64, 32));
    EXPECT_EQ(rt->getAnchorPoint(), Vec2(0.5f, 0.5f));
    RefPtr<Image> image = imageOf(rt);
    ASSERT_EQ(image->width(), 64);
    ASSERT_EQ(image->height(), 32);
    for (int y = 0; y < 32; ++y) {
        // ASSERT stops at the first wrong pixel, so a bad target reports one position and not up
        // to 2048 failures.
        for (int x = 0; x < 64; ++x) ASSERT_EQ(image->pixelAt(x, y), Color4B(0, 0, 0, 0)) << x << "," << y;
    }
}

TEST_F(RenderTextureTest, SizesBelowOnePixelAreRefused) {
    // One case has a bad width, the other a bad height: each side is checked, and refusal is a
    // null pointer.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
}

TEST_F(RenderTextureTest, ReadBackIsUprightAndDesignUnitsArePixels) {
    RenderTexture* rt = RenderTexture::create(40, 20);
    Sprite* picture = redOverBlue(0, 0, 40, 20);
    rt->begin();
    rt->visitNode(picture);
    // A 4x4 green mark at the origin: the bottom-left corner.
    gltest::drawRect(nullptr, {blend::ONE, blend::ZERO}, 0, 0, 4, 4, {0, 255, 0, 255});
    rt->end();
    RefPtr<Image> image = imageOf(rt);
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    // Image rows count down from the top while target y counts up, so row = 19 - y. Red fills y 10
    // to 19, which is rows 0 to 9; blue fills rows 10 to 19.
    EXPECT_EQ(image->pixelAt(20, 0), Color4B(255, 0, 0, 255));    // top row
    EXPECT_EQ(image->pixelAt(20, 9), Color4B(255, 0, 0, 255));
    EXPECT_EQ(image->pixelAt(20, 10), Color4B(0, 0, 255, 255));
    EXPECT_EQ(image->pixelAt(20, 19), Color4B(0, 0, 255, 255));   // bottom row
    // The mark covers x 0 to 3 and rows 16 to 19. Its corners are green and the pixels just
    // beyond, (4,19) and (0,15), are still blue, so one unit is exactly one pixel.
    EXPECT_EQ(image->pixelAt(0, 19), Color4B(0, 255, 0, 255));
    EXPECT_EQ(image->pixelAt(3, 16), Color4B(0, 255, 0, 255));
    EXPECT_EQ(image->pixelAt(4, 19), Color4B(0, 0, 255, 255));
    EXPECT_EQ(image->pixelAt(0, 15), Color4B(0, 0, 255, 255));
}

TEST_F(RenderTextureTest, VisitedNodesUseTheirOwnTransformOnly) {
    RenderTexture* rt = RenderTexture::create(100, 100);
    Node* parent = Node::create();
    parent->setPosition(500, 500);
    parent->setScale(3);
    Sprite* child = redOverBlue(10, 20, 10, 10);
    // If the parent's transform were applied, the child would fall outside the 100 x 100 target
    // and the colour checks below would find nothing.
    parent->addChild(child);
    Sprite* hidden = redOverBlue(60, 60, 10, 10);
    hidden->setVisible(false);
    rt->begin();
    rt->visitNode(child);   // at (10,20) in the target, not (530, 560)
    rt->visitNode(hidden);
    // A null node is accepted and skipped; the pass goes on.
    rt->visitNode(nullptr);
    rt->end();
    RefPtr<Image> image = imageOf(rt);
    // Image rows from the top: target y 20..30 -> rows 70..79.
    EXPECT_EQ(image->pixelAt(15, 72), Color4B(255, 0, 0, 255));
    // Red takes rows 70 to 74 and blue rows 75 to 79. The next two checks lie one pixel above and
    // one pixel left of the picture.
    EXPECT_EQ(image->pixelAt(15, 77), Color4B(0, 0, 255, 255));
    EXPECT_EQ(image->pixelAt(15, 69), Color4B(0, 0, 0, 0));
    EXPECT_EQ(image->pixelAt(9, 75), Color4B(0, 0, 0, 0));
    EXPECT_EQ(image->pixelAt(65, 35), Color4B(0, 0, 0, 0));  // the invisible one drew nothing
}

TEST_F(RenderTextureTest, ContentsPersistAcrossPassesAndScreenFrames) {
    RenderTexture* rt = RenderTexture::create(20, 20);
    rt->begin();
    gltest::drawRect(nullptr, {blend::ONE, blend::ONE_MINUS_SRC_ALPHA}, 0, 0, 20, 20, {0, 255, 0, 255});
    rt->end();
    Renderer::get().endFrame();
    Renderer::get().beginFrame();
    // A full white frame between the two passes would show up in the target if the two shared any
    // pixels. The beginFrame that follows clears the screen to black again, which the last check
    // relies on.
    gltest::drawRect(nullptr, {blend::ONE, blend::ZERO}, 0, 0, 1024, 768, {255, 255, 255, 255});
    Renderer::get().endFrame();
    Renderer::get().beginFrame();
    // Erase a corner in a later pass.
    rt->begin();
    // The source factor is ZERO, so the white does not matter, only its alpha: 255 leaves 1 - 1 =
    // 0 of the target, in colour and alpha.
    gltest::drawRect(nullptr, {blend::ZERO, blend::ONE_MINUS_SRC_ALPHA}, 0, 0, 5, 5, {255, 255, 255, 255});
    rt->end();
    RefPtr<Image> image = imageOf(rt);
    EXPECT_EQ(image->pixelAt(10, 10), Color4B(0, 255, 0, 255));
    // Row 17 is target y 2, inside the erased 5 x 5 corner; row 10 is y 9, outside it.
    EXPECT_EQ(image->pixelAt(2, 17), Color4B(0, 0, 0, 0));
    // And the screen was untouched by the passes.
    EXPECT_TRUE(gltest::near(gltest::readPixel(10, 10), {0, 0, 0, 255}));
}

TEST_F(RenderTextureTest, ClearFillsInsideAndOutsideBeginEnd) {
    RenderTexture* rt = RenderTexture::create(4, 4);
    rt->clear(1, 0, 0, 1);
    EXPECT_EQ(imageOf(rt)->pixelAt(1, 1), Color4B(255, 0, 0, 255));
    rt->begin();
    gltest::drawRect(nullptr, {blend::ONE, blend::ZERO}, 0, 0, 4, 4, {0, 0, 255, 255});
    // The clear must take effect after the blue rectangle. If that quad were still waiting in a
    // batch and went out later, the target would end up blue.
    rt->clear(0, 0, 0, 0);
    rt->end();
    EXPECT_EQ(imageOf(rt)->pixelAt(1, 1), Color4B(0, 0, 0, 0));
}

// Added to a scene, the node shows its contents upright around its position (anchor centre).
TEST_F(RenderTextureTest, TheNodeItselfShowsItsContentsUpright) {
    RenderTexture* rt = RenderTexture::create(1024, 768);
    rt->begin();
    rt->visitNode(redOverBlue(0, 0, 1024, 768));
    rt->end();
    // With the anchor in the centre, this position makes the node cover the screen exactly, so red
    // lies above y 384 and blue below.
    rt->setPosition(512, 384);
    Renderer::get().endFrame();
    Renderer::get().beginFrame();
    rt->visit(Renderer::get(), AffineTransform::identity());
    EXPECT_TRUE(gltest::near(gltest::readPixel(512, 700), {255, 0, 0, 255}));
    EXPECT_TRUE(gltest::near(gltest::readPixel(512, 50), {0, 0, 255, 255}));
}

// What was never drawn into stays transparent when the node is shown: the screen shows through.
TEST_F(RenderTextureTest, UndrawnPartsShowWhatIsBehind) {
    RenderTexture* rt = RenderTexture::create(100, 100);
    rt->begin();
    rt->visitNode(redOverBlue(0, 0, 50, 100));  // the left half only
    rt->end();
    // The node covers (0,0) to (100,100) on the screen; x 50 to 100 is the half that was never
    // drawn, with alpha 0.
    rt->setPosition(50, 50);
    Renderer::get().endFrame();
    Renderer::get().beginFrame();
    gltest::drawRect(nullptr, {blend::ONE, blend::ZERO}, 0, 0, 1024, 768, {0, 255, 0, 255});
    rt->visit(Renderer::get(), AffineTransform::identity());
    EXPECT_TRUE(gltest::near(gltest::readPixel(25, 90), {255, 0, 0, 255}));
    EXPECT_TRUE(gltest::near(gltest::readPixel(75, 50), {0, 255, 0, 255}));
}

// Its texture is stored bottom-up: a sprite of it is upside down until flipped.
TEST_F(RenderTextureTest, ASpriteOfTheTextureNeedsFlipY) {
    RenderTexture* rt = RenderTexture::create(100, 100);
    rt->begin();
    rt->visitNode(redOverBlue(0, 0, 100, 100));
    rt->end();
    EXPECT_TRUE(rt->texture()->isFlippedVertically());
    EXPECT_TRUE(rt->texture()->hasPremultipliedAlpha());
    Sprite* s = Sprite::createWithTexture(rt->texture());
    s->setPosition(50, 50);
    Renderer::get().endFrame();
    Renderer::get().beginFrame();
    s->visit(Renderer::get(), AffineTransform::identity());
    EXPECT_TRUE(gltest::near(gltest::readPixel(50, 90), {0, 0, 255, 255}));   // upside down
    EXPECT_TRUE(gltest::near(gltest::readPixel(50, 10), {255, 0, 0, 255}));
    s->setFlipY(true);
    // Moved to x 200 to 300, clear of the first drawing at 0 to 100, so both can be read from the
    // same frame.
    s->setPosition(250, 50);
    s->visit(Renderer::get(), AffineTransform::identity());
    EXPECT_TRUE(gltest::near(gltest::readPixel(250, 90), {255, 0, 0, 255}));  // upright
    EXPECT_TRUE(gltest::near(gltest::readPixel(250, 10), {0, 0, 255, 255}));
}

struct FileCase {
    const char* file;
    bool withAlpha;
    int bytesPerPixel;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.file; }

class RenderTextureFile : public RenderTextureTest, public ::testing::WithParamInterface<FileCase> {};

// Writes a target to a PNG and reads it with SDL_image instead of the engine's own loader, so the
// file is judged independently.
TEST_P(RenderTextureFile, SavedUprightIntoTheWritableFolder) {
    const FileCase& c = GetParam();
    RenderTexture* rt = RenderTexture::create(8, 6);
    rt->begin();
    rt->visitNode(redOverBlue(0, 0, 8, 6));
    // Half-transparent green stripe at the bottom: stored premultiplied (0,128,0,128).
    gltest::drawRect(nullptr, {blend::ONE, blend::ZERO}, 0, 0, 8, 1, {0, 128, 0, 128});
    rt->end();
    ASSERT_TRUE(rt->saveToFile(c.file, c.withAlpha));
    SDL_Surface* loaded = IMG_Load((dir + c.file).c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Checked before the conversion, because afterwards each pixel has four bytes whatever the
    // file held.
    EXPECT_EQ(loaded->format->BytesPerPixel, c.bytesPerPixel);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 8);
    EXPECT_EQ(s->h, 6);
    auto at = [&](int x, int y) {
        // Rows are stepped by pitch, which is in bytes and may include padding, not by width * 4.
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(at(3, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(3, 4), Color4B(0, 0, 255, 255));
    // The colour is saved as the target holds it, still multiplied by alpha: 128, not 255. Without
    // alpha the file keeps the same green and the conversion fills in 255.
    EXPECT_TRUE(gltest::near(at(3, 5), {0, 128, 0, static_cast<uint8_t>(c.withAlpha ? 128 : 255)}, 1));
    SDL_FreeSurface(s);
}

INSTANTIATE_TEST_SUITE_P(Files, RenderTextureFile,
                         ::testing::Values(FileCase{"Image_Save.png", false, 3}, FileCase{"Image_Pizza.png", true, 4}),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                             // The file names contain a dot, which a test name may not, so the
                             // alpha flag gives the suffix. Suffixes must be unique: another case
                             // with the same flag would clash.
                             return std::string(info.param.withAlpha ? "RGBA" : "RGB");
                         });

TEST_F(RenderTextureTest, SaveRefusesNamesThatLeaveTheWritableFolder) {
    RenderTexture* rt = RenderTexture::create(2, 2);
    EXPECT_FALSE(rt->saveToFile("../escape.png", true));
    EXPECT_FALSE(rt->saveToFile("", true));
    // A space is no reason to refuse a name.
    EXPECT_TRUE(rt->saveToFile("plain name.png", true));
}

// The cut-out the kitchen level makes: mask with {ONE, ZERO} (aliased), photo with
// {DST_ALPHA, ZERO}, saved with alpha: colour = photo * mask alpha, alpha = mask alpha.
TEST_F(RenderTextureTest, MaskedPhotographThroughSprites) {
    writePNG("mask.png", 2, 1, {{255, 255, 255, 255}, {255, 255, 255, 128}});
    writePNG("photo.png", 1, 1, {{200, 100, 40, 255}});
    Sprite* mask = Sprite::create("mask.png");
    Sprite* photo = Sprite::create("photo.png");
    mask->setBlendFunc({blend::ONE, blend::ZERO});
    mask->getTexture()->setAliasTexParameters();
    mask->setScale(4);  // 8 x 4
    mask->setPosition(4, 2);
    photo->setBlendFunc({blend::DST_ALPHA, blend::ZERO});
    // 8 x 8 around (4,2) reaches past the 8 x 4 target at top and bottom; the excess is clipped.
    photo->setScale(8);
    photo->setPosition(4, 2);
    RenderTexture* rt = RenderTexture::create(8, 4);
    rt->begin();
    // The mask has to come first: the photo's DST_ALPHA factor reads the alpha that the mask left
    // in the target.
    rt->visitNode(mask);
    rt->visitNode(photo);
    rt->end();
    ASSERT_TRUE(rt->saveToFile("cut.png", true));
    Image file;
    ASSERT_TRUE(file.initWithFile(dir + "cut.png"));
    EXPECT_TRUE(gltest::near(file.pixelAt(1, 1), {200, 100, 40, 255}));
    // x 6 lies under the right mask texel, alpha 128: 200 * 128 / 255 is about 100, and likewise
    // 100 gives 50 and 40 gives 20.
    EXPECT_TRUE(gltest::near(file.pixelAt(6, 1), {100, 50, 20, 128}));
}

// A lost context loses the contents (documented), but the target keeps working.
TEST_F(RenderTextureTest, ContextRecreationLosesContentsButKeepsWorking) {
    RenderTexture* rt = RenderTexture::create(10, 10);
    // An extra reference keeps the target alive across the recreation, whatever happens to the
    // pool; the release at the end balances it.
    rt->retain();
    // Filled with white so that the loss shows: afterwards the target must read as transparent, as
    // a new one does.
    rt->clear(1, 1, 1, 1);
    Renderer::get().endFrame();
    ASSERT_TRUE(view->recreateContext());
    Renderer::get().beginFrame();
    EXPECT_EQ(imageOf(rt)->pixelAt(5, 5), Color4B(0, 0, 0, 0));
    rt->begin();
    gltest::drawRect(nullptr, {blend::ONE, blend::ZERO}, 0, 0, 10, 10, {0, 0, 255, 255});
    rt->end();
    EXPECT_EQ(imageOf(rt)->pixelAt(5, 5), Color4B(0, 0, 255, 255));
    rt->release();
}

// A tree that holds the target itself (a level that photographs its own scene) leaves the
// target's contents as they were instead of blending them over themselves.
TEST_F(RenderTextureTest, DrawingATreeThatHoldsTheTargetSkipsTheTargetItself) {
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->setPosition(8, 8);
    // Half alpha makes self-drawing detectable: blending the contents over themselves would give
    // about 128 + 128 / 2 = 192 instead of 128.
    rt->clear(0.5f, 0, 0, 0.5f);
    Node* layer = Node::create();
    layer->addChild(rt);
    rt->begin();
    rt->visitNode(layer);
    rt->end();
    EXPECT_TRUE(gltest::near(imageOf(rt)->pixelAt(8, 8), {128, 0, 0, 128}));
    // Outside its own pass the same tree shows it.
    Renderer::get().endFrame();
    Renderer::get().beginFrame();
    layer->visit(Renderer::get(), AffineTransform::identity());
    // Over the black screen the red stays 128, and alpha becomes 128 + 127 = 255.
    EXPECT_TRUE(gltest::near(gltest::readPixel(8, 8), {128, 0, 0, 255}));
}

TEST_F(RenderTextureTest, MisusedBracketsAreHarmless) {
    RenderTexture* rt = RenderTexture::create(10, 10);
    rt->end();                        // without begin
    rt->visitNode(redOverBlue(0, 0, 10, 10));  // outside begin/end: ignored
    EXPECT_EQ(imageOf(rt)->pixelAt(5, 5), Color4B(0, 0, 0, 0));
    rt->begin();
    rt->begin();                      // nested on the same target: ignored
    // One end closes the pass although begin ran twice: begins are not counted.
    rt->end();
    // Back on the screen: a draw lands there, not in the target.
    gltest::drawRect(nullptr, {blend::ONE, blend::ZERO}, 0, 0, 1024, 768, {0, 255, 0, 255});
    EXPECT_TRUE(gltest::near(gltest::readPixel(500, 500), {0, 255, 0, 255}));
    // Still empty, so neither the ignored visit nor the green rectangle reached the target.
    EXPECT_EQ(imageOf(rt)->pixelAt(5, 5), Color4B(0, 0, 0, 0));
}

}  // namespace
