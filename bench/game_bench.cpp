// The real game on the headless engine with GL, as a host boots it, stepped at 1/60 s a frame:
//   game_bench churn [TRIPS]   TRIPS trips map -> level -> back key -> map, levels 1..12 in
//                              turn (default 300); resident memory on the map after each trip
//   game_bench setup [REPS]    the set-up frame of every level scene (the twelve levels and the
//                              oven), REPS entries each (default 5): wall time of the frame that
//                              builds the scene, median and worst
// Run it headless: SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./bench/game_bench churn

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include "PHASE11_PizzaMaker.h"
#include "engine/director.h"
#include "engine/gl_view.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "tests/support/game_driver.h"

namespace {

using engine::Vec2;
using tbtest::GameDriver;

constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kChurnLimitMiB = 40.0;
constexpr double kSetupLimitMs = 50.0;
constexpr size_t kFramesAfter = 30;  // 0.5 s: the length of the fades into the levels
// Quiet: the load average before the run is under this share of the cores (the renderer's
// threads and the picture workers then find cores of their own). The run itself raises it by
// several (the software renderer's threads), so the figure after it is shown, not judged.
constexpr double kQuietLoadShare = 0.5;

// Resident memory now (not the peak), from /proc/self/statm.
double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMiB;
}

// glibc's view of the heap: bytes in use, bytes free but kept, bytes in mmapped blocks.
struct Heap {
    double inUse, freeKept, mmapped;
};
Heap heapNow()
{
    const struct mallinfo2 m = mallinfo2();
    return {static_cast<double>(m.uordblks) / kMiB, static_cast<double>(m.fordblks) / kMiB,
            static_cast<double>(m.hblkhd) / kMiB};
}

// The machine's 1-minute load average (other processes' runnable threads), -1 when unknown.
double loadAverage()
{
    std::ifstream in("/proc/loadavg");
    double one = -1.0;
    in >> one;
    return one;
}

unsigned cores()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<unsigned>(n) : 1u;
}

GameDriver::Options withGL()
{
    GameDriver::Options options;
    options.gl = true;
    return options;
}

// Frame times and the scene each frame asked for, while a hook is on.
struct FrameLog {
    struct Frame {
        double wall, cpu;
        std::string built;  // the layer class of the scene that frame built, "" for none
        engine::TextureCache::LoadTimes pictures;  // what the frame spent loading pictures
    };
    std::vector<Frame> frames;
    engine::TextureCache::LoadTimes last;
    bool marks = std::getenv("GAME_BENCH_MARKS") != nullptr;

    void attach(GameDriver& d)
    {
        last = engine::TextureCache::get().loadTimes();
        d.setFrameHook([this](double wall, double cpu) {
            engine::Director& director = engine::Director::get();
            std::string built;
            if (director.lastSceneRequestFrame() == director.getFrameCount())
                built = director.lastSceneRequestClass();
            const engine::TextureCache::LoadTimes now = engine::TextureCache::get().loadTimes();
            engine::TextureCache::LoadTimes delta;
            delta.pictures = now.pictures - last.pictures;
            delta.decode = now.decode - last.decode;
            delta.wait = now.wait - last.wait;
            delta.upload = now.upload - last.upload;
            last = now;
            frames.push_back({wall, cpu, built, delta});
            if (marks && !built.empty()) {
                // For profilers: where the set-up frame lay on the monotonic clock (perf -k mono).
                timespec ts;
                clock_gettime(CLOCK_MONOTONIC, &ts);
                const double end = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
                std::fprintf(stderr, "mark %s %.6f %.6f\n", built.c_str(), end - wall, end);
            }
        });
    }
    // The frame that built `cls` (the last one, if several did); null when none.
    const Frame* setup(const std::string& cls) const
    {
        for (auto f = frames.rbegin(); f != frames.rend(); ++f)
            if (f->built == cls)
                return &*f;
        return nullptr;
    }
    // The frames after it, at most `count` (what a fade leaves for them to load).
    std::vector<const Frame*> after(const Frame* setupFrame, size_t count) const
    {
        std::vector<const Frame*> out;
        if (setupFrame == nullptr)
            return out;
        for (size_t i = static_cast<size_t>(setupFrame - frames.data()) + 1; i < frames.size() && out.size() < count; ++i)
            out.push_back(&frames[i]);
        return out;
    }
};

bool backToMap(GameDriver& d)
{
    // A level may still ignore the key while its own opening runs: ask again until it goes.
    for (int tries = 0; tries < 20; ++tries) {
        d.back();
        if (d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0))
            return true;
    }
    return false;
}

int churn(int trips)
{
    GameDriver d(withGL());
    if (!d.hasGL() || !d.goToLevelMap()) {
        std::fprintf(stderr, "game_bench: the level map did not come\n");
        return 1;
    }
    std::printf("trip  level  resident MiB on the map   (malloc: in use, free but kept, mmapped)\n");
    auto row = [](int trip, int level, double resident) {
        const Heap h = heapNow();
        std::printf("%4d  %5d  %8.1f            (%.1f, %.1f, %.1f)\n", trip, level, resident, h.inUse, h.freeKept,
                    h.mmapped);
    };
    row(0, 0, residentMiB());
    double at30 = 0.0, last = 0.0;
    for (int trip = 1; trip <= trips; ++trip) {
        const int level = (trip - 1) % 12 + 1;
        if (!d.enterLevel(level)) {
            std::fprintf(stderr, "game_bench: trip %d: level %d did not come\n", trip, level);
            return 1;
        }
        d.runFor(1.0);
        if (!backToMap(d)) {
            std::fprintf(stderr, "game_bench: trip %d: level %d did not go back to the map\n", trip, level);
            return 1;
        }
        last = residentMiB();
        if (trip == 30)
            at30 = last;
        if (trip <= 12 || trip % 30 == 0 || trip == trips)
            row(trip, level, last);
        std::fflush(stdout);
    }
    if (trips >= 30) {
        const double grew = last - at30;
        std::printf("resident after trip %d - after trip 30: %+.1f MiB (limit %.0f MiB): %s\n", trips, grew,
                    kChurnLimitMiB, grew <= kChurnLimitMiB ? "ok" : "OVER");
    }
    return 0;
}

// From the level map, through the pizza maker's rolling, to its Next button (the oven's set-up).
bool rollThePizza(GameDriver& d)
{
    auto* maker = dynamic_cast<PHASE11_PizzaMaker*>(d.layer());
    if (maker == nullptr)
        return false;
    const int settle = 7;  // a 0.1 s growth ends on its 7th step
    d.down(0, Vec2(512, 384));
    d.step();
    for (int i = 0; i < 40 && !maker->firstPassDone(); ++i) {
        d.move(0, Vec2(640, i % 2 ? 300.0f : 460.0f));
        d.step(settle);
    }
    d.up(0, Vec2(640, 300));
    d.step();
    d.down(0, Vec2(500, 430));
    d.step();
    for (int i = 0; i < 40 && !maker->secondPassDone(); ++i) {
        d.move(0, Vec2(i % 2 ? 450.0f : 570.0f, 430));
        d.step(settle);
    }
    d.up(0, Vec2(570, 430));
    d.step();
    d.runFor(0.6);
    return maker->secondPassDone();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

int setup(int reps)
{
    GameDriver d(withGL());
    if (!d.hasGL() || !d.goToLevelMap()) {
        std::fprintf(stderr, "game_bench: the level map did not come\n");
        return 1;
    }
    struct Row {
        explicit Row(std::string name) : scene(std::move(name)) {}
        std::string scene;
        std::vector<double> wall, cpu, busy;  // ms, one per entry; busy = cpu + waiting for workers
        std::vector<double> pictures, decode, wait, upload;
        std::vector<double> nextWall, nextBusy;  // the worst of the 30 frames after the set-up
        bool missed = false;            // an entry whose set-up frame was not seen
        void add(const FrameLog& log)
        {
            const FrameLog::Frame* f = log.setup(scene);
            if (f == nullptr) {
                missed = true;
                return;
            }
            double worstWall = 0.0, worstBusy = 0.0;
            for (const FrameLog::Frame* g : log.after(f, kFramesAfter)) {
                worstWall = std::max(worstWall, g->wall * 1e3);
                worstBusy = std::max(worstBusy, (g->cpu + g->pictures.wait) * 1e3);
            }
            nextWall.push_back(worstWall);
            nextBusy.push_back(worstBusy);
            wall.push_back(f->wall * 1e3);
            cpu.push_back(f->cpu * 1e3);
            busy.push_back((f->cpu + f->pictures.wait) * 1e3);
            pictures.push_back(static_cast<double>(f->pictures.pictures));
            decode.push_back(f->pictures.decode * 1e3);
            wait.push_back(f->pictures.wait * 1e3);
            upload.push_back(f->pictures.upload * 1e3);
        }
    };
    std::vector<Row> rows;
    for (int n = 1; n <= 12; ++n)
        rows.emplace_back(GameDriver::levelClass(n));
    rows.emplace_back("PHASE11_HotPizza");
    Row map("GARDEN_LEVEL_PHASE");  // on the way back, not a level

    const double loadBefore = loadAverage();
    FrameLog log;
    log.attach(d);
    for (int rep = 0; rep < reps; ++rep) {
        for (int n = 1; n <= 12; ++n) {
            log.frames.clear();
            if (!d.enterLevel(n)) {
                std::fprintf(stderr, "game_bench: level %d did not come\n", n);
                return 1;
            }
            if (n == 11) {
                rows[10].add(log);  // its fade and the first of the rolling
                if (!rollThePizza(d)) {
                    std::fprintf(stderr, "game_bench: the pizza did not roll out\n");
                    return 1;
                }
                log.frames.clear();
                d.tap(Vec2(950, 684));  // Next
                if (!d.waitForLayer("PHASE11_HotPizza", 2.0)) {
                    std::fprintf(stderr, "game_bench: the oven did not come\n");
                    return 1;
                }
            }
            d.runFor(0.5);
            rows[n == 11 ? 12 : n - 1].add(log);
            log.frames.clear();
            if (!backToMap(d)) {
                std::fprintf(stderr, "game_bench: level %d did not go back to the map\n", n);
                return 1;
            }
            d.runFor(0.5);
            map.add(log);
        }
    }
    d.setFrameHook(nullptr);

    const double loadAfter = loadAverage();
    const bool quiet = loadBefore < kQuietLoadShare * static_cast<double>(cores());
    std::printf("set-up frame of each scene, %d entries, ms (median, worst): wall time; cpu+wait = the game\n"
                "thread's CPU time plus the time it was blocked waiting for the picture workers (what the frame\n"
                "costs when the thread has a core); then the worst of the %zu frames after it (a fade loads\n"
                "the rest of the pictures there). Limit %.0f ms for both.\n",
                reps, kFramesAfter, kSetupLimitMs);
    std::printf("%-20s %8s %8s %8s %8s %8s %8s   %s\n", "scene", "wall", "worst", "cpu+wait", "worst", "next wall",
                "cpu+wait", "(median: pictures asked for; ms decoding on any thread, waiting, uploading)");
    bool allWall = true, allBusy = true;
    auto worstOf = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
    auto print = [&](const Row& row, bool counts) {
        const double worst = std::max(worstOf(row.wall), worstOf(row.nextWall));
        const double worstBusy = std::max(worstOf(row.busy), worstOf(row.nextBusy));
        const bool seen = !row.missed && !row.busy.empty();
        const bool okWall = seen && worst <= kSetupLimitMs;
        const bool okBusy = seen && worstBusy <= kSetupLimitMs;
        if (counts) {
            allWall = allWall && okWall;
            allBusy = allBusy && okBusy;
        }
        const bool ok = quiet ? okWall : okBusy;
        std::printf("%-20s %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f   (%3.0f, %5.1f, %4.1f, %4.1f)  %s\n", row.scene.c_str(),
                    median(row.wall), worstOf(row.wall), median(row.busy), worstOf(row.busy), worstOf(row.nextWall),
                    worstOf(row.nextBusy), median(row.pictures), median(row.decode), median(row.wait),
                    median(row.upload), !seen ? "NOT SEEN" : ok ? "ok" : "OVER");
    };
    for (const Row& row : rows)
        print(row, true);
    print(map, false);
    // Wall time is the verdict, but only a quiet machine gives it: on a loaded one the frame
    // waits for a core, and cpu+wait is the guide.
    std::printf("load average %.1f before, %.1f after, %u cores: %s\n", loadBefore, loadAfter, cores(),
                quiet ? "quiet, the verdict is wall time" : "loaded, wall time is no verdict (cpu+wait is the guide)");
    std::printf("every level scene within %.0f ms, set-up frame and the frames after it: wall %s, cpu+wait %s%s\n",
                kSetupLimitMs, allWall ? "yes" : "no", allBusy ? "yes" : "no", quiet ? "" : " (wall measured under load)");
    return 0;
}

// What a lost GL context costs with each choice, level by level: the CPU copies every texture
// would keep (the pictures' bytes) against the time to read them again from their files.
int context()
{
    GameDriver d(withGL());
    if (!d.hasGL() || !d.goToLevelMap()) {
        std::fprintf(stderr, "game_bench: the level map did not come\n");
        return 1;
    }
    std::printf("%-20s %9s %12s %14s %12s\n", "scene", "textures", "copies MiB", "reload ms", "kept MiB");
    for (int n = 1; n <= 12; ++n) {
        if (!d.enterLevel(n)) {
            std::fprintf(stderr, "game_bench: level %d did not come\n", n);
            return 1;
        }
        d.runFor(0.5);
        engine::TextureCache& cache = engine::TextureCache::get();
        const double copies = static_cast<double>(cache.textureBytes()) / kMiB;
        const size_t live = cache.textureCount();
        const auto start = std::chrono::steady_clock::now();
        engine::GLView::current()->recreateContext();
        const double ms = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e3;
        std::printf("%-20s %9zu %12.1f %14.1f %12.1f\n", GameDriver::levelClass(n).c_str(), live, copies, ms,
                    static_cast<double>(cache.keptBytes()) / kMiB);
        d.runFor(0.2);
        if (!backToMap(d)) {
            std::fprintf(stderr, "game_bench: level %d did not go back to the map\n", n);
            return 1;
        }
    }
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: game_bench churn [TRIPS] | setup [REPS] | context\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string mode = argv[1];
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    if (mode == "churn")
        return churn(count > 0 ? count : 300);
    if (mode == "setup")
        return setup(count > 0 ? count : 5);
    if (mode == "context")
        return context();
    return usage();
}
