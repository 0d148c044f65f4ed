#include "tests/support/game_driver.h"

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "Globals.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/storage.h"
#include "engine/testing/headless.h"
#include "jni/host_glue.h"

namespace tbtest {

// Owned through impl_, which is destroyed after the destructor body has run, so the engine still
// exists while the host is being shut down.
struct GameDriver::Impl {
    explicit Impl(bool gl) : headless(gl) {}
    engine::testing::Headless headless;
};

namespace {

// mkdtemp overwrites the six X's in place, hence the writable, null-terminated copy of the
// pattern. Without TMPDIR the pattern is /tmp/tb-game-XXXXXX. A failure gives an empty string,
// which the destructor checks for.
std::string makeTempDir()
{
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/tb-game-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        return std::string();
    }
    return std::string(buffer.data()) + "/";
}

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

engine::Vec2 toView(const engine::Vec2& design)
{
    return engine::Director::get().convertToUI(design);
}

// Delivers one finger as arrays of length one, the form the host glue takes, after turning the
// design point into view coordinates. The down, move, up and cancel methods differ just in the
// function they pass.
void touch(void (*deliver)(int, const int*, const float*, const float*), int finger, const engine::Vec2& p)
{
    engine::Vec2 v = toView(p);
    int ids[1] = {finger};
    float xs[1] = {v.x};
    float ys[1] = {v.y};
    deliver(1, ids, xs, ys);
}

}  // namespace

GameDriver::GameDriver() : GameDriver(Options()) {}

GameDriver::GameDriver(const Options& options) : impl_(std::make_unique<Impl>(options.gl)), options_(options)
{
    writableDir_ = makeTempDir();
    engine::FileUtils::get().setWritableDir(writableDir_);
    engine::Storage::get().reload();
    engine::seedRandom(options.seed);
    resetGlobals();
    engine::events::clearHistory();
    // With gl the headless engine made the view already; without it, no view is made.
    host::setMakesOffscreenView(false);
    impl_->headless.setDrawing(options.drawFrames);
    if (options.boot) {
        boot();
    }
}

GameDriver::~GameDriver()
{
    // The game is ended before its writable folder is deleted below. The two calls after this one
    // undo process-wide settings made by the constructor, which would otherwise carry over to the
    // next driver.
    host::shutdownForTests();
    host::setMakesOffscreenView(true);
    engine::useSystemRandom();
    // Empty when no folder could be made, so there is nothing to remove. The error_code overload
    // keeps a failed removal from throwing out of the destructor.
    if (!writableDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(writableDir_, ignored);
    }
}

void GameDriver::boot()
{
    // Makes a repeated call harmless; goToLevelMap() relies on this and calls boot() without
    // asking whether the constructor did.
    if (booted_) {
        return;
    }
    booted_ = true;
    host::libraryLoaded(nullptr);
    host::setDeviceLanguage(options_.deviceLanguage);
    host::rendererStarted(1024, 768);
}

bool GameDriver::hasGL() const
{
    return impl_->headless.hasGL();
}

void GameDriver::step(int frames)
{
    for (int i = 0; i < frames; ++i) {
        if (!frameHook_) {
            host::renderFrame(FRAME);
            ++hostFrames_;
            continue;
        }
        const double cpu = threadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        host::renderFrame(FRAME);
        ++hostFrames_;
        frameHook_(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                   threadCpuSeconds() - cpu);
    }
}

// For example, 0.5 s is exactly 30 frames, while 0.51 s is 30.6 and becomes 31.
void GameDriver::runFor(double seconds)
{
    // Whole frames, at least `seconds` (a float error of a millionth of a frame is no frame).
    const int frames = static_cast<int>(std::ceil(seconds * 60.0 - 1e-6));
    step(std::max(frames, 0));
}

bool GameDriver::runUntil(const std::function<bool()>& pred, double deadlineSeconds)
{
    // Rounds to the nearest frame: 6.0 s is 360 frames. The loop then checks pred 361 times, once
    // before each frame and once after the last, so a deadline of 0 still gets one check and no
    // frame.
    const int frames = static_cast<int>(deadlineSeconds * 60.0 + 0.5);
    for (int i = 0; i <= frames; ++i) {
        if (pred()) {
            return true;
        }
        if (i < frames) {
            step();
        }
    }
    return false;
}

bool GameDriver::waitForLayer(const std::string& cls, double deadlineSeconds)
{
    // During a transition layerClass() still names the outgoing layer, so the name alone could
    // match a screen that is about to go.
    return runUntil([&] { return !engine::Director::get().isInTransition() && layerClass() == cls; },
                    deadlineSeconds);
}

uint64_t GameDriver::frameCount() const
{
    return engine::Director::get().getFrameCount();
}

double GameDriver::totalTime() const
{
    return engine::Director::get().getTotalTime();
}

void GameDriver::down(int finger, const engine::Vec2& p)
{
    recordTouch("down", finger, p);
    touch(&host::touchesBegin, finger, p);
}

void GameDriver::move(int finger, const engine::Vec2& p)
{
    recordTouch("move", finger, p);
    touch(&host::touchesMove, finger, p);
}

void GameDriver::up(int finger, const engine::Vec2& p)
{
    recordTouch("up", finger, p);
    touch(&host::touchesEnd, finger, p);
}

void GameDriver::cancel(int finger, const engine::Vec2& p)
{
    recordTouch(nullptr, finger, p);
    touch(&host::touchesCancel, finger, p);
}

void GameDriver::tap(const engine::Vec2& p)
{
    // The frame between down and up lets the game run once with the finger held.
    down(0, p);
    step();
    up(0, p);
    step();
}

void GameDriver::drag(int finger, const engine::Vec2& a, const engine::Vec2& b, int steps)
{
    down(finger, a);
    step();
    // At least one move, which also keeps the division below from dividing by zero. With 10 steps
    // from x = 0 to x = 100 the moves land on 10, 20 and so on to 100, so the finger is at b
    // before it lifts; the whole drag takes 12 frames.
    const int n = std::max(steps, 1);
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        move(finger, a + (b - a) * t);
        step();
    }
    up(finger, b);
    step();
}

void GameDriver::back()
{
    record("back");
    host::backKey();
}

void GameDriver::tilt(double x, double y, double z)
{
    char line[96];
    std::snprintf(line, sizeof line, "tilt %.17g %.17g %.17g", x, y, z);
    record(line);
    host::accelerometer(x, y, z, totalTime());
}

void GameDriver::pause()
{
    record("pause");
    host::pause();
}

void GameDriver::resume()
{
    record("resume");
    host::resume();
}

void GameDriver::restartRenderer()
{
    replayOk_ = false;
    host::rendererStarted(1024, 768);
}

void GameDriver::scaleMyView(const char* text)
{
    const std::string banner = text != nullptr ? text : "";
    // A replay line ends at a newline or a '#' and loses blanks at its ends: such a banner
    // cannot be replayed.
    const bool blankEnd = !banner.empty() && (std::isspace(static_cast<unsigned char>(banner.front())) ||
                                              std::isspace(static_cast<unsigned char>(banner.back())));
    if (banner.empty() || blankEnd || banner.find_first_of("\n\r#") != std::string::npos)
        replayOk_ = false;
    else
        record("banner " + banner);
    host::scaleMyView(text);
}

void GameDriver::adColonyAdAvailable()
{
    replayOk_ = false;
    host::adColonyAdAvailable();
}

void GameDriver::adColonyVideoShown()
{
    replayOk_ = false;
    host::adColonyVideoShown();
}

void GameDriver::replayShot(const std::string& name, double later)
{
    const uint64_t frame = hostFrames_ + static_cast<uint64_t>(std::max(0.0, std::ceil(later * 60.0 - 1e-6)));
    auto at = pendingShots_.begin();
    while (at != pendingShots_.end() && at->first <= frame)
        ++at;
    pendingShots_.insert(at, {frame, "shot " + name + ".png"});
    record("");
}

void GameDriver::replayQuit()
{
    // Shots still due come before the end, which waits for them (they follow every line kept).
    for (const auto& shot : pendingShots_)
        recordAt(shot.first, shot.second);
    const uint64_t end = pendingShots_.empty() ? hostFrames_ : std::max(hostFrames_, pendingShots_.back().first);
    pendingShots_.clear();
    recordAt(end, "quit");
}

void GameDriver::replayComment(const std::string& text)
{
    replay_.push_back("# " + text);
}

void GameDriver::record(const std::string& event)
{
    // Shots asked for earlier whose time has come go first.
    while (!pendingShots_.empty() && pendingShots_.front().first <= hostFrames_) {
        recordAt(pendingShots_.front().first, pendingShots_.front().second);
        pendingShots_.erase(pendingShots_.begin());
    }
    if (!event.empty())
        recordAt(hostFrames_, event);
}

void GameDriver::recordAt(uint64_t frame, const std::string& event)
{
    // The host hands an event at T to the game before frame ceil(60 T) + 1: T is the frame count
    // / 60, rounded down to the millisecond, which lands in that same frame.
    const uint64_t ms = frame * 1000 / 60;
    char time[32];
    std::snprintf(time, sizeof time, "%llu.%03llu ", static_cast<unsigned long long>(ms / 1000),
                  static_cast<unsigned long long>(ms % 1000));
    replay_.push_back(time + event);
}

void GameDriver::recordTouch(const char* kind, int finger, const engine::Vec2& p)
{
    if (kind == nullptr || finger < 0 || finger > 99) {
        replayOk_ = false;
        return;
    }
    // Nine digits give the float back exactly.
    char line[96];
    std::snprintf(line, sizeof line, "%s %d %.9g %.9g", kind, finger, static_cast<double>(p.x),
                  static_cast<double>(p.y));
    record(line);
}

engine::Scene* GameDriver::scene() const { return impl_->headless.scene(); }
engine::Layer* GameDriver::layer() const { return impl_->headless.layer(); }
std::string GameDriver::layerClass() const { return impl_->headless.layerClass(); }
std::vector<engine::Node*> GameDriver::byTag(int tag) const { return impl_->headless.byTag(tag); }
engine::Node* GameDriver::firstByTag(int tag) const { return impl_->headless.firstByTag(tag); }

std::vector<engine::Node*> GameDriver::byTexture(const std::string& picture) const
{
    return impl_->headless.byTexture(picture);
}

std::vector<engine::Node*> GameDriver::byParticleFile(const std::string& file) const
{
    return impl_->headless.byParticleFile(file);
}

// The picture may belong to the item itself or to a node directly inside it, so the node is tried
// first and then its parent. Deeper nesting is not searched.
engine::MenuItem* GameDriver::menuItemByTexture(const std::string& picture) const
{
    for (engine::Node* node : byTexture(picture)) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
            return item;
        }
        if (auto* item = dynamic_cast<engine::MenuItem*>(node->getParent())) {
            return item;
        }
    }
    return nullptr;
}

std::string GameDriver::dump() const { return impl_->headless.dump(); }

engine::Vec2 GameDriver::worldCenter(const engine::Node* node)
{
    // Half the content size is the centre in the node's own space; the conversion then applies the
    // placement of the node and its ancestors.
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

std::vector<engine::events::Event> GameDriver::events() const { return engine::events::history(); }

std::vector<engine::events::Event> GameDriver::events(engine::events::Kind kind) const
{
    std::vector<engine::events::Event> out;
    for (engine::events::Event& e : engine::events::history()) {
        if (e.kind == kind) {
            out.push_back(std::move(e));
        }
    }
    return out;
}

// events(kind) returns its own vector, so the strings can be moved out of it.
std::vector<std::string> GameDriver::details(engine::events::Kind kind) const
{
    std::vector<std::string> out;
    for (engine::events::Event& e : events(kind)) {
        out.push_back(std::move(e.details));
    }
    return out;
}

std::vector<std::string> GameDriver::hostCalls() const { return details(engine::events::Kind::Host); }
std::vector<std::string> GameDriver::logs() const { return details(engine::events::Kind::Log); }
std::vector<std::string> GameDriver::sounds() const { return details(engine::events::Kind::Sound); }
std::vector<std::string> GameDriver::filesWritten() const { return details(engine::events::Kind::Write); }

int GameDriver::hostCallCount(const std::string& method) const
{
    int count = 0;
    for (const std::string& call : hostCalls()) {
        // The method is the text between the first two spaces, compared as a whole word. In "A
        // play ()V" the spaces are at 1 and 6, so 4 characters from index 2 are compared. An entry
        // without a space has no method and is skipped; without a second space the word runs to
        // the end.
        const size_t first = call.find(' ');
        if (first == std::string::npos) {
            continue;
        }
        const size_t second = call.find(' ', first + 1);
        if (call.compare(first + 1, second == std::string::npos ? std::string::npos : second - first - 1,
                         method) == 0) {
            ++count;
        }
    }
    return count;
}

int GameDriver::logCount(const std::string& text) const
{
    const std::vector<std::string> lines = logs();
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

bool GameDriver::logContains(const std::string& text) const
{
    for (const std::string& line : logs()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void GameDriver::clearEvents() { engine::events::clearHistory(); }

bool GameDriver::tapWhenSteady(const std::function<engine::Node*()>& find, double deadlineSeconds)
{
    engine::Vec2 last(-1.0e9f, -1.0e9f);
    int still = 0;
    const bool ready = runUntil(
        [&] {
            engine::Node* node = find();
            if (node == nullptr || engine::Director::get().isInTransition()) {
                still = 0;
                return false;
            }
            const engine::Vec2 c = worldCenter(node);
            bool ok = c.x >= 0.0f && c.x <= 1024.0f && c.y >= 0.0f && c.y <= 768.0f;
            if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
                auto* menu = dynamic_cast<engine::Menu*>(item->getParent());
                ok = ok && item->isEnabled() && item->hitTest(c) &&
                     (menu == nullptr || (menu->isEnabled() && menu->isVisibleWithAncestors()));
            }
            still = (ok && c == last) ? still + 1 : 0;
            last = c;
            return still >= 6;
        },
        deadlineSeconds);
    if (ready) {
        if (beforeSteadyTap_)
            beforeSteadyTap_(find());
        tap(last);
    }
    return ready;
}

void GameDriver::setBeforeSteadyTap(std::function<void(engine::Node*)> hook)
{
    beforeSteadyTap_ = std::move(hook);
}

bool GameDriver::goToLevelMap()
{
    boot();
    // The walk begins at the title. Started from a screen that does not lead there, this wait runs
    // out after 360 frames and the result is false.
    if (!waitForLayer("HelloWorld", 6.0)) {
        return false;
    }
    if (!tapWhenSteady([this]() -> engine::Node* { return menuItemByTexture("MAIN_play-button.png"); })) {
        return false;
    }
    return waitForLayer("GARDEN_LEVEL_PHASE", 6.0);
}

bool GameDriver::enterLevel(int n)
{
    const std::string cls = levelClass(n);
    // Rejects a number outside 1..12 before anything is booted or tapped.
    if (cls.empty()) {
        return false;
    }
    if (layerClass() != "GARDEN_LEVEL_PHASE" && !goToLevelMap()) {
        return false;
    }
    const std::string card = "GARDEN_" + std::to_string(n) + "view.png";
    const bool tapped = tapWhenSteady([this, &card]() -> engine::Node* {
        engine::Layer* map = layer();
        // Null while the map takes no touches, which also resets the steadiness count, so the card
        // is not tapped too early.
        if (map == nullptr || !map->isTouchEnabled()) {
            return nullptr;
        }
        std::vector<engine::Node*> found = byTexture(card);
        return found.empty() ? nullptr : found.front();
    });
    return tapped && waitForLayer(cls, 6.0);
}

std::string GameDriver::levelClass(int n)
{
    // In level order, so level 3 is entry 2, EATING_PHASE. waitForLayer() compares these with the
    // running layer's class name, so the spelling must match the classes exactly.
    static const char* const kClasses[] = {
        "Growing_Phase",     "Garden_PH2", "EATING_PHASE",       "View_4",
        "FERTILISER_PHASE",  "PHASE6_GardenSeed", "Garden_PH7",  "GARBAUGE_COLLECTOR",
        "Juice_maker",       "Garden_PH100", "PHASE11_PizzaMaker", "TOOL_ARRENGE"};
    return n >= 1 && n <= 12 ? kClasses[n - 1] : std::string();
}

}  // namespace tbtest
