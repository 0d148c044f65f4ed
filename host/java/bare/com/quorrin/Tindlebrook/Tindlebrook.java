package com.quorrin.Tindlebrook;

/**
 * A host activity that lacks what the library looks for: showMore has the wrong signature, the
 * others are missing, and call_multilang throws. The library must go on as if nothing happened.
 */
public class Tindlebrook extends TindlebrookActivity {
    public static void showMore() {
        throw new IllegalStateException("showMore()V must never be called");
    }

    public static void call_multilang(String language) {
        throw new IllegalStateException("no language here");
    }
}
