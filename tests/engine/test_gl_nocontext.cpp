// Without a GL context nothing draws and nothing breaks; textures made then upload later.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "test_gl_support.h"

using engine::Color4B;
using engine::GLView;
using engine::Renderer;
using engine::Texture2D;
using engine::TextureCache;
namespace blend = engine::blend;

namespace {

// Runs the renderer and the texture cache while no GL view exists, then opens a view in mid-test
// and closes it again. The fixture destroys the current view before each test and points both file
// folders at a fresh scratch folder. Draws must be dropped without being counted, while pictures
// are still decoded and receive their GL names as soon as a view is created.
const engine::BlendFunc kPremul(blend::ONE, blend::ONE_MINUS_SRC_ALPHA);

class NoContext : public ::testing::Test {
protected:
    void SetUp() override {
        GLView::destroyCurrent();
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/tb-gl-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = std::string(tmpl) + "/";
        engine::FileUtils::get().setResourcesDir(dir);
        engine::FileUtils::get().setWritableDir(dir);
        TextureCache::get().removeAllTextures();
        TextureCache::get().resetForTests();
    }
    void TearDown() override {
        GLView::destroyCurrent();
        TextureCache::get().removeAllTextures();
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
    }
    std::string dir;
};

TEST_F(NoContext, DrawsAreDroppedAndCountNothing) {
    Renderer& r = Renderer::get();
    EXPECT_FALSE(r.available());
    r.beginFrame();
    gltest::drawRect(nullptr, kPremul, 0, 0, 10, 10);
    const engine::Vertex tri[3] = {};
    r.drawTriangles(nullptr, kPremul, tri, 3);
    // One push and one pop balance; the second pop then meets an empty stack.
    r.pushTarget(5, 10, 10);
    r.clear(1, 1, 1, 1);
    r.popTarget();
    r.popTarget();  // one too many: logged, harmless
    r.flush();
    r.endFrame();
    EXPECT_EQ(r.lastFrameStats().drawCalls, 0);
    EXPECT_EQ(r.lastFrameStats().quads, 0);
}

TEST_F(NoContext, TexturesKeepTheirSizesAndUploadWhenAContextAppears) {
    engine::Image image;
    std::vector<uint8_t> green = {0, 255, 0, 255};
    ASSERT_TRUE(image.initWithRGBA(1, 1, green.data()));
    ASSERT_TRUE(image.savePNG(dir + "g.png", true));
    Texture2D* fromFile = TextureCache::get().addImage("g.png");
    Texture2D* missing = TextureCache::get().addImage("none.png");
    EXPECT_EQ(fromFile->glName(), 0u);
    EXPECT_EQ(fromFile->pixelsWide(), 1);
    EXPECT_FALSE(fromFile->isPlaceholder());
    EXPECT_TRUE(missing->isPlaceholder());
    EXPECT_EQ(missing->pixelsWide(), 64);

    // Creating the view is enough to upload both textures: their names are checked before anything
    // is drawn.
    GLView* view = GLView::createOffscreen(1024, 768);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(fromFile->glName(), 0u);
    EXPECT_NE(missing->glName(), 0u);
    Renderer::get().beginFrame();
    gltest::drawRect(fromFile, kPremul, 0, 0, 10, 10);
    // Drawn 1:1 from x = 100, so the read at (132, 20) is texel column 32, clear of the
    // placeholder's darker border and centre.
    gltest::drawRect(missing, kPremul, 100, 0, 164, 64);
    EXPECT_TRUE(gltest::near(gltest::readPixel(5, 5), {0, 255, 0, 255}));
    EXPECT_TRUE(gltest::near(gltest::readPixel(132, 20), {255, 0, 255, 255}));
    Renderer::get().endFrame();

    // Closing the view forgets GL names; textures stay usable objects.
    GLView::destroyCurrent();
    EXPECT_FALSE(Renderer::get().available());
    EXPECT_EQ(fromFile->glName(), 0u);
    // Nothing is checked after this draw; the test passes by getting through it.
    gltest::drawRect(fromFile, kPremul, 0, 0, 10, 10);
}

}  // namespace
