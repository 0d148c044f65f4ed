/*
 * Sends the tracker id and screen names to static Java methods that take one string and return
 * nothing. Both public calls deal with a null text first, then share one helper that makes the JNI
 * call and logs a missing method.
 */
#include "GoogleAnalytics.h"

#include "engine/jni_bridge.h"
#include "engine/log.h"

const char* const GoogleAnalytics::BridgeClass = "org/tindlebrook/engine/AnalyticsBridge";
const char* const GoogleAnalytics::LogTag = "GoogleAnalyticsJni";

namespace {

const char* const kSignature = "(Ljava/lang/String;)V";

// The bridge cannot tell a missing method from one that threw; only a miss is logged.
void forward(const char* method, const char* text)
{
    if (!engine::jni::callStaticVoid(GoogleAnalytics::BridgeClass, method, kSignature, {text}) &&
        !engine::jni::hasStaticMethod(GoogleAnalytics::BridgeClass, method, kSignature)) {
        engine::logTag(engine::LogPriority::Debug, GoogleAnalytics::LogTag,
                       "Failed to find static method of %s", method);
    }
}

}  // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const char* id)
{
    if (id == nullptr || id[0] == '\0') {
        return;
    }
    forward("setTrackerWithTrackingId", id);
}

void GoogleAnalytics::sendScreen(const char* name)
{
    engine::logTag(engine::LogPriority::Debug, LogTag, "called");
    // A null name goes out as an empty string, so the host is still called.
    forward("sendScreen", name != nullptr ? name : "");
}
