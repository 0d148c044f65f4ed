// Start-up through the host glue: the language rule, the launch's host calls, pause and resume,
// and a second renderer start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameApplication.h"
#include "Globals.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/gl_view.h"
#include "engine/notification.h"
#include "engine/storage.h"
#include "engine/texture.h"
#include "jni/host_glue.h"
#include "tests/support/game_driver.h"

namespace {

using tbtest::GameDriver;

// Runs the start-up through the host glue and checks what it asks of the host, the store, the disk
// and the renderer. Tests that need a state at launch make the driver with notBooted, fill the
// store or the writable directory, and only then call boot, because the launch acts on what it
// finds there. The rest take a booted game, pause it or restart its renderer, and compare frame
// counts, time and recorded events from before and after. Storage, Audio and Director are reached
// as shared instances, so the tests and the game see the same state.
const std::string kActivity = "com/quorrin/Tindlebrook/Tindlebrook";
// Everything in the recorded line up to the language number, including the closing space; tests
// append the expected number and compare whole lines.
const std::string kLanguageCall = kActivity + " call_multilang (Ljava/lang/String;)V ";

GameDriver::Options notBooted(const std::string& deviceLanguage)
{
    GameDriver::Options o;
    o.boot = false;
    o.deviceLanguage = deviceLanguage;
    return o;
}

struct LanguageCase {
    const char* name;
    const char* device;
    int storedFlag;   // -1: nothing stored
    // The mark for "not stored" cannot be -1 here, since -1 is itself one of the stored numbers
    // under test.
    int storedId;     // -1000: not stored
    int expected;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class LanguageRule : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageRule, LaunchTakesTheStoredChoiceElseTheDeviceLanguageAndTellsTheHost)
{
    const LanguageCase& c = GetParam();
    GameDriver game(notBooted(c.device));
    // Each key is written only if its case asks for it, so a flag without a number and a number
    // without a flag can both be set up.
    if (c.storedFlag >= 0) engine::Storage::get().setBool("IsLocalAppLanguage", c.storedFlag != 0);
    if (c.storedId != -1000) engine::Storage::get().setInt("MyMultiLanguageID", c.storedId);
    game.boot();
    EXPECT_EQ(LanguageID, c.expected);
    const std::vector<std::string> calls = game.hostCalls();
    // The two counts work together: one line carries the right number, and there is no second call
    // with another one.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), kLanguageCall + std::to_string(c.expected)), 1);
    EXPECT_EQ(game.hostCallCount("call_multilang"), 1);
}

// A stored number counts only with the flag set and a value from 0 to 10. With "fr", flag 1 and
// 42, the number is out of range and the device gives 1. With "ru", flag 0 and 5, the number is
// ignored and the device gives 4. A flag alone reads the missing number as 0, which is a valid
// choice. Device codes are matched exactly, and an unknown or empty one gives 10.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageRule,
    ::testing::Values(LanguageCase{"french", "fr", -1, -1000, 1}, LanguageCase{"english", "en", -1, -1000, 10},
                      LanguageCase{"portuguese", "pt", -1, -1000, 10}, LanguageCase{"empty", "", -1, -1000, 10},
                      LanguageCase{"hindi", "hi", -1, -1000, 9}, LanguageCase{"chinese", "zh", -1, -1000, 0},
                      LanguageCase{"arabic", "ar", -1, -1000, 8},
                      LanguageCase{"upper_case_is_no_match", "FR", -1, -1000, 10},
                      LanguageCase{"three_letters_no_match", "fra", -1, -1000, 10},
                      LanguageCase{"picked_hindi_wins", "fr", 1, 9, 9},
                      LanguageCase{"picked_without_number_is_0", "fr", 1, -1000, 0},
                      LanguageCase{"picked_42_is_no_choice", "fr", 1, 42, 1},
                      LanguageCase{"picked_minus_1_is_no_choice", "de", 1, -1, 2},
                      LanguageCase{"number_without_flag_ignored", "ru", 0, 5, 4},
                      LanguageCase{"picked_english", "ko", 1, 10, 10}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

TEST(LanguageRule, StoredNumberOutOfRangeCountsAsNoChoice)
{
    GameDriver game(notBooted("es"));
    engine::Storage::get().setBool("IsLocalAppLanguage", true);
    // 11 is the first number past the range and 2147483647 the largest int. The 3 passed below
    // stands for the device's language and must come back unchanged.
    for (int stored : {11, 42, -5, 2147483647}) {
        engine::Storage::get().setInt("MyMultiLanguageID", stored);
        // Preset to the opposite of the expected answer, so the check fails if the rule does not
        // write it.
        bool fromStore = true;
        EXPECT_EQ(GameApplication::languageByRule(3, &fromStore), 3) << stored;
        EXPECT_FALSE(fromStore) << stored;
    }
    engine::Storage::get().setInt("MyMultiLanguageID", 6);
    bool fromStore = false;
    EXPECT_EQ(GameApplication::languageByRule(3, &fromStore), 6);
    EXPECT_TRUE(fromStore);
}

TEST(Launch, HostCallsComeInTheLaunchOrderAndTheSplashRuns)
{
    GameDriver game(notBooted("nl"));
    game.boot();
    const std::vector<std::string> calls = game.hostCalls();
    // Stops the test before the indexing below could run past the end. Only the first three calls
    // have a fixed place; more may follow.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::string("org/tindlebrook/engine/AnalyticsBridge setTrackerWithTrackingId "
                                    "(Ljava/lang/String;)V ") + TB_TRACKER_ID);
    EXPECT_EQ(calls[1], "org/tindlebrook/engine/EngineHelper getCurrentLanguage ()Ljava/lang/String;");
    // The device is asked first, and its "nl" becomes 7 before the host is told.
    EXPECT_EQ(calls[2], kLanguageCall + "7");
    EXPECT_EQ(game.layerClass(), "SplashScreen");
    EXPECT_EQ(engine::Director::get().getWinSize(), engine::Size(1024.0f, 768.0f));
    EXPECT_DOUBLE_EQ(engine::Director::get().getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(engine::Director::get().isDepthTest());
    EXPECT_TRUE(host::started());
    // The desktop has no analytics bridge: the miss is logged, the tracker id never is.
    EXPECT_TRUE(game.logContains("Failed to find static method of setTrackerWithTrackingId"));
    EXPECT_FALSE(game.logContains(TB_TRACKER_ID));
}

// Writes killed midway in an earlier run (the store, the pizza pictures) left their temporary
// files; the launch removes those, and only those.
TEST(Launch, RemovesWhatKilledWritesLeftAndNothingElse)
{
    GameDriver game(notBooted("en"));
    // Gives the directory a real store file, so the launch can be shown to leave it byte for byte
    // as it was.
    engine::Storage::get().setBool("IsLocalAppLanguage", true);
    engine::Storage::get().setInt("MyMultiLanguageID", 1);
    engine::Storage::get().reload();  // the earlier run ends here
    const std::string dir = game.writableDir();
    // Temporary names are a dot, the target's name, another dot and exactly six letters or digits.
    const std::vector<std::string> stale = {".store.plist.AbC123", ".Image_Save.png.x1Y2z3",
                                            ".Image_Pizza.png.000000", ".Image_Pizza.png.QWErty"};
    // Near misses that must survive: the finished files themselves, an ending of three letters, an
    // ending of five characters, and an unrelated file.
    const std::vector<std::string> kept = {"store.plist", "Image_Pizza.png", "Image_Save.png",
                                           ".store.plist.bak", ".Image_Pizza.png.AbC12", "notes.txt"};
    for (const std::string& name : stale) std::ofstream(dir + name) << "half a file";
    for (const std::string& name : kept) {
        // The store is skipped because it already holds real data that the launch has to read.
        // Each temporary stream closes at the end of its statement, so the files are complete
        // before boot.
        if (name != "store.plist") std::ofstream(dir + name) << "not ours to remove";
    }
    std::ifstream storeBefore(dir + "store.plist");
    const std::string store((std::istreambuf_iterator<char>(storeBefore)), std::istreambuf_iterator<char>());

    game.boot();
    game.step();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so both lists are sorted before they are compared.
    std::sort(left.begin(), left.end());
    std::vector<std::string> want = kept;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want);
    std::ifstream storeAfter(dir + "store.plist");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(storeAfter)), std::istreambuf_iterator<char>()), store);
    EXPECT_EQ(LanguageID, 1);  // the store itself still reads
    // One line per file removed, naming it.
    const std::vector<std::string> logs = game.logs();
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& l) { return l.find("left by a write") != std::string::npos; }),
              4);
    for (const std::string& name : stale) EXPECT_TRUE(game.logContains(dir + name)) << name;
}

TEST(Launch, FramesBeforeTheRendererStartsDoNothing)
{
    GameDriver game(notBooted("en"));
    EXPECT_FALSE(host::started());
    // With no renderer started, frames, pause and resume must all pass without a frame counted or
    // a host call made.
    game.step(10);
    game.pause();
    game.resume();
    EXPECT_EQ(game.frameCount(), 0u);
    EXPECT_TRUE(game.hostCalls().empty());
}

// A short silent WAV file, so the music and an effect really play on the dummy audio device.
std::string writeSilence(const std::string& dir, const std::string& name)
{
    // Two seconds of mono sound: 44100 samples of two bytes each, 88200 bytes of data.
    const uint32_t rate = 22050, samples = rate * 2;
    const uint32_t dataBytes = samples * 2;
    std::string path = dir + name;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    out.write("RIFF", 4); u32(36 + dataBytes); out.write("WAVEfmt ", 8);
    // Format chunk of 16 bytes: PCM, one channel, the rate, bytes per second, 2 bytes per frame,
    // 16 bits. In signed 16-bit samples zero is silence.
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out.write("data", 4); u32(dataBytes);
    std::string zeros(dataBytes, '\0');
    out.write(zeros.data(), zeros.size());
    return path;
}

struct PauseCase {
    const char* name;
    bool music;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PauseResume : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseResume, LoopStopsNoTimePassesAndSoundFollowsTheMusicSwitch)
{
    GameDriver game;
    engine::Audio& audio = engine::Audio::get();
    audio.isBackgroundMusicPlaying();  // opens the device on first use
    ASSERT_TRUE(audio.hasDevice()) << "the tests run with SDL_AUDIODRIVER=dummy";
    const std::string track = writeSilence(game.writableDir(), "track.wav");
    const std::string effect = writeSilence(game.writableDir(), "loop.wav");
    // Both sounds loop, so neither can end by itself and be mistaken for one that was stopped.
    audio.playBackgroundMusic(track, true);
    const unsigned loop = audio.playEffect(effect, true);
    game.step(5);
    // Changed only after both sounds have started, so the two cases differ in nothing but what
    // resume does.
    music = GetParam().music;

    const uint64_t frames = game.frameCount();
    const double time = game.totalTime();
    game.pause();
    EXPECT_FALSE(engine::Director::get().isAnimating());
    // 120 frames would be 2 s of game time, enough to end the splash if paused time counted.
    game.step(120);
    EXPECT_EQ(game.frameCount(), frames);
    EXPECT_DOUBLE_EQ(game.totalTime(), time);
    EXPECT_EQ(game.layerClass(), "SplashScreen");  // the splash's 2.0 s did not run out
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    EXPECT_TRUE(audio.isEffectPaused(loop));

    game.resume();
    EXPECT_TRUE(engine::Director::get().isAnimating());
    game.step();
    EXPECT_EQ(game.frameCount(), frames + 1);
    EXPECT_EQ(audio.isBackgroundMusicPlaying(), GetParam().music);
    // With the music switch off, resume leaves both sounds paused, not stopped. The looping effect
    // follows the same switch as the music.
    EXPECT_EQ(audio.isBackgroundMusicPaused(), !GetParam().music);
    EXPECT_EQ(audio.isEffectPlaying(loop), GetParam().music);
    EXPECT_EQ(audio.isEffectPaused(loop), !GetParam().music);
}

INSTANTIATE_TEST_SUITE_P(MusicSwitch, PauseResume,
                         ::testing::Values(PauseCase{"music_on", true}, PauseCase{"music_off", false}),
                         [](const ::testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

class RendererRestart : public ::testing::TestWithParam<bool> {};

TEST_P(RendererRestart, SecondStartRebuildsGLAndPostsTheForegroundNoticeOnly)
{
    GameDriver::Options o;
    o.gl = GetParam();
    GameDriver game(o);
    if (o.gl && !game.hasGL()) {
        GTEST_SKIP() << "no offscreen GL on this machine";
    }
    // Half a second, well inside the splash's 2.0 s, so the restart happens while the splash is
    // still showing.
    game.step(30);
    engine::Texture2D* texture = engine::TextureCache::get().addImage("COMMON_restart_probe.png");
    // Holds the texture across the restart whatever the cache does; the release at the end pairs
    // with it.
    texture->retain();
    const int generation = o.gl ? engine::GLView::current()->contextGeneration() : 0;
    int notices = 0;
    // The address of notices serves as the observer's key. The callback refers to that local
    // variable, so the observer must be removed before the test returns.
    engine::NotificationCenter::get().addObserver(&notices, "event_come_to_foreground",
                                                  [&notices](engine::Ref*) { ++notices; });
    game.clearEvents();
    engine::Application* app = engine::Application::getInstance();

    game.restartRenderer();

    EXPECT_EQ(notices, 1);
    EXPECT_EQ(engine::Application::getInstance(), app);  // no second application
    EXPECT_TRUE(game.hostCalls().empty());              // no second launch
    EXPECT_TRUE(game.details(engine::events::Kind::Scene).empty());
    EXPECT_EQ(game.layerClass(), "SplashScreen");
    if (o.gl) {
        // The generation rises by exactly one, so the context was rebuilt once.
        EXPECT_EQ(engine::GLView::current()->contextGeneration(), generation + 1);
        EXPECT_NE(texture->glName(), 0u);  // re-uploaded into the new context
    }
    game.step(140);
    EXPECT_EQ(game.layerClass(), "HelloWorld");  // the game goes on from where it was
    engine::NotificationCenter::get().removeAllObservers(&notices);
    texture->release();
}

INSTANTIATE_TEST_SUITE_P(View, RendererRestart, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "gl" : "no_gl"; });

}  // namespace
