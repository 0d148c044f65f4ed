package org.tindlebrook.engine;

/** The host's analytics bridge; it only records what it is told. */
public final class AnalyticsBridge {
    private AnalyticsBridge() {}

    public static void setTrackerWithTrackingId(String id) {
        CallLog.record("AnalyticsBridge", "setTrackerWithTrackingId", String.valueOf(id));
    }

    public static void sendScreen(String name) {
        CallLog.record("AnalyticsBridge", "sendScreen", String.valueOf(name));
    }
}
