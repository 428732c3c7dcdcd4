/*
 * Turns the sound names callers use into the files that really get played, and forwards every
 * request to the audio engine. Paths pass through convFilePath first, so the effect set and the
 * current music path hold converted paths, and a sound is recognised again under either of its
 * names. The state is file-wide and shared by all callers, with no locking around it.
 */
#include "framework/ZelkSoundManager.h"

#include <map>
#include <set>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"

namespace {

constexpr const char* kPreferredExtension = ".ogg";
// The length of ".mp3", the extension every caller names.
constexpr size_t kNamedExtensionLength = 4;

// A converted path maps to its substitute's full path, or to "" when it has none; a substitute's full path
// maps to itself so that handing a converted path back in costs no look-up.
std::map<std::string, std::string> g_mapPath2NewPath;
// Holds converted paths only; look-ups and erasures must convert first or they miss.
std::set<std::string> g_SoundManagerLoadedEffectPaths;
// Still names the last music after a stop, so it proves nothing about what plays now.
std::string g_strCurrentBGMPath;
ZelkSoundManager::FileProbe g_fileProbe;

std::string findExistingFile(const std::string& name) {
    if (g_fileProbe) {
        return g_fileProbe(name);
    }
    glanport::FileUtils* files = glanport::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(name);
    return !fullPath.empty() && files->isFileExist(fullPath) ? fullPath : std::string();
}

glanport::AudioEngine* audio() {
    return glanport::AudioEngine::getInstance();
}

}  // namespace

// "snd/hit.mp3" loses its last four characters and is looked up as "snd/hit.ogg"; a three-letter
// "hit" is looked up as "hit.ogg". With no match the caller's own path comes back unchanged.
std::string ZelkSoundManager::convFilePath(const std::string& path) {
    auto known = g_mapPath2NewPath.find(path);
    if (known != g_mapPath2NewPath.end()) {
        return known->second.empty() ? path : known->second;
    }
    // Shorter names cannot carry the extension; they are looked up with the substitute's appended.
    const std::string stem =
        path.size() >= kNamedExtensionLength ? path.substr(0, path.size() - kNamedExtensionLength) : path;
    const std::string fullPath = findExistingFile(stem + kPreferredExtension);
    if (fullPath.empty()) {
        // The miss is remembered too, so a substitute that appears later in the run is not
        // noticed.
        g_mapPath2NewPath[path] = std::string();
        return path;
    }
    g_mapPath2NewPath[fullPath] = fullPath;
    g_mapPath2NewPath[path] = fullPath;
    return fullPath;
}

unsigned ZelkSoundManager::playEffect(const std::string& path) {
    return playEffect(path, false);
}

// The path is recorded before playing and whatever id comes back, so it counts as loaded until it
// is unloaded.
unsigned ZelkSoundManager::playEffect(const std::string& path, bool loop) {
    const std::string converted = convFilePath(path);
    g_SoundManagerLoadedEffectPaths.insert(converted);
    return audio()->playEffect(converted, loop);
}

void ZelkSoundManager::stopEffect(unsigned id) {
    audio()->stopEffect(id);
}

void ZelkSoundManager::stopAllEffects() {
    audio()->stopAllEffects();
}

void ZelkSoundManager::preloadEffect(const std::string& path) {
    const std::string converted = convFilePath(path);
    audio()->preloadEffect(converted);
    g_SoundManagerLoadedEffectPaths.insert(converted);
}

void ZelkSoundManager::preloadEffectAsync(const std::string& path) {
    const std::string converted = convFilePath(path);
    audio()->preloadEffectAsync(converted);
    g_SoundManagerLoadedEffectPaths.insert(converted);
}

void ZelkSoundManager::unloadEffect(const std::string& path) {
    const std::string converted = convFilePath(path);
    audio()->unloadEffect(converted);
    g_SoundManagerLoadedEffectPaths.erase(converted);
}

// Ends because converting a stored path gives that same path, so each pass erases the entry it
// read. A converted path that mapped elsewhere would keep this loop running forever.
void ZelkSoundManager::unloadAllEffects() {
    while (!g_SoundManagerLoadedEffectPaths.empty()) {
        unloadEffect(*g_SoundManagerLoadedEffectPaths.begin());
    }
}

void ZelkSoundManager::playBackgroundMusic(const std::string& path) {
    playBackgroundMusic(path, true, true, false);
}

// With keepIfSame, a repeated request leaves the running track alone instead of restarting it. The
// path alone is not enough: after a stop it still matches, and only the playing check lets the
// music start again.
void ZelkSoundManager::playBackgroundMusic(const std::string& path, bool loop, bool keepIfSame,
                                           bool preload) {
    const std::string converted = convFilePath(path);
    if (keepIfSame && converted == g_strCurrentBGMPath && audio()->isBackgroundMusicPlaying()) {
        return;
    }
    g_strCurrentBGMPath = converted;
    if (preload) {
        audio()->preloadBackgroundMusic(converted);
    }
    audio()->playBackgroundMusic(converted, loop);
}

void ZelkSoundManager::preloadBackgroundMusic(const std::string& path) {
    audio()->preloadBackgroundMusic(convFilePath(path));
}

void ZelkSoundManager::pauseBackgroundMusic() {
    audio()->pauseBackgroundMusic();
}

void ZelkSoundManager::resumeBackgroundMusic() {
    audio()->resumeBackgroundMusic();
}

void ZelkSoundManager::stopBackgroundMusic() {
    audio()->stopBackgroundMusic();
    audio()->pauseBackgroundMusic();
}

void ZelkSoundManager::setBackgroundMusicVolume(float volume) {
    audio()->setBackgroundMusicVolume(volume);
}

float ZelkSoundManager::getBackgroundMusicVolume() {
    return audio()->getBackgroundMusicVolume();
}

// Tests the converted path, so a name whose ".mp3" is absent still exists when its ".ogg" does.
bool ZelkSoundManager::isSoundFileExist(const std::string& path) {
    return glanport::FileUtils::getInstance()->isFileExist(convFilePath(path));
}

size_t ZelkSoundManager::getLoadedEffectCount() {
    return g_SoundManagerLoadedEffectPaths.size();
}

bool ZelkSoundManager::isEffectLoaded(const std::string& path) {
    return g_SoundManagerLoadedEffectPaths.count(convFilePath(path)) > 0;
}

// Conversions already remembered stay as they are; the new probe is asked only about paths not yet
// converted.
void ZelkSoundManager::setFileProbe(FileProbe probe) {
    g_fileProbe = std::move(probe);
}
