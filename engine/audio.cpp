/*
 * Plays one music track and many effects through SDL_mixer, and keeps its own record of what
 * should be sounding so that callers see the same states without a device. playEffect() finds or
 * decodes a chunk, starts it on a free channel and files a Voice under a new id. channelOwner_
 * says which id last started on a channel, and a voice counts as live only while that entry still
 * names it. Voices are not removed when a sound ends, but when findVoice() or dropFinished() next
 * looks. The mutex guards this shared state, and open() must run before a sound is loaded.
 */
#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>

#include "engine/events.h"
#include "engine/files.h"
#include "engine/log.h"

namespace engine {
namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

// Adding 0.5 rounds to the nearest step instead of cutting off: with a maximum of 128, 0.7 gives
// 89.6, then 90.1, so 90.
int mixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

Audio& Audio::get() {
    static Audio* instance = new Audio();  // never destroyed: see shutdown()
    return *instance;
}

void Audio::open() {
    if (opened_) return;
    // Set before the attempt, so a failed open is not tried again on every call; shutdown() clears
    // it.
    opened_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logTag(LogPriority::Warn, "engine", "No audio: %s", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logTag(LogPriority::Warn, "engine", "No audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    device_ = true;
    int n = Mix_AllocateChannels(kFirstChannels);
    // Owner 0 means nobody, which works because playEffect() never hands out id 0.
    channelOwner_.assign(static_cast<size_t>(n), 0);
    // Volumes may have been set before the device existed, so the stored values are applied now.
    Mix_Volume(-1, mixVolume(effectsVolume_));
    Mix_VolumeMusic(mixVolume(musicVolume_));
}

bool Audio::hasDevice() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    open();
    return device_;
}

// True only for the first report of a name; the set keeps a sound played often from filling the
// log. unloadEffect() and shutdown() let it be reported again.
bool Audio::reportMissing(const std::string& name, const char* why) {
    if (!reportedMissing_.insert(name).second) return false;
    logTag(LogPriority::Warn, "engine", "Sound %s %s", name.c_str(), why);
    events::record(events::Kind::Missing, name);
    return true;
}

// Failures are cached too, as null, so a missing or broken sound costs one lookup until it is
// unloaded. The cache owns the chunk; callers must not free it.
Mix_Chunk* Audio::chunkFor(const std::string& name) {
    auto it = chunks_.find(name);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    std::string path = FileUtils::get().fullPathFor(name);
    if (path.empty()) {
        reportMissing(name, "not found");
    } else if (device_) {
        // SDL_mixer picks the decoder from the data, whatever the name's extension says. Reading the
        // bytes ourselves keeps the stream in our hands: SDL_mixer leaks it on a failed decode.
        std::vector<uint8_t> bytes;
        SDL_RWops* rw = nullptr;
        if (FileUtils::get().readFile(path, bytes) && !bytes.empty()) {
            rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        }
        if (rw) {
            // The 0 leaves the stream open for us to close. It reads straight from bytes, which
            // must therefore outlive the decoding.
            chunk = Mix_LoadWAV_RW(rw, 0);
            SDL_RWclose(rw);
        }
        // The stream is closed by now; rw only tells a failed decode from a failed read.
        if (!chunk) reportMissing(name, rw ? Mix_GetError() : "cannot be read");
    }
    // Without a device there is nothing to decode into; existing files count as present.
    chunks_[name] = chunk;
    return chunk;
}

void Audio::dropFinished() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        const Voice& v = it->second;
        // A voice without a channel has nothing that could finish, so it stays until stopped.
        // Mix_Playing() also reports paused channels as playing, so paused voices survive.
        bool alive = v.channel < 0 || (channelOwner_[static_cast<size_t>(v.channel)] == it->first &&
                                       Mix_Playing(v.channel));
        it = alive ? std::next(it) : voices_.erase(it);
    }
}

// The pointer leads into voices_ and holds until that entry is erased. A stale voice is erased on
// the way, so asking about an old id also tidies up.
Audio::Voice* Audio::findVoice(unsigned int id) {
    if (id == 0) return nullptr;
    auto it = voices_.find(id);
    if (it == voices_.end()) return nullptr;
    Voice& v = it->second;
    // The owner check comes into play when a channel has been reused: it is busy, but with a later
    // sound that this id must not touch.
    if (v.channel >= 0 && (channelOwner_[static_cast<size_t>(v.channel)] != id || !Mix_Playing(v.channel))) {
        voices_.erase(it);
        return nullptr;
    }
    return &v;
}

void Audio::playBackgroundMusic(const std::string& name, bool loop) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    open();
    events::record(events::Kind::Music, name);
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicName_ = name;
    std::string path = FileUtils::get().fullPathFor(name);
    if (path.empty()) {
        reportMissing(name, "not found");
    } else if (device_) {
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            reportMissing(name, Mix_GetError());
        } else {
            Mix_VolumeMusic(mixVolume(musicVolume_));
            // Mix_PlayMusic() counts plays, so 1 is once, whereas Mix_PlayChannel() in
            // playEffect() counts repeats and takes 0 for once. In both, -1 loops forever.
            if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
                logTag(LogPriority::Warn, "engine", "Cannot play music %s: %s", name.c_str(), Mix_GetError());
            }
        }
    }
    // A missing track still counts as started, so pause/resume behave the same with or without it.
    musicState_ = MusicState::Playing;
}

void Audio::stopBackgroundMusic() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicState_ = MusicState::None;
}

void Audio::pauseBackgroundMusic() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (musicState_ != MusicState::Playing) return;
    if (music_) Mix_PauseMusic();
    musicState_ = MusicState::Paused;
}

void Audio::resumeBackgroundMusic() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (musicState_ != MusicState::Paused) return;
    if (music_) Mix_ResumeMusic();
    musicState_ = MusicState::Playing;
}

bool Audio::isBackgroundMusicPlaying() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Answers from the recorded state and not from the mixer, so it works without a device too.
    return musicState_ == MusicState::Playing;
}

bool Audio::isBackgroundMusicPaused() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return musicState_ == MusicState::Paused;
}

void Audio::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (device_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

unsigned int Audio::playEffect(const std::string& name, bool loop) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    open();
    unsigned int id = nextId_++;
    // After the largest value the counter wraps to 0, which stands for no sound, so it moves on to
    // 1.
    if (nextId_ == 0) nextId_ = 1;
    // A loop is recorded with its id, so that the event stopEffect() records with the same number
    // can be matched to it.
    events::record(loop ? events::Kind::Loop : events::Kind::Sound,
                   loop ? name + " " + std::to_string(id) : name);

    Mix_Chunk* chunk = chunkFor(name);
    if (!device_) {
        // Keep present loops, so that pause/resume/stop behave as they would with a device.
        if (loop && !reportedMissing_.count(name)) voices_[id] = Voice{};
        return id;
    }
    // A missing sound still uses up an id, but no voice is filed, so later calls with that id do
    // nothing.
    if (!chunk) return id;

    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // No free channel: double the pool and try once more. From 32 it grows to 64, 128 and 256,
    // then no further; after that a sound that finds no channel is dropped with a log line.
    if (channel < 0 && static_cast<int>(channelOwner_.size()) < kMaxChannels) {
        int n = Mix_AllocateChannels(static_cast<int>(channelOwner_.size()) * 2);
        channelOwner_.resize(static_cast<size_t>(n), 0);
        // Channels just added do not have our volume yet.
        Mix_Volume(-1, mixVolume(effectsVolume_));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        logTag(LogPriority::Warn, "engine", "Cannot play %s: %s", name.c_str(), Mix_GetError());
        return id;
    }
    Mix_Volume(channel, mixVolume(effectsVolume_));
    // The owner must change before dropFinished() runs. If channel 3 passes from id 5 to id 9,
    // voice 5 now finds owner 9 there and is erased; voice 9 is filed only afterwards.
    channelOwner_[static_cast<size_t>(channel)] = id;
    dropFinished();  // also forgets the id that had this channel before
    Voice v;
    v.channel = channel;
    voices_[id] = v;
    return id;
}

void Audio::stopEffect(unsigned int id) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Recorded even when the id turns out to be stale.
    events::record(events::Kind::Stop, std::to_string(id));
    Voice* v = findVoice(id);
    if (!v) return;
    if (v->channel >= 0) {
        Mix_HaltChannel(v->channel);
        channelOwner_[static_cast<size_t>(v->channel)] = 0;
    }
    voices_.erase(id);
}

void Audio::pauseEffect(unsigned int id) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Voice* v = findVoice(id);
    // A voice that pauseAllEffects() has paused is left alone here and keeps its mark, so
    // resumeAllEffects() still wakes it.
    if (!v || v->paused) return;
    if (v->channel >= 0) Mix_Pause(v->channel);
    v->paused = true;
    v->pausedByAll = false;
}

void Audio::resumeEffect(unsigned int id) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Voice* v = findVoice(id);
    if (!v || !v->paused) return;
    if (v->channel >= 0) Mix_Resume(v->channel);
    v->paused = false;
    // Clearing the mark as well keeps a later resumeAllEffects() from counting this voice among
    // its own.
    v->pausedByAll = false;
}

bool Audio::isEffectPlaying(unsigned int id) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Voice* v = findVoice(id);
    return v && !v->paused;
}

bool Audio::isEffectPaused(unsigned int id) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Voice* v = findVoice(id);
    return v && v->paused;
}

void Audio::stopAllEffects() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    events::record(events::Kind::Stop, "all");
    if (device_) Mix_HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0u);
    voices_.clear();
}

void Audio::pauseAllEffects() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    dropFinished();
    for (auto& kv : voices_) {
        Voice& v = kv.second;
        // Voices paused one by one are skipped and stay unmarked, which is how resumeAllEffects()
        // knows to leave them paused.
        if (v.paused) continue;
        if (v.channel >= 0) Mix_Pause(v.channel);
        v.paused = true;
        v.pausedByAll = true;
    }
}

void Audio::resumeAllEffects() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    dropFinished();
    for (auto& kv : voices_) {
        Voice& v = kv.second;
        if (!v.pausedByAll) continue;
        if (v.channel >= 0) Mix_Resume(v.channel);
        v.paused = false;
        v.pausedByAll = false;
    }
}

void Audio::setEffectsVolume(float volume) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Kept even without a device; open() applies it later.
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (device_) Mix_Volume(-1, mixVolume(effectsVolume_));
}

void Audio::preloadEffect(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    open();
    chunkFor(name);
}

void Audio::unloadEffect(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = chunks_.find(name);
    if (it == chunks_.end()) return;
    if (it->second) {
        // SDL_mixer must not mix a freed chunk: stop the channels that play it.
        for (size_t ch = 0; ch < channelOwner_.size(); ++ch) {
            // Mix_GetChunk() gives the chunk a channel played last, even if it has finished.
            // Halting such an idle channel changes nothing, so no extra check is needed.
            if (Mix_GetChunk(static_cast<int>(ch)) == it->second) {
                Mix_HaltChannel(static_cast<int>(ch));
                channelOwner_[ch] = 0;
            }
        }
        dropFinished();
        Mix_FreeChunk(it->second);
    }
    chunks_.erase(it);
    // Forgetting the report and the cached entry together makes the next play look for the file
    // afresh.
    reportedMissing_.erase(name);
}

// Goes from users to resources: channels and music halt first, then chunks and music are freed,
// and the device closes last. The volumes and nextId_ are kept on purpose: the next open() applies
// the volumes again, and old ids cannot match new sounds.
void Audio::shutdown() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (device_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& kv : chunks_) {
        if (kv.second) Mix_FreeChunk(kv.second);
    }
    chunks_.clear();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicName_.clear();
    musicState_ = MusicState::None;
    voices_.clear();
    channelOwner_.clear();
    reportedMissing_.clear();
    if (device_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device_ = false;
    opened_ = false;
}

}  // namespace engine
