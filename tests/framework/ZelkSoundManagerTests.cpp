/*
 * Checks which sound files the manager hands to the audio engine and how often it looks for them.
 * A silent backend records the engine's calls, and a file probe set by the fixture decides which
 * files exist and counts the look-ups. The manager's functions are static and keep their state
 * between tests, so the fixture empties the loaded-effects set and each case uses its own file
 * names. The last test runs without the fixture and resolves a real file through FileUtils.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "framework/ZelkSoundManager.h"

using glanport::AudioCall;
using glanport::AudioEngine;
using glanport::SilentAudioBackend;

namespace {

// Decisions are kept for the process, so every case names its own sound files.
class ZelkSoundManagerTests : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<SilentAudioBackend>();
        // The pointer is taken before ownership moves to the engine. It stays usable until
        // TearDown installs another backend.
        backend = owned.get();
        AudioEngine::getInstance()->useBackend(std::move(owned));
        // The loaded-effects set lives for the process; start each case with it empty.
        ZelkSoundManager::unloadAllEffects();
        // Unloading the effects of an earlier case may have been recorded just now, and those
        // calls must not count towards this one.
        backend->clearCalls();
        // An empty string means that the file was not found. A found file gets the prefix /res/,
        // so a test can tell a resolved path from the name it passed in.
        ZelkSoundManager::setFileProbe([this](const std::string& name) {
            ++lookups[name];
            return existing.count(name) ? "/res/" + name : std::string();
        });
    }
    void TearDown() override {
        // The probe captures the fixture, so it has to be removed before the fixture goes away.
        ZelkSoundManager::setFileProbe(nullptr);
        AudioEngine::getInstance()->useBackend(std::make_unique<SilentAudioBackend>());
    }

    // Returns copies in the order the calls were made, so indexing the result gives the first
    // call, the second and so on.
    std::vector<AudioCall> calls(const std::string& operation) const {
        std::vector<AudioCall> matching;
        for (const AudioCall& call : backend->getCalls()) {
            if (call.operation == operation) {
                matching.push_back(call);
            }
        }
        return matching;
    }

    SilentAudioBackend* backend = nullptr;
    std::set<std::string> existing;
    std::map<std::string, int> lookups;
};

TEST_F(ZelkSoundManagerTests, OggSubstituteIsPlayedWhereItExists) {
    existing.insert("sound/a/button.ogg");
    ZelkSoundManager::playEffect("sound/a/button.mp3");
    ZelkSoundManager::playEffect("sound/a/button.mp3");

    ASSERT_EQ(calls("playEffect").size(), 2u);
    EXPECT_EQ(calls("playEffect")[0].path, "/res/sound/a/button.ogg");
    // Two plays but one look-up: the resolved path was kept from the first.
    EXPECT_EQ(lookups["sound/a/button.ogg"], 1);
    // The substitute's own path needs no look-up either.
    EXPECT_EQ(ZelkSoundManager::convFilePath("/res/sound/a/button.ogg"), "/res/sound/a/button.ogg");
    // One entry means that the /res/ path was accepted as it is and not sent to the probe.
    EXPECT_EQ(lookups.size(), 1u);
}

TEST_F(ZelkSoundManagerTests, WithoutSubstituteTheMp3IsPlayedAndTheFileSystemIsAskedOnce) {
    ZelkSoundManager::playEffect("sound/b/click.mp3");
    ZelkSoundManager::playEffect("sound/b/click.mp3", true);
    existing.insert("sound/b/click.ogg");  // appears later: not noticed
    ZelkSoundManager::playEffect("sound/b/click.mp3");

    const std::vector<AudioCall> played = calls("playEffect");
    ASSERT_EQ(played.size(), 3u);
    for (const AudioCall& call : played) {
        // Without a substitute the name is passed on unchanged, with no /res/ prefix. The miss is
        // remembered just like a hit, so three plays cost one look-up.
        EXPECT_EQ(call.path, "sound/b/click.mp3");
    }
    EXPECT_TRUE(played[1].loop);
    EXPECT_EQ(lookups["sound/b/click.ogg"], 1);
}

TEST_F(ZelkSoundManagerTests, SameMusicIsKeptWhilePlayingUnlessAskedToRestart) {
    ZelkSoundManager::playBackgroundMusic("sound/c/theme.mp3");
    ZelkSoundManager::playBackgroundMusic("sound/c/theme.mp3");
    EXPECT_EQ(calls("playBackgroundMusic").size(), 1u);
    EXPECT_TRUE(calls("playBackgroundMusic")[0].loop);

    // This call starts the same music again, but the file is not preloaded a second time.
    ZelkSoundManager::playBackgroundMusic("sound/c/theme.mp3", false, false, true);
    EXPECT_EQ(calls("playBackgroundMusic").size(), 2u);
    EXPECT_EQ(calls("preloadBackgroundMusic").size(), 1u);

    ZelkSoundManager::stopBackgroundMusic();
    EXPECT_FALSE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    // Once stopped, the same music no longer counts as playing, so a plain call starts it anew.
    ZelkSoundManager::playBackgroundMusic("sound/c/theme.mp3");
    EXPECT_EQ(calls("playBackgroundMusic").size(), 3u);
}

TEST_F(ZelkSoundManagerTests, UnloadAllEmptiesTheSetForPlayedAndPreloadedEffects) {
    existing.insert("sound/d/two.ogg");
    ZelkSoundManager::playEffect("sound/d/one.mp3");
    ZelkSoundManager::preloadEffect("sound/d/two.mp3");
    EXPECT_TRUE(ZelkSoundManager::isEffectLoaded("sound/d/one.mp3"));
    // The effect is asked for by its mp3 name although the ogg was loaded, so the question goes
    // through the same path conversion.
    EXPECT_TRUE(ZelkSoundManager::isEffectLoaded("sound/d/two.mp3"));

    ZelkSoundManager::unloadAllEffects();

    EXPECT_EQ(ZelkSoundManager::getLoadedEffectCount(), 0u);
    std::vector<std::string> unloaded;
    for (const AudioCall& call : calls("unloadEffect")) {
        unloaded.push_back(call.path);
    }
    // The paths come back sorted and not in loading order: /res/ precedes sound/ although the
    // other effect was loaded first.
    EXPECT_EQ(unloaded, (std::vector<std::string>{"/res/sound/d/two.ogg", "sound/d/one.mp3"}));
}

TEST(ZelkSoundManagerFiles, DefaultLookupFindsTheSubstituteThroughTheFileUtilities) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's directory.
    const fs::path root = fs::temp_directory_path() / ("zelksound-" + std::to_string(::getpid()));
    fs::create_directories(root / "sound");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // look-up.
    std::ofstream(root / "sound" / "real.ogg") << "x";
    glanport::FileUtils::getInstance()->setResourceRoot(root.string());

    const std::string converted = ZelkSoundManager::convFilePath("sound/real.mp3");

    EXPECT_EQ(fs::path(converted), root / "sound" / "real.ogg");
    EXPECT_TRUE(ZelkSoundManager::isSoundFileExist("sound/real.mp3"));
    EXPECT_FALSE(ZelkSoundManager::isSoundFileExist("sound/none.mp3"));
    // The resource root is shared by the whole process, so it is restored before the directory is
    // removed. The checks above are EXPECTs, which let the test reach this cleanup even when one
    // fails.
    glanport::FileUtils::getInstance()->resetToDefaults();
    fs::remove_all(root);
}

}  // namespace
