// The screenshot tour's replays (tests/host/data/tour, written by scripts/record-tour from the
// playthroughs) still play as they were recorded: the desktop host runs each one headless with
// the seed and language of the game driver, and its trace shows the scenes and sounds of the
// recorded run frame by frame, the level reaching the level map again, and every shot taken.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/texture.h"
#include "tests/support/game_driver.h"
#include "tests/support/tour.h"

namespace {

namespace fs = std::filesystem;

const std::string kBinary = TB_DESKTOP_BINARY;
const fs::path kTour = TB_TOUR_DATA;

std::vector<std::string> linesOf(const fs::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// "level06", "road": every replay of the tour, by name.
std::vector<std::string> tourNames()
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry& e : fs::directory_iterator(kTour, ignored))
        if (e.path().extension() == ".replay")
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Recorded {
    std::vector<std::string> expected;  // "FRAME KIND DETAILS"
    std::vector<std::string> shots;     // file names
    long frames = -1;
};

Recorded readReplay(const fs::path& path)
{
    Recorded r;
    const std::string expect = tbtest::kExpectPrefix;
    for (const std::string& line : linesOf(path)) {
        if (line.rfind(expect, 0) == 0) {
            r.expected.push_back(line.substr(expect.size()));
        } else if (line.rfind("# ", 0) == 0 && line.size() > 9 && line.compare(line.size() - 7, 7, " frames") == 0) {
            r.frames = std::stol(line.substr(2));
        } else if (line.find(" shot ") != std::string::npos && line[0] != '#') {
            r.shots.push_back(line.substr(line.find(" shot ") + 6));
        }
    }
    return r;
}

// The trace's scene and sound lines up to `frames`, as "FRAME KIND DETAILS".
std::vector<std::string> scenesAndSounds(const fs::path& trace, long frames)
{
    std::vector<std::string> out;
    for (const std::string& line : linesOf(trace)) {
        std::istringstream words(line);
        std::string frame, time, kind;
        words >> frame >> time >> kind;
        if ((kind != "scene" && kind != "sound") || std::stol(frame) > frames)
            continue;
        const size_t head = frame.size() + time.size() + kind.size() + 3;
        out.push_back(frame + " " + kind + " " + (line.size() > head ? line.substr(head) : std::string()));
    }
    return out;
}

std::vector<std::string> scenesIn(const std::vector<std::string>& events)
{
    std::vector<std::string> scenes;
    for (const std::string& e : events) {
        const size_t at = e.find(" scene ");
        if (at != std::string::npos)
            scenes.push_back(e.substr(at + 7));
    }
    return scenes;
}

class TourReplay : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tb-tour-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "w");
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    fs::path dir_;
};

TEST_P(TourReplay, PlaysAsRecordedToItsEndWithEveryShot)
{
    const std::string name = GetParam();
    const Recorded recorded = readReplay(kTour / (name + ".replay"));
    ASSERT_GT(recorded.frames, 0) << name << ".replay has no frame count: record it again (scripts/record-tour)";
    ASSERT_FALSE(recorded.shots.empty());

    // Frames are not drawn (the game never reads them); each shot still draws its screen.
    const std::string command = "cd '" + dir_.string() + "' && timeout 280 '" + kBinary +
                                "' --headless --no-draw --seed 12345 --language en --writable w --trace run.trace"
                                " --replay '" + (kTour / (name + ".replay")).string() + "' > run.out 2> run.err";
    const int status = std::system(command.c_str());
    std::ifstream err(dir_ / "run.err");
    const std::string errors((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;

    const std::vector<std::string> played = scenesAndSounds(dir_ / "run.trace", recorded.frames);
    EXPECT_EQ(played, recorded.expected)
        << name << " no longer plays as it was recorded: record the tour again (scripts/record-tour)";

    // A level is entered and left for the level map again.
    if (name.rfind("level", 0) == 0) {
        const std::string level = tbtest::GameDriver::levelClass(std::stoi(name.substr(5)));
        const std::vector<std::string> scenes = scenesIn(played);
        const auto entered = std::find(scenes.begin(), scenes.end(), level);
        ASSERT_NE(entered, scenes.end()) << level;
        EXPECT_NE(std::find(entered, scenes.end(), "GARDEN_LEVEL_PHASE"), scenes.end())
            << level << " does not come back to the level map";
    }

    for (const std::string& shot : recorded.shots) {
        engine::Image image;
        ASSERT_TRUE(image.initWithFile((dir_ / shot).string())) << shot;
        EXPECT_EQ(image.width(), 1024) << shot;
        EXPECT_EQ(image.height(), 768) << shot;
    }
}

INSTANTIATE_TEST_SUITE_P(Tour, TourReplay, ::testing::ValuesIn(tourNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Each screen the tour promises has its shot in some replay.
TEST(Tour, ShowsEveryScreen)
{
    std::vector<std::string> shots;
    for (const std::string& name : tourNames()) {
        const Recorded r = readReplay(kTour / (name + ".replay"));
        shots.insert(shots.end(), r.shots.begin(), r.shots.end());
    }
    std::vector<std::string> wanted = {"00-splash.png", "00-title.png", "00-level-map.png",
                                       "overlay-title-settings.png", "overlay-language.png",
                                       "overlay-settings.png", "overlay-planting-hints.png",
                                       "oven-opening.png", "oven-end.png"};
    for (int n = 1; n <= 12; ++n) {
        char level[8];
        std::snprintf(level, sizeof level, "%02d", n);
        wanted.push_back(std::string(level) + "-opening.png");
        wanted.push_back(std::string(level) + "-end.png");
    }
    for (const std::string& w : wanted)
        EXPECT_NE(std::find(shots.begin(), shots.end(), w), shots.end()) << w;
    // One name, one picture: the tour writes every shot into one folder.
    std::sort(shots.begin(), shots.end());
    EXPECT_EQ(std::adjacent_find(shots.begin(), shots.end()), shots.end());
}

}  // namespace
