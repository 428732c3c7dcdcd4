#pragma once

#include <functional>
#include <string>

// The one door through which the app plays sound. Code names ".mp3" files; where an ".ogg" of the same name
// exists it is played instead. That choice is made once per path for the life of the process, so the file
// system is asked only the first time a path is used.
class ZelkSoundManager {
public:
    // Finds a resource by name and answers its full path, or "" when there is none.
    using FileProbe = std::function<std::string(const std::string& name)>;

    static std::string convFilePath(const std::string& path);

    static unsigned playEffect(const std::string& path);
    static unsigned playEffect(const std::string& path, bool loop);
    static void stopEffect(unsigned id);
    static void stopAllEffects();
    static void preloadEffect(const std::string& path);
    static void preloadEffectAsync(const std::string& path);
    static void unloadEffect(const std::string& path);
    static void unloadAllEffects();

    // Looping, kept when the same music already plays, not preloaded.
    static void playBackgroundMusic(const std::string& path);
    static void playBackgroundMusic(const std::string& path, bool loop, bool keepIfSame, bool preload);
    static void preloadBackgroundMusic(const std::string& path);
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static void stopBackgroundMusic();
    static void setBackgroundMusicVolume(float volume);
    static float getBackgroundMusicVolume();

    static bool isSoundFileExist(const std::string& path);

    // Effects played or preloaded and not unloaded since.
    static size_t getLoadedEffectCount();
    static bool isEffectLoaded(const std::string& path);
    // Replaces how substitutes are looked for (tests count the look-ups); empty restores the file utilities.
    static void setFileProbe(FileProbe probe);
};
