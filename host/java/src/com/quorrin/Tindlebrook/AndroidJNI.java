package com.quorrin.Tindlebrook;

/** The host's bridge into the library: banner room and rewarded-video notices. Any thread. */
public final class AndroidJNI {
    private AndroidJNI() {}

    /** The room the banner leaves, a decimal integer as text. */
    public static native void ScaleMyView(String room);
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();
}
