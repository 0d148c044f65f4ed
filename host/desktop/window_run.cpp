/*
 * Runs the game in an SDL window. runWindow configures the host, opens the view, boots the game at
 * the window's size and gives control to WindowRun::loop. Each pass of the loop drains SDL's
 * events into handle, which turns them into host glue calls, then sends one tilt reading, runs one
 * frame and waits out the refresh. Loss of focus or minimizing pauses the host, and the loop then
 * only waits for events. Both the mouse and touch fingers end up in the same touch call, told
 * apart by id.
 */
#include <SDL.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/gl_view.h"
#include "host/desktop/game_host.h"
#include "host/desktop/runs.h"
#include "host/desktop/tilt_keys.h"
#include "jni/host_glue.h"

namespace desktop {

namespace {

// The mouse is finger 0; touch-screen fingers get the smallest free id from 1 up.
constexpr int kMouseFinger = 0;

// Holds the input and window state of one run. It borrows the host and the view, which must
// outlive it.
class WindowRun {
public:
    WindowRun(GameHost& host, engine::GLView& view, const Options& options)
        : host_(host), view_(view), window_(static_cast<SDL_Window*>(view.sdlWindow())),
          seconds_(options.seconds)
    {
    }

    int loop()
    {
        Uint64 last = SDL_GetPerformanceCounter();
        const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
        while (!quit_) {
            SDL_Event event;
            if (host_.paused()) {
                // Background: no frames, just wait for the window to come back.
                if (SDL_WaitEventTimeout(&event, 100)) {
                    handle(event);
                }
                while (SDL_PollEvent(&event)) {
                    handle(event);
                }
                // Restarting the clock here keeps the time spent in the background out of the
                // first frame after the resume.
                last = SDL_GetPerformanceCounter();
                continue;
            }
            while (SDL_PollEvent(&event)) {
                handle(event);
            }
            // The events just handled may have quit or paused the game; going back to the top
            // avoids one more frame in that state.
            if (quit_ || host_.paused()) {
                continue;
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            const float dt = cappedFrameTime(static_cast<double>(now - last) / ticks);
            last = now;
            sendTilt();
            host_.frame(dt);
            gameSeconds_ += dt;
            // Counts the capped frame times, so a pause or the cut-off part of a stall does not
            // use up --seconds.
            if (seconds_ > 0.0 && gameSeconds_ >= seconds_) {
                break;
            }
            pace(now, ticks);
        }
        return 0;
    }

private:
    void handle(const SDL_Event& e)
    {
        switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT: windowEvent(e.window); break;
        case SDL_KEYDOWN: key(e.key); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches reach the game as fingers; SDL's mouse copies of them are dropped.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // Only a change of state is passed on. After cancelTouches has cleared mouseDown_,
                // the late button release finds nothing to end and is dropped.
                if (down != mouseDown_) {
                    mouseDown_ = down;
                    touch(down ? host::touchesBegin : host::touchesEnd, kMouseFinger, e.button.x, e.button.y);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
                touch(host::touchesMove, kMouseFinger, e.motion.x, e.motion.y);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: finger(e.tfinger, e.type); break;
        default: break;
        }
    }

    void windowEvent(const SDL_WindowEvent& w)
    {
        switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: view_.frameSizeChanged(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
        // Other window events change neither flag, so they can skip the pause check.
        default: return;
        }
        // Either flag alone means background, and paused() keeps pause and resume from being
        // repeated. Example: focus lost pauses, minimized changes nothing more, restored still
        // lacks focus, and focus gained resumes.
        const bool background = !focused_ || minimized_;
        if (background && !host_.paused()) {
            cancelTouches();
            host_.pause();
        } else if (!background && host_.paused()) {
            host_.resume();
        }
    }

    void key(const SDL_KeyboardEvent& k)
    {
        // Auto-repeat is ignored, or a held Escape would send a stream of back keys and a held F11
        // would keep flipping the screen mode.
        if (k.repeat != 0) {
            return;
        }
        const SDL_Keycode code = k.keysym.sym;
        if (code == SDLK_ESCAPE || code == SDLK_BACKSPACE || code == SDLK_AC_BACK) {
            host::backKey();
        } else if (code == SDLK_F11 ||
                   ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (k.keysym.mod & KMOD_ALT) != 0)) {
            view_.setFullscreen(!view_.isFullscreen());
        }
    }

    using Deliver = void (*)(int, const int*, const float*, const float*);

    // Window coordinates, as the view converts them.
    void touch(Deliver deliver, int id, float x, float y)
    {
        const int ids[1] = {id};
        const float xs[1] = {x};
        const float ys[1] = {y};
        deliver(1, ids, xs, ys);
    }

    void finger(const SDL_TouchFingerEvent& f, Uint32 type)
    {
        // Fingers are looked up by device and finger id together, so equal finger ids on two touch
        // devices stay apart.
        const std::pair<SDL_TouchID, SDL_FingerID> key(f.touchId, f.fingerId);
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // SDL gives finger positions as fractions of the window: 0.25 in a window 1024 wide
        // becomes x = 256.
        const float x = f.x * static_cast<float>(w);
        const float y = f.y * static_cast<float>(h);
        auto found = fingers_.find(key);
        if (type == SDL_FINGERDOWN) {
            if (found != fingers_.end()) {
                return;
            }
            int id = 1;
            // With ids 1 and 3 held, the next finger gets 2. Starting at 1 keeps clear of the
            // mouse's id.
            while (usedIds_.count(id) != 0) {
                ++id;
            }
            fingers_[key] = id;
            usedIds_.insert(id);
            touch(host::touchesBegin, id, x, y);
            return;
        }
        if (found == fingers_.end()) {
            return;  // went down before a pause, or on another window
        }
        const int id = found->second;
        if (type == SDL_FINGERMOTION) {
            touch(host::touchesMove, id, x, y);
            return;
        }
        touch(host::touchesEnd, id, x, y);
        // Freed after the end is delivered, so the next finger down may take this id again.
        usedIds_.erase(id);
        fingers_.erase(found);
    }

    // A finger held while the window goes to the background is cancelled, as a device does.
    void cancelTouches()
    {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        if (mouseDown_) {
            mouseDown_ = false;
            touch(host::touchesCancel, kMouseFinger, static_cast<float>(mx), static_cast<float>(my));
        }
        // No position is stored per finger, so each cancel carries the mouse's position instead.
        for (const auto& entry : fingers_) {
            touch(host::touchesCancel, entry.second, static_cast<float>(mx), static_cast<float>(my));
        }
        // With the maps empty, later motion and release events of these fingers are unknown to
        // finger() and are ignored.
        fingers_.clear();
        usedIds_.clear();
    }

    // One reading per frame, as a device's sensor delivers them while the game runs.
    void sendTilt()
    {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        const Tilt t = tiltForArrows(keys[SDL_SCANCODE_LEFT] != 0, keys[SDL_SCANCODE_RIGHT] != 0,
                                     keys[SDL_SCANCODE_UP] != 0, keys[SDL_SCANCODE_DOWN] != 0);
        // Stamped with game time, which stands still during a pause.
        host::accelerometer(t.x, t.y, t.z, gameSeconds_);
    }

    // Vsync paces the loop; where the swap does not wait (no vsync, a virtual display), the loop
    // waits out the rest of one display refresh so it does not spin.
    void pace(Uint64 frameStart, double ticks)
    {
        SDL_DisplayMode mode;
        int hz = 60;
        // A refresh rate of 0 means SDL does not know it; 60 is used then.
        if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
            hz = mode.refresh_rate;
        }
        const double period = 1.0 / hz;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticks;
        // At 60 Hz the period is 16.67 ms: a frame that took 5 ms leaves 11.67, cut to a delay of
        // 11. With less than 1 ms left the cast would give 0, so the delay is skipped.
        if (spent < period - 0.001) {
            SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
        }
    }

    GameHost& host_;
    engine::GLView& view_;
    SDL_Window* window_;
    double seconds_;
    // Sum of the dt values given to the game; it serves as the --seconds clock and the tilt
    // timestamp.
    double gameSeconds_ = 0.0;
    bool quit_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool mouseDown_ = false;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    // The same ids as the values of fingers_; the two must change together.
    std::set<int> usedIds_;
};

// The desktop's first preferred language, as a device reports its own; "" when it has none.
std::string desktopLanguage()
{
    std::string code;
    // Only the first entry is tried; if it is no language code the result stays "". The list is
    // one allocation, so a single SDL_free releases it.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language != nullptr && isLanguageCode(locales[0].language)) {
            code = locales[0].language;
        }
        SDL_free(locales);
    }
    return code;
}

}  // namespace

int runWindow(const Options& given)
{
    Options options = given;
    // A language given in the options wins over the desktop's.
    if (options.language.empty()) {
        options.language = desktopLanguage();
    }
    GameHost host;
    std::string error;
    if (!host.configure(options, error)) {
        std::fprintf(stderr, "tindlebrook: %s\n", error.c_str());
        return 1;
    }
    engine::GLView::Options viewOptions;
    viewOptions.fullscreen = options.fullscreen;
    engine::GLView* view = engine::GLView::create(viewOptions);
    if (view == nullptr) {
        std::fprintf(stderr, "tindlebrook: cannot open a window with OpenGL ES 2.0 (see the log above)\n");
        return endRun(host, options, 1);
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(view->sdlWindow()), &width, &height);
    // The view has to exist by now: the glue's rendererStarted looks for a current GLView before
    // it makes an offscreen one.
    host.boot(width, height);
    WindowRun run(host, *view, options);
    return endRun(host, options, run.loop());
}

}  // namespace desktop
