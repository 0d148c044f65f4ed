#include <cstdio>
#include <string>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/gl_view.h"
#include "host/desktop/game_host.h"
#include "host/desktop/runs.h"

namespace desktop {

float cappedFrameTime(double measuredSeconds)
{
    if (!(measuredSeconds > 0.0)) {
        return 0.0f;
    }
    return static_cast<float>(measuredSeconds < kMaxFrameSeconds ? measuredSeconds : kMaxFrameSeconds);
}

int endRun(GameHost& host, const Options& options, int rc)
{
    std::string error;
    if (!host.finish(error)) {
        std::fprintf(stderr, "tindlebrook: %s\n", error.c_str());
        rc = rc != 0 ? rc : 1;
    }
    if (options.stats) {
        std::FILE* out = options.replay == "-" ? stderr : stdout;
        std::fputs(host.statsReport().c_str(), out);
        std::fflush(out);
    }
    // The scene ends (its exit steps run) before the sound device and the GL context go.
    engine::Director::get().reset();
    engine::Audio::get().shutdown();
    engine::Director::get().setGLView(nullptr);
    // SDL itself stays up until the process ends: quitting it after the offscreen driver's
    // window is gone leaks inside SDL.
    engine::GLView::destroyCurrent();
    return rc;
}

}  // namespace desktop
