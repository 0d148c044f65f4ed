// Particle systems on a real offscreen GL context: one draw call for all particles, and the
// pixels land where the position type says.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "engine/particles.h"
#include "engine/plist.h"
#include "engine/random.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "test_gl_support.h"

using namespace engine;

namespace {

// Runs particle systems for a fixed number of 1/60 s steps, then draws them and checks either the
// renderer's counters or pixels read back from an offscreen texture. Most tests build their system
// from a dictionary with one helper, move it, visit it between begin and end of the texture, and
// read single pixels with another helper. Updates come before the draw, since particles are
// emitted by stepping time and not by visiting.
constexpr float kFrame = 1.0f / 60.0f;

class ParticlesDraw : public gltest::GLFixture {
protected:
    void SetUp() override {
        GLFixture::SetUp();
        // A fixed seed makes each run emit the same particles; TearDown goes back to system
        // randomness so the seed does not carry over into other tests.
        seedRandom(7);
        writePNG("e1b_dot.png", 4, 4, std::vector<Color4B>(16, Color4B(255, 255, 255, 255)));
    }
    void TearDown() override {
        // Autoreleased objects go first, before GLFixture::TearDown runs.
        AutoreleasePool::drain();
        useSystemRandom();
        GLFixture::TearDown();
    }
    // Still, opaque white 8 x 8 particles drawn with the premultiplied blend.
    ParticleSystem* still(int maxParticles, const std::map<std::string, std::string>& changes = {}) {
        std::map<std::string, std::string> keys = {
            {"maxParticles", std::to_string(maxParticles)},
            {"particleLifespan", "10"},
            {"duration", "-1"},
            {"startParticleSize", "8"},
            {"finishParticleSize", "-1"},
            {"startColorRed", "1"},
            {"startColorGreen", "1"},
            {"startColorBlue", "1"},
            {"startColorAlpha", "1"},
            {"finishColorRed", "1"},
            {"finishColorGreen", "1"},
            {"finishColorBlue", "1"},
            {"finishColorAlpha", "1"},
            {"blendFuncSource", "1"},
            {"blendFuncDestination", "771"},
            {"textureFileName", "e1b_dot.png"}};
        // A change replaces the default of the same key, or adds the key if the defaults lack it.
        for (const auto& [k, v] : changes) keys[k] = v;
        PlistValue d = PlistValue::makeDict();
        for (const auto& [k, v] : keys) d.set(k, PlistValue::makeText(v));
        return ParticleSystem::createWithDictionary(d, "still.plist");
    }
    static Color4B pixel(RenderTexture* rt, int x, int yFromBottom) {
        // The RefPtr holds its own reference, so the one that came with newImage is given back at
        // once and the image goes when the function returns.
        RefPtr<Image> img(rt->newImage());
        img->release();
        // Image rows count from the top while the tests count from the bottom: in a texture 64
        // high, yFromBottom 32 reads row 31.
        return img->pixelAt(x, rt->pixelsHigh() - 1 - yFromBottom);
    }
};

TEST_F(ParticlesDraw, AllParticlesGoOutInOneDrawCall) {
    RefPtr<ParticleSystem> s = still(30);
    // 600 frames are 10 s, one whole lifespan, in which 30 particles at 30 per 10 s have all come
    // out.
    for (int i = 0; i < 600; ++i) s->update(kFrame);
    ASSERT_EQ(s->getParticleCount(), 30u);
    // Anything still queued is sent before the first reading, so the difference below holds this
    // system's quads alone. The second flush is needed for the same count: it sends the quads that
    // visit queued.
    Renderer::get().flush();
    const Renderer::Stats before = Renderer::get().currentStats();
    s->visit(Renderer::get(), AffineTransform::identity());
    Renderer::get().flush();
    const Renderer::Stats after = Renderer::get().currentStats();
    EXPECT_EQ(after.drawCalls - before.drawCalls, 1);
    EXPECT_EQ(after.quads - before.quads, 30);
}

TEST_F(ParticlesDraw, FreeParticlesStayWhereTheyWereEmitted) {
    RefPtr<RenderTexture> rt = RenderTexture::create(64, 64);
    RefPtr<ParticleSystem> s = still(10);
    s->setPosition(16, 32);
    // 2 s of emission at 10 per 10 s, all of it at x = 16.
    for (int i = 0; i < 120; ++i) s->update(kFrame);
    // Stopping ends emission but leaves the particles already out, which the draw below still
    // shows.
    s->stopSystem();
    // An 8 pixel particle at x = 16 covers about 12 to 20, so a move of 32 leaves no overlap
    // between the old and the new place.
    s->setPosition(48, 32);
    rt->begin();
    rt->visitNode(s.get());
    rt->end();
    EXPECT_TRUE(gltest::near(pixel(rt.get(), 16, 32), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(gltest::near(pixel(rt.get(), 48, 32), Color4B(0, 0, 0, 0)));
}

TEST_F(ParticlesDraw, GroupedParticlesMoveWithTheSystem) {
    RefPtr<RenderTexture> rt = RenderTexture::create(64, 64);
    RefPtr<ParticleSystem> s = still(10);
    // Set before the first update, so it holds for each particle emitted. The move is the same as
    // in the free case, with the two expected pixels swapped.
    s->setPositionType(ParticleSystem::PositionType::Grouped);
    s->setPosition(16, 32);
    for (int i = 0; i < 120; ++i) s->update(kFrame);
    s->setPosition(48, 32);
    rt->begin();
    rt->visitNode(s.get());
    rt->end();
    EXPECT_TRUE(gltest::near(pixel(rt.get(), 16, 32), Color4B(0, 0, 0, 0)));
    EXPECT_TRUE(gltest::near(pixel(rt.get(), 48, 32), Color4B(255, 255, 255, 255)));
}

// A half-transparent red particle over opaque black shows half red whatever pair the file names:
// the colour is premultiplied for the pairs that take the source as it is (ONE), and left
// straight for those that multiply it by its alpha themselves (SRC_ALPHA), so alpha never
// counts twice.
struct ParticleBlendCase {
    const char* name;
    // Kept as text because the values go straight into the dictionary, whose entries are all text.
    const char* source;
    const char* destination;
};

// googletest finds this overload by the argument's type and prints the name instead of the raw
// bytes.
void PrintTo(const ParticleBlendCase& c, std::ostream* os) { *os << c.name; }

class ParticleBlends : public ParticlesDraw, public ::testing::WithParamInterface<ParticleBlendCase> {};

TEST_P(ParticleBlends, HalfAlphaShowsHalfTheColour) {
    const ParticleBlendCase& c = GetParam();
    RefPtr<RenderTexture> rt = RenderTexture::create(16, 16);
    rt->clear(0, 0, 0, 1);
    // Two at most, one every 0.5 s, each living 1 s: after 40 frames exactly one is out.
    RefPtr<ParticleSystem> s = still(2, {{"particleLifespan", "1"}, {"startColorGreen", "0"}, {"startColorBlue", "0"},
                                         {"startColorAlpha", "0.5"}, {"finishColorGreen", "0"},
                                         {"finishColorBlue", "0"}, {"finishColorAlpha", "0.5"},
                                         {"blendFuncSource", c.source},
                                         {"blendFuncDestination", c.destination}});
    s->setPosition(8, 8);
    for (int i = 0; i < 40; ++i) s->update(kFrame);
    // A second particle on the same spot would add its own red, and the additive pairs would then
    // show full red instead of half.
    ASSERT_EQ(s->getParticleCount(), 1u);
    rt->begin();
    rt->visitNode(s.get());
    rt->end();
    const Color4B got = pixel(rt.get(), 8, 8);
    // Each pair should give 0.5 x 255 = 127.5 over black, whether the half comes from the
    // premultiplied colour or from the blend; 3 leaves room for rounding.
    EXPECT_NEAR(got.r, 128, 3) << c.name;
    EXPECT_EQ(got.g, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ParticleBlends,
    ::testing::Values(ParticleBlendCase{"premultiplied", "1", "771"},
                      ParticleBlendCase{"additive_one", "1", "1"},
                      ParticleBlendCase{"additive_src_alpha", "770", "1"},
                      ParticleBlendCase{"straight", "770", "771"}),
    [](const ::testing::TestParamInfo<ParticleBlendCase>& i) { return std::string(i.param.name); });

TEST_F(ParticlesDraw, InvisibleSystemDrawsNothingButKeepsRunning) {
    RefPtr<RenderTexture> rt = RenderTexture::create(64, 64);
    RefPtr<ParticleSystem> s = still(10);
    s->setPosition(32, 32);
    s->setVisible(false);
    // Updates go on while hidden, so the count must grow although the visit below leaves the
    // texture clear.
    for (int i = 0; i < 120; ++i) s->update(kFrame);
    EXPECT_GT(s->getParticleCount(), 0u);
    rt->begin();
    rt->visitNode(s.get());
    rt->end();
    EXPECT_TRUE(gltest::near(pixel(rt.get(), 32, 32), Color4B(0, 0, 0, 0)));
}

TEST_F(ParticlesDraw, BrokenSystemDrawsNothing) {
    RefPtr<RenderTexture> rt = RenderTexture::create(8, 8);
    // A plist that does not exist still yields an object, which must take update and visit like a
    // working one.
    RefPtr<ParticleSystem> s = ParticleSystem::create("e1b_not_there.plist");
    s->update(kFrame);
    rt->begin();
    rt->visitNode(s.get());
    rt->end();
    EXPECT_TRUE(gltest::near(pixel(rt.get(), 4, 4), Color4B(0, 0, 0, 0)));
}

}  // namespace
