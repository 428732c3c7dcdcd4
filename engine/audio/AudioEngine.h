#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/EffectPreloader.h"

namespace glanport {

// One background-music channel and any number of effects, on the engine thread. Starts on the silent
// backend so that sound calls made before set-up are harmless.
class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Public so that tests can own a fresh engine per case; the app uses getInstance().
    AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    ~AudioEngine();

    // Headless runs stay silent; otherwise the device is tried and a missing one leaves the engine silent.
    void initDefault(bool headless);
    // Background loads already under way finish on the backend they started with.
    void useBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return _backend.get(); }
    // Maps every path the caller names to the file to open; an empty function restores the identity.
    void setPathResolver(std::function<std::string(const std::string&)> resolver);

    bool preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);

    // Returns the new effect's id, never reused within the run, or 0 when it could not be played.
    unsigned playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    bool isEffectPlaying(unsigned id) const;
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    bool preloadEffect(const std::string& path);
    // onDone runs inside a later drainCompletions(), never on the loading thread.
    void preloadEffectAsync(const std::string& path, std::function<void(bool ok)> onDone = nullptr);
    void unloadEffect(const std::string& path);
    float getEffectsVolume() const { return _effectsVolume; }
    void setEffectsVolume(float volume);

    // Called once per frame by the loop; delivers finished background loads and returns how many.
    size_t drainCompletions();

    // The music and effects started since the last call, oldest first, as the files the backend opened;
    // only the latest kStartedSoundsKept are kept between calls.
    static constexpr size_t kStartedSoundsKept = 512;
    std::vector<std::string> takeStartedSounds();

private:
    std::string resolve(const std::string& path) const;
    bool acceptVolume(float volume, const char* operation) const;
    void applyVolumes();
    void noteStarted(const std::string& file);

    std::shared_ptr<AudioBackend> _backend;
    std::function<std::string(const std::string&)> _pathResolver;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    unsigned _lastEffectId = 0;
    std::deque<std::string> _startedSounds;
    // Declared last so that its thread is joined before the backend and resolver go away.
    EffectPreloader _preloader;
};

}  // namespace glanport
