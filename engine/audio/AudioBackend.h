#pragma once

#include <string>

namespace glanport {

// The device side of AudioEngine. The engine resolves paths, clamps volumes, hands out effect ids and logs;
// a backend only makes (or pretends to make) sound. Its operations report failures as a reason instead of
// logging them: preloadEffect runs on the loader thread, where a log sink would be user code off the engine
// thread, so the engine writes the line once the result is back on its own thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual bool preloadBackgroundMusic(const std::string& path, std::string& reason) = 0;
    virtual bool playBackgroundMusic(const std::string& path, bool loop, std::string& reason) = 0;
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void rewindBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    // The engine picks the id so that ids stay unique across backend switches.
    virtual bool playEffect(unsigned id, const std::string& path, bool loop, std::string& reason) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual bool isEffectPlaying(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // Must be safe to call from the loader thread while the engine thread uses the backend.
    virtual bool preloadEffect(const std::string& path, std::string& reason) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace glanport
