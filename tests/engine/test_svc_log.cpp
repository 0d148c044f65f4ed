// The log and the events record: formatting, assertion lines, clock stamps, sinks, threads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/events.h"
#include "engine/log.h"

namespace ev = engine::events;

namespace {

// Checks that log calls, failed assertions and direct records all land in one event history, in
// order and stamped with the clock, and that sinks are handed events as they arrive. The fixture
// empties the history and sets the clock to frame 0, so tests can compare exact contents, and
// logLines picks out the Log texts. It does not remove sinks: a test that adds one must see it
// removed before the locals it captured go out of scope.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ev::clearHistory();
        ev::setClock(0, 0.0);
    }
    std::vector<std::string> logLines() {
        std::vector<std::string> out;
        for (const ev::Event& e : ev::history()) {
            if (e.kind == ev::Kind::Log) out.push_back(e.details);
        }
        return out;
    }
};

TEST_F(LogTest, KindNamesAreTheRecordedOnes) {
    const std::pair<ev::Kind, const char*> table[] = {
        {ev::Kind::Scene, "scene"}, {ev::Kind::Sound, "sound"}, {ev::Kind::Loop, "loop"},
        {ev::Kind::Stop, "stop"},   {ev::Kind::Music, "music"}, {ev::Kind::Host, "host"},
        {ev::Kind::Write, "write"}, {ev::Kind::Missing, "missing"}, {ev::Kind::Log, "log"},
    };
    for (const auto& row : table) EXPECT_STREQ(ev::kindName(row.first), row.second);
}

TEST_F(LogTest, LinesAreFormattedAndRecorded) {
    engine::log("%d View Scale", -12);
    engine::logTag(engine::LogPriority::Debug, "GoogleAnalyticsJni", "called");
    engine::logTag(engine::LogPriority::Error, nullptr, "%s|%5.2f", "x", 1.5);
    // Only the message is kept in the details, without priority or tag, and a null tag is
    // accepted. %5.2f pads 1.50 to five characters, hence the blank after the bar.
    EXPECT_EQ(logLines(), (std::vector<std::string>{"-12 View Scale", "called", "x| 1.50"}));
}

TEST_F(LogTest, LongLinesAreNotCut) {
    // With the brackets the line is 5005 characters long. The "end" mark shows that the tail
    // survived, which a smaller fixed buffer would cut off.
    std::string big(5000, 'a');
    big += "end";
    engine::log("[%s]", big.c_str());
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "[" + big + "]");
}

TEST_F(LogTest, FailedAssertionWritesTwoLinesAndGoesOn) {
    ENGINE_ASSERT(1 + 1 == 2, "never shown");
    EXPECT_TRUE(logLines().empty());

    // The assertion must stay on the line directly below this one, or the expected line number is
    // wrong.
    const int line = __LINE__ + 1;
    ENGINE_ASSERT(false, "Shape-file not found");
    std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Assert failed: Shape-file not found");
    EXPECT_NE(lines[1].find("test_svc_log.cpp:" + std::to_string(line)), std::string::npos) << lines[1];

    engine::assertLog(false, nullptr, nullptr, 7);  // null texts must not crash
    // The history was not cleared in between, so two lines from each of the two failures make
    // four.
    EXPECT_EQ(logLines().size(), 4u);
}

TEST_F(LogTest, EventsCarryTheClockOfTheirFrame) {
    ev::record(ev::Kind::Scene, "SplashScreen");
    ev::setClock(42, 0.7);
    ev::record(ev::Kind::Sound, "OTHER BUTTON.mp3");
    std::vector<ev::Event> h = ev::history();
    ASSERT_EQ(h.size(), 2u);
    // The first event keeps the frame it was recorded in, although the clock has moved on since.
    EXPECT_EQ(h[0].frame, 0u);
    EXPECT_EQ(h[1].frame, 42u);
    EXPECT_DOUBLE_EQ(h[1].time, 0.7);
    EXPECT_EQ(h[1].kind, ev::Kind::Sound);
    EXPECT_EQ(h[1].details, "OTHER BUTTON.mp3");
    ev::clearHistory();
    EXPECT_TRUE(ev::history().empty());
}

TEST_F(LogTest, SinksSeeLaterEventsUntilRemoved) {
    std::vector<std::string> seen;
    int id = ev::addSink([&](const ev::Event& e) { seen.push_back(e.details); });
    ev::record(ev::Kind::Write, "Image_Save.png");
    ev::removeSink(id);
    ev::record(ev::Kind::Write, "Image_Pizza.png");
    ev::removeSink(id);    // twice: ignored
    ev::removeSink(9999);  // unknown: ignored
    EXPECT_EQ(seen, std::vector<std::string>{"Image_Save.png"});
}

TEST_F(LogTest, SinkThatLogsOrRemovesItselfDoesNotDeadlock) {
    int calls = 0;
    int id = 0;
    // id is captured by reference because its value is known only after addSink returns, which is
    // before the first event. The sink calls back into the events code twice, so it would hang if
    // sinks ran under a plain lock that those calls also take.
    id = ev::addSink([&](const ev::Event& e) {
        ++calls;
        engine::log("sink saw %s", e.details.c_str());  // kept, but not fanned out again
        ev::removeSink(id);
    });
    ev::record(ev::Kind::Host, "a");
    ev::record(ev::Kind::Host, "b");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(logLines(), std::vector<std::string>{"sink saw a"});
}

TEST_F(LogTest, RecordingFromManyThreadsLosesNothing) {
    std::atomic<int> sinkCalls{0};
    int id = ev::addSink([&](const ev::Event&) { ++sinkCalls; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) {
                // Odd rounds log and even rounds record directly, 250 of each per thread, so both
                // ways in compete for the history.
                if (i % 2) engine::log("t%d %d", t, i);
                else ev::record(ev::Kind::Host, "t" + std::to_string(t));
            }
        });
    }
    for (auto& th : threads) th.join();
    // Removed only after all threads are joined, so no event is missed, and before sinkCalls goes
    // away.
    ev::removeSink(id);
    EXPECT_EQ(ev::history().size(), 8u * 500u);
    EXPECT_EQ(sinkCalls.load(), 8 * 500);
}

}  // namespace
