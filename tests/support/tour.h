// The screenshot tour: a playthrough run with TB_TOUR_DIR set writes its inputs as a replay the
// desktop host plays (README "Desktop host"), with shot lines where the body asks for them and
// the scenes and sounds the run produced, frame by frame, as the trace of the host must repeat
// them. scripts/record-tour runs every playthrough so; scripts/screens plays the replays.
#pragma once

#include <string>

#include "tests/support/game_driver.h"

namespace tbtest {

// When TB_TOUR_DIR names a folder and the test passed, writes the driver's inputs since its boot
// as "<TB_TOUR_DIR>/<name>.replay" on destruction, with the scenes and sounds of the run. Make it
// before the events are first cleared (it reads the history). Without TB_TOUR_DIR it does nothing.
class TourRecording {
public:
    TourRecording(GameDriver& driver, std::string name, std::string about);
    ~TourRecording();
    TourRecording(const TourRecording&) = delete;
    TourRecording& operator=(const TourRecording&) = delete;

private:
    struct Impl;
    Impl* impl_;
};

// A shot of the screen `later` seconds from now, in the tour being recorded ("06-opening"
// gives 06-opening.png). Nothing when no tour is recorded.
inline void tourShot(GameDriver& d, const std::string& name, double later = 0.0)
{
    d.replayShot(name, later);
}

// The lines a recorded replay expects of the host's trace ("# expect FRAME KIND DETAILS").
constexpr const char* kExpectPrefix = "# expect ";

}  // namespace tbtest
