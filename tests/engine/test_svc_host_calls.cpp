// Host calls without a Java VM (the desktop host) and the message box: recorded, never blocking.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/events.h"
#include "engine/jni_bridge.h"
#include "engine/message_box.h"

namespace jni = engine::jni;
namespace ev = engine::events;

namespace {

// Checks host calls made with no Java VM, and the message box, by what they leave in the event
// history. The fixture sets the VM to null and empties the history, the tests make their calls,
// and detailsOf picks out the events of one kind in recorded order. Host calls must show up as
// Host events and message boxes as Log events. Whole lists are compared, so a doubled, lost or
// reordered entry fails as well.
std::vector<std::string> detailsOf(ev::Kind kind) {
    std::vector<std::string> out;
    for (const ev::Event& e : ev::history()) {
        if (e.kind == kind) out.push_back(e.details);
    }
    return out;
}

class HostCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        jni::setJavaVM(nullptr);
        ev::clearHistory();
    }
};

TEST_F(HostCallsTest, WithoutAVmEveryCallIsRecordedAndFindsNothing) {
    const std::string host = "com/quorrin/Tindlebrook/Tindlebrook";
    const std::string sig = "()Lcom/quorrin/Tindlebrook/Tindlebrook;";
    EXPECT_EQ(jni::env(), nullptr);
    EXPECT_FALSE(jni::callStaticObject(host, "hideMore", sig));
    EXPECT_FALSE(jni::callStaticVoid(host, "call_multilang", "(Ljava/lang/String;)V", {"10"}));
    EXPECT_FALSE(jni::callStaticVoid("org/tindlebrook/engine/AnalyticsBridge", "sendScreen",
                                     "(Ljava/lang/String;)V", {"Tindlebrook_HelloWorld"}));
    EXPECT_EQ(jni::callStaticString("org/tindlebrook/engine/EngineHelper", "getCurrentLanguage",
                                    "()Ljava/lang/String;"), "");
    EXPECT_FALSE(jni::callStaticVoid("x/Y", "flags", "(ZI)V", {false, 3}));
    // Asking whether a method exists is not a call, so it answers false and adds no entry to the
    // list below.
    EXPECT_FALSE(jni::hasStaticMethod(host, "showMore", sig));
    // An entry is the class, method, signature and arguments joined by single blanks. A bool is
    // written as a word, so {false, 3} ends the line as "false 3".
    EXPECT_EQ(detailsOf(ev::Kind::Host), (std::vector<std::string>{
        host + " hideMore " + sig,
        host + " call_multilang (Ljava/lang/String;)V 10",
        "org/tindlebrook/engine/AnalyticsBridge sendScreen (Ljava/lang/String;)V Tindlebrook_HelloWorld",
        "org/tindlebrook/engine/EngineHelper getCurrentLanguage ()Ljava/lang/String;",
        "x/Y flags (ZI)V false 3",
    }));
    // A missing host is no error worth a log line.
    EXPECT_TRUE(detailsOf(ev::Kind::Log).empty());
}

TEST_F(HostCallsTest, MessageBoxLogsAndNeverBlocksHeadless) {
    // An offscreen window exists, as in the game's tests: still no dialog.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("t", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    engine::showMessageBox("AdColony ad Available", "AdColony ad Available");
    engine::showMessageBox("AdColony Video Compelte", "AdColony Video Compelte");
    // Window creation may fail on a machine without a display, and the test goes on without one.
    if (w) SDL_DestroyWindow(w);
    SDL_Quit();
    EXPECT_EQ(detailsOf(ev::Kind::Log), (std::vector<std::string>{
        "MessageBox AdColony ad Available: AdColony ad Available",
        "MessageBox AdColony Video Compelte: AdColony Video Compelte",
    }));
}

TEST_F(HostCallsTest, MessageBoxWithoutVideoAndFromAnotherThread) {
    // The percent signs must come out unchanged. Used as a format, this text would ask for
    // arguments that nobody passed.
    engine::showMessageBox("t", "%s %d not a format");
    std::thread host([] { engine::showMessageBox("from", "host thread"); });
    // Joining before the check makes sure the second entry exists, and the thread starts after the
    // first call, so the order is fixed.
    host.join();
    EXPECT_EQ(detailsOf(ev::Kind::Log), (std::vector<std::string>{
        "MessageBox t: %s %d not a format", "MessageBox from: host thread"}));
}

}  // namespace
