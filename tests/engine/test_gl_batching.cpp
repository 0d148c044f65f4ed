// Batching: consecutive quads of one texture and blend pair go out in one draw call.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "test_gl_support.h"

using engine::BlendFunc;
using engine::Color4B;
using engine::Quad;
using engine::Renderer;
namespace blend = engine::blend;

namespace {

using Batching = gltest::GLFixture;

const BlendFunc kPremul(blend::ONE, blend::ONE_MINUS_SRC_ALPHA);
const BlendFunc kAdd(blend::SRC_ALPHA, blend::ONE);

struct Step {
    int texture;  // -1 = plain colour, else index into the two test textures
    bool additive;
};

struct BatchCase {
    const char* name;
    std::vector<Step> steps;
    int drawCalls;
};

std::vector<Step> repeat(std::vector<Step> pattern, int times) {
    std::vector<Step> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
    return out;
}

std::vector<Step> concat(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class GLBatching : public gltest::GLFixture, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(GLBatching, DrawCallsFollowTextureAndBlendChanges) {
    const BatchCase& c = GetParam();
    engine::Texture2D* a = gltest::makeTexture(1, 1, {{255, 0, 0, 255}});
    engine::Texture2D* b = gltest::makeTexture(1, 1, {{0, 255, 0, 255}});
    engine::Texture2D* textures[2] = {a, b};
    Renderer& r = Renderer::get();
    r.endFrame();
    r.beginFrame();
    float x = 0;
    for (const Step& s : c.steps) {
        gltest::drawRect(s.texture < 0 ? nullptr : textures[s.texture], s.additive ? kAdd : kPremul, x, 0, x + 1, 1);
        x += 1;
    }
    r.endFrame();
    EXPECT_EQ(r.lastFrameStats().drawCalls, c.drawCalls) << c.name;
    EXPECT_EQ(r.lastFrameStats().quads, static_cast<int>(c.steps.size())) << c.name;
    r.beginFrame();
    a->release();
    b->release();
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, GLBatching,
    ::testing::Values(BatchCase{"one_texture_100", repeat({{0, false}}, 100), 1},
                      BatchCase{"alternating_100", repeat({{0, false}, {1, false}}, 50), 100},
                      BatchCase{"runs_of_ten", repeat(concat(repeat({{0, false}}, 10), repeat({{1, false}}, 10)), 3), 6},
                      BatchCase{"blend_change_splits", repeat({{0, false}, {0, true}}, 4), 8},
                      BatchCase{"plain_colour_batches", repeat({{-1, false}}, 30), 1},
                      BatchCase{"plain_then_textured", {{-1, false}, {-1, false}, {0, false}, {-1, false}}, 3},
                      BatchCase{"nothing", {}, 0}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

// One call with many quads in one drawQuads also batches, and more than a buffer's worth
// (16-bit indices) still draws every quad, the last one included.
TEST_F(Batching, TwentyThousandQuadsAllReachTheScreen) {
    engine::Texture2D* t = gltest::makeTexture(1, 1, {{255, 255, 255, 255}});
    std::vector<Quad> quads;
    // 20000 tiny quads, then one big red one at the end over a known spot.
    for (int i = 0; i < 20000; ++i) {
        const float x = static_cast<float>(i % 100) * 2.0f;
        const float y = static_cast<float>(i / 100) * 2.0f;
        quads.push_back(gltest::rectQuad(x, y, x + 1, y + 1, {0, 0, 255, 255}));
    }
    quads.push_back(gltest::rectQuad(600, 600, 700, 700, {255, 0, 0, 255}));
    Renderer& r = Renderer::get();
    r.endFrame();
    r.beginFrame();
    r.drawQuads(t, kPremul, quads.data(), quads.size());
    EXPECT_TRUE(gltest::near(gltest::readPixel(650, 650), {255, 0, 0, 255}));
    EXPECT_TRUE(gltest::near(gltest::readPixel(0, 0), {0, 0, 255, 255}));
    // Quad 19999 sits at (198, 398).
    EXPECT_TRUE(gltest::near(gltest::readPixel(198, 398), {0, 0, 255, 255}));
    r.endFrame();
    EXPECT_EQ(r.lastFrameStats().quads, 20001);
    EXPECT_EQ(r.lastFrameStats().drawCalls, 2);  // the index range allows 16384 quads per draw
    r.beginFrame();
    t->release();
}

// Triangles share the quad batches and draw only their own half.
TEST_F(Batching, TrianglesDrawTheirAreaAndBatchWithQuads) {
    Renderer& r = Renderer::get();
    r.endFrame();
    r.beginFrame();
    gltest::drawRect(nullptr, kPremul, 0, 0, 10, 10, {0, 255, 0, 255});
    const engine::Vertex tri[3] = {{100, 100, 255, 0, 0, 255, 0, 0},
                                   {200, 100, 255, 0, 0, 255, 0, 0},
                                   {100, 200, 255, 0, 0, 255, 0, 0}};
    r.drawTriangles(nullptr, kPremul, tri, 3);
    EXPECT_TRUE(gltest::near(gltest::readPixel(120, 120), {255, 0, 0, 255}));
    EXPECT_TRUE(gltest::near(gltest::readPixel(190, 190), {0, 0, 0, 255}));  // the other half
    r.endFrame();
    EXPECT_EQ(r.lastFrameStats().drawCalls, 1);
    r.beginFrame();
}

// A new frame starts from black and the counters of the previous frame are kept.
TEST_F(Batching, BeginFrameClearsToBlackAndKeepsLastStats) {
    Renderer& r = Renderer::get();
    gltest::drawRect(nullptr, kPremul, 0, 0, 1024, 768, {255, 255, 255, 255});
    r.endFrame();
    const auto stats = r.lastFrameStats();
    EXPECT_EQ(stats.drawCalls, 1);
    r.beginFrame();
    EXPECT_EQ(r.currentStats().drawCalls, 0);
    EXPECT_TRUE(gltest::near(gltest::readPixel(500, 500), {0, 0, 0, 255}));
    EXPECT_EQ(r.lastFrameStats().drawCalls, 1);
}

// The plain-colour path multiplies by a white texel: the vertex colour shows as given.
TEST_F(Batching, NullTextureDrawsTheVertexColour) {
    gltest::drawRect(nullptr, kPremul, 10, 10, 20, 20, {30, 60, 90, 255});
    EXPECT_TRUE(gltest::near(gltest::readPixel(15, 15), {30, 60, 90, 255}));
}

// Vertex colour multiplies the texel (tint and opacity of sprites ride on it).
TEST_F(Batching, VertexColourMultipliesTheTexel) {
    engine::Texture2D* t = gltest::makeTexture(1, 1, {{200, 100, 255, 255}});
    gltest::drawRect(t, kPremul, 10, 10, 20, 20, {255, 128, 0, 255});
    EXPECT_TRUE(gltest::near(gltest::readPixel(15, 15), {200, 50, 0, 255}));
    t->release();
}

}  // namespace
