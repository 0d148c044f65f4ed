package com.quorrin.Tindlebrook;

import org.tindlebrook.engine.CallLog;

/** The host activity: promotion controls, the game language and the title's exit request. */
public class Tindlebrook extends TindlebrookActivity {
    private static final Tindlebrook instance = new Tindlebrook();

    public static Tindlebrook showMore() {
        CallLog.record("Tindlebrook", "showMore", "");
        return instance;
    }

    public static Tindlebrook hideMore() {
        CallLog.record("Tindlebrook", "hideMore", "");
        return instance;
    }

    public static Tindlebrook mainScreenTrue() {
        CallLog.record("Tindlebrook", "mainScreenTrue", "");
        return instance;
    }

    public static Tindlebrook mainScreenFalse() {
        CallLog.record("Tindlebrook", "mainScreenFalse", "");
        return instance;
    }

    public static Tindlebrook getInstance() {
        CallLog.record("Tindlebrook", "getInstance", "");
        return instance;
    }

    public static void call_multilang(String language) {
        CallLog.record("Tindlebrook", "call_multilang", String.valueOf(language));
    }
}
