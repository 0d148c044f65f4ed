// Library load and the natives of the engine's Java renderer
// (org.tindlebrook.engine.EngineRenderer); each hands over to the host glue.
#include <jni.h>

#include <vector>

#include "jni/host_glue.h"

namespace {

// Copies the three parallel arrays of a multi-touch event; false (exception cleared) when the
// host passes null or the copy fails. Extra entries of a longer array are ignored.
bool copyTouches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys, std::vector<int>& outIds,
                 std::vector<float>& outXs, std::vector<float>& outYs)
{
    if (ids == nullptr || xs == nullptr || ys == nullptr) {
        return false;
    }
    jsize n = env->GetArrayLength(ids);
    jsize nx = env->GetArrayLength(xs);
    jsize ny = env->GetArrayLength(ys);
    // The shortest array sets the count: lengths 3, 2 and 3 give 2 touches, so no read runs past
    // an end.
    if (nx < n) n = nx;
    if (ny < n) n = ny;
    // Empty arrays count as a failure too, so the caller makes no call for zero touches.
    if (n <= 0) {
        return false;
    }
    // Read as jint and converted below, so the code does not rely on jint and int being the same
    // type.
    std::vector<jint> rawIds(static_cast<size_t>(n));
    outXs.resize(static_cast<size_t>(n));
    outYs.resize(static_cast<size_t>(n));
    // The region calls copy into these vectors, so unlike pinned array elements nothing has to be
    // released to the VM.
    env->GetIntArrayRegion(ids, 0, n, rawIds.data());
    env->GetFloatArrayRegion(xs, 0, n, outXs.data());
    env->GetFloatArrayRegion(ys, 0, n, outYs.data());
    // Left pending, the exception would be thrown in Java once the native returns. Cleared, it
    // costs only this event; the out vectors may be half filled, so a caller must not use them on
    // false.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return false;
    }
    outIds.assign(rawIds.begin(), rawIds.end());
    return true;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    // Runs while the library loads, so the bridge has its VM before a renderer native can be
    // called.
    host::libraryLoaded(vm);
    // The JNI version this library needs; a VM that does not support it refuses the load.
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_tindlebrook_engine_EngineRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                             jint height)
{
    // Passed on the same way each time; rendererStarted itself tells the launch from a lost
    // context.
    host::rendererStarted(width, height);
}

JNIEXPORT void JNICALL Java_org_tindlebrook_engine_EngineRenderer_nativeRender(JNIEnv*, jclass, jfloat dt)
{
    host::renderFrame(dt);
}

JNIEXPORT void JNICALL Java_org_tindlebrook_engine_EngineRenderer_nativeOnPause(JNIEnv*, jclass)
{
    host::pause();
}

JNIEXPORT void JNICALL Java_org_tindlebrook_engine_EngineRenderer_nativeOnResume(JNIEnv*, jclass)
{
    host::resume();
}

JNIEXPORT void JNICALL Java_org_tindlebrook_engine_EngineRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                     jfloat x, jfloat y)
{
    // The glue takes parallel arrays, so one pointer becomes three arrays of length 1. They may
    // live on the stack because the glue passes their elements on by value before it returns.
    int ids[1] = {id};
    float xs[1] = {x};
    float ys[1] = {y};
    host::touchesBegin(1, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_tindlebrook_engine_EngineRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                                   jfloat x, jfloat y)
{
    // Only id and position are passed on, so the id has to be the one the touch began with.
    int ids[1] = {id};
    float xs[1] = {x};
    float ys[1] = {y};
    host::touchesEnd(1, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_tindlebrook_engine_EngineRenderer_nativeTouchesMove(JNIEnv* env, jclass,
                                                                                    jintArray ids, jfloatArray xs,
                                                                                    jfloatArray ys)
{
    std::vector<int> i;
    std::vector<float> x, y;
    // All pointers that moved arrive in one call and stay in the order of the arrays. On false the
    // whole event is dropped.
    if (copyTouches(env, ids, xs, ys, i, x, y)) {
        host::touchesMove(static_cast<int>(i.size()), i.data(), x.data(), y.data());
    }
}

JNIEXPORT void JNICALL Java_org_tindlebrook_engine_EngineRenderer_nativeTouchesCancel(JNIEnv* env, jclass,
                                                                                      jintArray ids, jfloatArray xs,
                                                                                      jfloatArray ys)
{
    std::vector<int> i;
    std::vector<float> x, y;
    // The vectors die with this call, which is enough since the glue keeps no pointer to them.
    if (copyTouches(env, ids, xs, ys, i, x, y)) {
        host::touchesCancel(static_cast<int>(i.size()), i.data(), x.data(), y.data());
    }
}

JNIEXPORT void JNICALL Java_org_tindlebrook_engine_EngineRenderer_nativeBackKey(JNIEnv*, jclass)
{
    host::backKey();
}

JNIEXPORT void JNICALL Java_org_tindlebrook_engine_EngineRenderer_nativeAccelerometer(JNIEnv*, jclass, jfloat x,
                                                                                      jfloat y, jfloat z,
                                                                                      jdouble timestamp)
{
    // The axes widen from float to double without loss; the timestamp is a double already.
    host::accelerometer(x, y, z, timestamp);
}

}  // extern "C"
