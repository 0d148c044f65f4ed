/*
 * Drives the game from C++ through the Java host's static methods, in one Java VM that the first
 * env() call creates and later calls reuse. Calls into Java go class lookup, method lookup, call,
 * and a Java exception becomes a test failure and is cleared so the next JNI call is legal.
 * Results are read back from two records, the Java side's call log and the engine's event history.
 * SetUp empties both, so a test sees only what it caused itself.
 */
#include "jvm_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "engine/events.h"
#include "engine/files.h"
#include "engine/storage.h"
#include "jni/host_glue.h"

namespace jvmtest {

namespace {

JavaVM* gVm = nullptr;
// A JNIEnv belongs to one thread, so the helpers work only on the thread that made the first env()
// call.
JNIEnv* gEnv = nullptr;

void failOnException(JNIEnv* e, const std::string& what)
{
    // Describe has to come before Clear, which drops the exception and its stack trace. The
    // failure is non-fatal, so the caller runs on and must check its own result for null.
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << "Java exception in " << what;
    }
}

jclass findClass(const char* cls)
{
    jclass c = env()->FindClass(cls);
    failOnException(env(), std::string("FindClass ") + cls);
    return c;
}

}  // namespace

JNIEnv* env()
{
    if (gEnv != nullptr) {
        return gEnv;
    }
    std::string classPath = std::string("-Djava.class.path=") + TB_HOST_JAR;
    // The options only point into classPath, which therefore has to outlive JNI_CreateJavaVM.
    JavaVMOption options[3];
    options[0].optionString = const_cast<char*>(classPath.c_str());
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    options[2].optionString = const_cast<char*>("-Xrs");
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    void* envOut = nullptr;
    if (JNI_CreateJavaVM(&gVm, &envOut, &args) != JNI_OK) {
        ADD_FAILURE() << "no Java VM";
        return nullptr;
    }
    // Set before the library is loaded: callVoidString calls env() again, and with gEnv still null
    // that would try to create a second VM.
    gEnv = static_cast<JNIEnv*>(envOut);
    callVoidString("org/tindlebrook/engine/LibraryLoader", "load", TB_NATIVE_LIBRARY);
    return gEnv;
}

void callVoid(const char* cls, const char* method, const char* signature, const jvalue* args)
{
    JNIEnv* e = env();
    jclass c = findClass(cls);
    if (c == nullptr) {
        return;
    }
    jmethodID id = e->GetStaticMethodID(c, method, signature);
    failOnException(e, std::string("GetStaticMethodID ") + method);
    if (id != nullptr) {
        e->CallStaticVoidMethodA(c, id, args);
        failOnException(e, std::string(cls) + "." + method);
    }
    e->DeleteLocalRef(c);
}

void callVoidString(const char* cls, const char* method, const char* text)
{
    JNIEnv* e = env();
    jvalue arg;
    arg.l = text != nullptr ? e->NewStringUTF(text) : nullptr;
    callVoid(cls, method, "(Ljava/lang/String;)V", &arg);
    if (arg.l != nullptr) {
        e->DeleteLocalRef(arg.l);
    }
}

void rendererInit(int width, int height)
{
    jvalue args[2];
    args[0].i = width;
    args[1].i = height;
    callVoid("org/tindlebrook/engine/EngineRenderer", "nativeInit", "(II)V", args);
}

void render(int frames)
{
    JNIEnv* e = env();
    jclass c = findClass("org/tindlebrook/engine/EngineRenderer");
    jmethodID id = e->GetStaticMethodID(c, "nativeRender", "(F)V");
    ASSERT_NE(id, nullptr);
    for (int i = 0; i < frames; ++i) {
        jvalue dt;
        // A fixed step of 1/60 s makes game time follow from the frame count: render(120) is 2
        // seconds.
        dt.f = 1.0f / 60.0f;
        e->CallStaticVoidMethodA(c, id, &dt);
        failOnException(e, "nativeRender");
    }
    e->DeleteLocalRef(c);
}

void pause() { callVoid("org/tindlebrook/engine/EngineRenderer", "nativeOnPause", "()V"); }
void resume() { callVoid("org/tindlebrook/engine/EngineRenderer", "nativeOnResume", "()V"); }

std::vector<std::string> hostCalls()
{
    JNIEnv* e = env();
    std::vector<std::string> out;
    jclass c = findClass("org/tindlebrook/engine/CallLog");
    jmethodID id = e->GetStaticMethodID(c, "snapshot", "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(e->CallStaticObjectMethod(c, id));
    failOnException(e, "CallLog.snapshot");
    const jsize n = array != nullptr ? e->GetArrayLength(array) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(e->GetObjectArrayElement(array, i));
        const char* chars = e->GetStringUTFChars(s, nullptr);
        out.emplace_back(chars);
        e->ReleaseStringUTFChars(s, chars);
        // Released per element, so the number of live local references does not grow with the
        // length of the log.
        e->DeleteLocalRef(s);
    }
    e->DeleteLocalRef(array);
    e->DeleteLocalRef(c);
    return out;
}

void clearHostCalls() { callVoid("org/tindlebrook/engine/CallLog", "clear", "()V"); }

std::vector<std::string> logLines()
{
    std::vector<std::string> out;
    for (const auto& ev : engine::events::history()) {
        if (ev.kind == engine::events::Kind::Log) out.push_back(ev.details);
    }
    return out;
}

int logCount(const std::string& line)
{
    const auto lines = logLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

void JvmHost::SetUp()
{
    ASSERT_NE(env(), nullptr);
    // The old game goes down before the folder changes, and the records are cleared last so that
    // nothing logged by the shutdown or the reload reaches the test.
    if (host::started()) {
        host::shutdownForTests();
    }
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tb-jvm-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    writable_ = std::string(pattern) + "/";
    engine::FileUtils::get().setWritableDir(writable_);
    engine::Storage::get().reload();
    clearHostCalls();
    engine::events::clearHistory();
}

void JvmHost::TearDown()
{
    std::error_code ignored;
    std::filesystem::remove_all(writable_, ignored);
}

}  // namespace jvmtest
