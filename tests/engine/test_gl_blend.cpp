// Blend pairs on real pixels, inside a framebuffer with an alpha channel (a render target).

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <ostream>

#include "test_gl_support.h"

using engine::BlendFunc;
using engine::Color4B;
using engine::Renderer;
namespace blend = engine::blend;

namespace {

using BlendPixels = gltest::GLFixture;

// A small colour target of our own, so the tests see the blend result with its alpha.
class Target {
public:
    Target() {
        glGenTextures(1, &tex_);
        glBindTexture(GL_TEXTURE_2D, tex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &fb_);
        glBindFramebuffer(GL_FRAMEBUFFER, fb_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_, 0);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Renderer::get().pushTarget(fb_, 8, 8);
    }
    ~Target() {
        Renderer::get().popTarget();
        glDeleteFramebuffers(1, &fb_);
        glDeleteTextures(1, &tex_);
    }
    bool complete() const { return complete_; }

private:
    GLuint tex_ = 0;
    GLuint fb_ = 0;
    bool complete_ = false;
};

struct BlendCase {
    const char* name;
    BlendFunc blend;
    Color4B dst;   // what the target holds
    Color4B src;   // the fragment (vertex colour over the white texture)
    Color4B want;
};

void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class GLBlend : public gltest::GLFixture, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(GLBlend, PairGivesTheGLResultOnColourAndAlphaAlike) {
    const BlendCase& c = GetParam();
    Target target;
    ASSERT_TRUE(target.complete());
    Renderer::get().clear(c.dst.r / 255.0f, c.dst.g / 255.0f, c.dst.b / 255.0f, c.dst.a / 255.0f);
    gltest::drawRect(nullptr, c.blend, 0, 0, 8, 8, c.src);
    EXPECT_TRUE(gltest::near(gltest::readPixel(4, 4), c.want)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, GLBlend,
    ::testing::Values(
        // Mask: replaces colour and alpha, whatever was there.
        BlendCase{"one_zero", {blend::ONE, blend::ZERO}, {10, 200, 30, 255}, {64, 64, 64, 128}, {64, 64, 64, 128}},
        // Photograph: the source scaled by the alpha already in the target, alpha = src.a * dst.a.
        BlendCase{"dst_alpha_zero", {blend::DST_ALPHA, blend::ZERO}, {0, 0, 0, 128}, {200, 100, 50, 255},
                  {100, 50, 25, 128}},
        BlendCase{"dst_alpha_zero_clear", {blend::DST_ALPHA, blend::ZERO}, {0, 0, 0, 0}, {200, 100, 50, 255},
                  {0, 0, 0, 0}},
        // Eraser: keeps the target where the brush is transparent, clears it where opaque.
        BlendCase{"eraser_opaque", {blend::ZERO, blend::ONE_MINUS_SRC_ALPHA}, {0, 255, 0, 255},
                  {255, 0, 0, 255}, {0, 0, 0, 0}},
        BlendCase{"eraser_half", {blend::ZERO, blend::ONE_MINUS_SRC_ALPHA}, {0, 255, 0, 255},
                  {128, 0, 0, 128}, {0, 127, 0, 127}},
        // Premultiplied sprite over opaque blue.
        BlendCase{"premultiplied", {blend::ONE, blend::ONE_MINUS_SRC_ALPHA}, {0, 0, 255, 255},
                  {128, 0, 0, 128}, {128, 0, 127, 255}},
        // Straight alpha: alpha blends too (not a separate alpha function).
        BlendCase{"straight", {blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA}, {0, 0, 255, 255},
                  {255, 0, 0, 128}, {128, 0, 127, 191}},
        // Particles: additive, clamped at 255.
        BlendCase{"additive", {blend::SRC_ALPHA, blend::ONE}, {100, 0, 0, 255}, {0, 100, 0, 128},
                  {100, 50, 0, 255}}),
    [](const ::testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

// Opaque pictures and plain white vertices take shortcuts (no blending, no colour product) only
// where the result is the same: each case is drawn over a half-transparent blue target.
struct OpaqueCase {
    const char* name;
    Color4B texel;               // straight; the texture is premultiplied like a loaded PNG
    BlendFunc blend;
    Color4B left, right;         // vertex colours of two quads of one batch (left, right half)
    Color4B wantLeft, wantRight;
};

void PrintTo(const OpaqueCase& c, std::ostream* os) { *os << c.name; }

class GLOpaque : public gltest::GLFixture, public ::testing::WithParamInterface<OpaqueCase> {};

TEST_P(GLOpaque, ShortcutsLeaveThePixelsAsBlendingWould) {
    const OpaqueCase& c = GetParam();
    engine::Texture2D* t = gltest::makeTexture(1, 1, {c.texel});
    Target target;
    ASSERT_TRUE(target.complete());
    const engine::Quad quads[2] = {gltest::rectQuad(0, 0, 4, 8, c.left), gltest::rectQuad(4, 0, 8, 8, c.right)};
    // Both quads in one call, then one call each (as sprites submit them): one batch either way.
    for (bool oneCall : {true, false}) {
        Renderer& r = Renderer::get();
        r.clear(0, 0, 200 / 255.0f, 128 / 255.0f);
        if (oneCall) {
            r.drawQuads(t, c.blend, quads, 2);
        } else {
            r.drawQuads(t, c.blend, &quads[0], 1);
            r.drawQuads(t, c.blend, &quads[1], 1);
        }
        EXPECT_TRUE(gltest::near(gltest::readPixel(1, 4), c.wantLeft)) << c.name << " left, one call " << oneCall;
        EXPECT_TRUE(gltest::near(gltest::readPixel(6, 4), c.wantRight)) << c.name << " right, one call " << oneCall;
    }
    t->release();
}

const Color4B kWhite(255, 255, 255, 255);
const Color4B kHalf(128, 128, 128, 128);  // a sprite at half opacity, premultiplied
const BlendFunc kPremultiplied(blend::ONE, blend::ONE_MINUS_SRC_ALPHA);
const BlendFunc kStraight(blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA);
const BlendFunc kAdditive(blend::SRC_ALPHA, blend::ONE);

INSTANTIATE_TEST_SUITE_P(
    Cases, GLOpaque,
    ::testing::Values(
        // Opaque picture, opaque vertices: the texel replaces the target, alpha included.
        OpaqueCase{"opaque_premultiplied", {200, 100, 50, 255}, kPremultiplied, kWhite, kWhite,
                   {200, 100, 50, 255}, {200, 100, 50, 255}},
        OpaqueCase{"opaque_straight", {200, 100, 50, 255}, kStraight, kWhite, kWhite, {200, 100, 50, 255},
                   {200, 100, 50, 255}},
        // One faded quad in the batch still blends; the opaque one beside it replaces.
        OpaqueCase{"opaque_then_faded", {200, 100, 50, 255}, kPremultiplied, kWhite, kHalf,
                   {200, 100, 50, 255}, {100, 50, 125, 192}},
        OpaqueCase{"faded_then_opaque", {200, 100, 50, 255}, kPremultiplied, kHalf, kWhite,
                   {100, 50, 125, 192}, {200, 100, 50, 255}},
        // A tint after a white quad in the same batch is still multiplied in.
        OpaqueCase{"white_then_tinted", {200, 100, 50, 255}, kPremultiplied, kWhite, {255, 128, 0, 255},
                   {200, 100, 50, 255}, {200, 50, 0, 255}},
        // Additive adds whatever the alpha.
        OpaqueCase{"opaque_additive", {200, 100, 50, 255}, kAdditive, kWhite, kWhite, {200, 100, 250, 255},
                   {200, 100, 250, 255}},
        // A half-transparent texel blends under white vertices.
        OpaqueCase{"translucent_texel", {200, 100, 50, 128}, kPremultiplied, kWhite, kWhite,
                   {100, 50, 125, 192}, {100, 50, 125, 192}}),
    [](const ::testing::TestParamInfo<OpaqueCase>& info) { return std::string(info.param.name); });

// Each program keeps its own projection: white and tinted quads land where they should in a
// small target and on the screen after it, in either order.
TEST_F(BlendPixels, BothProgramsFollowTheTargetsProjection) {
    Renderer& r = Renderer::get();
    {
        Target target;
        ASSERT_TRUE(target.complete());
        r.clear(0, 0, 0, 0);
        gltest::drawRect(nullptr, kPremultiplied, 0, 0, 4, 8, kWhite);
        gltest::drawRect(nullptr, kAdditive, 4, 0, 8, 8, {0, 255, 0, 255});
        EXPECT_TRUE(gltest::near(gltest::readPixel(1, 4), kWhite));
        EXPECT_TRUE(gltest::near(gltest::readPixel(6, 4), {0, 255, 0, 255}));
    }
    r.clear(0, 0, 0, 1);
    gltest::drawRect(nullptr, kAdditive, 200, 100, 210, 110, {0, 0, 255, 255});
    gltest::drawRect(nullptr, kPremultiplied, 100, 100, 110, 110, kWhite);
    EXPECT_TRUE(gltest::near(gltest::readPixel(105, 105), kWhite));
    EXPECT_TRUE(gltest::near(gltest::readPixel(205, 105), {0, 0, 255, 255}));
    EXPECT_TRUE(gltest::near(gltest::readPixel(5, 5), {0, 0, 0, 255}));
}

// The two-step cut-out: a mask drawn with {ONE, ZERO} into an empty target, then an opaque
// photograph with {DST_ALPHA, ZERO}: colour = photo * mask alpha, alpha = mask alpha.
TEST_F(BlendPixels, MaskThenPhotographCutsThePhotoThroughTheMaskAlpha) {
    const Color4B photo(200, 160, 40, 255);
    struct Row { uint8_t maskAlpha; Color4B want; };
    const Row rows[] = {{255, {200, 160, 40, 255}}, {128, {100, 80, 20, 128}}, {0, {0, 0, 0, 0}}};
    // A 3x1 mask, white with falling alpha, premultiplied as a loaded PNG would be.
    engine::Texture2D* mask = gltest::makeTexture(3, 1, {{255, 255, 255, 255}, {255, 255, 255, 128},
                                                         {255, 255, 255, 0}});
    mask->setAliasTexParameters();
    Target target;
    ASSERT_TRUE(target.complete());
    Renderer::get().clear(0, 0, 0, 0);
    gltest::drawRect(mask, {blend::ONE, blend::ZERO}, 0, 0, 6, 8);  // two target pixels per texel
    gltest::drawRect(nullptr, {blend::DST_ALPHA, blend::ZERO}, 0, 0, 8, 8, photo);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(gltest::near(gltest::readPixel(i * 2, 4), rows[i].want)) << "mask alpha " << int(rows[i].maskAlpha);
    }
    // Past the mask the target was empty: nothing of the photo shows.
    EXPECT_TRUE(gltest::near(gltest::readPixel(7, 4), {0, 0, 0, 0}));
    mask->release();
}

// Eraser strokes accumulate: two half-alpha stamps leave a quarter.
TEST_F(BlendPixels, EraserStampsAccumulate) {
    Target target;
    ASSERT_TRUE(target.complete());
    Renderer::get().clear(0, 1, 0, 1);
    for (int i = 0; i < 2; ++i) {
        gltest::drawRect(nullptr, {blend::ZERO, blend::ONE_MINUS_SRC_ALPHA}, 0, 0, 8, 8, {128, 0, 0, 128});
    }
    EXPECT_TRUE(gltest::near(gltest::readPixel(1, 1), {0, 64, 0, 64}, 3));
}

}  // namespace
