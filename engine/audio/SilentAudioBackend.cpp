/*
 * Mimics a sound device with plain containers: each accepted operation appends an AudioCall and
 * then updates the music or effect state that the status queries read. Volume changes, queries and
 * refused loads or plays leave no entry in the call list. The public methods take _mutex and then
 * rely on isMissing, effectPath and record, which expect it to be held already. Since std::mutex
 * is not recursive, those helpers must not lock, and no public method may call another one.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace glanport {

std::vector<AudioCall> SilentAudioBackend::getCalls() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // Returns a copy made under the lock, so the caller can inspect it while other threads keep
    // recording.
    return _calls;
}

void SilentAudioBackend::clearCalls() {
    std::lock_guard<std::mutex> lock(_mutex);
    _calls.clear();
}

void SilentAudioBackend::markMissing(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _missing.insert(path);
}

float SilentAudioBackend::getBackgroundMusicVolume() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _musicVolume;
}

float SilentAudioBackend::getEffectsVolume() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _effectsVolume;
}

// Writes `reason` only when the path is marked missing; otherwise the caller's string keeps its
// old content.
bool SilentAudioBackend::isMissing(const std::string& path, std::string& reason) const {
    if (_missing.count(path) == 0) {
        return false;
    }
    reason = "no such file";
    return true;
}

// Gives an empty string for an id that is not active, so stopping or pausing an unknown id is
// still recorded, just without a path.
std::string SilentAudioBackend::effectPath(unsigned id) const {
    auto effect = _activeEffects.find(id);
    return effect == _activeEffects.end() ? std::string() : effect->second;
}

void SilentAudioBackend::record(const char* operation, const std::string& path, unsigned id, bool loop) {
    _calls.push_back(AudioCall{operation, path, id, loop});
}

bool SilentAudioBackend::preloadBackgroundMusic(const std::string& path, std::string& reason) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (isMissing(path, reason)) {
        return false;
    }
    record("preloadBackgroundMusic", path);
    return true;
}

bool SilentAudioBackend::playBackgroundMusic(const std::string& path, bool loop, std::string& reason) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (isMissing(path, reason)) {
        return false;
    }
    // The id 0 is only a filler to reach the `loop` argument; music has no effect id.
    record("playBackgroundMusic", path, 0, loop);
    _musicPath = path;
    _musicPlaying = true;
    return true;
}

void SilentAudioBackend::stopBackgroundMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Recorded before the path is cleared below, so the entry still names the music that was
    // stopped.
    record("stopBackgroundMusic", _musicPath);
    _musicPlaying = false;
    if (releaseData) {
        _musicPath.clear();
    }
}

void SilentAudioBackend::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    record("pauseBackgroundMusic", _musicPath);
    _musicPlaying = false;
}

void SilentAudioBackend::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    record("resumeBackgroundMusic", _musicPath);
    // With no path kept there is nothing to resume, so the music stays not playing although the
    // call is recorded.
    _musicPlaying = !_musicPath.empty();
}

void SilentAudioBackend::rewindBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    record("rewindBackgroundMusic", _musicPath);
}

bool SilentAudioBackend::isBackgroundMusicPlaying() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _musicPlaying;
}

void SilentAudioBackend::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(_mutex);
    _musicVolume = volume;
}

bool SilentAudioBackend::playEffect(unsigned id, const std::string& path, bool loop, std::string& reason) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (isMissing(path, reason)) {
        return false;
    }
    record("playEffect", path, id, loop);
    _activeEffects[id] = path;
    return true;
}

void SilentAudioBackend::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(_mutex);
    // The path must be looked up before the erase, or the entry would lose it.
    record("stopEffect", effectPath(id), id);
    _activeEffects.erase(id);
    _pausedEffects.erase(id);
}

void SilentAudioBackend::pauseEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(_mutex);
    record("pauseEffect", effectPath(id), id);
    // Paused ids stay a subset of the active ones. Without this check, an id paused before its
    // first play would start out paused.
    if (_activeEffects.count(id) != 0) {
        _pausedEffects.insert(id);
    }
}

void SilentAudioBackend::resumeEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(_mutex);
    record("resumeEffect", effectPath(id), id);
    _pausedEffects.erase(id);
}

bool SilentAudioBackend::isEffectPlaying(unsigned id) {
    std::lock_guard<std::mutex> lock(_mutex);
    // With effects 1 and 2 active and 2 paused, this is true for 1 and false for 2 and for an
    // unknown 3.
    return _activeEffects.count(id) != 0 && _pausedEffects.count(id) == 0;
}

void SilentAudioBackend::stopAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    record("stopAllEffects");
    _activeEffects.clear();
    _pausedEffects.clear();
}

void SilentAudioBackend::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    record("pauseAllEffects");
    for (const auto& effect : _activeEffects) {
        // Inserting into a set makes repeated pauses harmless: one resume undoes them.
        _pausedEffects.insert(effect.first);
    }
}

void SilentAudioBackend::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    record("resumeAllEffects");
    _pausedEffects.clear();
}

bool SilentAudioBackend::preloadEffect(const std::string& path, std::string& reason) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (isMissing(path, reason)) {
        return false;
    }
    record("preloadEffect", path);
    return true;
}

void SilentAudioBackend::unloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    record("unloadEffect", path);
    // Unloading a sound silences whatever still plays it, as on a real device.
    for (auto effect = _activeEffects.begin(); effect != _activeEffects.end();) {
        if (effect->second == path) {
            // The paused id goes first because erasing from the map invalidates `effect`. The
            // map's erase returns the next element, which is why the loop header does not advance
            // by itself.
            _pausedEffects.erase(effect->first);
            effect = _activeEffects.erase(effect);
        } else {
            ++effect;
        }
    }
}

void SilentAudioBackend::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(_mutex);
    _effectsVolume = volume;
}

}  // namespace glanport
