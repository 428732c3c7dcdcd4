/*
 * Fronts a replaceable sound backend: paths go through the resolver, volumes are checked and
 * clamped, and the backend then does the work and hands back a reason on failure, which is logged
 * here. Volumes, the last effect id and the list of started sounds live in the engine, so they
 * survive a change of backend. Background loads go to the preloader, and their results are
 * reported only when drainCompletions is called.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

namespace glanport {

namespace {

constexpr const char* kTag = "AudioEngine";

std::string identityPath(const std::string& path) {
    return path;
}

void reportFailure(const char* action, const std::string& file, const std::string& reason) {
    log(LogPriority::Warn, kTag, "cannot %s '%s': %s", action, file.c_str(), reason.c_str());
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    // Never destroyed: sounds may still be requested while other singletons shut down at exit.
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

// _backend is set from construction on and useBackend replaces null, so the other methods call it
// without a check.
AudioEngine::AudioEngine() : _backend(std::make_shared<SilentAudioBackend>()), _pathResolver(identityPath) {}

AudioEngine::~AudioEngine() = default;

void AudioEngine::initDefault(bool headless) {
    if (headless) {
        useBackend(std::make_unique<SilentAudioBackend>());
        return;
    }
    std::string reason;
    // A failed open is not fatal: the reason is logged and a silent backend takes its place.
    std::unique_ptr<AudioBackend> device = SdlMixerAudioBackend::open(reason);
    if (!device) {
        log(LogPriority::Warn, kTag, "sound is off: no audio device (%s)", reason.c_str());
        device = std::make_unique<SilentAudioBackend>();
    }
    useBackend(std::move(device));
}

void AudioEngine::useBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) {
        log(LogPriority::Warn, kTag, "useBackend: no backend given; using the silent one");
        backend = std::make_unique<SilentAudioBackend>();
    }
    _backend = std::move(backend);
    // The new backend has not seen the volumes set earlier, so they are sent again.
    applyVolumes();
}

void AudioEngine::setPathResolver(std::function<std::string(const std::string&)> resolver) {
    // Calling an empty std::function throws, so identityPath stands in and resolve() needs no
    // check.
    _pathResolver = resolver ? std::move(resolver) : identityPath;
}

std::string AudioEngine::resolve(const std::string& path) const {
    return _pathResolver(path);
}

bool AudioEngine::preloadBackgroundMusic(const std::string& path) {
    std::string reason;
    const std::string file = resolve(path);
    if (!_backend->preloadBackgroundMusic(file, reason)) {
        reportFailure("load music", file, reason);
        return false;
    }
    return true;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    std::string reason;
    const std::string file = resolve(path);
    if (!_backend->playBackgroundMusic(file, loop, reason)) {
        reportFailure("play music", file, reason);
        return;
    }
    // Reached only after the backend accepted the music, so failed attempts never show up in
    // takeStartedSounds().
    noteStarted(file);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    _backend->stopBackgroundMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    _backend->pauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    _backend->resumeBackgroundMusic();
}

void AudioEngine::rewindBackgroundMusic() {
    _backend->rewindBackgroundMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return _backend->isBackgroundMusicPlaying();
}

bool AudioEngine::acceptVolume(float volume, const char* operation) const {
    // Comparisons with NaN are false, so std::clamp would let it through to the stored volume and
    // the backend.
    if (std::isnan(volume)) {
        log(LogPriority::Warn, kTag, "%s: volume is not a number; keeping the current one", operation);
        return false;
    }
    return true;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    if (!acceptVolume(volume, "setBackgroundMusicVolume")) {
        return;
    }
    // The clamped value is what gets stored: 1.5 becomes 1 and -0.2 becomes 0, and the getter and
    // applyVolumes() see that result.
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    _backend->setBackgroundMusicVolume(_musicVolume);
}

void AudioEngine::setEffectsVolume(float volume) {
    if (!acceptVolume(volume, "setEffectsVolume")) {
        return;
    }
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    _backend->setEffectsVolume(_effectsVolume);
}

void AudioEngine::applyVolumes() {
    _backend->setBackgroundMusicVolume(_musicVolume);
    _backend->setEffectsVolume(_effectsVolume);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    std::string reason;
    const std::string file = resolve(path);
    // The id is only proposed here and becomes the last one once the backend accepts it. After id
    // 4 the next attempt uses 5; if it fails, 0 is returned and the following attempt uses 5
    // again. Counting from 1 keeps 0 free to mean failure.
    const unsigned id = _lastEffectId + 1;
    if (!_backend->playEffect(id, file, loop, reason)) {
        reportFailure("play effect", file, reason);
        return 0;
    }
    _lastEffectId = id;
    noteStarted(file);
    return id;
}

void AudioEngine::noteStarted(const std::string& file) {
    // Dropping the oldest entry first caps the list even if nobody collects it: the 513th start
    // pushes out the first.
    if (_startedSounds.size() == kStartedSoundsKept) {
        _startedSounds.pop_front();
    }
    _startedSounds.push_back(file);
}

std::vector<std::string> AudioEngine::takeStartedSounds() {
    std::vector<std::string> started(_startedSounds.begin(), _startedSounds.end());
    _startedSounds.clear();
    return started;
}

void AudioEngine::stopEffect(unsigned id) {
    _backend->stopEffect(id);
}

void AudioEngine::pauseEffect(unsigned id) {
    _backend->pauseEffect(id);
}

void AudioEngine::resumeEffect(unsigned id) {
    _backend->resumeEffect(id);
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    return _backend->isEffectPlaying(id);
}

void AudioEngine::stopAllEffects() {
    _backend->stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    _backend->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    _backend->resumeAllEffects();
}

bool AudioEngine::preloadEffect(const std::string& path) {
    std::string reason;
    const std::string file = resolve(path);
    // Loads on the calling thread, so the caller waits for it; preloadEffectAsync() is the variant
    // that does not.
    if (!_backend->preloadEffect(file, reason)) {
        reportFailure("load effect", file, reason);
        return false;
    }
    return true;
}

void AudioEngine::preloadEffectAsync(const std::string& path, std::function<void(bool ok)> onDone) {
    // Resolved here: the resolver is the caller's code and must not run on the loading thread.
    _preloader.enqueue(_backend, resolve(path), std::move(onDone));
}

void AudioEngine::unloadEffect(const std::string& path) {
    // The backend was given the resolved name when loading, so unloading has to resolve the path
    // too, and to the same file.
    _backend->unloadEffect(resolve(path));
}

size_t AudioEngine::drainCompletions() {
    // The finished batch is taken out before any callback runs, so a callback may queue further
    // loads; their results wait for a later call.
    std::vector<EffectPreloader::Completion> completions = _preloader.takeCompletions();
    for (EffectPreloader::Completion& done : completions) {
        if (!done.ok) {
            reportFailure("load effect", done.path, done.reason);
        }
        if (done.onDone) {
            done.onDone(done.ok);
        }
    }
    // Counts failed loads and those without a callback as well.
    return completions.size();
}

}  // namespace glanport
