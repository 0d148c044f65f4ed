#pragma once
// The bridge to the host's Java side: static method calls by class path, name and signature.
// Without a Java VM (the desktop host) every call finds nothing and does nothing.
// Every call attempted is recorded as events Host "<class> <method> <signature>[ <args>]"
// (arguments separated by blanks: strings as they are, ints in decimal, bools "true" / "false").

#include <jni.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace engine::jni {

// One argument of a call. Its kind must match the signature's parameter: a text for
// Ljava/lang/String;, an int for I / J / S / B / C, a bool for Z, a number for F / D.
class Arg {
public:
    enum class Kind { Text, Int, Bool, Real };
    Arg(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}
    Arg(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
    Arg(int value) : kind_(Kind::Int), int_(value) {}
    Arg(long long value) : kind_(Kind::Int), int_(value) {}
    Arg(bool value) : kind_(Kind::Bool), int_(value ? 1 : 0) {}
    Arg(double value) : kind_(Kind::Real), real_(value) {}

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    long long integer() const { return int_; }
    double real() const { return real_; }
    // The argument as it appears in the events record.
    std::string describe() const;

private:
    Kind kind_;
    std::string text_;
    long long int_ = 0;
    double real_ = 0.0;
};

// Keeps the VM for all later calls (JNI_OnLoad; null forgets it). When knownClass (a class path
// such as "com/quorrin/Tindlebrook/Tindlebrook") is given, its class loader is kept too, so that
// threads attached from native code still find the app's classes. Call on a thread the VM knows,
// before (not while) other threads make calls.
void setJavaVM(JavaVM* vm, const char* knownClass = nullptr);
JavaVM* javaVM();

// Resolves later classes through this class loader first (a global reference is kept; the caller
// keeps its own reference). Same threading rule as setJavaVM.
void useClassLoader(jobject classLoader);

// The calling thread's JNIEnv, attaching the thread when needed (it is detached again when the
// thread ends). Null without a VM.
JNIEnv* env();

// Static calls. Each returns true when the method was found and called without a Java exception;
// a missing class or method, an argument list that does not fit the signature, or an exception
// returns false with the exception cleared. All local references made are released.
// Any result is ignored (an object result is released at once).
bool callStaticVoid(const std::string& classPath, const std::string& method,
                    const std::string& signature, std::initializer_list<Arg> args = {});
// The signature's result must be an object; it is released at once (nobody uses it).
bool callStaticObject(const std::string& classPath, const std::string& method,
                      const std::string& signature, std::initializer_list<Arg> args = {});
// A String result as UTF-8; "" when the call fails or the result is null.
std::string callStaticString(const std::string& classPath, const std::string& method,
                             const std::string& signature, std::initializer_list<Arg> args = {});

// Whether the static method exists (no call is made, nothing is recorded).
bool hasStaticMethod(const std::string& classPath, const std::string& method, const std::string& signature);

// A new local Java string from UTF-8 text (invalid bytes become U+FFFD); the caller deletes it.
jstring newString(JNIEnv* env, const std::string& utf8);
// A Java string as UTF-8 text ("" for null).
std::string toUtf8(JNIEnv* env, jstring s);

}  // namespace engine::jni
