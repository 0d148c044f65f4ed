/*
 * Calls static Java methods from native code by class path, name and signature, converting
 * arguments and text both ways. A call is recorded as an event first, then the thread's JNIEnv is
 * fetched, the signature is parsed, the class and method are looked up, the arguments are packed
 * into jvalues, and the Java method runs inside a local reference frame. The VM, the class loader
 * and its loadClass id are shared by all threads behind one mutex, which is held only to copy or
 * swap them and not across calls into Java. The VM must be set before anything else here can reach
 * Java. Java exceptions are cleared here and reported as a false, null or empty result.
 */
#include "engine/jni_bridge.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/events.h"
#include "engine/log.h"

namespace engine::jni {
namespace {

std::mutex gMutex;  // guards the globals below
JavaVM* gVm = nullptr;
jobject gLoader = nullptr;      // global ref
jmethodID gLoadClass = nullptr;  // ClassLoader.loadClass

// Detaches a thread that env() attached, when the thread ends.
struct AttachedThread {
    // Stays null on threads that Java created or that were attached elsewhere, so the destructor
    // leaves those attached. Only env() sets it, after its own successful attach.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread tAttached;

// Returns whether an exception was pending. With one pending, most JNI functions may not be
// called, so lookups and calls that can throw are followed by this before further JNI work.
bool clearException(JNIEnv* e) {
    if (!e->ExceptionCheck()) return false;
    e->ExceptionClear();
    return true;
}

// Java strings are UTF-16; decoding ourselves avoids the VM's "modified UTF-8", which differs for
// characters outside the BMP and rejects invalid bytes.
std::u16string utf8ToUtf16(const std::string& s) {
    std::u16string out;
    // One UTF-16 unit per input byte is the upper limit: four bytes give at most two units, and an
    // invalid byte gives one.
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Any byte that does not start a valid sequence keeps these defaults: it becomes one
        // U+FFFD and the scan moves on by one byte.
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xF4) {
            // C0 and C1 could only start overlong forms and F5 upwards would exceed U+10FFFF, so
            // the range above excludes them. The lead byte gives the length and its low bits start
            // the value: E2 82 AC has length 3 and goes 0x2, 0x82, 0x20AC.
            len = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            uint32_t v = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
            // A sequence cut off by the end of the text is rejected before its missing bytes would
            // be read.
            bool ok = i + len <= n;
            for (size_t k = 1; ok && k < len; ++k) {
                unsigned char cc = static_cast<unsigned char>(s[i + k]);
                if ((cc & 0xC0) != 0x80) ok = false;
                v = (v << 6) | (cc & 0x3F);
            }
            // The smallest code point that needs this length. Anything lower is an overlong form,
            // such as E0 80 80 for zero, and is refused along with surrogates and values above
            // U+10FFFF.
            const uint32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
            if (ok && v >= minimum && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
                cp = v;
            } else {
                // Only the lead byte is skipped, so a valid character right after a broken
                // sequence survives: C3 41 becomes U+FFFD and then "A".
                len = 1;
            }
        }
        i += len;
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair. For U+1F600 the remainder is 0xF600,
            // which gives D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Writes standard UTF-8, the reverse of the decoding above: 0x20AC becomes E2 82 AC. The code
// point is not checked, so the caller must have replaced lone surrogates already.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Parameter types of a method signature, one descriptor each ("I", "Ljava/lang/String;", "[I").
// False when the signature is malformed.
bool parameterTypes(const std::string& sig, std::vector<std::string>& out, char& result) {
    // For "(ILjava/lang/String;[I)V" the list becomes "I", "Ljava/lang/String;", "[I" and the
    // result is 'V'. On a false return the list may be partly filled and the result is left
    // untouched.
    out.clear();
    if (sig.empty() || sig[0] != '(') return false;
    size_t i = 1;
    while (i < sig.size() && sig[i] != ')') {
        size_t start = i;
        while (i < sig.size() && sig[i] == '[') ++i;
        if (i >= sig.size()) return false;
        if (sig[i] == 'L') {
            // A class name runs up to its semicolon, which stays part of the descriptor because
            // makeArgs compares whole descriptors.
            size_t semi = sig.find(';', i);
            if (semi == std::string::npos) return false;
            i = semi + 1;
        } else if (std::string("ZBCSIJFD").find(sig[i]) != std::string::npos) {
            ++i;
        } else {
            return false;
        }
        out.push_back(sig.substr(start, i - start));
    }
    // There must be a closing parenthesis with at least one character after it, so "(I)" fails.
    // Only the first character of the result type is kept, which is enough to choose the kind of
    // call.
    if (i + 1 >= sig.size() || sig[i] != ')') return false;
    result = sig[i + 1];
    return true;
}

// Fills jvalues for the arguments, making Java strings (local refs inside the caller's frame).
bool makeArgs(JNIEnv* e, const std::vector<std::string>& types, std::initializer_list<Arg> args,
              std::vector<jvalue>& values) {
    // The counts must match, because the loop below indexes the types by argument position.
    if (types.size() != args.size()) return false;
    values.assign(types.size(), jvalue{});
    size_t k = 0;
    for (const Arg& a : args) {
        const std::string& t = types[k];
        jvalue& v = values[k];
        ++k;
        if (t == "Ljava/lang/String;" || t == "Ljava/lang/CharSequence;" || t == "Ljava/lang/Object;") {
            if (a.kind() != Arg::Kind::Text) return false;
            // A null here means the string could not be made; newString has already cleared the
            // exception.
            v.l = newString(e, a.text());
            if (!v.l) return false;
            continue;
        }
        // Arrays and other object types have longer descriptors and cannot be passed, so a call
        // with such a parameter fails here.
        if (t.size() != 1) return false;
        // A Z parameter takes an int as well as a bool, while the integer types below refuse a
        // bool.
        const bool integral = a.kind() == Arg::Kind::Int || a.kind() == Arg::Kind::Bool;
        switch (t[0]) {
            case 'Z':
                if (!integral) return false;
                v.z = a.integer() != 0 ? JNI_TRUE : JNI_FALSE;
                break;
            case 'B':
            case 'C':
            case 'S':
            case 'I':
            case 'J':
                if (a.kind() != Arg::Kind::Int) return false;
                // Values are narrowed without a range check: 300 passed to a B parameter arrives
                // as 44.
                if (t[0] == 'B') v.b = static_cast<jbyte>(a.integer());
                if (t[0] == 'C') v.c = static_cast<jchar>(a.integer());
                if (t[0] == 'S') v.s = static_cast<jshort>(a.integer());
                if (t[0] == 'I') v.i = static_cast<jint>(a.integer());
                if (t[0] == 'J') v.j = static_cast<jlong>(a.integer());
                break;
            case 'F':
            case 'D': {
                // Whole numbers are accepted for F and D, so a caller may pass 1 instead of 1.0.
                if (a.kind() != Arg::Kind::Real && a.kind() != Arg::Kind::Int) return false;
                double d = a.kind() == Arg::Kind::Real ? a.real() : static_cast<double>(a.integer());
                if (t[0] == 'F') v.f = static_cast<jfloat>(d);
                else v.d = d;
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

// A local ref to the class, through the kept class loader first, then FindClass. Null (exception
// cleared) when neither finds it.
jclass findClass(JNIEnv* e, const std::string& classPath) {
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    {
        // The lock covers only the copy, since newString and loadClass run Java code. The loader
        // is used after the lock is gone, so it must not be replaced while other threads make
        // calls.
        std::lock_guard<std::mutex> lock(gMutex);
        loader = gLoader;
        loadClass = gLoadClass;
    }
    if (loader && loadClass) {
        // loadClass expects dots where JNI uses slashes: "java/lang/String" becomes
        // "java.lang.String".
        std::string dotted = classPath;
        for (char& c : dotted) {
            if (c == '/') c = '.';
        }
        jstring name = newString(e, dotted);
        jobject cls = name ? e->CallObjectMethod(loader, loadClass, name) : nullptr;
        if (name) e->DeleteLocalRef(name);
        // A class the loader does not know raises an exception. It must be cleared before
        // FindClass gets its turn.
        if (!clearException(e) && cls) return static_cast<jclass>(cls);
        if (cls) e->DeleteLocalRef(cls);
    }
    jclass cls = e->FindClass(classPath.c_str());
    if (clearException(e) || !cls) return nullptr;
    return cls;
}

// What the caller wants back. It decides which result types a signature may have and whether the
// returned text is copied.
enum class Result { Void, Object, String };

// One call in its own local frame, so that every local reference it makes is released.
bool call(Result want, const std::string& classPath, const std::string& method,
          const std::string& signature, std::initializer_list<Arg> args, std::string* text) {
    std::string details = classPath + " " + method + " " + signature;
    for (const Arg& a : args) details += " " + a.describe();
    // Recorded before the VM is looked up, so calls show up in the events even on a host without
    // Java or when they fail later.
    events::record(events::Kind::Host, std::move(details));

    JNIEnv* e = env();
    if (!e) return false;
    std::vector<std::string> types;
    char result = 0;
    if (!parameterTypes(signature, types, result)) {
        logTag(LogPriority::Error, "engine", "Bad JNI signature %s for %s.%s", signature.c_str(),
               classPath.c_str(), method.c_str());
        return false;
    }
    // A void call may ignore any result; object and string calls need an object result.
    const bool resultFits = want == Result::Void || result == 'L' || result == '[';
    if (!resultFits) {
        logTag(LogPriority::Error, "engine", "JNI signature %s does not fit the call of %s.%s",
               signature.c_str(), classPath.c_str(), method.c_str());
        return false;
    }
    // Room for the class, the result and some temporaries, plus two references per argument: three
    // arguments ask for 14. From here on there must be no early return, or the frame would stay
    // pushed.
    if (e->PushLocalFrame(static_cast<jint>(8 + 2 * args.size())) != 0) {
        clearException(e);
        return false;
    }
    bool ok = false;
    jclass cls = findClass(e, classPath);
    jmethodID id = cls ? e->GetStaticMethodID(cls, method.c_str(), signature.c_str()) : nullptr;
    // A missing method raises an exception and yields null. Clearing the id makes the steps below
    // fall through to the frame's release.
    if (clearException(e)) id = nullptr;
    std::vector<jvalue> values;
    if (id && !makeArgs(e, types, args, values)) {
        clearException(e);
        logTag(LogPriority::Error, "engine", "Arguments do not fit %s for %s.%s", signature.c_str(),
               classPath.c_str(), method.c_str());
        id = nullptr;
    }
    if (id) {
        jobject out = nullptr;
        const jvalue* v = values.data();
        // JNI needs the call function that matches the declared result, even when the value is
        // thrown away.
        switch (result) {
            case 'V': e->CallStaticVoidMethodA(cls, id, v); break;
            case 'Z': e->CallStaticBooleanMethodA(cls, id, v); break;
            case 'B': e->CallStaticByteMethodA(cls, id, v); break;
            case 'C': e->CallStaticCharMethodA(cls, id, v); break;
            case 'S': e->CallStaticShortMethodA(cls, id, v); break;
            case 'I': e->CallStaticIntMethodA(cls, id, v); break;
            case 'J': e->CallStaticLongMethodA(cls, id, v); break;
            case 'F': e->CallStaticFloatMethodA(cls, id, v); break;
            case 'D': e->CallStaticDoubleMethodA(cls, id, v); break;
            default: out = e->CallStaticObjectMethodA(cls, id, v); break;  // released with the frame
        }
        if (e->ExceptionCheck()) {
            e->ExceptionDescribe();  // prints and clears
            clearException(e);
            logTag(LogPriority::Warn, "engine", "Java %s.%s threw", classPath.c_str(), method.c_str());
        } else {
            // Success means the Java method ran without throwing. A null or non-string result
            // still counts, and the text then stays as it was.
            ok = true;
            if (want == Result::String && text && out) {
                jclass stringClass = e->FindClass("java/lang/String");
                if (stringClass && e->IsInstanceOf(out, stringClass)) {
                    *text = toUtf8(e, static_cast<jstring>(out));
                }
                clearException(e);
            }
        }
    }
    // Releases the class, the argument strings and the result together. The text has been copied
    // out by now.
    e->PopLocalFrame(nullptr);
    return ok;
}

}  // namespace

std::string Arg::describe() const {
    switch (kind_) {
        case Kind::Text: return text_;
        case Kind::Int: return std::to_string(int_);
        case Kind::Bool: return int_ ? "true" : "false";
        case Kind::Real: {
            char buf[32];
            // Six significant digits: 0.5 is recorded as "0.5" and 1234567.0 as "1.23457e+06".
            std::snprintf(buf, sizeof buf, "%g", real_);
            return buf;
        }
    }
    return std::string();
}

void setJavaVM(JavaVM* vm, const char* knownClass) {
    jobject oldLoader = nullptr;
    JavaVM* oldVm = nullptr;
    {
        // The block ends before env() and useClassLoader() run, because both take this mutex and
        // it is not recursive.
        std::lock_guard<std::mutex> lock(gMutex);
        oldVm = gVm;
        oldLoader = gLoader;
        gVm = vm;
        gLoader = nullptr;
        gLoadClass = nullptr;
    }
    if (oldVm && oldLoader) {
        JNIEnv* e = nullptr;
        // Asks the old VM directly, since env() would already use the new one. A global reference
        // may only be deleted through the VM that made it.
        if (oldVm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_4) == JNI_OK && e) {
            e->DeleteGlobalRef(oldLoader);
        }
    }
    if (!vm || !knownClass) return;
    JNIEnv* e = env();
    if (!e) return;
    // FindClass searches with the loader of the calling Java code. On a thread attached from
    // native code it sees only system classes, which is why the loader is fetched now and kept.
    jclass cls = e->FindClass(knownClass);
    if (clearException(e) || !cls) {
        logTag(LogPriority::Warn, "engine", "JNI: class %s not found; using FindClass only", knownClass);
        return;
    }
    jclass classClass = e->GetObjectClass(cls);
    jmethodID getLoader = e->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    // A class from the boot loader reports a null loader. Nothing is kept then, and findClass uses
    // FindClass alone.
    jobject loader = getLoader ? e->CallObjectMethod(cls, getLoader) : nullptr;
    clearException(e);
    if (loader) useClassLoader(loader);
    if (loader) e->DeleteLocalRef(loader);
    e->DeleteLocalRef(classClass);
    e->DeleteLocalRef(cls);
}

JavaVM* javaVM() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gVm;
}

void useClassLoader(jobject classLoader) {
    JNIEnv* e = env();
    if (!e || !classLoader) return;
    jclass loaderClass = e->FindClass("java/lang/ClassLoader");
    jmethodID loadClass = loaderClass
        ? e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
    if (clearException(e) || !loadClass) {
        if (loaderClass) e->DeleteLocalRef(loaderClass);
        return;
    }
    e->DeleteLocalRef(loaderClass);
    // A local reference would be valid only on this thread and until it returns to Java. The
    // method id needs no reference of its own, as ClassLoader is a system class that is not
    // unloaded.
    jobject global = e->NewGlobalRef(classLoader);
    jobject old = nullptr;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        old = gLoader;
        gLoader = global;
        gLoadClass = loadClass;
    }
    // Deleted only after the globals point to the new loader, so they never hold a dead reference.
    if (old) e->DeleteGlobalRef(old);
}

JNIEnv* env() {
    JavaVM* vm = javaVM();
    if (!vm) return nullptr;
    JNIEnv* e = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_4);
    if (rc == JNI_OK) return e;
    // Only a detached thread can be helped by attaching. Other codes, such as an unsupported
    // version, give null.
    if (rc != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) return nullptr;
    // Arms the detach at thread end. Later calls on this thread succeed in GetEnv and do not
    // attach again.
    tAttached.vm = vm;
    return e;
}

bool callStaticVoid(const std::string& classPath, const std::string& method,
                    const std::string& signature, std::initializer_list<Arg> args) {
    return call(Result::Void, classPath, method, signature, args, nullptr);
}

bool callStaticObject(const std::string& classPath, const std::string& method,
                      const std::string& signature, std::initializer_list<Arg> args) {
    return call(Result::Object, classPath, method, signature, args, nullptr);
}

std::string callStaticString(const std::string& classPath, const std::string& method,
                             const std::string& signature, std::initializer_list<Arg> args) {
    std::string text;
    // The success flag is dropped, so an empty string may mean a failed call, a null result or a
    // truly empty one.
    call(Result::String, classPath, method, signature, args, &text);
    return text;
}

bool hasStaticMethod(const std::string& classPath, const std::string& method, const std::string& signature) {
    JNIEnv* e = env();
    if (!e) return false;
    if (e->PushLocalFrame(8) != 0) {
        clearException(e);
        return false;
    }
    // The frame releases the class reference, while the method id is a plain handle that is still
    // fit for the null test after the pop.
    jclass cls = findClass(e, classPath);
    jmethodID id = cls ? e->GetStaticMethodID(cls, method.c_str(), signature.c_str()) : nullptr;
    if (clearException(e)) id = nullptr;
    e->PopLocalFrame(nullptr);
    return id != nullptr;
}

jstring newString(JNIEnv* e, const std::string& utf8) {
    if (!e) return nullptr;
    std::u16string u = utf8ToUtf16(utf8);
    // The length is passed explicitly, so embedded zero characters are kept.
    jstring s = e->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
    if (clearException(e)) return nullptr;
    return s;
}

std::string toUtf8(JNIEnv* e, jstring s) {
    if (!e || !s) return std::string();
    jsize n = e->GetStringLength(s);
    const jchar* chars = e->GetStringChars(s, nullptr);
    if (!chars) {
        clearException(e);
        return std::string();
    }
    std::string out;
    out.reserve(static_cast<size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        uint32_t c = chars[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair and skips its second half: D83D and DE00 give 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate
        }
        appendUtf8(out, c);
    }
    e->ReleaseStringChars(s, chars);
    return out;
}

}  // namespace engine::jni
