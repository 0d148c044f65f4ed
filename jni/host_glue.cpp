/*
 * Carries a host's calls into the game. Launch, frames, pauses and input go directly to the
 * application or the director on the frame-loop thread, while banner texts and video notices may
 * come from other threads, so they are queued under a mutex and applied at the top of the next
 * renderFrame. gApp is the state the rest turns on: the first rendererStarted creates the
 * application, and a later one only rebuilds the GL side. The device language comes from Java when
 * there is a VM, otherwise from a string with a lock of its own.
 */
#include "jni/host_glue.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "GameApplication.h"
#include "Globals.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/gl_view.h"
#include "engine/jni_bridge.h"
#include "engine/log.h"
#include "engine/message_box.h"
#include "engine/storage.h"

namespace host {

namespace {

// What the host's threads hand to the frame loop; applied in arrival order.
struct HandOver {
    enum class Kind { Banner, AdAvailable, VideoShown } kind;
    int room;  // Banner only: the host's n
};

// Guards gHandOvers, which other threads fill and the frame loop empties.
std::mutex gHandOverMutex;
std::vector<HandOver> gHandOvers;

std::mutex gLanguageMutex;
std::string gDesktopLanguage;

// Owned here. Null means not started, in which case renderFrame, pause and resume do nothing.
GameApplication* gApp = nullptr;
bool gMakesOffscreenView = true;

void push(HandOver item)
{
    std::lock_guard<std::mutex> lock(gHandOverMutex);
    gHandOvers.push_back(item);
}

void rewardedVideo(const char* message, bool available)
{
    // The message serves as both arguments. The flag is flushed at once, so it is stored without
    // waiting for a later save.
    engine::showMessageBox(message, message);
    engine::Storage::get().setBool("isAdColonyAdAvailable", available);
    engine::Storage::get().flush();
}

void applyHandOvers()
{
    std::vector<HandOver> items;
    {
        std::lock_guard<std::mutex> lock(gHandOverMutex);
        // Swapping the queue out keeps the lock short: a host thread can push while the items are
        // applied, and what it pushes waits for the next frame.
        items.swap(gHandOvers);
    }
    for (const HandOver& item : items) {
        switch (item.kind) {
        case HandOver::Kind::Banner:
            // n = 49 gives 50 and n = -51 gives -50; parseBannerText has already refused -1, which
            // would give 0.
            ScalePixels = static_cast<float>(item.room + 1);
            IsScaleWithAnimation = true;
            break;
        case HandOver::Kind::AdAvailable:
            rewardedVideo("AdColony ad Available", true);
            break;
        case HandOver::Kind::VideoShown:
            rewardedVideo("AdColony Video Compelte", false);
            break;
        }
    }
}

// Host text in a log line: at most 40 characters, anything unprintable as '?'.
std::string printable(const char* text)
{
    std::string out;
    // The limit counts bytes, so a two-byte UTF-8 character shows as two question marks.
    for (const char* p = text; *p != '\0' && out.size() < 40; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    return out;
}

// The member pointer picks the queue method, so down, move, up and cancel share one check of count
// and arrays.
void touches(void (engine::InputQueue::*deliver)(intptr_t, float, float), int n, const int* ids,
             const float* xs, const float* ys)
{
    if (n <= 0 || ids == nullptr || xs == nullptr || ys == nullptr) {
        return;
    }
    engine::InputQueue& queue = engine::Director::get().getInputQueue();
    for (int i = 0; i < n; ++i) {
        (queue.*deliver)(ids[i], xs[i], ys[i]);
    }
}

}  // namespace

void libraryLoaded(JavaVM* vm)
{
    // The activity class that declares the natives: its loader finds the app's classes later.
    engine::jni::setJavaVM(vm, vm != nullptr ? "org/tindlebrook/engine/EngineRenderer" : nullptr);
    GameApplication::setDeviceLanguageSource(&deviceLanguage);
}

void setDeviceLanguage(const std::string& code)
{
    std::lock_guard<std::mutex> lock(gLanguageMutex);
    gDesktopLanguage = code;
}

std::string deviceLanguage()
{
    std::string code = engine::jni::callStaticString("org/tindlebrook/engine/EngineHelper",
                                                     "getCurrentLanguage", "()Ljava/lang/String;");
    // With a VM the Java answer stands even when it is empty; the code set by setDeviceLanguage
    // counts only without one.
    if (engine::jni::javaVM() != nullptr) {
        return code;
    }
    std::lock_guard<std::mutex> lock(gLanguageMutex);
    return gDesktopLanguage;
}

void setMakesOffscreenView(bool on)
{
    gMakesOffscreenView = on;
}

void rendererStarted(int width, int height)
{
    engine::Director& director = engine::Director::get();
    if (gApp == nullptr) {
        // Set here as well, so the launch has a language source even when libraryLoaded was not
        // called.
        GameApplication::setDeviceLanguageSource(&deviceLanguage);
        engine::GLView* view = engine::GLView::current();
        if (view == nullptr && gMakesOffscreenView) {
            view = engine::GLView::createOffscreen(width, height);
        }
        // Without any view, be it by choice or because the offscreen one could not be made, the
        // director still learns the size.
        if (view != nullptr) {
            view->setFrameSize(width, height);
        } else {
            director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
        }
        // Assigned before run, so started() is already true during the launch step.
        gApp = new GameApplication();
        gApp->run();
        return;
    }
    // The GL context was lost: rebuild what lived in it; the game's state stays as it is.
    if (engine::GLView* view = director.getGLView()) {
        // The new context comes first, because GL objects can only be created in a live one.
        view->recreateContext();
    }
    director.handleContextRecreated();
}

bool started()
{
    return gApp != nullptr;
}

void renderFrame(float dt)
{
    if (gApp == nullptr) {
        return;
    }
    // Applied before the loop runs, so this very frame sees the new values.
    applyHandOvers();
    engine::Director::get().mainLoop(dt);
}

void pause()
{
    if (gApp != nullptr) {
        gApp->applicationDidEnterBackground();
    }
}

void resume()
{
    if (gApp != nullptr) {
        gApp->applicationWillEnterForeground();
    }
}

void touchesBegin(int n, const int* ids, const float* xs, const float* ys)
{
    touches(&engine::InputQueue::touchDown, n, ids, xs, ys);
}

void touchesMove(int n, const int* ids, const float* xs, const float* ys)
{
    touches(&engine::InputQueue::touchMove, n, ids, xs, ys);
}

void touchesEnd(int n, const int* ids, const float* xs, const float* ys)
{
    touches(&engine::InputQueue::touchUp, n, ids, xs, ys);
}

void touchesCancel(int n, const int* ids, const float* xs, const float* ys)
{
    touches(&engine::InputQueue::touchCancel, n, ids, xs, ys);
}

void backKey()
{
    engine::Director::get().getInputQueue().backKey();
}

void accelerometer(double x, double y, double z, double timestamp)
{
    engine::Director::get().getInputQueue().acceleration(x, y, z, timestamp);
}

bool parseBannerText(const char* text, int& n)
{
    if (text == nullptr) {
        return false;
    }
    // A plain decimal integer: an optional sign, then digits only (no blanks).
    const char* digits = (text[0] == '+' || text[0] == '-') ? text + 1 : text;
    // strtol would skip leading blanks, so the first digit is checked by hand: "+5" passes, while
    // " 5", "-" and "" do not.
    if (*digits < '0' || *digits > '9') {
        return false;
    }
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it; a leftover ERANGE would refuse a good
    // number.
    errno = 0;
    long value = std::strtol(text, &end, 10);
    // Text after the digits, as in "12px", leaves end short of the terminator.
    if (errno == ERANGE || end == nullptr || *end != '\0') {
        return false;
    }
    // n + 1 is the room in percent: it must be 1..100 either way up.
    if (value < -101 || value > 99 || value == -1) {
        return false;
    }
    // The range check makes the cast lossless. n is written on success only.
    n = static_cast<int>(value);
    return true;
}

void scaleMyView(const char* text)
{
    int n = 0;
    if (!parseBannerText(text, n)) {
        // The temporary string from printable lives until the log call returns, so its c_str()
        // stays valid.
        engine::log("ScaleMyView: ignored banner text \"%s\"",
                    text != nullptr ? printable(text).c_str() : "(null)");
        return;
    }
    engine::log("%d View Scale", n);
    push({HandOver::Kind::Banner, n});
}

void adColonyAdAvailable()
{
    push({HandOver::Kind::AdAvailable, 0});
}

void adColonyVideoShown()
{
    push({HandOver::Kind::VideoShown, 0});
}

void shutdownForTests()
{
    {
        std::lock_guard<std::mutex> lock(gHandOverMutex);
        // Dropped so that the next game does not start with this one's notices.
        gHandOvers.clear();
    }
    engine::Director::get().reset();
    engine::Audio::get().stopAllEffects();
    engine::Audio::get().stopBackgroundMusic();
    delete gApp;
    // Sends the next rendererStarted down the first-call path again.
    gApp = nullptr;
    resetGlobals();
}

}  // namespace host
