package org.tindlebrook.engine;

/**
 * The host's renderer as the library sees it: the natives the render thread calls.
 * Touch points are view pixels, origin top left; dt is the frame time in seconds.
 */
public final class EngineRenderer {
    private EngineRenderer() {}

    /** The GL surface was created (first call) or re-created (later calls). */
    public static native void nativeInit(int width, int height);
    public static native void nativeRender(float dt);
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    public static native void nativeBackKey();
    /** Acceleration in units of gravity; timestamp in seconds. */
    public static native void nativeAccelerometer(float x, float y, float z, double timestamp);
}
