package org.tindlebrook.engine;

/** Device services the library asks for. */
public final class EngineHelper {
    private static volatile String language = "en";

    private EngineHelper() {}

    /** The device's two-letter language code, as the library asks for it. */
    public static String getCurrentLanguage() {
        CallLog.record("EngineHelper", "getCurrentLanguage", "");
        return language;
    }

    /** Tests: the code getCurrentLanguage answers (null allowed, to play a broken host). */
    public static void setLanguage(String code) {
        language = code;
    }
}
