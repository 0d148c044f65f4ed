#pragma once
// The simple audio engine: one background music track and any number of effects, by asset name.

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class Audio {
public:
    // The one instance; the device opens on first use. Without an audio device everything still
    // works and records its events, but nothing is heard.
    static Audio& get();

    // Music. Starting a track replaces the one before. pause/resume keep the position; resume does
    // nothing when the music plays already or was never started.
    void playBackgroundMusic(const std::string& name, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();  // started and not paused
    bool isBackgroundMusicPaused();
    void setBackgroundMusicVolume(float volume);  // 0..1, clamped
    float backgroundMusicVolume() const { return musicVolume_; }

    // Plays an effect once or looping; returns an id unique to this playback and never 0, also
    // when the sound is missing (then nothing is heard). Decoded sounds are cached by name.
    unsigned int playEffect(const std::string& name, bool loop = false);
    // By id: a 0, stale or finished id does nothing and never touches a later sound.
    void stopEffect(unsigned int id);
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    bool isEffectPlaying(unsigned int id);  // sounding now (not paused, not finished)
    bool isEffectPaused(unsigned int id);
    void stopAllEffects();
    // Pauses every sounding effect; resumeAllEffects resumes exactly those (not effects paused
    // one by one before, nor effects started in between, which play normally).
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);  // 0..1, clamped; applies to playing effects too
    float effectsVolume() const { return effectsVolume_; }

    // Decodes ahead of the first play / drops a decoded sound (a playing one is stopped first).
    void preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);

    // True once the device is open; false without a device (or before first use).
    bool hasDevice();
    // Stops everything, frees every sound and closes the device; the next call opens it again.
    // Ids keep counting, so an id from before is still stale afterwards.
    void shutdown();

private:
    Audio() = default;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    struct Voice {
        int channel = -1;  // -1 without a device (only loops are kept then)
        bool paused = false;
        bool pausedByAll = false;
    };

    // All below: mutex held.
    void open();
    Mix_Chunk* chunkFor(const std::string& name);
    bool reportMissing(const std::string& name, const char* why);
    Voice* findVoice(unsigned int id);  // null when stale or finished
    void dropFinished();

    std::recursive_mutex mutex_;
    bool opened_ = false;  // open() ran (successfully or not)
    bool device_ = false;
    unsigned int nextId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;

    std::map<std::string, Mix_Chunk*> chunks_;  // null: missing or broken
    std::set<std::string> reportedMissing_;
    std::map<unsigned int, Voice> voices_;
    std::vector<unsigned int> channelOwner_;  // id last started on each channel

    enum class MusicState { None, Playing, Paused };
    MusicState musicState_ = MusicState::None;
    Mix_Music* music_ = nullptr;
    std::string musicName_;
};

}  // namespace engine
