// The engine's half of the side-by-side sprite benchmark (bench/vs_peer.sh runs it beside SDL2's
// own batched renderer doing the same work). Usage: sprites_vs_peer N FRAMES SYNC, with SYNC
// 0 none, 1 glFlush after each frame, 2 glFinish (every frame rasterised).
//
// The workload matches the peer's: a hidden 1024 x 768 window, one 32 x 32 opaque texture of
// (200, 120, 40) sampled nearest, N sprites placed by the C library's unseeded rand(), each frame
// every sprite moves along x (bouncing at the edges) and turns by one degree, then the screen is
// cleared to black, the sprites are drawn in one pass, the frame is presented and synced. The
// clock runs from before the first frame to after the last; the line printed is the mean.
//
// Here a frame is a whole game frame: the sprites are nodes of a running scene and the director's
// main loop draws and presents them. With --rss the peak resident size is printed as well.

#include <GLES2/gl2.h>
#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/director.h"
#include "engine/gl_view.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"
#include "engine/texture.h"

namespace {

constexpr int kWide = 1024, kHigh = 768, kSide = 32;

engine::Texture2D* makeTexture() {
    std::vector<uint8_t> pixels(kSide * kSide * 4);
    for (int i = 0; i < kSide * kSide; ++i) {
        pixels[i * 4 + 0] = 200;
        pixels[i * 4 + 1] = 120;
        pixels[i * 4 + 2] = 40;
        pixels[i * 4 + 3] = 255;
    }
    engine::Image image;
    image.initWithRGBA(kSide, kSide, pixels.data(), true);
    auto* t = new engine::Texture2D();
    t->initWithImage(image, "peer-square");
    t->setAliasTexParameters();
    t->autorelease();
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const char*> args;
    bool rss = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rss") == 0) rss = true;
        else args.push_back(argv[i]);
    }
    const int n = args.size() > 0 ? std::atoi(args[0]) : 10000;
    const int frames = args.size() > 1 ? std::atoi(args[1]) : 300;
    const int sync = args.size() > 2 ? std::atoi(args[2]) : 1;
    if (n < 0 || frames < 1) {
        std::fprintf(stderr, "usage: sprites_vs_peer N FRAMES SYNC [--rss]\n");
        return 2;
    }

    engine::testing::Headless h(true);
    if (!h.hasGL()) {
        std::fprintf(stderr, "no offscreen GL view\n");
        return 1;
    }
    engine::Texture2D* texture = makeTexture();
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);

    // x, y (top-left corner, y down, as the peer keeps them), speed along x, angle.
    std::vector<float> x(static_cast<size_t>(n) * 4);
    std::vector<engine::Sprite*> sprites(n);
    for (int i = 0; i < n; ++i) {
        x[4 * i] = static_cast<float>(std::rand() % kWide);
        x[4 * i + 1] = static_cast<float>(std::rand() % kHigh);
        x[4 * i + 2] = static_cast<float>(std::rand() % 200 - 100) / 60.0f;
        x[4 * i + 3] = static_cast<float>(std::rand() % 360);
        sprites[i] = engine::Sprite::createWithTexture(texture);
        layer->addChild(sprites[i]);
    }
    h.run(scene);

    const Uint64 frequency = SDL_GetPerformanceFrequency(), t0 = SDL_GetPerformanceCounter();
    for (int k = 0; k < frames; ++k) {
        for (int i = 0; i < n; ++i) {
            float* s = &x[4 * i];
            s[0] += s[2];
            if (s[0] < 0 || s[0] > kWide) s[2] = -s[2];
            s[3] += 1;
            // The peer rotates about the centre of the destination rectangle: the anchor.
            sprites[i]->setPosition(s[0] + kSide / 2, kHigh - (s[1] + kSide / 2));
            sprites[i]->setRotation(s[3]);
        }
        h.step(1);
        if (sync == 1) glFlush();
        else if (sync == 2) glFinish();
    }
    const Uint64 t1 = SDL_GetPerformanceCounter();
    const engine::Renderer::Stats stats = engine::Renderer::get().lastFrameStats();
    std::printf("renderer=engine sprites=%d frames=%d sync=%d ms_per_frame=%.3f draw_calls=%d quads=%d", n,
                frames, sync, static_cast<double>(t1 - t0) * 1000.0 / static_cast<double>(frequency) / frames,
                stats.drawCalls, stats.quads);
    if (rss) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf(" max_rss_kib=%ld", usage.ru_maxrss);
    }
    std::printf("\n");
    return 0;
}
