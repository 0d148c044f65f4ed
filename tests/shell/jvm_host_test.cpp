// The real Java host: the host's classes in a JVM call the library's natives and record every
// call the library makes back into them.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "Globals.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/notification.h"
#include "engine/storage.h"
#include "jni/host_glue.h"
#include "jvm_fixture.h"

namespace {

using namespace jvmtest;

// Compares whole strings, arguments included; an entry that merely contains the item is not
// counted.
int count(const std::vector<std::string>& list, const std::string& item)
{
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

// The library's own record of its calls into Java, with full class name and signature. hostCalls()
// is the Java side of the same calls, under short class names.
std::vector<std::string> hostEvents()
{
    std::vector<std::string> out;
    for (const auto& e : engine::events::history()) {
        if (e.kind == engine::events::Kind::Host) out.push_back(e.details);
    }
    return out;
}

std::vector<std::string> scenes()
{
    std::vector<std::string> out;
    for (const auto& e : engine::events::history()) {
        if (e.kind == engine::events::Kind::Scene) out.push_back(e.details);
    }
    return out;
}

// Call it before rendererInit: the launch asks for the language once, and LanguageID is set from
// that answer.
void setDeviceLanguage(const char* code)
{
    callVoidString("org/tindlebrook/engine/EngineHelper", "setLanguage", code);
}

void bridge(const char* method)
{
    callVoid("com/quorrin/Tindlebrook/AndroidJNI", method, "()V");
}

class JavaHost : public JvmHost {};

TEST_F(JavaHost, LaunchSendsTheTrackerIdAndTheLanguageByClassNameAndSignature)
{
    setDeviceLanguage("fr");
    rendererInit(1024, 768);
    // Comparing the whole list also fixes the order and rules out extra calls. French is language
    // 1, and the host gets that number back as the text "1".
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{
                               std::string("AnalyticsBridge setTrackerWithTrackingId ") + TB_TRACKER_ID,
                               "EngineHelper getCurrentLanguage", "Tindlebrook call_multilang 1"}));
    EXPECT_EQ(LanguageID, 1);
    const std::vector<std::string> calls = hostEvents();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::string("org/tindlebrook/engine/AnalyticsBridge setTrackerWithTrackingId "
                                    "(Ljava/lang/String;)V ") + TB_TRACKER_ID);
    EXPECT_EQ(calls[1], "org/tindlebrook/engine/EngineHelper getCurrentLanguage ()Ljava/lang/String;");
    EXPECT_EQ(calls[2], "com/quorrin/Tindlebrook/Tindlebrook call_multilang (Ljava/lang/String;)V 1");
    EXPECT_EQ(count(logLines(), "Failed to find static method of setTrackerWithTrackingId"), 0);
    // The tracker id may appear in the Host events above, but no log line may contain it.
    for (const std::string& line : logLines()) EXPECT_EQ(line.find(TB_TRACKER_ID), std::string::npos) << line;
}

TEST_F(JavaHost, LibraryLoadKeepsTheVmAndAnswersJni14)
{
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so this cannot
    // load it by itself and hide a host that failed to.
    void* library = dlopen(TB_NATIVE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the host loaded the library";
    using OnLoad = jint (*)(JavaVM*, void*);
    auto onLoad = reinterpret_cast<OnLoad>(dlsym(library, "JNI_OnLoad"));
    ASSERT_NE(onLoad, nullptr);
    JavaVM* vm = nullptr;
    env()->GetJavaVM(&vm);
    // The VM already ran JNI_OnLoad at load time; this second call passes the same VM, so the
    // pointer the library keeps is still right.
    EXPECT_EQ(onLoad(vm, nullptr), JNI_VERSION_1_4);
    // Gives back only the reference taken by dlopen above; the VM's own load keeps the library
    // mapped.
    dlclose(library);
    // The kept VM serves the next host call.
    setDeviceLanguage("ko");
    rendererInit(1024, 768);
    EXPECT_EQ(LanguageID, 5);
    EXPECT_EQ(count(hostCalls(), "Tindlebrook call_multilang 5"), 1);
}

TEST_F(JavaHost, NullOrUnknownDeviceLanguageMeansEnglish)
{
    // This passes a null Java String, not an empty one. The launch still reports a language to the
    // host, the default 10.
    setDeviceLanguage(nullptr);
    rendererInit(800, 480);
    EXPECT_EQ(LanguageID, 10);
    EXPECT_EQ(count(hostCalls(), "Tindlebrook call_multilang 10"), 1);
}

TEST_F(JavaHost, SplashEndShowsMoreAndTheTitleReportsItsScreen)
{
    setDeviceLanguage("en");
    rendererInit(1024, 768);
    // 110 frames are about 1.83 s, just short of the splash's end; the next 20 bring it to about
    // 2.17 s, just past it. A change to the splash time needs new frame counts here.
    render(110);
    EXPECT_EQ(count(hostCalls(), "Tindlebrook showMore"), 0);  // the splash lasts 2.0 s
    render(20);
    EXPECT_EQ(count(hostCalls(), "Tindlebrook showMore"), 1);
    render(60);
    const std::vector<std::string> s = scenes();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back(), "HelloWorld");
    EXPECT_EQ(count(hostCalls(), "AnalyticsBridge sendScreen Tindlebrook_HelloWorld"), 1);
    // The return type is part of the lookup: a showMore with the same name but returning void
    // would not be found.
    EXPECT_EQ(count(hostEvents(), "com/quorrin/Tindlebrook/Tindlebrook showMore ()Lcom/quorrin/Tindlebrook/Tindlebrook;"), 1);
    // Every screen report is preceded by the bridge's "called" line; nothing was missing.
    EXPECT_EQ(count(logLines(), "called"), 1);
    EXPECT_EQ(count(logLines(), "Failed to find static method of sendScreen"), 0);
}

TEST_F(JavaHost, BannerTextFromAHostThreadReachesTheNextFrame)
{
    rendererInit(1024, 768);
    // The first frame runs before the history is cleared, so its log lines stay out of the counts
    // below.
    render(1);
    engine::events::clearHistory();
    JavaVM* vm = nullptr;
    env()->GetJavaVM(&vm);  // the VM pointer is valid on any thread, the JNIEnv is not
    std::thread hostThread([vm] {
        JNIEnv* e = nullptr;
        // An ASSERT in here leaves only the lambda; the test body goes on after join() with the
        // failure recorded.
        ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr), JNI_OK);
        // On an attached thread with no Java caller, FindClass uses the system class loader, which
        // finds the class because the host jar is on the class path.
        jclass c = e->FindClass("com/quorrin/Tindlebrook/AndroidJNI");
        ASSERT_NE(c, nullptr);
        jmethodID id = e->GetStaticMethodID(c, "ScaleMyView", "(Ljava/lang/String;)V");
        ASSERT_NE(id, nullptr);
        e->CallStaticVoidMethod(c, id, nullptr);  // a broken host: a null String
        EXPECT_FALSE(e->ExceptionCheck());
        jstring text = e->NewStringUTF("91");
        e->CallStaticVoidMethod(c, id, text);
        EXPECT_FALSE(e->ExceptionCheck());
        e->DeleteLocalRef(text);
        e->DeleteLocalRef(c);
        // A thread that attached itself must detach before it ends, and e is not valid after this.
        vm->DetachCurrentThread();
    });
    hostThread.join();
    // The call from the other thread has changed nothing yet; the value is taken over in the next
    // frame, on the render thread. It is the number in the text plus one: "91" gives 92.
    EXPECT_FLOAT_EQ(ScalePixels, 100.0f);
    render(1);
    EXPECT_FLOAT_EQ(ScalePixels, 92.0f);
    EXPECT_TRUE(IsScaleWithAnimation);
    EXPECT_EQ(logCount("91 View Scale"), 1);
    EXPECT_EQ(logCount("ScaleMyView: ignored banner text \"(null)\""), 1);
}

TEST_F(JavaHost, RewardedVideoNoticesShowTheBoxAndStoreTheFlag)
{
    rendererInit(1024, 768);
    bridge("isAdColonyAdAvailable");
    render(1);
    EXPECT_EQ(logCount("MessageBox AdColony ad Available: AdColony ad Available"), 1);
    // Reloading first means the flag has to come back from storage, not just from the value set in
    // memory.
    engine::Storage::get().reload();
    EXPECT_TRUE(engine::Storage::get().getBool("isAdColonyAdAvailable"));
    bridge("AdColonyVideoShown");
    render(1);
    // logCount compares whole lines, so the expected text has to match the game's message letter
    // for letter, spelling included.
    EXPECT_EQ(logCount("MessageBox AdColony Video Compelte: AdColony Video Compelte"), 1);
    engine::Storage::get().reload();
    EXPECT_FALSE(engine::Storage::get().getBool("isAdColonyAdAvailable"));
}

TEST_F(JavaHost, PauseStopsTheLoopAndResumeRestartsIt)
{
    rendererInit(1024, 768);
    render(10);
    const uint64_t frames = engine::Director::get().getFrameCount();
    // Qualified because POSIX declares a global pause() too, and the using directive would make
    // the plain name ambiguous.
    jvmtest::pause();
    EXPECT_FALSE(engine::Director::get().isAnimating());
    // 200 frames would be over 3 s, enough to end the 2 s splash, so the missing HelloWorld scene
    // below shows that paused frames add no time.
    render(200);
    EXPECT_EQ(engine::Director::get().getFrameCount(), frames);
    EXPECT_EQ(count(scenes(), "HelloWorld"), 0);  // the splash's time did not pass
    jvmtest::resume();
    render(1);
    // Exactly one more: the 200 frames asked for during the pause are not made up after resuming.
    EXPECT_EQ(engine::Director::get().getFrameCount(), frames + 1);
}

TEST_F(JavaHost, SecondRendererStartPostsForegroundAndDoesNotLaunchAgain)
{
    rendererInit(1024, 768);
    render(5);
    // Both records are emptied after the first launch, so the emptiness checks below speak only
    // for the second nativeInit.
    clearHostCalls();
    engine::events::clearHistory();
    int notices = 0;
    // The address of notices serves as the observer's key, and the lambda holds a reference to it.
    // The observer must be removed before the test returns, or a later notice would write to a
    // dead local.
    engine::NotificationCenter::get().addObserver(&notices, "event_come_to_foreground",
                                                  [&notices](engine::Ref*) { ++notices; });
    rendererInit(1024, 768);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_TRUE(scenes().empty());
    engine::NotificationCenter::get().removeAllObservers(&notices);
    render(5);
}

TEST_F(JavaHost, TouchNativesReachTheEngineAndBadArraysAreRefused)
{
    rendererInit(1024, 768);
    render(1);
    const char* cls = "org/tindlebrook/engine/EngineRenderer";
    jvalue down[3];
    down[0].i = 7;
    down[1].f = 100.0f;
    down[2].f = 200.0f;
    callVoid(cls, "nativeTouchesBegin", "(IFF)V", down);
    render(1);
    // Touch 7 stays down from here on; the checks after the refused calls rely on it.
    EXPECT_EQ(engine::Director::get().getInputQueue().touchesDown().size(), 1u);

    JNIEnv* e = env();
    jintArray ids = e->NewIntArray(1);
    jint id = 7;
    e->SetIntArrayRegion(ids, 0, 1, &id);
    jfloatArray xs = e->NewFloatArray(1);
    jfloatArray noYs = e->NewFloatArray(0);
    jvalue moved[3];
    moved[0].l = ids;
    moved[1].l = xs;
    moved[2].l = noYs;  // shorter than the others: nothing to deliver
    callVoid(cls, "nativeTouchesMove", "([I[F[F)V", moved);
    // A delivered cancel would lift touch 7, so the count of 1 below shows that the call with a
    // null array was dropped whole.
    moved[2].l = nullptr;
    callVoid(cls, "nativeTouchesCancel", "([I[F[F)V", moved);
    render(1);
    EXPECT_EQ(engine::Director::get().getInputQueue().touchesDown().size(), 1u);
    // The same id, x and y as the touch that began: the end has to name id 7 to release it.
    callVoid(cls, "nativeTouchesEnd", "(IFF)V", down);
    render(1);
    EXPECT_TRUE(engine::Director::get().getInputQueue().touchesDown().empty());
    callVoid(cls, "nativeBackKey", "()V");
    jvalue tilt[4];
    tilt[0].f = 0.1f;
    tilt[1].f = -0.2f;
    tilt[2].f = -0.9f;
    // A jvalue is a union read by signature: the D at the end of (FFFD)V needs the .d member, the
    // three before it .f.
    tilt[3].d = 1.5;
    callVoid(cls, "nativeAccelerometer", "(FFFD)V", tilt);
    render(1);
    EXPECT_FALSE(e->ExceptionCheck());
    e->DeleteLocalRef(ids);
    e->DeleteLocalRef(xs);
    e->DeleteLocalRef(noYs);
}

// Checked JNI reports calls made with an exception pending and leaked local references; a whole
// launch, the splash, the title and the notices must give no such report.
TEST_F(JavaHost, CheckedJniFindsNothingToReport)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    setDeviceLanguage("de");
    rendererInit(1024, 768);
    // 300 frames are 5 s, well past the splash and into the title, so showMore and the screen
    // report are under the check too.
    render(300);
    bridge("isAdColonyAdAvailable");
    callVoidString("com/quorrin/Tindlebrook/AndroidJNI", "ScaleMyView", "-93");
    render(5);
    // The capture redirects the file descriptors, so it also holds what the VM itself prints.
    // Fetching the text ends the capture, which has to happen before the checks so that their
    // failures are visible.
    const std::string out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("WARNING in native method"), std::string::npos) << out.substr(0, 2000);
    EXPECT_EQ(out.find("FATAL ERROR in native method"), std::string::npos);
    // The plus-one rule holds for negative numbers as well: "-93" gives -92.
    EXPECT_FLOAT_EQ(ScalePixels, -92.0f);
}

}  // namespace
