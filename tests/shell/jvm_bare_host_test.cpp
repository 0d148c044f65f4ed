// A Java host that lacks what the library calls (no analytics bridge, no promotion methods, a
// showMore of the wrong signature, a call_multilang that throws): the game goes on regardless.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Globals.h"
#include "engine/events.h"
#include "jni/host_glue.h"
#include "jvm_fixture.h"

namespace {

using namespace jvmtest;

int linesContaining(const std::string& text)
{
    const auto lines = logLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

class BareHost : public JvmHost {};

TEST_F(BareHost, LaunchGoesOnWithEnglishAndLogsOnlyTheAnalyticsMiss)
{
    rendererInit(1024, 768);
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_TRUE(host::started());
    EXPECT_EQ(LanguageID, 10);  // no device language from this host
    EXPECT_EQ(logCount("Failed to find static method of setTrackerWithTrackingId"), 1);
    EXPECT_EQ(linesContaining("call_multilang threw"), 1);  // cleared by the bridge
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(BareHost, ScreensComeAsUsualAndEachReportLogsTheMiss)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    rendererInit(1024, 768);
    engine::events::clearHistory();
    render(200);
    const std::string out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    // Checked JNI: every failed lookup and every throw was cleared before the next JNI call.
    EXPECT_EQ(out.find("WARNING in native method"), std::string::npos) << out.substr(0, 2000);
    EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos);
    EXPECT_FALSE(env()->ExceptionCheck());
    std::vector<std::string> scenes;
    for (const auto& e : engine::events::history()) {
        if (e.kind == engine::events::Kind::Scene) scenes.push_back(e.details);
    }
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "HelloWorld"), 1);
    const int reports = logCount("called");
    EXPECT_GE(reports, 1);
    EXPECT_EQ(logCount("Failed to find static method of sendScreen"), reports);
    // The promotion calls miss in silence; showMore()V (wrong signature) is never called.
    EXPECT_EQ(linesContaining("showMore"), 0);
    EXPECT_EQ(linesContaining("mainScreen"), 0);
    EXPECT_EQ(linesContaining("threw"), linesContaining("call_multilang threw"));
    EXPECT_TRUE(hostCalls().empty());
}

}  // namespace
