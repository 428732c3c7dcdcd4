/*
 * Checks AudioEngine against two backends: a silent one that records the operations it receives,
 * and an SDL_mixer one running on SDL's dummy driver with real files. Both fixtures capture log
 * output, hand their backend to the engine, and keep a raw pointer so a test can compare what the
 * engine reports with what the backend saw. Background loads take two steps: wait until the load
 * shows up in the backend's record, then drain completions on the test thread, which is where
 * callbacks run. The SDL tests write a small WAV file per test and also ask the mixer directly
 * about channels, music and volumes.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

using namespace glanport;

namespace {

struct LogLine {
    LogPriority priority;
    std::string message;
    // The thread that emitted the line, so a test can prove that a background failure was reported
    // from its own thread.
    std::thread::id thread;
};

// Collects log lines for the lifetime of a test instead of printing them.
class LogCapture {
public:
    LogCapture() {
        // The sink holds a raw pointer to this object, so the capture must stay at one address
        // while it is installed.
        setLogSink([this](LogPriority priority, const std::string&, const std::string& message) {
            _lines.push_back({priority, message, std::this_thread::get_id()});
        });
    }
    // Runs before _lines is destroyed, so the sink cannot write into a dead vector.
    ~LogCapture() { setLogSink(nullptr); }
    const std::vector<LogLine>& lines() const { return _lines; }
    void clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
};

class AudioEngineTest : public ::testing::Test {
protected:
    AudioEngineTest() {
        auto backend = std::make_unique<SilentAudioBackend>();
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty.
        // Tests that install another backend inspect that one, or the engine, instead of this
        // pointer.
        silent = backend.get();
        engine.useBackend(std::move(backend));
    }

    // Background loads finish on their own thread; this only guards against a hang, it times nothing.
    bool waitForCall(const std::string& operation) {
        // The attempts are bounded, so a load that never happens becomes a false result and a
        // failed assertion. Only the operation name is matched, not the path.
        for (int attempt = 0; attempt < 100000; ++attempt) {
            for (const AudioCall& call : silent->getCalls()) {
                if (call.operation == operation) {
                    return true;
                }
            }
            std::this_thread::yield();
        }
        return false;
    }

    // Returns the count from the first drain that delivers something, which can be fewer than the
    // loads still outstanding; a caller expecting several must loop and add up. Zero means it gave
    // up.
    size_t drainUntilDelivered() {
        for (int attempt = 0; attempt < 100000; ++attempt) {
            if (size_t delivered = engine.drainCompletions()) {
                return delivered;
            }
            std::this_thread::yield();
        }
        return 0;
    }

    // Declared before the engine so that it is built first and destroyed last; lines logged while
    // the engine is constructed or torn down still land here.
    LogCapture logs;
    AudioEngine engine;
    SilentAudioBackend* silent = nullptr;
};

TEST_F(AudioEngineTest, BackendSeesEveryOperationInOrder) {
    engine.playBackgroundMusic("music/theme.ogg", true);
    const unsigned id = engine.playEffect("sfx/pop.ogg");
    engine.pauseEffect(id);
    engine.resumeEffect(id);
    engine.stopEffect(id);
    engine.pauseBackgroundMusic();
    engine.resumeBackgroundMusic();
    engine.rewindBackgroundMusic();
    engine.stopBackgroundMusic(true);
    engine.preloadEffect("sfx/ding.ogg");
    engine.unloadEffect("sfx/ding.ogg");
    engine.pauseAllEffects();
    engine.resumeAllEffects();
    engine.stopAllEffects();

    // Whole records are compared, so an extra, missing or reordered call fails. Pause, resume and
    // stop are given only an id, yet their records carry the path from the play call. Music
    // entries use id 0, and the last field is true only for the looped music; the argument to
    // stopBackgroundMusic does not show up in it.
    const std::vector<AudioCall> expected = {
        {"playBackgroundMusic", "music/theme.ogg", 0, true},
        {"playEffect", "sfx/pop.ogg", id, false},
        {"pauseEffect", "sfx/pop.ogg", id, false},
        {"resumeEffect", "sfx/pop.ogg", id, false},
        {"stopEffect", "sfx/pop.ogg", id, false},
        {"pauseBackgroundMusic", "music/theme.ogg", 0, false},
        {"resumeBackgroundMusic", "music/theme.ogg", 0, false},
        {"rewindBackgroundMusic", "music/theme.ogg", 0, false},
        {"stopBackgroundMusic", "music/theme.ogg", 0, false},
        {"preloadEffect", "sfx/ding.ogg", 0, false},
        {"unloadEffect", "sfx/ding.ogg", 0, false},
        {"pauseAllEffects", "", 0, false},
        {"resumeAllEffects", "", 0, false},
        {"stopAllEffects", "", 0, false},
    };
    EXPECT_EQ(silent->getCalls(), expected);
    silent->clearCalls();
    EXPECT_TRUE(silent->getCalls().empty());
}

TEST_F(AudioEngineTest, PlayingStateFollowsPauseResumeAndStop) {
    engine.playBackgroundMusic("music/theme.ogg", true);
    const unsigned id = engine.playEffect("sfx/pop.ogg", true);
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    EXPECT_TRUE(engine.isEffectPlaying(id));

    // A paused sound counts as not playing. The effect is paused through the call for all effects
    // but resumed by its own id, so the two forms must work on the same state.
    engine.pauseBackgroundMusic();
    engine.pauseAllEffects();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    EXPECT_FALSE(engine.isEffectPlaying(id));

    engine.resumeBackgroundMusic();
    engine.resumeEffect(id);
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    EXPECT_TRUE(engine.isEffectPlaying(id));

    // Unloading the file must end the effect playing from it, without a stopEffect call.
    engine.unloadEffect("sfx/pop.ogg");
    engine.stopBackgroundMusic();
    EXPECT_FALSE(engine.isEffectPlaying(id));
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, EffectIdsAreUniqueAcrossStopsAndBackendSwitches) {
    std::set<unsigned> seen;
    for (int i = 0; i < 5; ++i) {
        const unsigned id = engine.playEffect("sfx/pop.ogg");
        engine.stopEffect(id);
        seen.insert(id);
    }
    // Numbering must carry on across the switch: if it restarted, ids would repeat, the set would
    // merge them and hold fewer than 5 + 5 = 10. Id 0 is ruled out because playEffect returns it
    // on failure.
    engine.useBackend(std::make_unique<SilentAudioBackend>());
    for (int i = 0; i < 5; ++i) {
        seen.insert(engine.playEffect("sfx/pop.ogg"));
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen.count(0), 0u);
}

TEST_F(AudioEngineTest, VolumesAreClampedToTheUnitRange) {
    struct Case {
        float given;
        float expected;
    };
    // Values outside the range move to the nearest end, such as -0.5 to 0 and 3.0 to 1, while both
    // ends and 0.25 pass through unchanged.
    const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {3.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        engine.setBackgroundMusicVolume(c.given);
        engine.setEffectsVolume(c.given);
        EXPECT_FLOAT_EQ(engine.getBackgroundMusicVolume(), c.expected);
        EXPECT_FLOAT_EQ(engine.getEffectsVolume(), c.expected);
        // The backend is checked too, so the clamped value, not the given one, must be what gets
        // forwarded.
        EXPECT_FLOAT_EQ(silent->getBackgroundMusicVolume(), c.expected);
        EXPECT_FLOAT_EQ(silent->getEffectsVolume(), c.expected);
    }
}

TEST_F(AudioEngineTest, NotANumberVolumeIsRefusedWithALogLine) {
    // Sets a known value first, so the check below shows that the refused NaN left it in place.
    // NaN compares false with everything, so ordinary range comparisons do not catch it.
    engine.setEffectsVolume(0.5f);
    engine.setEffectsVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(engine.getEffectsVolume(), 0.5f);
    EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(AudioEngineTest, NewBackendTakesOverTheCurrentVolumes) {
    engine.setBackgroundMusicVolume(0.3f);
    engine.setEffectsVolume(0.6f);
    auto next = std::make_unique<SilentAudioBackend>();
    SilentAudioBackend* nextSilent = next.get();
    engine.useBackend(std::move(next));
    EXPECT_FLOAT_EQ(nextSilent->getBackgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(nextSilent->getEffectsVolume(), 0.6f);
}

TEST_F(AudioEngineTest, MissingFilesFailWithOneLogLineAndPlayNothing) {
    silent->markMissing("sfx/gone.ogg");
    silent->markMissing("music/gone.ogg");

    EXPECT_EQ(engine.playEffect("sfx/gone.ogg"), 0u);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].message.find("sfx/gone.ogg"), std::string::npos);

    engine.playBackgroundMusic("music/gone.ogg", true);
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    EXPECT_FALSE(engine.preloadEffect("sfx/gone.ogg"));
    EXPECT_FALSE(engine.preloadBackgroundMusic("music/gone.ogg"));
    // One line for each failed attempt: effect, music, effect preload and music preload.
    EXPECT_EQ(logs.lines().size(), 4u);
    // Failed loads leave no record, so waitForCall can only notice successful ones.
    EXPECT_TRUE(silent->getCalls().empty());
}

TEST_F(AudioEngineTest, PathResolverMapsEveryPathAndCanBeReset) {
    engine.setPathResolver([](const std::string& path) { return "/res/" + path; });
    engine.playBackgroundMusic("a.ogg");
    engine.playEffect("b.ogg");
    engine.preloadEffect("c.ogg");
    // Unload has to go through the same mapping as preload, or it would name a different file from
    // the one loaded.
    engine.unloadEffect("c.ogg");
    // A null resolver restores plain paths: "d.ogg" arrives as it is, where "b.ogg" became
    // "/res/b.ogg".
    engine.setPathResolver(nullptr);
    engine.playEffect("d.ogg");

    std::vector<std::string> paths;
    for (const AudioCall& call : silent->getCalls()) {
        paths.push_back(call.path);
    }
    EXPECT_EQ(paths,
              (std::vector<std::string>{"/res/a.ogg", "/res/b.ogg", "/res/c.ogg", "/res/c.ogg", "d.ogg"}));
}

TEST_F(AudioEngineTest, BackgroundPreloadIsDeliveredOnlyByDrainOnTheCallingThread) {
    std::vector<std::thread::id> resolverThreads;
    engine.setPathResolver([&resolverThreads](const std::string& path) {
        resolverThreads.push_back(std::this_thread::get_id());
        return path;
    });
    int deliveries = 0;
    bool result = false;
    std::thread::id deliveredOn;
    engine.preloadEffectAsync("sfx/pop.ogg", [&](bool ok) {
        ++deliveries;
        result = ok;
        deliveredOn = std::this_thread::get_id();
    });

    ASSERT_TRUE(waitForCall("preloadEffect"));
    // The load has already happened by now, but its callback must wait for a drain. The counter
    // needs no lock because the callback runs on this thread.
    EXPECT_EQ(deliveries, 0);
    EXPECT_EQ(drainUntilDelivered(), 1u);
    EXPECT_EQ(deliveries, 1);
    EXPECT_TRUE(result);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    // Comparing with a one-element vector checks two things: the path was resolved exactly once,
    // and on the calling thread rather than the loader's.
    EXPECT_EQ(resolverThreads, std::vector<std::thread::id>{std::this_thread::get_id()});
    // A completion is handed out once; a second drain finds nothing.
    EXPECT_EQ(engine.drainCompletions(), 0u);
    EXPECT_EQ(deliveries, 1);
}

TEST_F(AudioEngineTest, FailedBackgroundPreloadIsLoggedOnTheCallingThreadAtDrain) {
    silent->markMissing("sfx/gone.ogg");
    // Starts as true so that false at the end proves the callback ran.
    bool result = true;
    engine.preloadEffectAsync("sfx/gone.ogg", [&result](bool ok) { result = ok; });
    engine.preloadEffectAsync("sfx/pop.ogg");  // no callback: must still complete quietly

    // This can only see the load of pop.ogg, since a missing file is not recorded. The failed load
    // may still be pending, which the loop below allows for.
    ASSERT_TRUE(waitForCall("preloadEffect"));
    size_t delivered = 0;
    // Both completions may come from one drain or from two, and the one without a callback counts
    // as well.
    while (delivered < 2) {
        const size_t now = drainUntilDelivered();
        ASSERT_GT(now, 0u);
        delivered += now;
    }
    EXPECT_FALSE(result);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].message.find("sfx/gone.ogg"), std::string::npos);
    EXPECT_EQ(logs.lines()[0].thread, std::this_thread::get_id());
}

TEST_F(AudioEngineTest, HeadlessDefaultIsSilentWithoutComplaint) {
    engine.initDefault(true);
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(engine.getBackend()), nullptr);
    EXPECT_TRUE(logs.lines().empty());
}

TEST(AudioEngineSingleton, IsOneInstanceThatStartsSilent) {
    AudioEngine* engine = AudioEngine::getInstance();
    EXPECT_EQ(engine, AudioEngine::getInstance());
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(engine->getBackend()), nullptr);
}

// CTest runs cases as parallel processes, so each needs files of its own.
std::string uniqueTempPath(const std::string& name) {
    // Must be called while a test is running, because current_test_info() is null otherwise. The
    // process id and test name keep parallel cases apart.
    return ::testing::TempDir() + "audio_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
}

// A short mono 16-bit PCM square wave, enough for the mixer to decode and play.
void writeTestWav(const std::string& path) {
    const uint32_t sampleRate = 22050;
    // A tenth of a second: 22050 / 10 = 2205 samples, or 4410 bytes.
    std::vector<int16_t> samples(sampleRate / 10);
    for (size_t i = 0; i < samples.size(); ++i) {
        // The sign flips every 25 samples: 0 to 24 give -8000, 25 to 49 give 8000. A full period
        // is 50 samples, about 441 Hz.
        samples[i] = (i / 25) % 2 ? 8000 : -8000;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::ofstream out(path, std::ios::binary);
    // Writes the bytes as they lie in memory, which matches RIFF's little-endian fields on a
    // little-endian host.
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus 4410 gives 4446.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(sampleRate);
    // Bytes per second, at two bytes per mono sample; the next two fields are the bytes per frame
    // and the bits per sample.
    u32(sampleRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the backend opens, since SDL reads this variable when it picks an audio
        // driver. The dummy driver needs no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string reason;
        auto backend = SdlMixerAudioBackend::open(reason);
        // A fatal failure here makes GoogleTest skip the test body, so tests can use sdl without a
        // null check.
        ASSERT_NE(backend, nullptr) << reason;
        sdl = backend.get();
        engine.useBackend(std::move(backend));
        wav = uniqueTempPath("tone.wav");
        writeTestWav(wav);
    }

    void TearDown() override { std::remove(wav.c_str()); }

    LogCapture logs;
    AudioEngine engine;
    SdlMixerAudioBackend* sdl = nullptr;
    std::string wav;
};

TEST_F(SdlMixerAudioBackendTest, LoopedEffectPlaysPausesResumesAndStops) {
    // Looped because the tone lasts only a tenth of a second and could otherwise end before the
    // checks.
    const unsigned id = engine.playEffect(wav, true);
    ASSERT_NE(id, 0u);
    // Kept in a local so the mixer can still be asked about this channel after the effect is
    // stopped.
    const int channel = sdl->channelOf(id);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));

    engine.pauseEffect(id);
    // Mix_Playing also reports paused channels as playing, so the pause is checked with
    // Mix_Paused.
    EXPECT_TRUE(Mix_Paused(channel));
    EXPECT_FALSE(engine.isEffectPlaying(id));
    engine.resumeEffect(id);
    EXPECT_TRUE(engine.isEffectPlaying(id));

    engine.stopEffect(id);
    EXPECT_FALSE(Mix_Playing(channel));
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(SdlMixerAudioBackendTest, MoreEffectsThanChannelsAllKeepPlaying) {
    std::vector<unsigned> ids;
    // SDL_mixer starts with 8 channels, so 40 looping effects force the backend to get more. Forty
    // distinct channels show that no effect took over another's.
    for (int i = 0; i < 40; ++i) {
        ids.push_back(engine.playEffect(wav, true));
    }
    std::set<int> channels;
    for (unsigned id : ids) {
        ASSERT_TRUE(engine.isEffectPlaying(id)) << id;
        channels.insert(sdl->channelOf(id));
    }
    EXPECT_EQ(channels.size(), ids.size());
}

TEST_F(SdlMixerAudioBackendTest, UnloadingAnEffectSilencesIt) {
    ASSERT_TRUE(engine.preloadEffect(wav));
    const unsigned id = engine.playEffect(wav, true);
    ASSERT_TRUE(engine.isEffectPlaying(id));
    engine.unloadEffect(wav);
    EXPECT_FALSE(engine.isEffectPlaying(id));
    // Playing again reloads the file.
    EXPECT_TRUE(engine.isEffectPlaying(engine.playEffect(wav)));
}

TEST_F(SdlMixerAudioBackendTest, MusicPlaysPausesAndStops) {
    engine.playBackgroundMusic(wav, true);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    engine.pauseBackgroundMusic();
    // Mix_PlayingMusic ignores pausing, so the engine's answer has to take the pause into account.
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.resumeBackgroundMusic();
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    engine.stopBackgroundMusic(true);
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(SdlMixerAudioBackendTest, UndecodableFileFailsWithOneLogLine) {
    const std::string bogus = uniqueTempPath("bogus.wav");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(bogus) << "not a sound";
    // Deletes the file however the test ends; TearDown only removes the fixture's own WAV.
    struct Remove {
        std::string path;
        ~Remove() { std::remove(path.c_str()); }
    } removeBogus{bogus};
    EXPECT_EQ(engine.playEffect(bogus), 0u);
    engine.playBackgroundMusic(bogus);
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    EXPECT_EQ(logs.lines().size(), 2u);
}

TEST_F(SdlMixerAudioBackendTest, VolumesReachTheMixer) {
    engine.setEffectsVolume(0.5f);
    engine.setBackgroundMusicVolume(0.25f);
    // Passing -1 reads a volume without changing it. With a maximum of 128, 0.5 becomes 64 and
    // 0.25 becomes 32.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
}

TEST(AudioEngineDefault, UnusableDeviceFallsBackToSilenceWithOneLogLine) {
    // The setting stays in the process environment, so the SDL fixture sets its own driver again
    // before each test.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture logs;
    AudioEngine engine;
    engine.initDefault(false);
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(engine.getBackend()), nullptr);
    ASSERT_EQ(logs.lines().size(), 1u);
    // A nonzero id shows the engine remains usable after falling back.
    EXPECT_NE(engine.playEffect("sfx/pop.ogg"), 0u);
}

}  // namespace
