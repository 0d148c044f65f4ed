// The tindlebrook binary run headless, as a test driver or CI uses it: replays, traces, shots,
// dumps over a pipe, stats and the way a bad replay ends the run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/texture.h"

namespace {

namespace fs = std::filesystem;

const std::string kBinary = TB_DESKTOP_BINARY;
const std::string kData = TB_HOST_TEST_DATA;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        out.push_back(line);
    }
    return out;
}

// The details of the trace lines of one kind: "HelloWorld" for "121 2.017 scene HelloWorld".
std::vector<std::string> traceOf(const std::string& trace, const std::string& kind)
{
    std::vector<std::string> out;
    for (const std::string& line : lines(trace)) {
        std::istringstream words(line);
        std::string frame, time, k;
        words >> frame >> time >> k;
        const size_t head = frame.size() + time.size() + k.size() + 3;
        if (k == kind) {
            out.push_back(line.size() > head ? line.substr(head) : std::string());
        }
    }
    return out;
}

// The frame of the first trace line that ends with `what` ("sound PLAY BUTTON.mp3"), or -1.
long frameOf(const std::string& trace, const std::string& what)
{
    for (const std::string& line : lines(trace)) {
        if (line.size() > what.size() && line.compare(line.size() - what.size(), what.size(), what) == 0) {
            return std::stol(line);
        }
    }
    return -1;
}

// A fresh folder per test, removed afterwards.
class HostBinary : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tb-host-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "w");
        fs::create_directories(dir_ / "empty");
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    struct Run {
        int exitCode = -1;
        std::string out, err, trace;
    };

    // Runs the binary in the test folder with `args`; standard input from `input` when given.
    Run run(const std::string& args, const std::string& input = std::string(), const std::string& tag = "run")
    {
        const fs::path in = dir_ / (tag + ".in");
        if (!input.empty()) {
            std::ofstream(in) << input;
        }
        const std::string command = "cd '" + dir_.string() + "' && timeout 280 '" + kBinary + "' " + args +
                                    (input.empty() ? " < /dev/null" : " < '" + in.string() + "'") + " > " +
                                    tag + ".out 2> " + tag + ".err";
        const int status = std::system(command.c_str());
        Run r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readFile(dir_ / (tag + ".out"));
        r.err = readFile(dir_ / (tag + ".err"));
        r.trace = readFile(dir_ / (tag + ".trace"));
        return r;
    }

    // The usual headless command line of a test: trace into <tag>.trace, seed 7, English.
    static std::string headless(const std::string& extra, const std::string& tag = "run")
    {
        return "--headless --trace " + tag + ".trace --seed 7 --language en --writable w " + extra;
    }

    void writeReplay(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

    fs::path dir_;
};

TEST_F(HostBinary, TheMainRoadGivesTheExpectedTraceAndATitleShot)
{
    const Run r = run(headless("--replay '" + kData + "/main_road.replay' --stats"));
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // Every screen of the road, in order.
    const std::vector<std::string> scenes = {"SplashScreen", "HelloWorld", "GARDEN_LEVEL_PHASE",
                                             "EATING_PHASE", "GARDEN_LEVEL_PHASE"};
    EXPECT_EQ(traceOf(r.trace, "scene"), scenes) << r.trace;
    EXPECT_EQ(traceOf(r.trace, "music"), std::vector<std::string>{"LEVEL SCREEN.mp3"});

    // Input reaches the game in the frame right after its time: frame k starts at k/60 s, so the
    // lift at 15.1 s lands in frame 907, the card's touch at 20 s in frame 1201, the back key
    // at 25 s in frame 1501.
    EXPECT_EQ(frameOf(r.trace, " sound PLAY BUTTON.mp3"), 907) << r.trace;
    EXPECT_EQ(frameOf(r.trace, " sound OTHER BUTTON.mp3"), 1201) << r.trace;
    EXPECT_EQ(frameOf(r.trace, " scene EATING_PHASE"), 1292) << r.trace;
    const std::vector<std::string> sounds = traceOf(r.trace, "sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "OTHER BUTTON.mp3"), 2) << r.trace;

    // Every host call the game attempted is there, found or not (the desktop has no Java side).
    const std::vector<std::string> host = traceOf(r.trace, "host");
    auto called = [&](const std::string& method) {
        return std::count_if(host.begin(), host.end(),
                             [&](const std::string& h) { return h.find(" " + method + " ") != std::string::npos; });
    };
    EXPECT_EQ(called("setTrackerWithTrackingId"), 1);
    EXPECT_EQ(called("showInterstitialAd"), 2);  // both visits to the map
    EXPECT_GE(called("sendScreen"), 4);
    EXPECT_NE(r.trace.find(" log Failed to find static method of sendScreen\n"), std::string::npos);

    // The title shot shows the title: a full-size picture with many colours, not one flat fill.
    engine::RefPtr<engine::Image> shot(new engine::Image());
    shot->release();
    ASSERT_TRUE(shot->initWithFile((dir_ / "title.png").string()));
    EXPECT_EQ(shot->width(), 1024);
    EXPECT_EQ(shot->height(), 768);
    std::set<uint32_t> colours;
    for (int y = 0; y < shot->height(); y += 4) {
        for (int x = 0; x < shot->width(); x += 4) {
            const engine::Color4B c = shot->pixelAt(x, y);
            colours.insert(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
        }
    }
    EXPECT_GT(colours.size(), 20u);
    // A shot is the host's file, not the game's: it is no "write" of the trace.
    EXPECT_TRUE(traceOf(r.trace, "write").empty());

    // --stats: figures of the whole run, from the engine.
    EXPECT_NE(r.out.find("frames: 1680\n"), std::string::npos) << r.out;
    for (const char* figure : {"update ms/frame: mean ", "draw ms/frame: mean ", "worst frame: ",
                               "draw calls/frame: mean ", "quads/frame: mean ", "textures: ",
                               "peak resident memory: "}) {
        EXPECT_NE(r.out.find(figure), std::string::npos) << figure << "\n" << r.out;
    }
    EXPECT_EQ(r.out.find("draw calls/frame: mean 0.0"), std::string::npos) << "nothing was drawn\n" << r.out;
    EXPECT_EQ(r.out.find("textures: 0 "), std::string::npos) << r.out;
}

TEST_F(HostBinary, TheSameReplayAndSeedGiveTheSameTraceTwice)
{
    // Both runs at once: they share nothing but the replay.
    fs::create_directories(dir_ / "w2");
    const std::string replay = "--replay '" + kData + "/main_road.replay'";
    const std::string command = "cd '" + dir_.string() + "' && (timeout 280 '" + kBinary + "' " +
                                headless(replay, "a") + " > a.out 2> a.err & timeout 280 '" + kBinary +
                                "' --headless --trace b.trace --seed 7 --language en --writable w2 " + replay +
                                " > b.out 2> b.err; b=$?; wait $!; a=$?; [ $a -eq 0 ] && [ $b -eq 0 ])";
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile(dir_ / "a.err") << readFile(dir_ / "b.err");
    const std::string a = readFile(dir_ / "a.trace");
    const std::string b = readFile(dir_ / "b.trace");
    EXPECT_GT(lines(a).size(), 20u);
    EXPECT_EQ(a, b);
}

TEST_F(HostBinary, AMalformedReplayFailsCleanlyBeforeTheGameStarts)
{
    writeReplay("bad.replay", "# fine so far\n1 down 0 10 10\n2 up 0 10 10\n\n3 tilt 0 0\n4 quit\n");
    const Run r = run(headless("--replay bad.replay"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "tindlebrook: bad.replay:5: tilt takes X Y Z\n");
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(fs::exists(dir_ / "run.trace")) << "the game ran";
}

// A time whose frame number would not fit is refused like any malformed line, before the game
// starts (it used to end the run after 0 frames with exit status 0).
TEST_F(HostBinary, ATimePastAYearIsAMalformedLine)
{
    writeReplay("far.replay", "1 back\n1e300 quit\n");
    const Run r = run(headless("--replay far.replay"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "tindlebrook: far.replay:2: the time must be at most 31536000 seconds (a year), got '1e300'\n");
    EXPECT_FALSE(fs::exists(dir_ / "run.trace")) << "the game ran";
}

TEST_F(HostBinary, AMissingReplayOrABadOptionFails)
{
    const Run missing = run(headless("--replay nowhere.replay"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot read the replay 'nowhere.replay'"), std::string::npos) << missing.err;

    const Run bad = run("--headless --seconds 1 --seed x");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--seed needs a whole number"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("usage: tindlebrook"), std::string::npos) << bad.err;
}

TEST_F(HostBinary, StandardInputRunsUpToEachEventAndAMalformedLineStopsTheRun)
{
    // What a driver program pipes in; stdout carries the dumps and nothing else.
    const Run r = run(headless("--replay - --stats"), "1 dump -\n3 dump -\n3.5 oops\n9 dump -\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("tindlebrook: <stdin>:3: unknown event 'oops'"), std::string::npos) << r.err;
    const std::vector<std::string> out = lines(r.out);
    ASSERT_EQ(out.size(), 2u) << r.out;
    EXPECT_EQ(out[0].rfind("{\"class\":\"Scene\"", 0), 0u) << out[0].substr(0, 80);
    EXPECT_NE(out[0].find("\"SplashScreen\""), std::string::npos);
    EXPECT_NE(out[1].find("\"HelloWorld\""), std::string::npos);
    // The stats went to standard error, and the run stopped at the bad line's time.
    EXPECT_NE(r.err.find("frames: 180\n"), std::string::npos) << r.err;
}

TEST_F(HostBinary, ADriverReadsEachDumpBeforeItSendsTheNextLine)
{
    int toHost[2], fromHost[2];
    ASSERT_EQ(pipe(toHost), 0);
    ASSERT_EQ(pipe(fromHost), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(toHost[0], 0);
        dup2(fromHost[1], 1);
        close(toHost[1]);
        close(fromHost[0]);
        if (chdir(dir_.c_str()) != 0) _exit(126);
        execl(kBinary.c_str(), kBinary.c_str(), "--headless", "--replay", "-", "--trace", "run.trace",
              "--seed", "7", "--writable", "w", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toHost[0]);
    close(fromHost[1]);
    std::string pending;
    // One line from the host, or "" after two minutes.
    auto readLine = [&]() -> std::string {
        for (;;) {
            const size_t nl = pending.find('\n');
            if (nl != std::string::npos) {
                std::string line = pending.substr(0, nl);
                pending.erase(0, nl + 1);
                return line;
            }
            pollfd p{fromHost[0], POLLIN, 0};
            if (poll(&p, 1, 120000) <= 0) return std::string();
            char buffer[65536];
            const ssize_t n = read(fromHost[0], buffer, sizeof buffer);
            if (n <= 0) return std::string();
            pending.append(buffer, static_cast<size_t>(n));
        }
    };
    auto send = [&](const std::string& line) {
        ASSERT_EQ(write(toHost[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    };

    // The host answers while its input is still open: it runs to 1 s and waits there.
    send("1 dump -\n");
    const std::string first = readLine();
    EXPECT_NE(first.find("\"SplashScreen\""), std::string::npos) << first.substr(0, 200);
    // The driver decides from what it read: the title comes at 2 s.
    send("2.5 dump -\n");
    const std::string second = readLine();
    EXPECT_NE(second.find("\"HelloWorld\""), std::string::npos) << second.substr(0, 200);
    send("2.5 quit\n");
    close(toHost[1]);
    EXPECT_TRUE(readLine().empty());  // nothing else on standard output
    close(fromHost[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // 2.5 s = 150 frames, and not one more.
    const std::vector<std::string> trace = lines(readFile(dir_ / "run.trace"));
    ASSERT_FALSE(trace.empty());
    EXPECT_LE(std::stol(trace.back()), 150);
}

// Short runs: one feature each, read off the trace and the output.
struct ShortRun {
    const char* name;
    const char* replay;      // "" = none
    const char* extra;       // more options
    int exitCode;
    const char* traceHas;    // "" = nothing to look for
    const char* traceLacks;  // "" = nothing
    const char* errHas;
    const char* outHas;
};

void PrintTo(const ShortRun& r, std::ostream* os) { *os << r.name; }

class HostShortRun : public HostBinary, public ::testing::WithParamInterface<ShortRun> {};

TEST_P(HostShortRun, DoesWhatItsOptionSays)
{
    const ShortRun& c = GetParam();
    std::string extra = c.extra;
    if (c.replay[0] != '\0') {
        writeReplay("short.replay", c.replay);
        extra += " --replay short.replay";
    }
    const Run r = run(headless(extra));
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    // An empty expectation is found in any text.
    EXPECT_NE(r.trace.find(c.traceHas), std::string::npos) << c.traceHas << "\n" << r.trace;
    if (c.traceLacks[0] != '\0') {
        EXPECT_EQ(r.trace.find(c.traceLacks), std::string::npos) << c.traceLacks;
    }
    EXPECT_NE(r.err.find(c.errHas), std::string::npos) << c.errHas << "\n" << r.err;
    EXPECT_NE(r.out.find(c.outHas), std::string::npos) << c.outHas << "\n" << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Options, HostShortRun,
    ::testing::Values(
        // --seconds alone: exactly 150 frames of 1/60 s.
        ShortRun{"seconds", "", "--seconds 2.5 --stats", 0, "121 2.017 scene HelloWorld", "", "", "frames: 150\n"},
        // --seconds ends a replay whose events lie later.
        ShortRun{"secondsCutsReplay", "1 back\n30 back\n", "--seconds 1.5 --stats", 0, "", "", "", "frames: 90\n"},
        // While paused no engine frame runs; the clock of the replay goes on.
        ShortRun{"pause", "0.5 pause\n1.5 resume\n3 quit\n", "--stats", 0, "", "", "", "frames: 120\n"},
        ShortRun{"pauseHoldsTheGameBack", "0.5 pause\n1.5 resume\n2.5 quit\n", "", 0, "scene SplashScreen", "scene HelloWorld", "", ""},
        ShortRun{"banner", "3 banner 9\n3.1 quit\n", "", 0, " log 9 View Scale\n", "", "", ""},
        ShortRun{"bannerGarbage", "3 banner 5;rm\n3.1 quit\n", "", 0,
                 " log ScaleMyView: ignored banner text \"5;rm\"\n", "View Scale", "", ""},
        // The device language reaches the game: French is language 1.
        ShortRun{"language", "", "--seconds 0.1 --language fr", 0,
                 "call_multilang (Ljava/lang/String;)V 1\n", "", "", ""},
        ShortRun{"resources", "", "--seconds 0.1 --resources empty", 0, " missing ", "", "", ""},
        ShortRun{"quitEndsEarly", "1 quit\n5 back\n", "--seconds 9 --stats", 0, "", "scene HelloWorld", "", "frames: 60\n"},
        ShortRun{"shotFails", "1 shot nowhere/x.png\n2 quit\n", "--stats", 1, "", "", "tindlebrook: line 1: cannot write 'nowhere/x.png'", "frames: 60\n"},
        ShortRun{"traceFails", "", "--seconds 1 --trace nowhere/t.txt", 1, "", "", "cannot write the trace 'nowhere/t.txt'", ""}),
    [](const ::testing::TestParamInfo<ShortRun>& info) { return std::string(info.param.name); });

TEST_F(HostBinary, HeadlessIgnoresTheDriversTheEnvironmentAsksFor)
{
    // Drivers that do not exist: the headless host must pick offscreen video and dummy audio
    // itself, or the shot (no GL) and the music at 2 s (no audio) would fail.
    writeReplay("s.replay", "2.5 shot s.png\n2.5 quit\n");
    const std::string command = "cd '" + dir_.string() + "' && SDL_VIDEODRIVER=nosuch SDL_AUDIODRIVER=nosuch "
                                "DISPLAY= timeout 280 '" + kBinary +
                                "' --headless --replay s.replay --trace env.trace --writable w > env.out 2> env.err";
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile(dir_ / "env.err");
    EXPECT_TRUE(fs::exists(dir_ / "s.png"));
    const std::string trace = readFile(dir_ / "env.trace");
    EXPECT_NE(trace.find(" music LEVEL SCREEN.mp3\n"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("No audio"), std::string::npos) << trace;
}

TEST_F(HostBinary, WithoutADisplayTheWindowModeFailsWithAMessage)
{
    const std::string command = "cd '" + dir_.string() + "' && SDL_VIDEODRIVER=nosuch timeout 60 '" + kBinary +
                                "' --seconds 1 --writable w > win.out 2> win.err";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(readFile(dir_ / "win.err").find("tindlebrook: cannot open a window"), std::string::npos)
        << readFile(dir_ / "win.err");
}

// Without frames drawn the game plays the same, and a shot shows the same screen.
TEST_F(HostBinary, NoDrawPlaysTheSameGameAndTakesTheSameShot)
{
    writeReplay("s.replay", "4 shot s.png\n4 quit\n");
    const Run drawn = run(headless("--replay s.replay --stats", "drawn"), "", "drawn");
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    fs::rename(dir_ / "s.png", dir_ / "drawn.png");
    const Run bare = run(headless("--replay s.replay --stats --no-draw", "bare"), "", "bare");
    ASSERT_EQ(bare.exitCode, 0) << bare.err;
    EXPECT_EQ(bare.trace, drawn.trace);
    EXPECT_NE(bare.trace.find(" scene HelloWorld"), std::string::npos) << bare.trace;
    EXPECT_EQ(readFile(dir_ / "s.png"), readFile(dir_ / "drawn.png"));
    EXPECT_EQ(drawn.out.find("draw calls/frame: mean 0.0 max 0"), std::string::npos) << drawn.out;
    EXPECT_NE(bare.out.find("draw calls/frame: mean 0.0 max 0"), std::string::npos) << bare.out;
}

TEST_F(HostBinary, ADumpFileHoldsTheNodeTree)
{
    writeReplay("d.replay", "2.5 dump tree.json\n2.5 quit\n");
    const Run r = run(headless("--replay d.replay"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string tree = readFile(dir_ / "tree.json");
    EXPECT_EQ(tree.rfind("{\"class\":\"Scene\"", 0), 0u);
    EXPECT_NE(tree.find("\"class\":\"HelloWorld\""), std::string::npos);
    EXPECT_NE(tree.find("\"texture\":\"MAIN_play-button.png\""), std::string::npos);
    EXPECT_EQ(tree.back(), '\n');
    EXPECT_EQ(std::count(tree.begin(), tree.end(), '\n'), 1);
}

}  // namespace
