// The audio engine on SDL's dummy driver: effect ids, stale ids, pause/resume-all, music, formats.
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "engine/events.h"
#include "engine/files.h"

using engine::Audio;
namespace ev = engine::events;

namespace {

// A mono 16-bit PCM WAV of a tone.
void writeWav(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    // Two bytes for each mono 16-bit sample: 5 s make 110250 samples and 220500 bytes.
    const uint32_t dataBytes = samples * 2;
    std::string b;
    // WAV numbers are little-endian, so the lowest byte is pushed first; shifting gives that order
    // on any host.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) b.push_back(static_cast<char>(v >> (8 * i))); };
    b += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and
    // 8 of the data chunk's header make 36, plus the samples.
    u32(36 + dataBytes);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second, then below it bytes per sample frame and bits per sample; all three must
    // agree with mono 16-bit.
    u32(rate * 2);
    u16(2);
    u16(16);
    b += "data";
    u32(dataBytes);
    // A square wave that flips every 25 samples: 22050 / 50 is a tone of 441 Hz. The cast keeps
    // the bit pattern of the negative value.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 25) % 2 ? 8000 : -8000));
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary) << b;
}

// Polls every 5 ms until the condition holds or the time is up. The last call after the loop
// catches a condition that came true during the final sleep.
bool waitFor(const std::function<bool()>& cond, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return cond();
}

// The sound files are written once for the whole suite into a temporary directory, and each test
// points the file lookup there. The audio engine is a single shared object, so it is shut down
// before and after each test; the next call that needs the device opens it again. Tests check it
// from three sides: its own answers, SDL_mixer's counters, and the recorded events.
class AudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp writes the chosen name into this buffer, so it must be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/tb_audio_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        writeWav(dir_ + "/rain loop.wav", 5.0);
        writeWav(dir_ + "/Ph2_Aa ha.mp3", 4.0);  // WAV data under an MP3 name: decoded by content
        // Short enough to end by itself during a test, while the other files last for seconds and
        // are still playing when they are checked.
        writeWav(dir_ + "/click.wav", 0.05);
        writeWav(dir_ + "/LEVEL SCREEN.wav", 3.0);
    }
    static void TearDownTestSuite() {
        // The quotes keep the path one word for the shell.
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void SetUp() override {
        saved_ = engine::FileUtils::get().resourcesDir();
        engine::FileUtils::get().setResourcesDir(dir_);
        Audio::get().shutdown();
        // Cleared last, so the history a test reads begins with its own calls.
        ev::clearHistory();
    }
    void TearDown() override {
        Audio::get().shutdown();
        engine::FileUtils::get().setResourcesDir(saved_);
    }
    // The details of one kind of event, in the order they were recorded.
    std::vector<std::string> eventsOf(ev::Kind kind) {
        std::vector<std::string> out;
        for (const ev::Event& e : ev::history()) {
            if (e.kind == kind) out.push_back(e.details);
        }
        return out;
    }
    // Static because the suite's set-up fills it before any test object exists.
    static std::string dir_;
    std::string saved_;
};
std::string AudioTest::dir_;

TEST_F(AudioTest, RunsOnTheDummyDevice) {
    ASSERT_TRUE(Audio::get().hasDevice()) << "SDL_AUDIODRIVER=dummy expected";
}

TEST_F(AudioTest, IdsAreUniqueAndNeverZero) {
    std::set<unsigned int> ids;
    for (int i = 0; i < 300; ++i) {
        // Present, missing, one-shot and looping sounds all take ids from one count.
        const char* name = i % 3 == 0 ? "click.wav" : i % 3 == 1 ? "nope.mp3" : "rain loop.wav";
        unsigned int id = Audio::get().playEffect(name, i % 3 == 2);
        EXPECT_NE(id, 0u);
        // insert reports false when the id is already in the set, which is how a repeat shows.
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " given twice";
        // Loops never end by themselves; without this, 100 of them would pile up on the channels.
        if (i % 3 == 2) Audio::get().stopEffect(id);
    }
    Audio::get().shutdown();  // still unique after the device was closed and opened again
    EXPECT_EQ(ids.count(Audio::get().playEffect("click.wav")), 0u);
}

TEST_F(AudioTest, StaleIdNeverStopsALaterSoundOnTheSameChannel) {
    unsigned int first = Audio::get().playEffect("rain loop.wav", true);
    ASSERT_TRUE(Audio::get().isEffectPlaying(first));
    Audio::get().stopEffect(first);
    EXPECT_FALSE(Audio::get().isEffectPlaying(first));

    // The freed channel goes to the next sound.
    unsigned int second = Audio::get().playEffect("rain loop.wav", true);
    ASSERT_TRUE(Audio::get().isEffectPlaying(second));
    // The first id once stood for the channel that now plays the second sound. Stopping or pausing
    // by channel alone would hit the wrong sound, so an id has to be matched with the sound it was
    // given for.
    Audio::get().stopEffect(first);  // stale
    Audio::get().stopEffect(0);      // "not yet started"
    Audio::get().pauseEffect(first);
    EXPECT_TRUE(Audio::get().isEffectPlaying(second));
    // SDL_mixer counts paused channels as playing too, so the paused count is checked beside it.
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_Paused(-1), 0);

    // Same after a one-shot ends by itself.
    unsigned int shot = Audio::get().playEffect("click.wav");
    // The click lasts 0.05 s; 3 s is only the limit for a slow machine.
    ASSERT_TRUE(waitFor([&] { return !Audio::get().isEffectPlaying(shot); }, 3.0));
    unsigned int third = Audio::get().playEffect("Ph2_Aa ha.mp3");
    Audio::get().stopEffect(shot);
    EXPECT_TRUE(Audio::get().isEffectPlaying(third));
    EXPECT_TRUE(Audio::get().isEffectPlaying(second));
    // The second loop and the third sound; the click's channel no longer counts.
    EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(AudioTest, ResumeAllResumesOnlyWhatPauseAllPaused) {
    unsigned int a = Audio::get().playEffect("rain loop.wav", true);
    unsigned int b = Audio::get().playEffect("rain loop.wav", true);
    // Pausing by id leaves no pause-all mark, and that mark is what resumeAllEffects goes by: in
    // the steps below a and c get it and b does not.
    Audio::get().pauseEffect(b);  // paused on its own before
    Audio::get().pauseAllEffects();
    EXPECT_TRUE(Audio::get().isEffectPaused(a));
    unsigned int c = Audio::get().playEffect("rain loop.wav", true);  // started while paused
    EXPECT_TRUE(Audio::get().isEffectPlaying(c));
    Audio::get().pauseAllEffects();  // twice: c is paused too, a stays marked
    Audio::get().resumeAllEffects();
    EXPECT_TRUE(Audio::get().isEffectPlaying(a));
    EXPECT_TRUE(Audio::get().isEffectPaused(b));
    EXPECT_TRUE(Audio::get().isEffectPlaying(c));
    EXPECT_EQ(Mix_Paused(-1), 1);  // the mixer agrees: only b

    Audio::get().resumeAllEffects();  // without a pause-all before: nothing changes
    EXPECT_TRUE(Audio::get().isEffectPaused(b));
    Audio::get().resumeEffect(b);
    EXPECT_TRUE(Audio::get().isEffectPlaying(b));

    Audio::get().pauseAllEffects();
    Audio::get().stopEffect(a);  // stopped while paused: resume-all must not bring it back
    Audio::get().resumeAllEffects();
    EXPECT_FALSE(Audio::get().isEffectPlaying(a));
    // b and c remain, since a was stopped.
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST_F(AudioTest, StopAllStopsEverythingAndOldIdsStayStale) {
    unsigned int a = Audio::get().playEffect("rain loop.wav", true);
    unsigned int b = Audio::get().playEffect("Ph2_Aa ha.mp3");
    Audio::get().stopAllEffects();
    EXPECT_FALSE(Audio::get().isEffectPlaying(a));
    EXPECT_FALSE(Audio::get().isEffectPlaying(b));
    EXPECT_EQ(Mix_Playing(-1), 0);
    unsigned int c = Audio::get().playEffect("rain loop.wav", true);
    // Old ids must have no effect on c, even if it took over one of their channels.
    Audio::get().resumeEffect(a);
    Audio::get().stopEffect(b);
    EXPECT_TRUE(Audio::get().isEffectPlaying(c));
}

TEST_F(AudioTest, ManyEffectsAtOnceAllGetChannels) {
    std::vector<unsigned int> ids;
    // SDL_mixer starts with 8 channels, so 40 loops at once pass only if the engine makes more of
    // them.
    for (int i = 0; i < 40; ++i) ids.push_back(Audio::get().playEffect("rain loop.wav", true));
    for (unsigned int id : ids) EXPECT_TRUE(Audio::get().isEffectPlaying(id));
    EXPECT_EQ(Mix_Playing(-1), 40);
}

TEST_F(AudioTest, EventsRecordWhatWasAskedFor) {
    unsigned int loop = Audio::get().playEffect("rain loop.wav", true);
    Audio::get().playEffect("click.wav");
    Audio::get().stopEffect(loop);
    Audio::get().playBackgroundMusic("LEVEL SCREEN.wav");
    Audio::get().stopAllEffects();
    // A loop is recorded with its id, so that a later stop can be matched to it; a one-shot is
    // recorded by name alone.
    EXPECT_EQ(eventsOf(ev::Kind::Loop), std::vector<std::string>{"rain loop.wav " + std::to_string(loop)});
    EXPECT_EQ(eventsOf(ev::Kind::Sound), std::vector<std::string>{"click.wav"});
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(eventsOf(ev::Kind::Stop), (std::vector<std::string>{std::to_string(loop), "all"}));
    EXPECT_EQ(eventsOf(ev::Kind::Music), std::vector<std::string>{"LEVEL SCREEN.wav"});
    EXPECT_TRUE(eventsOf(ev::Kind::Missing).empty());
}

TEST_F(AudioTest, MissingOrBrokenSoundIsSilentAndReportedOnce) {
    std::ofstream(dir_ + "/broken.mp3") << "not audio";
    std::ofstream(dir_ + "/broken music.mp3") << "ID3 but no frames";
    for (int i = 0; i < 3; ++i) {
        // The second pass asks for a loop, and the name must still not be reported again.
        unsigned int id = Audio::get().playEffect("Rain 2.ogg", i == 1);
        EXPECT_FALSE(Audio::get().isEffectPlaying(id));
        Audio::get().stopEffect(id);
        Audio::get().playEffect("broken.mp3");
        Audio::get().playBackgroundMusic("missing music.mp3");
        Audio::get().playBackgroundMusic("broken music.mp3");
    }
    // Three passes over four bad names give four entries, in the order of first failure; effects
    // and music, absent and undecodable files are all reported alike.
    EXPECT_EQ(eventsOf(ev::Kind::Missing),
              (std::vector<std::string>{"Rain 2.ogg", "broken.mp3", "missing music.mp3", "broken music.mp3"}));
    int lines = 0;
    // The comparison adds 1 for each log line that names the file.
    for (const std::string& l : eventsOf(ev::Kind::Log)) lines += l.find("Rain 2.ogg") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // The directory is shared by the suite, so files made for one test are removed again.
    std::remove((dir_ + "/broken.mp3").c_str());
    std::remove((dir_ + "/broken music.mp3").c_str());
}

// The first play decodes a sound and keeps it under its name (nothing preloads): later plays
// neither read the file again nor decode it, so they go on after the file is gone.
TEST_F(AudioTest, DecodedSoundsAreKeptByName) {
    // A file of its own, because the test deletes it and the shared ones must stay.
    writeWav(dir_ + "/kept.wav", 0.5);
    unsigned int first = Audio::get().playEffect("kept.wav");
    ASSERT_TRUE(Audio::get().isEffectPlaying(first));
    ASSERT_EQ(std::remove((dir_ + "/kept.wav").c_str()), 0);
    unsigned int again = Audio::get().playEffect("kept.wav", true);
    EXPECT_TRUE(Audio::get().isEffectPlaying(again));
    EXPECT_TRUE(eventsOf(ev::Kind::Missing).empty());
    // Unloading drops it: the next play looks for the file and finds nothing.
    Audio::get().unloadEffect("kept.wav");
    // Unloading also ends the loop that was still playing the sound.
    EXPECT_FALSE(Audio::get().isEffectPlaying(again));
    Audio::get().playEffect("kept.wav");
    EXPECT_EQ(eventsOf(ev::Kind::Missing), std::vector<std::string>{"kept.wav"});
}

TEST_F(AudioTest, MusicPauseAndResume) {
    Audio::get().resumeBackgroundMusic();  // never started: no-op
    EXPECT_FALSE(Audio::get().isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    Audio::get().pauseBackgroundMusic();
    EXPECT_FALSE(Audio::get().isBackgroundMusicPaused());

    Audio::get().playBackgroundMusic("LEVEL SCREEN.wav", true);
    Audio::get().setBackgroundMusicVolume(0.2f);
    EXPECT_TRUE(Audio::get().isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // -1 asks for the volume without setting it.
    EXPECT_EQ(Mix_VolumeMusic(-1), 26);  // 0.2 of 128, rounded
    Audio::get().resumeBackgroundMusic();  // already playing: no-op
    EXPECT_EQ(Mix_PausedMusic(), 0);
    Audio::get().pauseBackgroundMusic();
    EXPECT_TRUE(Audio::get().isBackgroundMusicPaused());
    EXPECT_EQ(Mix_PausedMusic(), 1);
    // Pauses do not add up: after two of them a single resume is enough.
    Audio::get().pauseBackgroundMusic();
    Audio::get().resumeBackgroundMusic();
    EXPECT_TRUE(Audio::get().isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_PausedMusic(), 0);
}

TEST_F(AudioTest, EffectsVolumeAppliesToPlayingAndLaterEffects) {
    unsigned int a = Audio::get().playEffect("rain loop.wav", true);
    Audio::get().setEffectsVolume(0.5f);
    unsigned int b = Audio::get().playEffect("rain loop.wav", true);
    // After the shutdown in SetUp the first two sounds sit on channels 0 and 1. Half of
    // SDL_mixer's full 128 is 64, for the loop already playing and for the one started afterwards.
    EXPECT_EQ(Mix_Volume(0, -1), 64);
    EXPECT_EQ(Mix_Volume(1, -1), 64);
    Audio::get().setEffectsVolume(7.0f);  // clamped
    EXPECT_FLOAT_EQ(Audio::get().effectsVolume(), 1.0f);
    EXPECT_TRUE(Audio::get().isEffectPlaying(a) && Audio::get().isEffectPlaying(b));
}

// Formats that need an encoder on the machine; made here so the test owns its data.
bool makeWithSox(const std::string& args) {
    // sox takes no input file (-n) and makes half a second of a 440 Hz sine; args name the output
    // and, if need be, its format. A missing program or format gives a non-zero status and so
    // false.
    std::string cmd = "sox -q -n " + args + " synth 0.5 sine 440 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
}

TEST_F(AudioTest, OggDataUnderAnM4aNamePlays) {
    // -t ogg sets the format by hand, since the name alone would suggest another one. Without the
    // tool the test is skipped, not failed.
    if (!makeWithSox("-t ogg '" + dir_ + "/shower.m4a'")) GTEST_SKIP() << "sox with Ogg support not installed";
    unsigned int id = Audio::get().playEffect("shower.m4a", true);
    EXPECT_TRUE(Audio::get().isEffectPlaying(id));
    // The same file goes through the music path too, which has to recognise the content as well.
    Audio::get().playBackgroundMusic("shower.m4a");
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_TRUE(eventsOf(ev::Kind::Missing).empty());
}

TEST_F(AudioTest, Mp3Plays) {
    const std::string wav = dir_ + "/tone.wav";
    if (!makeWithSox("'" + wav + "'")) GTEST_SKIP() << "sox not installed";
    // sox only makes the tone as WAV; lame turns it into MP3, so each tool has its own skip.
    std::string cmd = "lame --quiet '" + wav + "' '" + dir_ + "/OTHER BUTTON.mp3' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "lame not installed";
    unsigned int id = Audio::get().playEffect("OTHER BUTTON.mp3", true);
    EXPECT_TRUE(Audio::get().isEffectPlaying(id));
    EXPECT_TRUE(eventsOf(ev::Kind::Missing).empty());
}

TEST_F(AudioTest, WithoutADeviceEverythingIsRecordedAndNothingPlays) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may change the text that getenv's pointer refers to. The pointer
    // itself still tells a variable that was unset from one that was empty.
    std::string keep = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The driver is chosen when the device is opened, so the device must be closed for the new
    // name to count.
    Audio::get().shutdown();
    EXPECT_FALSE(Audio::get().hasDevice());

    unsigned int loop = Audio::get().playEffect("rain loop.wav", true);
    unsigned int shot = Audio::get().playEffect("click.wav");
    EXPECT_NE(loop, 0u);
    EXPECT_NE(shot, loop);
    // With no device the engine still keeps the state of a loop: it counts as playing until it is
    // stopped, and pause and resume work on it as usual.
    EXPECT_TRUE(Audio::get().isEffectPlaying(loop));
    Audio::get().pauseAllEffects();
    EXPECT_TRUE(Audio::get().isEffectPaused(loop));
    Audio::get().resumeAllEffects();
    EXPECT_TRUE(Audio::get().isEffectPlaying(loop));
    Audio::get().stopEffect(loop);
    EXPECT_FALSE(Audio::get().isEffectPlaying(loop));
    Audio::get().playEffect("nope.mp3");
    // A missing file is still not playing, so the lack of a device does not hide a wrong name.
    EXPECT_FALSE(Audio::get().isEffectPlaying(Audio::get().playEffect("nope.mp3", true)));
    Audio::get().playBackgroundMusic("LEVEL SCREEN.wav");
    Audio::get().pauseBackgroundMusic();
    EXPECT_TRUE(Audio::get().isBackgroundMusicPaused());
    Audio::get().resumeBackgroundMusic();
    EXPECT_TRUE(Audio::get().isBackgroundMusicPlaying());

    // Two loops were asked for, the rain and the missing file; both are recorded, because the
    // events show requests and not what was heard.
    ASSERT_EQ(eventsOf(ev::Kind::Loop).size(), 2u);
    EXPECT_EQ(eventsOf(ev::Kind::Loop)[0], "rain loop.wav " + std::to_string(loop));
    EXPECT_EQ(eventsOf(ev::Kind::Sound), (std::vector<std::string>{"click.wav", "nope.mp3"}));
    // Asked for twice, once as a one-shot and once as a loop, but reported a single time.
    EXPECT_EQ(eventsOf(ev::Kind::Missing), std::vector<std::string>{"nope.mp3"});
    EXPECT_EQ(eventsOf(ev::Kind::Music), std::vector<std::string>{"LEVEL SCREEN.wav"});

    if (old) setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
