// The JNI bridge against a real Java VM in this process: arguments, results, failures, threads,
// class loaders and local references. The VM runs with -Xcheck:jni; any warning it prints (a
// call with an exception pending, a local-reference table overflowing its frame) fails the test.
#include <gtest/gtest.h>

#include <jni.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/events.h"
#include "engine/jni_bridge.h"

namespace jni = engine::jni;
namespace ev = engine::events;

namespace {

// Drives the JNI bridge against one Java VM that the whole process shares. Before each test the
// fixture connects the bridge to that VM, empties the Java-side call log and the event history,
// and sends stdout to a file; afterwards it puts stdout back and searches the file for checker
// warnings. Tests judge a call from three sides: the value the bridge returns, the log that
// takeCalls() brings back from Java, and the host events recorded on the native side. A test that
// changes the bridge's VM or class loader has to put it back before it ends.
const char* kProbe = "tbtest/Probe";

// The static's initialiser runs once, so the VM is created on first use and later calls return the
// same pointer. A failed creation is remembered too: null comes back each time, without another
// try.
JavaVM* theVm() {
    static JavaVM* vm = [] {
        JavaVMOption options[3];
        // This string owns the text that options[0] points to, so it must live until
        // JNI_CreateJavaVM returns.
        std::string cp = std::string("-Djava.class.path=") + TB_SVC_JAVA_DIR;
        options[0].optionString = const_cast<char*>(cp.c_str());
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        // Reduces the VM's own use of operating system signals, leaving them to the host process.
        options[2].optionString = const_cast<char*>("-Xrs");
        JavaVMInitArgs args;
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        // With JNI_FALSE an option the VM does not know makes creation fail instead of being
        // dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
        return made;
    }();
    return vm;
}

// Returns the logged Java calls joined by "|" and empties the log, so a second call straight after
// gives an empty string.
std::string takeCalls() { return jni::callStaticString(kProbe, "takeCalls", "()Ljava/lang/String;"); }

// Uses raw JNI instead of the bridge's call functions, so the measurement does not depend on the
// code being measured. A Java exception is cleared and turned into -1.
int aliveAfterGc() {
    JNIEnv* env = jni::env();
    jclass cls = env->FindClass(kProbe);
    jmethodID m = env->GetStaticMethodID(cls, "aliveAfterGc", "()I");
    int n = env->CallStaticIntMethod(cls, m);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        n = -1;
    }
    env->DeleteLocalRef(cls);
    return n;
}

class JniTest : public ::testing::Test {
protected:
    // The log is emptied before the history is cleared, so whatever that call records is gone when
    // the test body starts and host[0] is the test's own first call.
    void SetUp() override {
        ASSERT_NE(theVm(), nullptr) << "JNI_CreateJavaVM failed";
        jni::setJavaVM(theVm(), kProbe);
        takeCalls();
        ev::clearHistory();
        // The VM's checker writes to stdout; keep it in a file for TearDown to read.
        fflush(stdout);
        // Descriptor 1 is duplicated first, since dup2 below replaces it and TearDown needs the
        // old target. The process id in the file name keeps test processes running side by side
        // apart.
        savedStdout_ = dup(1);
        capture_ = "/tmp/tb_jni_stdout_" + std::to_string(getpid());
        FILE* f = std::fopen(capture_.c_str(), "w");
        ASSERT_NE(f, nullptr);
        dup2(fileno(f), 1);
        // Closes only the stream's own descriptor; descriptor 1 still refers to the file.
        std::fclose(f);
    }
    void TearDown() override {
        // Flushes while descriptor 1 still points at the file; later, buffered text would land on
        // the real stdout and escape the search.
        fflush(stdout);
        dup2(savedStdout_, 1);
        close(savedStdout_);
        std::ifstream in(capture_);
        std::stringstream text;
        text << in.rdbuf();
        std::remove(capture_.c_str());
        // Replays the captured text, so a test's output still appears where it would have gone.
        std::fputs(text.str().c_str(), stdout);
        EXPECT_EQ(text.str().find("WARNING"), std::string::npos) << text.str();
        JNIEnv* env = jni::env();
        // jni::env() is null while no VM is set, so a test that unsets it fails here unless it
        // sets it again.
        ASSERT_NE(env, nullptr);
        EXPECT_FALSE(env->ExceptionCheck());
    }
    // Copies the details of the Host events in the order they were recorded, leaving out other
    // kinds.
    std::vector<std::string> hostEvents() {
        std::vector<std::string> out;
        for (const ev::Event& e : ev::history()) {
            if (e.kind == ev::Kind::Host) out.push_back(e.details);
        }
        return out;
    }
    int savedStdout_ = -1;
    std::string capture_;
};

TEST_F(JniTest, CallsReachJavaWithTheirArguments) {
    EXPECT_TRUE(jni::callStaticVoid(kProbe, "ping", "()V"));
    // A string literal converts implicitly to bool in C++, so this also shows that it travels as
    // text.
    EXPECT_TRUE(jni::callStaticVoid(kProbe, "text", "(Ljava/lang/String;)V", {"10"}));
    EXPECT_TRUE(jni::callStaticVoid(kProbe, "text", "(Ljava/lang/String;)V", {std::string("Tindlebrook_HelloWorld")}));
    // 1LL << 40 is 1099511627776, too big for 32 bits, so a long cut short would show. 0.5 and
    // 2.25 are exact in binary and print without rounding.
    EXPECT_TRUE(jni::callStaticVoid(kProbe, "mixed", "(Ljava/lang/String;IZFJD)V",
                                    {"a b", -7, true, 0.5, 1LL << 40, 2.25}));
    EXPECT_TRUE(jni::callStaticObject(kProbe, "instance", "()Ltbtest/Probe;"));
    EXPECT_TRUE(jni::callStaticVoid(kProbe, "instance", "()Ltbtest/Probe;"));  // result ignored
    EXPECT_TRUE(jni::callStaticVoid(kProbe, "aliveAfterGc", "()I"));
    EXPECT_EQ(takeCalls(), "ping|text:10|text:Tindlebrook_HelloWorld|mixed:a b,-7,true,0.5,1099511627776,2.25");
    std::vector<std::string> host = hostEvents();
    // Guards the indexes up to 4 used below. It is a lower bound because further calls,
    // takeCalls() among them, have been made by now.
    ASSERT_GE(host.size(), 5u);
    EXPECT_EQ(host[0], "tbtest/Probe ping ()V");
    EXPECT_EQ(host[1], "tbtest/Probe text (Ljava/lang/String;)V 10");
    EXPECT_EQ(host[3], "tbtest/Probe mixed (Ljava/lang/String;IZFJD)V a b -7 true 0.5 1099511627776 2.25");
    EXPECT_EQ(host[4], "tbtest/Probe instance ()Ltbtest/Probe;");
}

TEST_F(JniTest, TextTravelsAsUtf8BothWays) {
    struct Row {
        std::string sent;
        std::string back;
    };
    // JNI's own UTF functions use a modified form that writes NUL as two bytes and a character
    // outside the BMP as two surrogates of three bytes each, so handing bytes straight through
    // would break those rows. The explicit length 6 keeps the text after the embedded NUL. A
    // broken sequence gives one U+FFFD per byte here: the cut one has two bytes left and yields
    // two.
    const Row rows[] = {
        {"plain", "plain"},
        {"", ""},
        {"caf\xc3\xa9 \xe4\xb8\xad", "caf\xc3\xa9 \xe4\xb8\xad"},
        {"seedling \xf0\x9f\x8c\xb1", "seedling \xf0\x9f\x8c\xb1"},  // outside the BMP
        {std::string("nul\0in", 6), std::string("nul\0in", 6)},
        {"bad \xff byte", "bad \xef\xbf\xbd byte"},   // invalid bytes become U+FFFD
        {"cut \xe4\xb8", "cut \xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(jni::callStaticString(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;", {r.sent}), r.back);
    }
}

TEST_F(JniTest, StringResults) {
    EXPECT_EQ(jni::callStaticString(kProbe, "language", "()Ljava/lang/String;"), "fr");
    EXPECT_EQ(jni::callStaticString(kProbe, "nothing", "()Ljava/lang/String;"), "");
    // This method is declared to return Object, not String, and the caller still gets an empty
    // string.
    EXPECT_EQ(jni::callStaticString(kProbe, "notAString", "()Ljava/lang/Object;"), "");
}

TEST_F(JniTest, FailuresClearTheExceptionAndTheNextCallWorks) {
    struct Row {
        const char* cls;
        const char* method;
        const char* sig;
    };
    const Row rows[] = {
        {"com/quorrin/Tindlebrook/Tindlebrook", "showMore", "()Lcom/quorrin/Tindlebrook/Tindlebrook;"},
        {kProbe, "showMore", "()V"},                      // no such method
        {kProbe, "ping", "(I)V"},                         // wrong signature
        {kProbe, "takeCalls", "()V"},                     // result type differs
        {"tbtest/Nope", "ping", "()V"},
        {"", "ping", "()V"},
        {kProbe, "ping", "not a signature"},
        {kProbe, "boom", "()V"},                          // throws
    };
    for (const Row& r : rows) {
        // Cleared for each row because the successful ping at the end of the previous round is
        // recorded as well and would spoil the count of one.
        ev::clearHistory();
        EXPECT_FALSE(jni::callStaticVoid(r.cls, r.method, r.sig)) << r.cls << " " << r.method << " " << r.sig;
        EXPECT_FALSE(jni::env()->ExceptionCheck());
        EXPECT_EQ(hostEvents().size(), 1u);  // attempted calls are recorded all the same
        EXPECT_TRUE(jni::callStaticVoid(kProbe, "ping", "()V"));
    }
    EXPECT_FALSE(jni::callStaticObject("no/Such", "getInstance", "()Lno/Such;"));
    EXPECT_FALSE(jni::callStaticObject(kProbe, "ping", "()V"));  // no object result to give
    EXPECT_EQ(jni::callStaticString("no/Such", "lang", "()Ljava/lang/String;"), "");
    EXPECT_FALSE(jni::hasStaticMethod(kProbe, "nope", "()V"));
    EXPECT_TRUE(jni::hasStaticMethod(kProbe, "ping", "()V"));
    // Eight rows give eight pings, one from each recovery call. The lookup by hasStaticMethod and
    // the refused callStaticObject on ping add none, so neither ran the method.
    EXPECT_EQ(takeCalls(), "ping|ping|ping|ping|ping|ping|ping|ping");
}

TEST_F(JniTest, ArgumentsThatDoNotFitTheSignatureAreNotSent) {
    struct Row {
        const char* sig;
        // An initializer_list does not own its elements. They live as long as rows because the
        // array is brace-initialised in place; a Row copied out of it must not outlive rows.
        std::initializer_list<jni::Arg> args;
    };
    // Covers too few and too many arguments, then wrong types: a number is not turned into text,
    // nor text into a number, nor 1.5 into a boolean.
    const Row rows[] = {
        {"(Ljava/lang/String;)V", {}},
        {"(Ljava/lang/String;)V", {10}},
        {"(Ljava/lang/String;)V", {"a", "b"}},
        {"(I)V", {"10"}},
        {"(Z)V", {1.5}},
    };
    for (const Row& r : rows) {
        EXPECT_FALSE(jni::callStaticVoid(kProbe, "text", r.sig, r.args)) << r.sig;
    }
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(JniTest, NoLocalReferenceLeaksOverTenThousandCalls) {
    aliveAfterGc();
    // A frame of modest capacity: -Xcheck:jni warns as soon as leaked references outgrow it.
    JNIEnv* env = jni::env();
    // The frame stays open over all 40,000 bridge calls, failing lookups included, so even one
    // reference left per round would far outgrow its 32 slots.
    ASSERT_EQ(env->PushLocalFrame(32), 0);
    for (int i = 0; i < 10000; ++i) {
        jni::callStaticObject(kProbe, "instance", "()Ltbtest/Probe;");
        jni::callStaticString(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;", {"n" + std::to_string(i)});
        jni::callStaticVoid(kProbe, "ping", "()V");
        jni::callStaticVoid("no/Such", "ping", "()V");
    }
    env->PopLocalFrame(nullptr);
    // Returned objects and argument strings are unreachable once their references are gone.
    EXPECT_LT(aliveAfterGc(), 50);
    takeCalls();
}

TEST_F(JniTest, NativeThreadsAttachFindAppClassesThroughTheLoaderAndLeakNothing) {
    JNIEnv* env = jni::env();
    jstring dir = env->NewStringUTF(TB_SVC_HIDDEN_DIR);
    jclass probe = env->FindClass(kProbe);
    jmethodID loaderFor = env->GetStaticMethodID(probe, "loaderFor", "(Ljava/lang/String;)Ljava/lang/ClassLoader;");
    jobject loader = env->CallStaticObjectMethod(probe, loaderFor, dir);
    ASSERT_FALSE(env->ExceptionCheck());
    ASSERT_NE(loader, nullptr);
    // Must come before useClassLoader: it shows that the class is out of reach by default, so the
    // later success is due to the loader.
    EXPECT_FALSE(jni::callStaticVoid("tbhidden/Hidden", "ping", "()V"));  // FindClass cannot see it
    jni::useClassLoader(loader);
    // The local reference is dropped at once and would not be valid on another thread anyway, so
    // the thread below depends on a reference the bridge keeps itself.
    env->DeleteLocalRef(loader);
    env->DeleteLocalRef(probe);
    env->DeleteLocalRef(dir);

    int alive = -1;
    std::string hello;
    bool pinged = false;
    std::thread game([&] {
        JNIEnv* own = jni::env();  // attaches this thread
        // A fatal check leaves only this lambda; pinged then stays false and fails the test after
        // the join.
        ASSERT_NE(own, nullptr);
        for (int i = 0; i < 2000; ++i) {
            pinged = jni::callStaticVoid("tbhidden/Hidden", "ping", "()V");
            jni::callStaticObject(kProbe, "instance", "()Ltbtest/Probe;");  // the parent loader's class
        }
        hello = jni::callStaticString("tbhidden/Hidden", "hello", "(Ljava/lang/String;)Ljava/lang/String;", {"x"});
        // Nothing returns to Java on this thread, so nothing would free a leaked reference.
        alive = aliveAfterGc();
    });
    // The join comes before the captured variables are read, so they need no lock.
    game.join();
    EXPECT_TRUE(pinged);
    EXPECT_EQ(hello, "hidden:x");
    EXPECT_LT(alive, 50);
    // The thread was detached when it ended: the VM can attach a fresh one again.
    std::thread again([&] { EXPECT_TRUE(jni::callStaticVoid(kProbe, "ping", "()V")); });
    again.join();
    jni::setJavaVM(theVm(), kProbe);  // back to the loader of a known class
    takeCalls();
}

TEST_F(JniTest, ForgettingTheVmMakesEveryCallANoOp) {
    jni::setJavaVM(nullptr);
    EXPECT_EQ(jni::env(), nullptr);
    EXPECT_FALSE(jni::callStaticVoid(kProbe, "ping", "()V"));
    // The attempt is recorded even though there is no VM to carry it out.
    EXPECT_EQ(hostEvents(), std::vector<std::string>{"tbtest/Probe ping ()V"});
    // Needed before takeCalls(), which itself goes through the bridge; its empty result then shows
    // that the ping never reached Java.
    jni::setJavaVM(theVm(), kProbe);
    EXPECT_EQ(takeCalls(), "");
}

}  // namespace
