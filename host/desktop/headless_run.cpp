#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "host/desktop/game_host.h"
#include "host/desktop/replay.h"
#include "host/desktop/runs.h"
#include "jni/host_glue.h"

namespace desktop {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The frame before which an event at `seconds` applies: frame k starts at k / 60 s.
long frameAt(double seconds)
{
    return static_cast<long>(std::ceil(seconds * 60.0 - 1e-6));
}

class HeadlessRun {
public:
    HeadlessRun(GameHost& host, const Options& options)
        : host_(host), endFrame_(options.seconds > 0.0 ? frameAt(options.seconds) : -1)
    {
    }

    // Runs frames until `target` frames have run; false when the run must end first.
    bool runTo(long target)
    {
        while (frames_ < target) {
            if (endFrame_ >= 0 && frames_ >= endFrame_) {
                return false;
            }
            host_.frame(kFrame);
            ++frames_;
        }
        return true;
    }

    // Runs to the event's time and applies it. False when the run ends here (quit, the time
    // limit, or a failure, which sets `error`).
    bool play(const ReplayEvent& event, std::string& error)
    {
        const long at = frameAt(event.time);
        if (endFrame_ >= 0 && at > endFrame_) {
            runTo(endFrame_);
            return false;
        }
        if (!runTo(at)) {
            return false;
        }
        switch (event.type) {
        case ReplayEvent::Type::Down: host_.touch(TouchPhase::Down, event.id, event.x, event.y); break;
        case ReplayEvent::Type::Move: host_.touch(TouchPhase::Move, event.id, event.x, event.y); break;
        case ReplayEvent::Type::Up: host_.touch(TouchPhase::Up, event.id, event.x, event.y); break;
        case ReplayEvent::Type::Back: host::backKey(); break;
        case ReplayEvent::Type::Tilt:
            host::accelerometer(event.x, event.y, event.z, static_cast<double>(frames_) / 60.0);
            break;
        case ReplayEvent::Type::Pause: host_.pause(); break;
        case ReplayEvent::Type::Resume: host_.resume(); break;
        case ReplayEvent::Type::Banner: host::scaleMyView(event.text.c_str()); break;
        case ReplayEvent::Type::Shot:
            if (!host_.saveShot(event.text, error)) {
                error = "line " + std::to_string(event.line) + ": " + error;
                return false;
            }
            break;
        case ReplayEvent::Type::Dump: {
            std::string json = host_.dump();
            json += '\n';
            if (event.text == "-") {
                std::fwrite(json.data(), 1, json.size(), stdout);
                std::fflush(stdout);
            } else if (!writeWholeFile(event.text, json.data(), json.size(), error)) {
                error = "line " + std::to_string(event.line) + ": " + error;
                return false;
            }
            break;
        }
        case ReplayEvent::Type::Quit: return false;
        }
        return true;
    }

    // After the last event: on to --seconds, if given.
    void finish()
    {
        if (endFrame_ >= 0) {
            runTo(endFrame_);
        }
    }

private:
    GameHost& host_;
    long endFrame_;
    long frames_ = 0;
};

}  // namespace

int runHeadless(const Options& options)
{
    // Never a window, never a sound device, whatever the environment says.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Ctrl+C ends a headless run at once, also while it waits for a line on standard input
    // (SDL's handler would only queue a quit event that nobody reads). The trace is written
    // line by line, so it holds everything up to there.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

    std::ifstream file;
    std::istream* input = nullptr;
    if (options.replay == "-") {
        input = &std::cin;
    } else if (!options.replay.empty()) {
        file.open(options.replay);
        if (!file) {
            std::fprintf(stderr, "tindlebrook: cannot read the replay '%s'\n", options.replay.c_str());
            return 1;
        }
        // A file is checked whole before the game starts: a typo on the last line should not
        // cost a full run.
        ReplayReader check(file, options.replay);
        ReplayEvent event;
        while (check.next(event)) {
        }
        if (!check.error().empty()) {
            std::fprintf(stderr, "tindlebrook: %s\n", check.error().c_str());
            return 1;
        }
        file.clear();
        file.seekg(0);
        input = &file;
    }

    GameHost host;
    std::string error;
    if (!host.configure(options, error)) {
        std::fprintf(stderr, "tindlebrook: %s\n", error.c_str());
        return 1;
    }
    host.boot(1024, 768);

    HeadlessRun run(host, options);
    int rc = 0;
    bool ended = false;
    if (input != nullptr) {
        ReplayReader reader(*input, options.replay == "-" ? "<stdin>" : options.replay);
        ReplayEvent event;
        while (!ended) {
            if (!reader.next(event)) {
                if (!reader.error().empty()) {
                    std::fprintf(stderr, "tindlebrook: %s\n", reader.error().c_str());
                    rc = 1;
                    ended = true;
                }
                break;
            }
            if (!run.play(event, error)) {
                ended = true;
                if (!error.empty()) {
                    std::fprintf(stderr, "tindlebrook: %s\n", error.c_str());
                    rc = 1;
                }
            }
        }
    }
    if (!ended) {
        run.finish();
    }
    return endRun(host, options, rc);
}

}  // namespace desktop
