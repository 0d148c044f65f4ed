// Per-frame figures for --stats: CPU time of the update and draw halves, draw calls and quads.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace desktop {

class FrameStats {
public:
    // One engine frame: CPU seconds of its update and of its draw, what the renderer sent, and
    // the layer class of the scene the frame set up ("" when it set up none).
    void addFrame(double updateSeconds, double drawSeconds, int drawCalls, int quads,
                  const std::string& sceneSetUp = std::string());
    size_t frames() const { return update_.size(); }

    struct Summary {
        double mean = 0.0, p99 = 0.0, max = 0.0;
    };
    // Over every frame so far; all zero without frames. p99: the value 99 % of frames stay at or
    // below (nearest rank).
    static Summary summarize(std::vector<double> values);

    // The report printed at the end of a run; textures and memory come from the caller.
    std::string report(size_t textures, size_t textureBytes, long peakResidentKiB) const;

private:
    std::vector<double> update_, draw_, drawCalls_, quads_;
    size_t worst_ = 0;         // the frame with the longest update + draw
    std::string worstSetUp_;   // the scene that frame set up, if any
};

// CPU time used by the calling thread, in seconds.
double threadCpuSeconds();
// Peak resident memory of the process in KiB (getrusage).
long peakResidentKiB();

}  // namespace desktop
