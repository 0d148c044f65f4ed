// The host glue: the one plain C++ door through which a host drives the game.
// The JNI natives (jni/*.cpp) and the desktop host both call it; the C++ tests too.
// Everything runs on the frame-loop thread unless a function says otherwise.
#pragma once

#include <jni.h>

#include <string>

namespace host {

// What JNI_OnLoad does: hands the VM to the engine's JNI bridge (nullptr on the desktop and in
// C++ tests, where every host call then finds nothing). Call before rendererStarted.
void libraryLoaded(JavaVM* vm);

// Desktop / tests: the two-letter code reported as the device language when no Java host
// answers (default ""). A Java host's EngineHelper.getCurrentLanguage() wins over it.
void setDeviceLanguage(const std::string& code);

// The device's language code: asks the Java host (EngineHelper.getCurrentLanguage), else the
// code set above. A null or failed answer reads as "".
std::string deviceLanguage();

// The host's renderer has a (new) GL surface of width x height pixels. First call of the
// process: uses the engine's current GLView (the desktop host makes its window first), else makes
// a hidden offscreen one of that size, creates the application and runs its launch step. Later
// calls: the context was lost; rebuilds the engine's GL objects and textures and posts
// "event_come_to_foreground"; the game's state is left as it is.
void rendererStarted(int width, int height);

// Whether a first rendererStarted without a GL view makes a hidden offscreen one (default on).
// The game driver turns it off when a test needs no pixels.
void setMakesOffscreenView(bool on);

// True once the first rendererStarted has created the application.
bool started();

// One engine frame of dt seconds. Applies what the host handed over first (banner room,
// rewarded-video notices), then runs the director's loop (which does nothing while paused).
// Ignored before rendererStarted.
void renderFrame(float dt);

// The host went to the background / came back: the application's background and foreground
// steps. Ignored before rendererStarted.
void pause();
void resume();

// Touches in view pixels (origin top left, y down), n entries in each array; ids are the host's
// pointer ids. Queued for the next frame; the engine turns them into design units.
void touchesBegin(int n, const int* ids, const float* xs, const float* ys);
void touchesMove(int n, const int* ids, const float* xs, const float* ys);
void touchesEnd(int n, const int* ids, const float* xs, const float* ys);
void touchesCancel(int n, const int* ids, const float* xs, const float* ys);

// The back key; the device tilt in units of gravity (timestamp in seconds).
void backKey();
void accelerometer(double x, double y, double z, double timestamp);

// Any thread: the host's banner text (a decimal integer n; null or garbage is logged and
// ignored), and the two rewarded-video notices. Queued and applied at the start of the next
// renderFrame, in the order they came.
void scaleMyView(const char* text);
void adColonyAdAvailable();
void adColonyVideoShown();

// Any thread: parses a banner text. True with n set when the text is a plain decimal integer
// (optional sign, no blanks) in [-101, 99] other than -1, i.e. 0 < |n + 1| <= 100.
bool parseBannerText(const char* text, int& n);

// Tests only: ends the game (scene, application, pending hand-overs) and puts every global back,
// so that the next rendererStarted starts it afresh. The GL view is kept.
void shutdownForTests();

}  // namespace host
