#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace glanport {

// One operation that reached the backend, in the order it arrived.
struct AudioCall {
    std::string operation;  // the AudioEngine method name, e.g. "playEffect"
    std::string path;
    unsigned id = 0;
    bool loop = false;

    bool operator==(const AudioCall& o) const {
        return operation == o.operation && path == o.path && id == o.id && loop == o.loop;
    }
};

// Makes no sound and records what would have played, for tests and headless runs. Music "plays" until it is
// stopped or paused and effects until they are stopped, since nothing here advances time.
class SilentAudioBackend : public AudioBackend {
public:
    std::vector<AudioCall> getCalls() const;
    void clearCalls();
    // A missing file fails every load and play, like a file the device cannot find.
    void markMissing(const std::string& path);
    float getBackgroundMusicVolume() const;
    float getEffectsVolume() const;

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

private:
    bool isMissing(const std::string& path, std::string& reason) const;
    std::string effectPath(unsigned id) const;
    void record(const char* operation, const std::string& path = {}, unsigned id = 0, bool loop = false);

    // The loader thread records preloads while the engine thread records everything else.
    mutable std::mutex _mutex;
    std::vector<AudioCall> _calls;
    std::set<std::string> _missing;
    std::string _musicPath;
    bool _musicPlaying = false;
    std::map<unsigned, std::string> _activeEffects;  // id -> path, playing or paused
    std::set<unsigned> _pausedEffects;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
};

}  // namespace glanport
