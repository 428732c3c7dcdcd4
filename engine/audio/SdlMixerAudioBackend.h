#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace glanport {

// Real sound through SDL2_mixer: music streams through the mixer's music channel, effects are decoded once
// per path and mixed on as many channels as are needed at the same time.
class SdlMixerAudioBackend : public AudioBackend {
public:
    // Null with the reason when the audio device cannot be opened (no sound card, an unknown driver).
    static std::unique_ptr<SdlMixerAudioBackend> open(std::string& reason);
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;
    ~SdlMixerAudioBackend() override;

    bool preloadBackgroundMusic(const std::string& path, std::string& reason) override;
    bool playBackgroundMusic(const std::string& path, bool loop, std::string& reason) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override;
    void setBackgroundMusicVolume(float volume) override;

    bool playEffect(unsigned id, const std::string& path, bool loop, std::string& reason) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    bool isEffectPlaying(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool preloadEffect(const std::string& path, std::string& reason) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;

    // The mixer channel the effect was started on while it still owns it, else -1.
    int channelOf(unsigned id) const;

private:
    SdlMixerAudioBackend() = default;

    bool loadMusic(const std::string& path, std::string& reason);
    void releaseMusic();
    Mix_Chunk* loadChunk(const std::string& path, std::string& reason);
    int startOnFreeChannel(Mix_Chunk* chunk, bool loop);
    void claimChannel(int channel, unsigned id);

    _Mix_Music* _music = nullptr;
    std::string _musicPath;

    // The loader thread adds chunks; only the engine thread removes them, so it may use a chunk unlocked.
    std::mutex _chunksMutex;
    std::map<std::string, Mix_Chunk*> _chunks;
    // A channel is reused once its effect ends, so each remembers which effect started on it last.
    std::vector<unsigned> _channelOwner;
    std::map<unsigned, int> _effectChannel;
    int _effectsVolume = 128;
};

}  // namespace glanport
