// The desktop host's small parts: the command line, trace lines, the arrow-key tilt, the frame
// figures and the frame-time cap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/desktop/frame_stats.h"
#include "host/desktop/options.h"
#include "host/desktop/runs.h"
#include "host/desktop/tilt_keys.h"
#include "host/desktop/trace.h"
#include "tests/support/case_names.h"

namespace {

using desktop::Options;

// Calls the host's helpers directly, so no window, game or child process is needed. Command lines
// go in as string vectors and come back either as filled Options or as an error text. Events
// become trace lines, arrow flags a tilt reading, and frame times a summary or a printed report.
// Most texts are compared literally, so rewording a message or a figure in the host means changing
// it here too.
bool parse(const std::vector<std::string>& args, Options& out, std::string& error)
{
    return desktop::parseOptions(args, out, error);
}

TEST(HostOptions, ReadsEveryOption)
{
    Options o;
    std::string error;
    // The list holds the arguments alone, without the program name. The seed is the largest 32-bit
    // value, which a signed parse would not hold.
    ASSERT_TRUE(parse({"--headless", "--replay", "road.txt", "--trace", "t.txt", "--seed", "4294967295",
                       "--language", "pt-BR", "--writable", "/tmp/w", "--resources", "/tmp/r",
                       "--seconds", "2.5", "--stats", "--no-draw"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.replay, "road.txt");
    EXPECT_EQ(o.trace, "t.txt");
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.language, "pt-BR");
    EXPECT_EQ(o.writableDir, "/tmp/w");
    EXPECT_EQ(o.resourcesDir, "/tmp/r");
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_TRUE(o.stats);
    EXPECT_TRUE(o.noDraw);
}

TEST(HostOptions, NoOptionsIsTheWindow)
{
    Options o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_FALSE(o.headless);
    // A separate flag is needed because 0 is a valid seed. For seconds, 0.0 can mean "not given",
    // since --seconds 0 is refused.
    EXPECT_FALSE(o.hasSeed);
    EXPECT_DOUBLE_EQ(o.seconds, 0.0);
}

struct BadCommandLine {
    std::vector<std::string> args;
    const char* message;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadCommandLine. An empty argument prints as a word: {"--language", ""} becomes
// [--language][empty].
void PrintTo(const BadCommandLine& b, std::ostream* os)
{
    for (const std::string& a : b.args) *os << "[" << (a.empty() ? "empty" : a) << "]";
}

class HostOptionsRefused : public ::testing::TestWithParam<BadCommandLine> {};

// The whole message is compared, including the rejected value it quotes. The contents of the
// options after a refusal are not checked.
TEST_P(HostOptionsRefused, SaysWhy)
{
    Options o;
    std::string error;
    EXPECT_FALSE(parse(GetParam().args, o, error));
    EXPECT_EQ(error, GetParam().message);
}

// The number rows sit on the edges: 4294967296 is one above the largest seed, 12abc and 5x begin
// with a valid number, and nan would slip past a plain "<= 0" test because its comparisons are
// false. Rows about a conflict between options are otherwise complete, so that only the conflict
// can be the cause.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, HostOptionsRefused,
    ::testing::Values(
        BadCommandLine{{"--fast"}, "unknown option '--fast'"},
        BadCommandLine{{"--headless", "--replay"}, "--replay needs a value"},
        BadCommandLine{{"--replay", "r.txt"}, "--replay needs --headless"},
        BadCommandLine{{"--no-draw", "--seconds", "1"}, "--no-draw needs --headless"},
        BadCommandLine{{"--headless"}, "--headless needs --replay or --seconds (it would never end)"},
        BadCommandLine{{"--headless", "--seconds", "1", "--fullscreen"}, "--fullscreen needs a window (not --headless)"},
        BadCommandLine{{"--seed", "-3"}, "--seed needs a whole number from 0 to 4294967295, got '-3'"},
        BadCommandLine{{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295, got '4294967296'"},
        BadCommandLine{{"--seed", "12abc"}, "--seed needs a whole number from 0 to 4294967295, got '12abc'"},
        BadCommandLine{{"--seconds", "0"}, "--seconds needs a number of seconds above 0, got '0'"},
        BadCommandLine{{"--seconds", "nan"}, "--seconds needs a number of seconds above 0, got 'nan'"},
        BadCommandLine{{"--seconds", "5x"}, "--seconds needs a number of seconds above 0, got '5x'"},
        BadCommandLine{{"--seconds", "1e300"}, "--seconds must be at most 31536000 (a year), got '1e300'"},
        BadCommandLine{{"--language", "en;rm"}, "--language needs a code such as en or fr, got 'en;rm'"},
        BadCommandLine{{"--language", ""}, "--language needs a code such as en or fr, got ''"},
        BadCommandLine{{"--writable", ""}, "--writable needs a folder"},
        BadCommandLine{{"--trace"}, "--trace needs a value"}),
    tbtest::PrintedName());

TEST(TraceLine, FrameTimeKindDetails)
{
    engine::events::Event e;
    e.frame = 121;
    // Frame 121 at 1/60 s per frame is 2.01666... s, which the line rounds to three decimals:
    // 2.017.
    e.time = 2.0166666;
    e.kind = engine::events::Kind::Scene;
    e.details = "HelloWorld";
    EXPECT_EQ(desktop::traceLine(e), "121 2.017 scene HelloWorld");

    e.kind = engine::events::Kind::Host;
    e.details = "com/quorrin/Tindlebrook/Tindlebrook call_multilang (Ljava/lang/String;)V 10";
    EXPECT_EQ(desktop::traceLine(e),
              "121 2.017 host com/quorrin/Tindlebrook/Tindlebrook call_multilang (Ljava/lang/String;)V 10");
}

TEST(TraceLine, OneEventIsAlwaysOneLine)
{
    engine::events::Event e;
    e.kind = engine::events::Kind::Log;
    e.details = "two\nlines\twith a \\ and\r";
    EXPECT_EQ(desktop::traceLine(e), "0 0.000 log two\\nlines\\twith a \\\\ and\\r");
    e.details.clear();
    // With empty details the line ends at the kind, without a trailing space.
    EXPECT_EQ(desktop::traceLine(e), "0 0.000 log");
}

TEST(ArrowTilt, EachArrowTiltsItsAxisAndTheReadingStaysOneG)
{
    struct Case {
        bool left, right, up, down;
        double x, y;
    };
    // One arrow gives 0.5 on its axis, and opposite arrows cancel to 0.
    const Case cases[] = {
        {false, false, false, false, 0.0, 0.0}, {true, false, false, false, -0.5, 0.0},
        {false, true, false, false, 0.5, 0.0},  {false, false, true, false, 0.0, 0.5},
        {false, false, false, true, 0.0, -0.5}, {true, true, false, false, 0.0, 0.0},
        {true, false, true, false, -0.5, 0.5},  {false, true, false, true, 0.5, -0.5},
    };
    for (const Case& c : cases) {
        const desktop::Tilt t = desktop::tiltForArrows(c.left, c.right, c.up, c.down);
        EXPECT_DOUBLE_EQ(t.x, c.x);
        EXPECT_DOUBLE_EQ(t.y, c.y);
        EXPECT_LT(t.z, 0.0) << "the screen faces up";
        // x, y and z must form a vector of length 1, so z makes up the rest: for left and up, 0.25
        // + 0.25 leaves 0.5, and z is about -0.707.
        EXPECT_NEAR(t.x * t.x + t.y * t.y + t.z * t.z, 1.0, 1e-12);
    }
}

// Ordinary times pass through unchanged, 0.05 s included, so the cap may not be set below that. A
// 3 s stall comes out as kMaxFrameSeconds, and a negative time as 0, so the game never runs
// backwards.
TEST(FrameTimeCap, AStallNeverJumpsTheGameAhead)
{
    EXPECT_FLOAT_EQ(desktop::cappedFrameTime(1.0 / 60.0), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(desktop::cappedFrameTime(0.05), 0.05f);
    EXPECT_FLOAT_EQ(desktop::cappedFrameTime(3.0), static_cast<float>(desktop::kMaxFrameSeconds));
    EXPECT_FLOAT_EQ(desktop::cappedFrameTime(0.0), 0.0f);
    EXPECT_FLOAT_EQ(desktop::cappedFrameTime(-0.01), 0.0f);  // a clock that went back
}

TEST(FrameStatsSummary, MeanNearestRankP99AndMax)
{
    std::vector<double> values;
    for (int i = 1; i <= 200; ++i) {
        values.push_back(i);
    }
    // Shuffled input: the summary sorts its own copy.
    std::swap(values[0], values[199]);
    const auto s = desktop::FrameStats::summarize(values);
    EXPECT_DOUBLE_EQ(s.mean, 100.5);
    // Nearest rank picks a real sample and does not interpolate: 0.99 * 200 = 198, so it is the
    // 198th smallest value, here 198.
    EXPECT_DOUBLE_EQ(s.p99, 198.0);
    EXPECT_DOUBLE_EQ(s.max, 200.0);

    const auto one = desktop::FrameStats::summarize({7.0});
    EXPECT_DOUBLE_EQ(one.p99, 7.0);
    // No samples must give 0 and not an access into an empty list.
    const auto none = desktop::FrameStats::summarize({});
    EXPECT_DOUBLE_EQ(none.max, 0.0);
}

TEST(FrameStatsReport, PrintsEveryFigure)
{
    desktop::FrameStats stats;
    // Times go in as seconds and are printed as milliseconds: updates of 0.002 and 0.004 give a
    // mean of 3.000. With only two samples the nearest rank of p99 is the second, so p99 equals
    // the maximum.
    stats.addFrame(0.002, 0.004, 10, 40);
    stats.addFrame(0.004, 0.008, 30, 80);
    // The arguments use different units: a texture count, texture memory in bytes and resident
    // memory in KiB, so 2048 prints as 2.0 MiB.
    const std::string report = stats.report(12, 3 * 1024 * 1024, 2048);
    EXPECT_NE(report.find("frames: 2\n"), std::string::npos) << report;
    EXPECT_NE(report.find("update ms/frame: mean 3.000 p99 4.000 max 4.000\n"), std::string::npos) << report;
    EXPECT_NE(report.find("draw ms/frame: mean 6.000 p99 8.000 max 8.000\n"), std::string::npos) << report;
    EXPECT_NE(report.find("draw calls/frame: mean 20.0 max 30\n"), std::string::npos) << report;
    EXPECT_NE(report.find("quads/frame: mean 60.0 max 80\n"), std::string::npos) << report;
    EXPECT_NE(report.find("textures: 12 (3.0 MiB)\n"), std::string::npos) << report;
    EXPECT_NE(report.find("peak resident memory: 2.0 MiB\n"), std::string::npos) << report;
    // Frames are numbered from 1. The second one wins with 4 + 8 = 12 ms, and as addFrame got no
    // scene name the line says so.
    EXPECT_NE(report.find("worst frame: 12.000 ms (frame 2: update 4.000 + draw 8.000), no scene set up\n"),
              std::string::npos)
        << report;
}

// The worst frame is the longest update + draw, and the report names the scene it set up.
TEST(FrameStatsReport, NamesTheSceneWhoseSetUpWasTheWorstFrame)
{
    desktop::FrameStats stats;
    stats.addFrame(0.001, 0.001, 1, 1);
    stats.addFrame(0.030, 0.002, 1, 1, "GARDEN_LEVEL_PHASE");
    // The expected winner: 40 + 5 = 45 ms, against 43 + 1 = 44 ms for the next frame. A later
    // frame also carries a scene name, so reporting the most recent name would fail.
    stats.addFrame(0.040, 0.005, 1, 1, "Growing_Phase");
    stats.addFrame(0.043, 0.001, 1, 1);  // the longest update, but not the longest frame
    stats.addFrame(0.010, 0.010, 1, 1, "HelloWorld");
    const std::string report = stats.report(1, 0, 1024);
    EXPECT_NE(report.find("worst frame: 45.000 ms (frame 3: update 40.000 + draw 5.000), set-up of Growing_Phase\n"),
              std::string::npos)
        << report;
    // With no frames added there is no worst frame to describe, and the report must still be
    // produced.
    EXPECT_NE(desktop::FrameStats().report(0, 0, 0).find("worst frame: none\n"), std::string::npos);
}

}  // namespace
