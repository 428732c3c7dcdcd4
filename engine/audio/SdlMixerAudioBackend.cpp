#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/Log.h"

namespace glanport {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// About 23 ms at 44.1 kHz: short enough that a tap's sound feels immediate.
constexpr int kChunkSize = 1024;
constexpr int kInitialMixChannels = 16;

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// The mixer's own file loader leaks its file handle when the data is not a sound it knows, so the file is
// opened and closed here.
Mix_Chunk* decodeChunk(const std::string& path, std::string& reason) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        reason = SDL_GetError();
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    if (!chunk) {
        reason = Mix_GetError();
    }
    SDL_RWclose(file);
    return chunk;
}

bool pathExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// Probing for a device where there is none (a virtual display, a container) makes the sound libraries print
// their own errors by the dozen; without a sound card or a sound server there is nothing to find. A driver
// the user names is always tried.
bool soundOutputMayExist() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && driver[0]) {
        return true;
    }
    const char* pulseServer = std::getenv("PULSE_SERVER");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtimeDir = runtime ? runtime : "";
    return pathExists("/dev/snd") || (pulseServer && pulseServer[0]) ||
           (!runtimeDir.empty() &&
            (pathExists(runtimeDir + "/pulse/native") || pathExists(runtimeDir + "/pipewire-0")));
}

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open(std::string& reason) {
    if (!soundOutputMayExist()) {
        reason = "no sound card and no sound server";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    const int wantedCodecs = MIX_INIT_MP3 | MIX_INIT_OGG;
    const int codecs = Mix_Init(wantedCodecs);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0) {
        reason = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if ((codecs & wantedCodecs) != wantedCodecs) {
        log(LogPriority::Warn, "SdlMixerAudioBackend", "MP3 or Ogg Vorbis decoding unavailable: %s",
            Mix_GetError());
    }
    // The mixer stamps a pause with the tick count and reads a stamp of 0 as "not paused"; within the first
    // millisecond after start-up a pause would be lost, so let the clock move off 0 first.
    while (SDL_GetTicks() == 0) {
        SDL_Delay(1);
    }
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    backend->_channelOwner.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialMixChannels)), 0);
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_HaltChannel(-1);
    releaseMusic();
    for (auto& chunk : _chunks) {
        Mix_FreeChunk(chunk.second);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::loadMusic(const std::string& path, std::string& reason) {
    if (_music && _musicPath == path) {
        return true;
    }
    releaseMusic();
    _music = Mix_LoadMUS(path.c_str());
    if (!_music) {
        reason = Mix_GetError();
        return false;
    }
    _musicPath = path;
    return true;
}

void SdlMixerAudioBackend::releaseMusic() {
    if (_music) {
        Mix_FreeMusic(_music);
    }
    _music = nullptr;
    _musicPath.clear();
}

bool SdlMixerAudioBackend::preloadBackgroundMusic(const std::string& path, std::string& reason) {
    return loadMusic(path, reason);
}

bool SdlMixerAudioBackend::playBackgroundMusic(const std::string& path, bool loop, std::string& reason) {
    if (!loadMusic(path, reason)) {
        return false;
    }
    if (Mix_PlayMusic(_music, loop ? -1 : 0) != 0) {
        reason = Mix_GetError();
        return false;
    }
    return true;
}

void SdlMixerAudioBackend::stopBackgroundMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData) {
        releaseMusic();
    }
}

void SdlMixerAudioBackend::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

void SdlMixerAudioBackend::rewindBackgroundMusic() {
    Mix_RewindMusic();
}

bool SdlMixerAudioBackend::isBackgroundMusicPlaying() {
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerAudioBackend::setBackgroundMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

Mix_Chunk* SdlMixerAudioBackend::loadChunk(const std::string& path, std::string& reason) {
    {
        std::lock_guard<std::mutex> lock(_chunksMutex);
        auto cached = _chunks.find(path);
        if (cached != _chunks.end()) {
            return cached->second;
        }
    }
    // Decoded unlocked so that a long background load never holds up a play on the engine thread.
    Mix_Chunk* chunk = decodeChunk(path, reason);
    if (!chunk) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(_chunksMutex);
    auto inserted = _chunks.emplace(path, chunk);
    if (!inserted.second) {
        Mix_FreeChunk(chunk);
    }
    return inserted.first->second;
}

bool SdlMixerAudioBackend::preloadEffect(const std::string& path, std::string& reason) {
    return loadChunk(path, reason) != nullptr;
}

int SdlMixerAudioBackend::startOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    const int loops = loop ? -1 : 0;
    int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel < 0) {
        // Every channel is busy: double them rather than cut off a sound that is still playing.
        const int count = Mix_AllocateChannels(-1);
        _channelOwner.resize(
            static_cast<size_t>(Mix_AllocateChannels(std::max(count * 2, kInitialMixChannels))), 0);
        Mix_Volume(-1, _effectsVolume);
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    return channel;
}

void SdlMixerAudioBackend::claimChannel(int channel, unsigned id) {
    unsigned& owner = _channelOwner[static_cast<size_t>(channel)];
    _effectChannel.erase(owner);
    owner = id;
    _effectChannel[id] = channel;
}

bool SdlMixerAudioBackend::playEffect(unsigned id, const std::string& path, bool loop, std::string& reason) {
    Mix_Chunk* chunk = loadChunk(path, reason);
    if (!chunk) {
        return false;
    }
    const int channel = startOnFreeChannel(chunk, loop);
    if (channel < 0 || static_cast<size_t>(channel) >= _channelOwner.size()) {
        reason = Mix_GetError();
        return false;
    }
    claimChannel(channel, id);
    return true;
}

int SdlMixerAudioBackend::channelOf(unsigned id) const {
    auto found = _effectChannel.find(id);
    return found == _effectChannel.end() ? -1 : found->second;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

void SdlMixerAudioBackend::pauseEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_Pause(channel);
    }
}

void SdlMixerAudioBackend::resumeEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_Resume(channel);
    }
}

bool SdlMixerAudioBackend::isEffectPlaying(unsigned id) {
    const int channel = channelOf(id);
    return channel >= 0 && Mix_Playing(channel) && !Mix_Paused(channel);
}

void SdlMixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlMixerAudioBackend::unloadEffect(const std::string& path) {
    Mix_Chunk* chunk = nullptr;
    {
        std::lock_guard<std::mutex> lock(_chunksMutex);
        auto cached = _chunks.find(path);
        if (cached == _chunks.end()) {
            return;
        }
        chunk = cached->second;
        _chunks.erase(cached);
    }
    // The mixer halts every channel still playing the chunk before freeing it.
    Mix_FreeChunk(chunk);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    _effectsVolume = mixerVolume(volume);
    Mix_Volume(-1, _effectsVolume);
}

}  // namespace glanport
