// What the host hands over from its own threads: the banner text and the rewarded-video notices.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Globals.h"
#include "engine/events.h"
#include "engine/storage.h"
#include "jni/host_glue.h"
#include "tests/support/game_driver.h"

namespace {

using tbtest::GameDriver;

struct BannerCase {
    const char* name;
    const char* text;
    bool valid;
    int n;
};

void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }

class BannerText : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerText, ValidTextsSetTheRoomOnTheNextFrameOthersAreLoggedAndIgnored)
{
    const BannerCase& c = GetParam();
    int n = 12345;
    EXPECT_EQ(host::parseBannerText(c.text, n), c.valid);
    if (c.valid) {
        EXPECT_EQ(n, c.n);
    }

    GameDriver game;
    game.clearEvents();
    game.scaleMyView(c.text);
    EXPECT_FLOAT_EQ(ScalePixels, 100.0f);  // nothing changes before the loop takes it
    EXPECT_FALSE(IsScaleWithAnimation);
    game.step();
    if (c.valid) {
        EXPECT_FLOAT_EQ(ScalePixels, static_cast<float>(c.n + 1));
        EXPECT_TRUE(IsScaleWithAnimation);  // the splash applies nothing: it waits for the title
        EXPECT_EQ(game.logCount(std::to_string(c.n) + " View Scale"), 1);
    } else {
        EXPECT_FLOAT_EQ(ScalePixels, 100.0f);
        EXPECT_FALSE(IsScaleWithAnimation);
        EXPECT_TRUE(game.logContains("ScaleMyView: ignored banner text"));
        for (const std::string& line : game.logs()) EXPECT_EQ(line.find("View Scale"), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BannerText,
    ::testing::Values(BannerCase{"n91", "91", true, 91}, BannerCase{"minus93", "-93", true, -93},
                      BannerCase{"n99", "99", true, 99}, BannerCase{"plus5", "+5", true, 5},
                      BannerCase{"zero", "0", true, 0}, BannerCase{"minus101", "-101", true, -101},
                      BannerCase{"letters", "abc", false, 0}, BannerCase{"empty", "", false, 0},
                      BannerCase{"overflow", "99999999999", false, 0}, BannerCase{"leading_blank", " 12", false, 0},
                      BannerCase{"trailing_letter", "12x", false, 0}, BannerCase{"minus1_gives_zero_room", "-1", false, 0},
                      BannerCase{"n100_is_over_full", "100", false, 0}, BannerCase{"minus102", "-102", false, 0},
                      BannerCase{"sign_only", "-", false, 0}, BannerCase{"int_max", "2147483647", false, 0},
                      BannerCase{"null", nullptr, false, 0}),
    [](const ::testing::TestParamInfo<BannerCase>& info) { return std::string(info.param.name); });

TEST(BannerText, GarbageIsLoggedPrintableAndShort)
{
    GameDriver game;
    game.clearEvents();
    const std::string nasty = std::string("%s%n\x01\x7f") + std::string(200, 'z');
    game.scaleMyView(nasty.c_str());
    game.step();
    ASSERT_EQ(game.logs().size(), 1u);
    const std::string line = game.logs()[0];
    EXPECT_NE(line.find("%s%n??zzz"), std::string::npos) << line;  // logged as text, never a format
    EXPECT_LT(line.size(), 100u);
}

TEST(BannerText, SeveralTextsInOneFrameLeaveTheLastOne)
{
    GameDriver game;
    game.scaleMyView("49");
    game.scaleMyView("oops");
    game.scaleMyView("-71");
    game.step();
    EXPECT_FLOAT_EQ(ScalePixels, -70.0f);
}

int messageBoxes(GameDriver& game, const std::string& text)
{
    return game.logCount("MessageBox " + text + ": " + text);
}

TEST(RewardedVideo, NoticesShowTheirBoxThenStoreTheFlagAtOnce)
{
    GameDriver game;
    game.clearEvents();
    game.adColonyAdAvailable();
    EXPECT_EQ(messageBoxes(game, "AdColony ad Available"), 0);  // handed over, not yet applied
    game.step();
    EXPECT_EQ(messageBoxes(game, "AdColony ad Available"), 1);
    engine::Storage::get().reload();  // read back from the file: it was flushed
    EXPECT_TRUE(engine::Storage::get().getBool("isAdColonyAdAvailable"));
    // The box comes first, then the store is written.
    const auto events = game.events();
    size_t box = events.size(), write = events.size();
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind == engine::events::Kind::Log && events[i].details.rfind("MessageBox", 0) == 0 && box == events.size()) box = i;
        if (events[i].kind == engine::events::Kind::Write && write == events.size()) write = i;
    }
    EXPECT_LT(box, write);

    game.adColonyVideoShown();
    game.step();
    EXPECT_EQ(messageBoxes(game, "AdColony Video Compelte"), 1);
    engine::Storage::get().reload();
    EXPECT_FALSE(engine::Storage::get().getBool("isAdColonyAdAvailable"));
}

// The host's threads hammer the glue while the loop runs frames: every frame sees a room that
// some valid text gave, the notices all arrive, in order, and the last text wins.
TEST(HostThreads, BannerAndNoticesCrossToTheLoopSafely)
{
    GameDriver game;
    game.clearEvents();
    constexpr int kRounds = 1500;
    std::atomic<int> running{2};
    std::thread banner([&] {
        for (int i = 0; i < kRounds; ++i) host::scaleMyView(i % 2 == 0 ? "49" : "-51");
        host::scaleMyView("9");
        --running;
    });
    std::thread notices([&] {
        for (int i = 0; i < kRounds / 10; ++i) {
            host::adColonyAdAvailable();
            host::adColonyVideoShown();
        }
        --running;
    });
    int frames = 0;
    while (running.load() > 0 || frames < 3) {
        game.step();
        ++frames;
        ASSERT_TRUE(ScalePixels == 100.0f || ScalePixels == 50.0f || ScalePixels == -50.0f || ScalePixels == 10.0f)
            << ScalePixels;
    }
    banner.join();
    notices.join();
    game.step();
    EXPECT_FLOAT_EQ(ScalePixels, 10.0f);
    // On a slow run the loop may reach the title, which applies the room and lowers the flag.
    if (game.layerClass() == "SplashScreen") {
        EXPECT_TRUE(IsScaleWithAnimation);
    }
    EXPECT_EQ(messageBoxes(game, "AdColony ad Available"), kRounds / 10);
    EXPECT_EQ(messageBoxes(game, "AdColony Video Compelte"), kRounds / 10);
    engine::Storage::get().reload();
    EXPECT_FALSE(engine::Storage::get().getBool("isAdColonyAdAvailable"));  // the last notice
    EXPECT_EQ(game.logCount("49 View Scale") + game.logCount("-51 View Scale"), kRounds);
}

}  // namespace
