// Natives of the host's bridge class com.quorrin.Tindlebrook.AndroidJNI. The host calls them on
// a thread of its choosing; the host glue hands their effect over to the frame loop.
#include <jni.h>

#include "jni/host_glue.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_quorrin_Tindlebrook_AndroidJNI_ScaleMyView(JNIEnv* env, jclass, jstring room)
{
    if (room == nullptr) {
        host::scaleMyView(nullptr);
        return;
    }
    const char* text = env->GetStringUTFChars(room, nullptr);
    if (text == nullptr) {
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        }
        host::scaleMyView(nullptr);
        return;
    }
    host::scaleMyView(text);
    env->ReleaseStringUTFChars(room, text);
}

JNIEXPORT void JNICALL Java_com_quorrin_Tindlebrook_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jclass)
{
    host::adColonyAdAvailable();
}

JNIEXPORT void JNICALL Java_com_quorrin_Tindlebrook_AndroidJNI_AdColonyVideoShown(JNIEnv*, jclass)
{
    host::adColonyVideoShown();
}

}  // extern "C"
