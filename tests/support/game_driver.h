// The game driver for game suites: boots the game exactly as a host does (host glue, 1024 x 768)
// on the headless engine, with a fresh writable folder and seeded randomness, and steps exact
// 1/60 s frames through host::renderFrame. One driver at a time; it ends the game when destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/math.h"

namespace engine {
class Layer;
class MenuItem;
class Node;
class Scene;
}

namespace tbtest {

class GameDriver {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    struct Options {
        bool gl = false;                  // an offscreen GL view (frames drawn); off = faster
        bool drawFrames = true;           // with gl: false draws no frame (tests render themselves)
        bool boot = true;                 // false: call boot() yourself (e.g. after storing values)
        std::string deviceLanguage = "en";  // what the host reports as the device language
        uint32_t seed = 12345;            // engine randomness
    };

    GameDriver();
    explicit GameDriver(const Options& options);
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // host::libraryLoaded(nullptr), the device language, host::rendererStarted(1024, 768): the
    // launch step runs and the splash is on. Once per driver.
    void boot();
    bool booted() const { return booted_; }
    // The temporary writable folder of this driver (ends with '/'); removed with the driver.
    const std::string& writableDir() const { return writableDir_; }
    // True when a GL view exists, so frames are drawn.
    bool hasGL() const;

    // -- time: every frame is host::renderFrame(1/60 s) --
    void step(int frames = 1);
    // Whole frames until at least `seconds` have passed.
    void runFor(double seconds);
    // Steps until pred() holds (checked before each frame); false when the deadline passes first.
    bool runUntil(const std::function<bool()>& pred, double deadlineSeconds);
    // Until `layerClass` is the running layer and no transition runs.
    bool waitForLayer(const std::string& layerClass, double deadlineSeconds = 10.0);
    uint64_t frameCount() const;
    double totalTime() const;
    // Called after every frame step() runs, with the frame's wall-clock seconds and the CPU
    // seconds of this thread in it (benchmarks time frames with it; tests never do). Empty to stop.
    using FrameHook = std::function<void(double wallSeconds, double cpuSeconds)>;
    void setFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }

    // -- input, in design units (origin bottom left); finger = the host's pointer id --
    void down(int finger, const engine::Vec2& p);
    void move(int finger, const engine::Vec2& p);
    void up(int finger, const engine::Vec2& p);
    void cancel(int finger, const engine::Vec2& p);
    // down, one frame, up, one frame.
    void tap(const engine::Vec2& p);
    // A drag from a to b in `steps` moves, one frame each, then up.
    void drag(int finger, const engine::Vec2& a, const engine::Vec2& b, int steps = 10);
    void back();
    void tilt(double x, double y, double z);
    // The host's pause / resume; a second renderer start (GL context re-created).
    void pause();
    void resume();
    void restartRenderer();

    // -- the host's calls into the library (any thread in real life) --
    void scaleMyView(const char* text);
    void adColonyAdAvailable();
    void adColonyVideoShown();

    // -- observables --
    // The content scene (the outgoing one during a transition) and its layer.
    engine::Scene* scene() const;
    engine::Layer* layer() const;
    std::string layerClass() const;  // "" when none
    std::vector<engine::Node*> byTag(int tag) const;  // whole tree, draw order
    engine::Node* firstByTag(int tag) const;
    std::vector<engine::Node*> byTexture(const std::string& picture) const;
    std::vector<engine::Node*> byParticleFile(const std::string& file) const;
    // The first menu item showing `picture`, or null.
    engine::MenuItem* menuItemByTexture(const std::string& picture) const;
    std::string dump() const;
    // Centre of the node's content box in world (design) units.
    static engine::Vec2 worldCenter(const engine::Node* node);

    std::vector<engine::events::Event> events() const;
    std::vector<engine::events::Event> events(engine::events::Kind kind) const;
    // The details of every event of that kind, in order.
    std::vector<std::string> details(engine::events::Kind kind) const;
    std::vector<std::string> hostCalls() const;  // "<class> <method> <signature>[ <args>]"
    std::vector<std::string> logs() const;
    std::vector<std::string> sounds() const;     // effects played once ("<file>")
    std::vector<std::string> filesWritten() const;
    // Host calls whose method (second word) is `method`.
    int hostCallCount(const std::string& method) const;
    // Log lines equal to / containing `text`.
    int logCount(const std::string& text) const;
    bool logContains(const std::string& text) const;
    void clearEvents();

    // -- the road --
    // Splash -> title -> play button -> level map, through real taps. False when a screen does
    // not come in time.
    bool goToLevelMap();
    // From the level map (going there first when needed): tap card n (1..12) once it can be
    // tapped and wait for the level's layer class.
    bool enterLevel(int n);
    // The layer class of level n (1..12), "" otherwise.
    static std::string levelClass(int n);
    // Waits until the node's centre has held still for a few frames and the item (if a menu
    // item) can be hit there, then taps it. False when the deadline passes first.
    bool tapWhenSteady(const std::function<engine::Node*()>& find, double deadlineSeconds = 20.0);
    // Called with the node tapWhenSteady is about to tap (the visibility check looks at it);
    // null: none.
    void setBeforeSteadyTap(std::function<void(engine::Node*)> hook);

    // -- replays: the inputs of a run, as the desktop host plays them --
    // Every input is also kept as a replay line (README "Desktop host"), timed so the host hands
    // it to the game in the same frame: a host run with the same seed and language plays the same
    // game. Inputs a replay cannot carry (restartRenderer, the ad calls, a cancel) make the
    // replay unusable (replayComplete() false).
    // A `shot NAME.png` line `later` seconds from now (whole frames).
    void replayShot(const std::string& name, double later = 0.0);
    // A `quit` line now, after any shot still due (the host then runs the frames this driver
    // ran, or to the last shot).
    void replayQuit();
    // A comment line ("# text").
    void replayComment(const std::string& text);
    const std::vector<std::string>& replayLines() const { return replay_; }
    bool replayComplete() const { return replayOk_; }
    // Frames this driver asked the host glue for (the host's replay clock: it runs on while
    // paused, unlike frameCount()).
    uint64_t hostFrames() const { return hostFrames_; }

private:
    void record(const std::string& event);
    void recordAt(uint64_t frame, const std::string& event);
    void recordTouch(const char* kind, int finger, const engine::Vec2& p);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    Options options_;
    std::string writableDir_;
    FrameHook frameHook_;
    bool booted_ = false;
    uint64_t hostFrames_ = 0;
    std::function<void(engine::Node*)> beforeSteadyTap_;
    bool replayOk_ = true;
    std::vector<std::string> replay_;
    std::vector<std::pair<uint64_t, std::string>> pendingShots_;  // (host frame, line), in order
};

}  // namespace tbtest
