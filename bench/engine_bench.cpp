// Frame costs of the engine, headless on the offscreen GL view:
//   SpritesUnderActions/N  N sprites of one texture moving under actions: one whole frame
//                          (actions, updates, draw submission, swap) per iteration
//   SpritesUpdateOnly/N    the same frame without drawing
//   RendererQuads/N        the renderer alone: N quads queued and flushed, GL finished
//   FrameWithParticles     a level-like frame: 200 sprites and 6 particle systems
//   SceneReplace           a new scene of 100 sprites replacing the running one
// Counters: drawCalls and quads of the last drawn frame.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/plist.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"
#include "engine/texture.h"

namespace {

using engine::Vec2;

// Pictures the benchmarks load, written once into a scratch resources folder.
std::string g_dir;

// Does its work once per process: a filled g_dir marks it as done. Each benchmark calls it before
// loading any picture.
void prepareResources() {
    if (!g_dir.empty()) return;
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/tb-bench-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    g_dir = std::string(tmpl) + "/";
    const std::string& dir = g_dir;
    engine::FileUtils::get().setResourcesDir(dir);
    engine::FileUtils::get().setWritableDir(dir);
    engine::Image dot;
    dot.initWithSize(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &dot.data()[(y * 8 + x) * 4];
            // Doubled offsets keep the centre between pixels 3 and 4 in whole numbers: x = 0 gives
            // -7, x = 3 gives -1, x = 7 gives 7. A pixel at (1, 2) has 25 + 9 = 34 and is opaque;
            // (0, 3) has 49 + 1 = 50 and is transparent, as is the whole outer ring.
            const int dx = 2 * x - 7, dy = 2 * y - 7;
            const uint8_t a = dx * dx + dy * dy <= 49 ? 255 : 0;
            p[0] = 250; p[1] = 200; p[2] = 60; p[3] = a;
        }
    }
    dot.savePNG(dir + "dot.png", true);
    // The same pixels under the name that the particle dictionary asks for, so the sprites and the
    // particle systems name separate pictures.
    dot.savePNG(dir + "spark.png", true);
}

engine::PlistValue text(const std::string& s) { return engine::PlistValue::makeText(s); }

// A gravity-mode system of 200 particles living 2 s, fed continuously.
engine::ParticleSystem* makeParticles(Vec2 at) {
    engine::PlistValue d = engine::PlistValue::makeDict();
    const std::pair<const char*, const char*> values[] = {
        {"maxParticles", "200"}, {"duration", "-1"}, {"particleLifespan", "2"},
        {"particleLifespanVariance", "0.5"}, {"angle", "90"}, {"angleVariance", "30"},
        {"speed", "120"}, {"speedVariance", "30"}, {"gravityx", "0"}, {"gravityy", "-80"},
        {"emitterType", "0"}, {"startParticleSize", "16"}, {"startParticleSizeVariance", "4"},
        {"finishParticleSize", "4"}, {"startColorRed", "1"}, {"startColorGreen", "0.8"},
        {"startColorBlue", "0.2"}, {"startColorAlpha", "1"}, {"finishColorRed", "1"},
        {"finishColorGreen", "1"}, {"finishColorBlue", "1"}, {"finishColorAlpha", "0"},
        {"blendFuncSource", "770"}, {"blendFuncDestination", "1"}, {"textureFileName", "spark.png"}};
    for (const auto& v : values) d.set(v.first, text(v.second));
    engine::ParticleSystem* p = engine::ParticleSystem::createWithDictionary(d, "bench.plist");
    p->setPosition(at);
    return p;
}

// A scene whose one layer holds n sprites of "dot.png" spread over the screen, each moving back
// and forth forever.
engine::Scene* spriteScene(int n, bool moving) {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < n; ++i) {
        engine::Sprite* s = engine::Sprite::create("dot.png");
        s->setPosition(static_cast<float>(engine::random32() % 1024), static_cast<float>(engine::random32() % 768));
        if (moving) {
            // The sideways step runs from -20 (remainder 0) to 19 (remainder 39). The second move
            // undoes the first, so a sprite is back at its start after 1 s and long runs do not
            // drift off the screen.
            const Vec2 step(static_cast<float>(engine::random32() % 40) - 20.0f, 30.0f);
            s->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveBy::create(0.5f, step), engine::MoveBy::create(0.5f, -step))));
        }
        layer->addChild(s);
    }
    return scene;
}

// Takes the figures of one frame, not an average, so it must run after the timing loop has drawn
// something.
void reportStats(benchmark::State& state) {
    const auto stats = engine::Renderer::get().lastFrameStats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
}

void SpritesUnderActions(benchmark::State& state) {
    prepareResources();
    // The library may call this function several times while it looks for an iteration count;
    // reseeding gives each call the same layout and steps.
    engine::seedRandom(7);
    engine::testing::Headless h(true);
    if (!h.hasGL()) {
        // Marks the run as skipped; the return is still needed, because SkipWithError does not
        // leave the function.
        state.SkipWithError("no offscreen GL view");
        return;
    }
    h.run(spriteScene(static_cast<int>(state.range(0)), true));
    // Two frames run untimed, so first-frame costs stay out of the measurement.
    h.step(2);
    for (auto _ : state) h.step(1);
    reportStats(state);
    // Counts sprites rather than frames: 50 iterations with 1000 sprites make 50000 items, so
    // rates can be compared across sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SpritesUnderActions)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void SpritesUpdateOnly(benchmark::State& state) {
    prepareResources();
    engine::seedRandom(7);
    // No GL view is requested, so there is no check for one and no draw counters are reported. The
    // seed matches SpritesUnderActions, which makes the difference between the two the cost of
    // drawing.
    engine::testing::Headless h(false);
    h.run(spriteScene(static_cast<int>(state.range(0)), true));
    h.step(2);
    for (auto _ : state) h.step(1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SpritesUpdateOnly)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void RendererQuads(benchmark::State& state) {
    prepareResources();
    engine::testing::Headless h(true);
    if (!h.hasGL()) {
        state.SkipWithError("no offscreen GL view");
        return;
    }
    engine::Texture2D* t = engine::TextureCache::get().addImage("dot.png");
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::Quad> quads(n);
    for (int i = 0; i < n; ++i) {
        // Lays the quads out in rows of 128, 8 units apart: i = 130 lands at x = 16, y = 8. The
        // grid would start again at the first row from i = 12288, which the largest size
        // registered below, 10000, does not reach.
        const float x = static_cast<float>(i % 128) * 8.0f, y = static_cast<float>(i / 128 % 96) * 8.0f;
        // Corners go low y first, left before right, in opaque white. The last texture coordinate
        // runs against y: 1 on the low edge, 0 on the high one.
        quads[i] = {{x, y, 255, 255, 255, 255, 0, 1}, {x + 8, y, 255, 255, 255, 255, 1, 1},
                    {x, y + 8, 255, 255, 255, 255, 0, 0}, {x + 8, y + 8, 255, 255, 255, 255, 1, 0}};
    }
    engine::Renderer& r = engine::Renderer::get();
    for (auto _ : state) {
        r.beginFrame();
        // One call per quad, as sprites submit them.
        for (const engine::Quad& q : quads) r.drawQuads(t, engine::BlendFunc::ALPHA_PREMULTIPLIED, &q, 1);
        r.endFrame();
        // GL may queue commands and return early; waiting here charges the drawing to the
        // iteration that issued it.
        glFinish();
    }
    reportStats(state);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(RendererQuads)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void FrameWithParticles(benchmark::State& state) {
    prepareResources();
    engine::seedRandom(11);
    engine::testing::Headless h(true);
    if (!h.hasGL()) {
        state.SkipWithError("no offscreen GL view");
        return;
    }
    engine::Scene* scene = spriteScene(200, true);
    // spriteScene adds exactly one child to the scene, its layer, so the front child is the one
    // holding the sprites.
    engine::Node* layer = scene->getChildren().front();
    // The systems stand 160 units apart, at x = 100, 260 and so on up to 900.
    for (int i = 0; i < 6; ++i) layer->addChild(makeParticles(Vec2(100.0f + 160.0f * i, 300.0f)), 10);
    h.run(scene);
    h.runFor(2.0);  // let the systems fill up
    for (auto _ : state) h.step(1);
    reportStats(state);
}
BENCHMARK(FrameWithParticles)->Unit(benchmark::kMicrosecond);

void SceneReplace(benchmark::State& state) {
    prepareResources();
    engine::seedRandom(3);
    engine::testing::Headless h(true);
    if (!h.hasGL()) {
        state.SkipWithError("no offscreen GL view");
        return;
    }
    // A first scene runs before timing starts, so even the first timed iteration replaces a
    // running one.
    h.run(spriteScene(100, true));
    h.step(1);
    for (auto _ : state) {
        // Building the new scene, with its 100 sprites and their actions, is part of the timed
        // work.
        engine::Director::get().replaceScene(spriteScene(100, true));
        h.step(1);  // the replace applies before this frame's draw
    }
    reportStats(state);
}
BENCHMARK(SceneReplace)->Unit(benchmark::kMicrosecond);

// Nothing to remove when no benchmark ran, for example when a filter matched none. The files go
// first because rmdir removes only an empty folder. g_dir keeps its value, so prepareResources
// would not write the pictures again after this.
void removeResources() {
    if (g_dir.empty()) return;
    for (const char* name : {"dot.png", "spark.png"}) unlink((g_dir + name).c_str());
    rmdir(g_dir.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // Initialize takes the flags it knows out of argv; whatever remains is reported as
    // unrecognized and ends the program before any folder is made.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    removeResources();
    return 0;
}
