// What both desktop modes share: boots the game as a device host does, runs timed frames, and
// answers the replay's shot and dump requests.
#pragma once

#include <string>

#include "host/desktop/frame_stats.h"
#include "host/desktop/options.h"
#include "host/desktop/trace.h"

namespace desktop {

// What a finger does, for GameHost::touch.
enum class TouchPhase { Down, Move, Up, Cancel };

// One per run, on the frame-loop thread; owns the trace file and the frame figures.
class GameHost {
public:
    // Folders, seed and language from the options, and the trace file (opened before anything
    // runs, so it sees every event). False with `error` set when the trace cannot be written.
    bool configure(const Options& options, std::string& error);

    // Library load, then renderer start with the surface size in pixels: the game launches.
    // A window made before is used; without one an offscreen view is made.
    void boot(int width, int height);

    // One engine frame of dt seconds, then the draw of the running scene (not with --no-draw).
    // Skipped while paused. Update and draw are timed separately for --stats.
    void frame(float dt);

    // The host's background and foreground steps; repeated calls are ignored.
    void pause();
    void resume();
    bool paused() const { return paused_; }

    // Touches in design units (origin bottom left), handed to the game as view pixels.
    void touch(TouchPhase phase, int id, double x, double y);

    // What the screen shows now, as an RGB PNG at the design size. False with `error` set when
    // there is no GL context or the file cannot be written.
    bool saveShot(const std::string& path, std::string& error);
    // The node tree of the scene the game is in, as the engine's one-line JSON dump.
    std::string dump() const;

    // Closes the trace. False with `error` set when the trace could not be written completely.
    bool finish(std::string& error);
    // The --stats report of the run so far.
    std::string statsReport() const;

private:
    void draw();

    FrameStats stats_;
    TraceWriter trace_;
    bool paused_ = false;
    bool traceOpen_ = false;
    bool drawFrames_ = true;
};

// Writes bytes to a file (created or truncated). False with `error` set on failure.
bool writeWholeFile(const std::string& path, const void* data, size_t size, std::string& error);

}  // namespace desktop
