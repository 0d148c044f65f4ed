// A Java VM inside the test process, on the host's own Java classes, that has loaded the game's
// shared library: the tests drive the game through the natives the Java host calls.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

namespace jvmtest {

// The VM of this process (created with the host jar on the class path and -Xcheck:jni on first
// use), with libtindlebrook.so loaded through the host's LibraryLoader. Never destroyed.
JNIEnv* env();

// Static calls into the host's classes; each fails the test when the class or method is missing
// or the Java code threw.
void callVoid(const char* cls, const char* method, const char* signature, const jvalue* args = nullptr);
void callVoidString(const char* cls, const char* method, const char* text);  // null text: a null String

// The engine renderer's natives, as the render thread calls them.
void rendererInit(int width, int height);
void render(int frames);  // nativeRender(1/60) each
void pause();
void resume();

// org.tindlebrook.engine.CallLog: every call the host got ("Class method args").
std::vector<std::string> hostCalls();
void clearHostCalls();

// Log lines the engine recorded (events Log), and how many equal `line`.
std::vector<std::string> logLines();
int logCount(const std::string& line);

// A fresh game per test: the previous one is shut down, a temporary writable folder is used and
// the records are cleared. The library's own global state is shared by all tests of the process.
class JvmHost : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string writable_;
};

}  // namespace jvmtest
