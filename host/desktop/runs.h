// The two ways the desktop host runs the game. Each returns the process exit code.
#pragma once

#include "host/desktop/options.h"

namespace desktop {

// No window and no sound device: exactly 1/60 s a frame, as fast as the machine allows, driven by
// the replay and ended by its quit, its end or --seconds. 0 on success, 1 on a malformed replay
// or a failed shot, dump or trace.
int runHeadless(const Options& options);

// A resizable window of 1024 x 768: one frame per display refresh with the measured frame time.
// Ends when the window is closed (or after --seconds). 0 on success, 1 without a window.
int runWindow(const Options& options);

// The measured time of a window frame as the game gets it: a stall (a hitch, a debugger, a
// dragged window) counts as kMaxFrameSeconds at most, so the game never jumps ahead.
constexpr double kMaxFrameSeconds = 0.1;
float cappedFrameTime(double measuredSeconds);

// Flushes the trace, prints --stats (to standard error when standard output carries dumps),
// ends the game and closes the window and sound device. Returns `rc`, or 1 when the trace failed.
class GameHost;
int endRun(GameHost& host, const Options& options, int rc);

}  // namespace desktop
