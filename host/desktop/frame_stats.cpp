/*
 * Gathers the cost of each frame and turns it into the text printed for a run. addFrame() appends
 * to four parallel vectors, so one index means the same frame in all of them, and it tracks the
 * slowest frame as it goes. report() runs summarize() over each vector; the two free functions
 * read CPU time and peak memory from the system.
 */
#include "host/desktop/frame_stats.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace desktop {

void FrameStats::addFrame(double updateSeconds, double drawSeconds, int drawCalls, int quads,
                          const std::string& sceneSetUp)
{
    // Runs before the push, so update_.size() is the index this frame is about to get. The empty
    // test keeps worst_ from indexing empty vectors, and the strict comparison keeps the earliest
    // of equally slow frames.
    if (update_.empty() || updateSeconds + drawSeconds > update_[worst_] + draw_[worst_]) {
        worst_ = update_.size();
        worstSetUp_ = sceneSetUp;
    }
    update_.push_back(updateSeconds);
    draw_.push_back(drawSeconds);
    drawCalls_.push_back(drawCalls);
    quads_.push_back(quads);
}

// Takes a copy because it sorts: the members must stay in frame order for worst_ to remain valid.
FrameStats::Summary FrameStats::summarize(std::vector<double> values)
{
    Summary s;
    if (values.empty()) {
        return s;
    }
    std::sort(values.begin(), values.end());
    double sum = 0.0;
    for (double v : values) {
        sum += v;
    }
    s.mean = sum / static_cast<double>(values.size());
    // The rank counts from 1, hence the - 1 below: 150 values give ceil(148.5) = 149, index 148.
    size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
    s.p99 = values[std::max<size_t>(rank, 1) - 1];
    s.max = values.back();
    return s;
}

std::string FrameStats::report(size_t textures, size_t textureBytes, long peakKiB) const
{
    const Summary up = summarize(update_);
    const Summary dr = summarize(draw_);
    const Summary calls = summarize(drawCalls_);
    const Summary quads = summarize(quads_);
    std::string worst = "worst frame: none\n";
    if (!update_.empty()) {
        char line[512];
        std::snprintf(line, sizeof line, "worst frame: %.3f ms (frame %zu: update %.3f + draw %.3f), %s%s\n",
                      (update_[worst_] + draw_[worst_]) * 1e3, worst_ + 1, update_[worst_] * 1e3,
                      draw_[worst_] * 1e3, worstSetUp_.empty() ? "no scene set up" : "set-up of ",
                      worstSetUp_.c_str());
        worst = line;
    }
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer,
                  "frames: %zu\n"
                  "update ms/frame: mean %.3f p99 %.3f max %.3f\n"
                  "draw ms/frame: mean %.3f p99 %.3f max %.3f\n"
                  "%s"
                  "draw calls/frame: mean %.1f max %.0f\n"
                  "quads/frame: mean %.1f max %.0f\n"
                  "textures: %zu (%.1f MiB)\n"
                  "peak resident memory: %.1f MiB\n",
                  frames(), up.mean * 1e3, up.p99 * 1e3, up.max * 1e3, dr.mean * 1e3, dr.p99 * 1e3,
                  dr.max * 1e3, worst.c_str(), calls.mean, calls.max, quads.mean, quads.max, textures,
                  static_cast<double>(textureBytes) / (1024.0 * 1024.0),
                  static_cast<double>(peakKiB) / 1024.0);
    return buffer;
}

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Time spent blocked or in other threads is not counted; only differences between two readings
    // are useful.
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, so it is returned unconverted.
    return usage.ru_maxrss;
}

}  // namespace desktop
