// Shared pieces of the GL tests: an offscreen view per test program, a scratch folder for
// pictures, quads in design units and pixel reads from the current framebuffer.
#pragma once

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/events.h"
#include "engine/files.h"
#include "engine/gl_view.h"
#include "engine/math.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace gltest {

// Channel tolerance for values that pass through 8-bit rounding in the GPU.
constexpr int kTol = 2;

inline ::testing::AssertionResult near(engine::Color4B got, engine::Color4B want, int tol = kTol) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol &&
        d(got.a, want.a) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a)
           << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ","
           << int(want.a) << ") +-" << tol;
}

// Pixel (x, y) of the bound framebuffer, GL order (y from the bottom). Flushes first.
inline engine::Color4B readPixel(int x, int y) {
    engine::Renderer::get().flush();
    uint8_t p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return engine::Color4B(p[0], p[1], p[2], p[3]);
}

// An axis-aligned quad over (x0,y0)-(x1,y1) showing the whole texture upright (v=0 at the top).
inline engine::Quad rectQuad(float x0, float y0, float x1, float y1, engine::Color4B c = {255, 255, 255, 255}) {
    engine::Quad q;
    q.bl = {x0, y0, c.r, c.g, c.b, c.a, 0.0f, 1.0f};
    q.br = {x1, y0, c.r, c.g, c.b, c.a, 1.0f, 1.0f};
    q.tl = {x0, y1, c.r, c.g, c.b, c.a, 0.0f, 0.0f};
    q.tr = {x1, y1, c.r, c.g, c.b, c.a, 1.0f, 0.0f};
    return q;
}

inline void drawRect(engine::Texture2D* t, engine::BlendFunc blend, float x0, float y0, float x1, float y1,
                     engine::Color4B c = {255, 255, 255, 255}) {
    engine::Quad q = rectQuad(x0, y0, x1, y1, c);
    engine::Renderer::get().drawQuads(t, blend, &q, 1);
}

// A texture made from straight RGBA pixels given row by row from the top; premultiplied like a
// loaded PNG. The caller owns the reference.
inline engine::Texture2D* makeTexture(int w, int h, const std::vector<engine::Color4B>& topDown,
                                      bool premultiply = true) {
    std::vector<uint8_t> bytes;
    for (const auto& c : topDown) {
        bytes.push_back(c.r);
        bytes.push_back(c.g);
        bytes.push_back(c.b);
        bytes.push_back(c.a);
    }
    engine::Image image;
    image.initWithRGBA(w, h, bytes.data());
    if (premultiply) image.premultiplyAlpha();
    auto* t = new engine::Texture2D();
    t->initWithImage(image, "made");
    return t;
}

// One offscreen 1024x768 view for the whole test program, and a fresh scratch folder used as
// both the resources and the writable folder of every test.
class GLFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!engine::GLView::current()) engine::GLView::createOffscreen(1024, 768);
    }
    static void TearDownTestSuite() { engine::GLView::destroyCurrent(); }

    void SetUp() override {
        view = engine::GLView::current();
        ASSERT_NE(view, nullptr) << "no offscreen GL ES 2.0 context (SDL_VIDEODRIVER=offscreen)";
        ASSERT_TRUE(engine::Renderer::get().available());
        char tmpl[] = "/tmp/tb-gl-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = std::string(tmpl) + "/";
        engine::FileUtils::get().setResourcesDir(dir);
        engine::FileUtils::get().setWritableDir(dir);
        engine::TextureCache::get().removeAllTextures();
        engine::TextureCache::get().resetForTests();
        engine::events::clearHistory();
        engine::Renderer::get().beginFrame();
    }

    void TearDown() override {
        engine::Renderer::get().endFrame();
        engine::TextureCache::get().removeAllTextures();
        if (!dir.empty()) {
            std::string cmd = "rm -rf '" + dir + "'";
            if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
        }
    }

    // Writes a PNG of straight RGBA pixels (rows from the top) into the scratch folder.
    void writePNG(const std::string& name, int w, int h, const std::vector<engine::Color4B>& topDown,
                  bool withAlpha = true) {
        std::vector<uint8_t> bytes;
        for (const auto& c : topDown) {
            bytes.push_back(c.r);
            bytes.push_back(c.g);
            bytes.push_back(c.b);
            bytes.push_back(c.a);
        }
        engine::Image image;
        ASSERT_TRUE(image.initWithRGBA(w, h, bytes.data()));
        ASSERT_TRUE(image.savePNG(dir + name, withAlpha));
    }

    std::vector<engine::events::Event> eventsOf(engine::events::Kind kind) const {
        std::vector<engine::events::Event> out;
        for (const auto& e : engine::events::history()) {
            if (e.kind == kind) out.push_back(e);
        }
        return out;
    }

    engine::GLView* view = nullptr;
    std::string dir;
};

}  // namespace gltest
