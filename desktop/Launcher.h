#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "desktop/AppControls.h"
#include "desktop/LaunchOptions.h"
#include "desktop/ScriptStep.h"

class FrameClock;
class FrameWatchdog;
class Monkey;
class JavaHost;
class JvmHost;
class JvmStarter;
class LauncherMedia;
class ScriptRunner;
class SdlGLContext;
class SdlInput;
namespace glanport {
class GLContextProvider;
class HeadlessGLContext;
}  // namespace glanport

// What the Android activity and its GL surface view are on a phone: owns the surface and the frame loop,
// starts the Java host with its services, has the host load the library, and turns the user's (or the
// script's) actions into the renderer's touch, key and lifecycle calls.
class Launcher : public AppControls {
public:
    enum ExitCode { kSuccess = 0, kRunFailed = 1, kBadInput = 2 };

    explicit Launcher(LaunchOptions options);
    ~Launcher() override;

    int run();

    void touchBegan(int id, float x, float y) override;
    void touchMoved(int id, float x, float y) override;
    void touchEnded(int id, float x, float y) override;
    void back() override;
    bool backIfUsed() override;
    void background() override;
    void foreground() override;
    void quit() override;
    bool isRunning() const override { return !_appEnded && !_quitRequested; }
    bool saveScreenshot(const std::string& name, std::string& error) override;
    bool answerHost(const std::string& kind, const std::vector<std::string>& values) override;
    std::optional<std::vector<std::string>> hostCalls() override;
    int frameWidth() const override { return _options.device.width; }
    int frameHeight() const override { return _options.device.height; }
    std::vector<std::string> shownSceneClasses() override;
    bool isChangingScene() override;
    bool findNode(const std::string& name, glanport::FrameRect& rect) override;
    std::vector<std::string> takeStartedSounds() override;
    std::vector<std::string> missingFiles() override;
    bool saveSceneDescription(const std::string& name, std::string& error) override;
    std::vector<glanport::FrameRect> namedNodeRects() override;
    long liveObjectsWithoutCaches() override;

private:
    int prepareInputs();
    bool resolveHostPaths(std::string& error);
    bool chooseServices(std::string& error);
    bool openSurface();
    void startVm();
    int startHost();
    void keepEngineFilesWithTheServices();
    bool runsUntilStopped() const;
    void sayHowTheRunEnds() const;
    int runFrames();
    bool drawFrame(int frame);
    void loseContext(int frame);
    void attachMedia();
    void drawMediaWithoutRenderer();
    // Whether the engine's renderer draws (and so clears) the coming frame.
    bool engineDrawsTheFrame() const;
    int finish(int code);
    void writeHostCalls();
    // Watches the library's log for files it cannot find, passing every line on to standard error.
    void watchForMissingFiles();
    void noteLogLine(const std::string& message);
    glanport::GLContextProvider& surface() const;
    std::string outputPath(const std::string& fileName) const;

    LaunchOptions _options;
    std::string _environmentJson;
    std::vector<ScriptStep> _steps;
    bool _scriptHasNoSteps = false;
    std::string _hostJar;
    std::string _libraryPath;
    // Empty when no bundled content was built beside host.jar.
    std::string _contentDir;

    std::unique_ptr<glanport::HeadlessGLContext> _headless;
    std::unique_ptr<SdlGLContext> _window;
    std::unique_ptr<SdlInput> _input;
    // The host's video player and camera pictures, drawn under the scene; after the surfaces, so it goes
    // while their context still lives.
    std::unique_ptr<LauncherMedia> _media;
    std::unique_ptr<FrameClock> _clock;
    std::unique_ptr<JvmStarter> _jvmStarter;
    std::unique_ptr<JvmHost> _jvm;
    std::unique_ptr<JavaHost> _host;
    std::unique_ptr<ScriptRunner> _script;
    std::unique_ptr<Monkey> _monkey;
    std::unique_ptr<FrameWatchdog> _watchdog;
    std::string _services;

    // Fingers down, with where they are, so a move reports every finger as a phone does.
    std::map<int, std::pair<float, float>> _fingers;
    bool _inBackground = false;
    bool _appEnded = false;
    bool _quitRequested = false;
    bool _failed = false;

    // The log may be written from the host's and the player's threads too.
    std::mutex _missingMutex;
    std::vector<std::string> _missingFiles;
    std::set<std::string> _missingSeen;
};
