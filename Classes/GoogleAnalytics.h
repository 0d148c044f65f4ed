// Analytics: forwards to the host's analytics bridge class. Frame-loop thread only.
#pragma once

class GoogleAnalytics {
public:
    // Once at launch with the tracker id (a build setting). A null or empty id sends nothing.
    static void setTrackerWithTrackingId(const char* id);
    // One screen view, "Tindlebrook_<class name>". Logs "called" first; a host without the
    // method logs "Failed to find static method of sendScreen" and sends nothing.
    static void sendScreen(const char* name);

    // Class path of the host's analytics bridge and the log tag.
    static const char* const BridgeClass;
    static const char* const LogTag;
};
