#include "desktop/Launcher.h"

#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "desktop/EditionEnvironment.h"
#include "desktop/FrameClock.h"
#include "desktop/FrameWatchdog.h"
#include "desktop/HostClassArchive.h"
#include "desktop/JavaHost.h"
#include "desktop/JvmHost.h"
#include "desktop/JvmStarter.h"
#include "desktop/Monkey.h"
#include "desktop/Screenshot.h"
#include "desktop/ScriptParser.h"
#include "desktop/ScriptRunner.h"
#include "desktop/SdlGLContext.h"
#include "desktop/SdlInput.h"
#include "desktop/media/LauncherMedia.h"
#include "desktop/media/MovieCodecs.h"
#include "engine/audio/AudioEngine.h"
#include "engine/inspect/EngineInspector.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/HeadlessGLContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionScene.h"
#include "entry/GlanportRenderer.h"

using glanport::LogPriority;

namespace {

constexpr const char* kTag = "Launcher";
constexpr const char* kHostCallsFile = "host-calls.txt";
// The bundled content service's files: the lessons' catalogue and media packs in the resource pack's
// "content" directory; failing that, the small test content the build generates beside host.jar (an install
// keeps both where they are).
constexpr const char* kContentDir = "content";
constexpr const char* kContentCatalogue = "list_config.json";
// What the library's file lookup logs for a file that is in none of its places.
constexpr const char* kMissingFileLine = "cannot find file '";
constexpr size_t kMissingFilesKept = 1000;
// A hang: no frame for this much of the engine thread's processor time, or for kWaitLimit of wall time.
constexpr std::chrono::seconds kHangLimit{10};
constexpr std::chrono::seconds kWaitLimit{60};

volatile sig_atomic_t g_interrupted = 0;

void onInterrupt(int) {
    g_interrupted = 1;
}

void catchInterrupts() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string executableDir() {
    return glanport::FileSystem::parentDirectory(realPath("/proc/self/exe"));
}

// The library this program is linked with. The host must load this very file: a second copy would have
// its own director and clock, which the launcher could not reach.
std::string linkedLibraryPath() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&GlanportRenderer::init), &info) || !info.dli_fname) {
        return {};
    }
    return realPath(info.dli_fname);
}

// Without GLANPORT_RESOURCE_ROOT the app reads the resource pack the build makes (build/assets, beside
// build/<preset>/), or an installed one (share/phonics/assets beside bin/). The variable reaches the
// library's file lookup before its first use.
void chooseResourceRoot(const std::string& here) {
    const char* chosen = std::getenv(glanport::FileUtils::kResourceRootVariable);
    if (chosen && chosen[0]) {
        if (glanport::FileSystem::isDirectory(chosen)) {
            glanport::log(LogPriority::Info, kTag, "resources from %s", chosen);
        } else {
            // Said once here: every file the app then asks for would be missing for this one reason.
            glanport::log(LogPriority::Warn, kTag,
                          "the resource root %s=%s is not a directory; no resource will be found",
                          glanport::FileUtils::kResourceRootVariable, chosen);
        }
        return;
    }
    for (const std::string& candidate : {here + "/../../assets", here + "/../share/phonics/assets"}) {
        if (glanport::FileSystem::isDirectory(candidate)) {
            const std::string root = realPath(candidate) + "/";
            setenv(glanport::FileUtils::kResourceRootVariable, root.c_str(), 1);
            glanport::FileUtils::getInstance()->setResourceRoot(root);
            glanport::log(LogPriority::Info, kTag, "resources from %s", root.c_str());
            return;
        }
    }
    glanport::log(LogPriority::Warn, kTag, "no resource pack next to %s (./dev assets builds it); reading %s",
                  here.c_str(), glanport::FileUtils::kDefaultResourceRoot);
}

// The fingers down as the host's multi-touch callbacks take them: three lists in the same order.
struct FingerLists {
    std::vector<int> ids;
    std::vector<float> xs;
    std::vector<float> ys;
};

FingerLists listsOf(const std::map<int, std::pair<float, float>>& fingers) {
    FingerLists lists;
    for (const auto& [fingerId, position] : fingers) {
        lists.ids.push_back(fingerId);
        lists.xs.push_back(position.first);
        lists.ys.push_back(position.second);
    }
    return lists;
}

}  // namespace

Launcher::Launcher(LaunchOptions options) : _options(std::move(options)) {}

Launcher::~Launcher() {
    glanport::setLogSink(nullptr);
}

void Launcher::watchForMissingFiles() {
    glanport::setLogSink([this](LogPriority priority, const std::string& tag, const std::string& message) {
        noteLogLine(message);
        glanport::logToStandardError(priority, tag, message);
    });
}

void Launcher::noteLogLine(const std::string& message) {
    const size_t start = message.find(kMissingFileLine);
    if (start == std::string::npos) {
        return;
    }
    const size_t nameStart = start + std::char_traits<char>::length(kMissingFileLine);
    const size_t nameEnd = message.rfind('\'');
    const std::string name = nameEnd != std::string::npos && nameEnd >= nameStart
                                 ? message.substr(nameStart, nameEnd - nameStart)
                                 : "";
    std::lock_guard<std::mutex> lock(_missingMutex);
    if (_missingSeen.size() < kMissingFilesKept && _missingSeen.insert(name).second) {
        _missingFiles.push_back(name);
    }
}

glanport::GLContextProvider& Launcher::surface() const {
    if (_headless) {
        return *_headless;
    }
    return *_window;
}

std::string Launcher::outputPath(const std::string& fileName) const {
    return (_options.outDir.empty() ? std::string(".") : _options.outDir) + "/" + fileName;
}

int Launcher::run() {
    catchInterrupts();
    watchForMissingFiles();
    if (const int code = prepareInputs(); code != kSuccess) {
        return code;
    }
    // The video decoder's libraries open beside the start; the intro asks for its video in the first frame.
    MovieCodecs::preload();
    startVm();
    if (!openSurface()) {
        return kRunFailed;
    }
    _clock = std::make_unique<FrameClock>(_options.headless && !_options.realtime,
                                          LaunchOptions::kFrameInterval, runsUntilStopped());
    sayHowTheRunEnds();
    glanport::Device::setDPI(_options.device.dpi);
    glanport::AudioEngine::getInstance()->initDefault(_options.headless);
    if (const int code = startHost(); code != kSuccess) {
        return code;
    }
    return finish(runFrames());
}

// Only a headless run with neither --frames nor a script goes on until it is stopped.
bool Launcher::runsUntilStopped() const {
    return _options.headless && _options.frames == 0 && _options.scriptPath.empty() &&
           _options.monkeyEvents == 0;
}

void Launcher::sayHowTheRunEnds() const {
    if (_scriptHasNoSteps) {
        glanport::log(LogPriority::Info, kTag, "%s has no steps; the run ends after its first frame",
                      _options.scriptPath.c_str());
    }
    if (ScriptParser::takesScreenshots(_steps)) {
        glanport::log(LogPriority::Info, kTag, "screenshots go to %s", outputPath("").c_str());
    }
    if (runsUntilStopped()) {
        glanport::log(LogPriority::Info, kTag,
                      "headless: drawing off screen at 60 frames a second until stopped with Ctrl+C "
                      "(--frames N ends the run after N frames)");
    }
}

// Everything the user gave is checked before anything starts, so bad input costs no window or VM.
int Launcher::prepareInputs() {
    std::string error;
    const std::string edition =
        _options.edition.empty() ? EditionEnvironment::kDefaultEdition : _options.edition;
    const bool environmentRead =
        _options.envPath.empty() ? EditionEnvironment::forEdition(edition, _environmentJson)
                                 : EditionEnvironment::fromFile(_options.envPath, _environmentJson, error);
    if (!environmentRead) {
        if (error.empty()) {
            error = "unknown edition \"" + edition + "\"; editions are:";
            for (const std::string& name : EditionEnvironment::editionNames()) {
                error += " " + name;
            }
        }
        glanport::log(LogPriority::Error, kTag, "%s", error.c_str());
        return kBadInput;
    }
    if (!_options.scriptPath.empty()) {
        ScriptParser parser(_options.device.width, _options.device.height);
        if (!parser.parseFile(_options.scriptPath, _steps, error)) {
            glanport::log(LogPriority::Error, kTag, "%s: %s", _options.scriptPath.c_str(), error.c_str());
            return kBadInput;
        }
        _scriptHasNoSteps = _steps.empty();
    }
    if (!_options.outDir.empty() && !glanport::FileSystem::createDirectories(_options.outDir)) {
        glanport::log(LogPriority::Error, kTag, "cannot create the output directory %s",
                      _options.outDir.c_str());
        return kBadInput;
    }
    if (!resolveHostPaths(error) || !chooseServices(error)) {
        glanport::log(LogPriority::Error, kTag, "%s", error.c_str());
        return kBadInput;
    }
    return kSuccess;
}

// Auto gives a maintainer's run the desktop services, which really work, and a script that checks host
// calls the recording services, the only ones that keep a log of them.
bool Launcher::chooseServices(std::string& error) {
    int line = 0;
    const bool checksHostCalls = ScriptParser::usesHostCallLog(_steps, line);
    _services = _options.services;
    if (_services == "auto") {
        _services = checksHostCalls ? "recording" : "desktop";
    }
    if (checksHostCalls && _services != "recording") {
        error = _options.scriptPath + ": line " + std::to_string(line) +
                ": host-call checks need --services recording";
        return false;
    }
    if (!_options.dataDir.empty()) {
        if (_services != "desktop") {
            error = "--data-dir is where the desktop services keep their files; the " + _services +
                    " services keep none";
            return false;
        }
        if (!glanport::FileSystem::createDirectories(_options.dataDir)) {
            error = "cannot create the data directory " + _options.dataDir;
            return false;
        }
    }
    return true;
}

bool Launcher::resolveHostPaths(std::string& error) {
    const std::string here = executableDir();
    if (!_options.hostJar.empty()) {
        _hostJar = _options.hostJar;
    } else {
        // The build tree first, then an installed layout (bin/ beside share/phonics/).
        for (const std::string& candidate :
             {here + "/../host/host.jar", here + "/../share/phonics/host.jar"}) {
            if (glanport::FileSystem::isRegularFile(candidate)) {
                _hostJar = realPath(candidate);
                break;
            }
        }
    }
    if (_hostJar.empty() || !glanport::FileSystem::isRegularFile(_hostJar)) {
        error = _hostJar.empty() ? "host.jar not found next to " + here + "; give --host-jar FILE"
                                 : "no host classes at " + _hostJar;
        return false;
    }
    chooseResourceRoot(here);
    const std::string packContent = glanport::FileUtils::getInstance()->getResourceRoot() + kContentDir;
    const std::string testContent = glanport::FileSystem::parentDirectory(_hostJar) + "/" + kContentDir;
    for (const std::string& content : {packContent, testContent}) {
        if (glanport::FileSystem::isRegularFile(content + "/" + kContentCatalogue)) {
            _contentDir = realPath(content);
            break;
        }
    }
    _libraryPath = linkedLibraryPath();
    if (_libraryPath.empty()) {
        error = "cannot tell where libphonics.so was loaded from";
        return false;
    }
    if (!_options.library.empty() && realPath(_options.library) != _libraryPath) {
        error = "--library " + _options.library + " is not the library this program runs on (" +
                _libraryPath +
                "); to run another build of it, start phonics with LD_LIBRARY_PATH set to its folder";
        return false;
    }
    return true;
}

bool Launcher::openSurface() {
    const DeviceProfile& device = _options.device;
    if (_options.headless) {
        _headless = std::make_unique<glanport::HeadlessGLContext>(device.width, device.height);
    } else {
        _window = std::make_unique<SdlGLContext>(device.width, device.height, "Phonics");
        _input = std::make_unique<SdlInput>();
    }
    if (!surface().isValid() || !surface().makeCurrent()) {
        glanport::log(LogPriority::Error, kTag, "no GL surface of %dx%d%s", device.width, device.height,
                      _options.headless ? "" : " (is there a display? try --headless)");
        return false;
    }
    return true;
}

// The engine's own files (stored settings, the child's face photos) live with the services' data, so a run
// with --data-dir keeps all of the app's data in the folder the user chose and nothing elsewhere.
void Launcher::keepEngineFilesWithTheServices() {
    const std::string dataDir = _host->dataDirectory();
    if (dataDir.empty()) {
        return;
    }
    glanport::FileUtils::getInstance()->setWritablePath(dataDir);
    glanport::log(LogPriority::Info, kTag, "app files in %s",
                  glanport::FileUtils::getInstance()->getWritablePath().c_str());
}

// The VM starts while the surface opens; startHost takes it.
void Launcher::startVm() {
    const HostClassArchive::Choice archive = HostClassArchive::choose(_hostJar);
    if (!archive.note.empty()) {
        glanport::log(LogPriority::Info, kTag, "%s", archive.note.c_str());
    }
    _jvmStarter = std::make_unique<JvmStarter>(JvmOptions{_hostJar, archive.vmOptions, nullptr});
}

int Launcher::startHost() {
    std::string error;
    _jvm = _jvmStarter->take(error);
    _jvmStarter.reset();
    if (!_jvm) {
        glanport::log(LogPriority::Error, kTag, "%s", error.c_str());
        return kRunFailed;
    }
    _host = std::make_unique<JavaHost>(*_jvm);
    if (!_host->bind(error)) {
        glanport::log(LogPriority::Error, kTag, "%s: %s", _hostJar.c_str(), error.c_str());
        return kBadInput;
    }
    // Before the services are installed, so the desktop player and camera find the launcher's media.
    _media = std::make_unique<LauncherMedia>(_options.headless);
    if (!_media->registerNatives(_jvm->env(), error)) {
        glanport::log(LogPriority::Warn, kTag, "%s: videos and the camera show no pictures", error.c_str());
        _media.reset();
    }
    const HostSetup setup{_services, _options.device, _options.headless, _options.dataDir, _contentDir};
    if (!_host->installServices(setup)) {
        glanport::log(LogPriority::Error, kTag, "the %s services cannot be installed", _services.c_str());
        return kBadInput;
    }
    glanport::log(LogPriority::Info, kTag, "host services: %s", _services.c_str());
    keepEngineFilesWithTheServices();
    if (!_jvm->loadLibrary(_libraryPath, true, error)) {
        glanport::log(LogPriority::Error, kTag, "%s", error.c_str());
        return kRunFailed;
    }
    // The app ends itself by leaving the director without scenes; the host then closes, as on a device.
    glanport::Director::getInstance()->setEndHook([this] { _appEnded = true; });
    if (!_steps.empty()) {
        _script = std::make_unique<ScriptRunner>(std::move(_steps), *this);
    }
    if (_options.monkeyEvents > 0) {
        _monkey = std::make_unique<Monkey>(
            Monkey::Options{_options.monkeyEvents, static_cast<unsigned>(_options.monkeySeed),
                            _options.homeClass},
            *this);
    }
    if (!_host->onSurfaceCreated(surface().getWidthInPixels(), surface().getHeightInPixels(),
                                 _environmentJson)) {
        return kRunFailed;
    }
    attachMedia();
    return kSuccess;
}

void Launcher::attachMedia() {
    if (_media) {
        _media->attach(glanport::Director::getInstance()->getRenderer(), &surface());
    }
}

// The renderer clears the screen before its scene, so the media go under its scene through its underlay;
// a library that draws without the engine's renderer gets them here, after the launcher's own clear.
void Launcher::drawMediaWithoutRenderer() {
    if (!_media || _media->drawsUnderRenderer()) {
        return;
    }
    attachMedia();
    if (!_media->drawsUnderRenderer()) {
        _media->drawUnderlay(surface().getWidthInPixels(), surface().getHeightInPixels());
    }
}

bool Launcher::engineDrawsTheFrame() const {
    const glanport::Director* director = glanport::Director::getInstance();
    return director->getRenderer() != nullptr && director->isAnimating();
}

int Launcher::runFrames() {
    int frame = 0;
    if (_monkey) {
        _watchdog = std::make_unique<FrameWatchdog>(kHangLimit, kWaitLimit, FrameWatchdog::printThreadStacks);
    }
    while (!_appEnded && !_quitRequested && !_failed) {
        if (g_interrupted) {
            quit();
            break;
        }
        if (_options.frames > 0 && frame >= _options.frames) {
            break;
        }
        if (_options.frames == 0 && _script && _script->finished()) {
            break;
        }
        if (_options.frames == 0 && _monkey && _monkey->finished()) {
            break;
        }
        // A script of comments only has nothing to wait for: it ends the run as a finished script would.
        if (_options.frames == 0 && _scriptHasNoSteps && frame >= 1) {
            break;
        }
        ++frame;
        if (frame == _options.loseContextAt) {
            loseContext(frame);
        }
        if (!drawFrame(frame)) {
            _failed = true;
        }
    }
    _watchdog.reset();
    if (_monkey) {
        glanport::log(LogPriority::Info, kTag, "monkey: %s", _monkey->summary().c_str());
    }
    if (_monkey && _monkey->failed()) {
        glanport::log(LogPriority::Error, kTag, "monkey: %s", _monkey->error().c_str());
        return kRunFailed;
    }
    if (_script && _script->failed()) {
        glanport::log(LogPriority::Error, kTag, "%s", _script->error().c_str());
        return kRunFailed;
    }
    if (_failed) {
        return kRunFailed;
    }
    if (_script && !_script->finished()) {
        glanport::log(LogPriority::Error, kTag, "the run ended at frame %d before script line %d", frame,
                      _script->pendingLine());
        return kRunFailed;
    }
    glanport::log(LogPriority::Info, kTag, "frames drawn: %d; director frames: %u", frame,
                  glanport::Director::getInstance()->getTotalFrames());
    if (const size_t missing = missingFiles().size(); missing > 0) {
        glanport::log(LogPriority::Warn, kTag, "%zu file%s not found during the run", missing,
                      missing == 1 ? " was" : "s were");
    }
    return kSuccess;
}

bool Launcher::drawFrame(int frame) {
    _clock->beginFrame();
    if (_input) {
        _input->pump(*_window, *this);
    }
    if (_script && !_script->beforeFrame(_clock->elapsedSeconds())) {
        return false;
    }
    if (_monkey && !_monkey->beforeFrame()) {
        return false;
    }
    if (_appEnded || _quitRequested) {
        return true;
    }
    // A frame the engine's renderer draws starts with its clear of the whole surface, the bars of a
    // letter-boxed frame included; a frame it does not draw (no renderer, or the director stopped) is cleared
    // here, so the surface never shows what was there before (everything after a context loss) and no frame
    // pays for two full clears. In the background nothing is drawn, so the last frame stays.
    if (!_inBackground) {
        if (!engineDrawsTheFrame()) {
            glBindFramebuffer(GL_FRAMEBUFFER, surface().getDefaultFramebuffer());
            glViewport(0, 0, surface().getWidthInPixels(), surface().getHeightInPixels());
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        drawMediaWithoutRenderer();
    }
    if (!_host->onDrawFrame()) {
        glanport::log(LogPriority::Error, kTag, "frame %d failed", frame);
        return false;
    }
    if (_media) {
        _media->advance(_clock->lastFrameSeconds());
    }
    if (!_host->onFrame(_clock->lastFrameSeconds())) {
        glanport::log(LogPriority::Info, kTag, "the app asked the host to end it at frame %d", frame);
        _appEnded = true;
    }
    if (_script && !_script->afterFrame()) {
        return false;
    }
    surface().swapBuffers();
    if (_watchdog) {
        _watchdog->frameDrawn();
    }
    _clock->pace();
    return true;
}

void Launcher::loseContext(int frame) {
    glanport::log(LogPriority::Info, kTag, "GL context lost before frame %d; making a new one", frame);
    bool recreated = false;
    if (_media) {
        _media->onContextLost();
    }
    if (_headless) {
        const int width = _headless->getWidthInPixels();
        const int height = _headless->getHeightInPixels();
        _headless.reset();
        _headless = std::make_unique<glanport::HeadlessGLContext>(width, height);
        recreated = _headless->isValid();
    } else {
        recreated = _window->recreateContext();
    }
    if (!recreated || !surface().makeCurrent()) {
        glanport::log(LogPriority::Error, kTag, "no new GL context after the loss");
        _failed = true;
        return;
    }
    // A device calls the renderer's surface callback again, and the library restores what it lost.
    if (!_host->onSurfaceCreated(surface().getWidthInPixels(), surface().getHeightInPixels(),
                                 _environmentJson)) {
        _failed = true;
    }
    attachMedia();
}

int Launcher::finish(int code) {
    if (_host) {
        writeHostCalls();
        _host->shutdown();
    }
    _media.reset();
    _script.reset();
    _host.reset();
    // DestroyJavaVM waits for the host's other threads; the library stays loaded, as on a device.
    _jvm.reset();
    return code;
}

void Launcher::writeHostCalls() {
    if (_options.outDir.empty()) {
        return;
    }
    const auto calls = _host->calls();
    if (!calls) {
        return;
    }
    const std::string path = outputPath(kHostCallsFile);
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& call : *calls) {
        out << call << '\n';
    }
    if (!out) {
        glanport::log(LogPriority::Error, kTag, "cannot write %s", path.c_str());
    }
}

// --- what the user does -------------------------------------------------------------------------------

void Launcher::touchBegan(int id, float x, float y) {
    _fingers[id] = {x, y};
    _host->onTouchBegin(id, x, y);
}

void Launcher::touchMoved(int id, float x, float y) {
    auto finger = _fingers.find(id);
    if (finger == _fingers.end()) {
        return;
    }
    finger->second = {x, y};
    const FingerLists lists = listsOf(_fingers);
    _host->onTouchesMove(lists.ids, lists.xs, lists.ys);
}

void Launcher::touchEnded(int id, float x, float y) {
    if (_fingers.erase(id) > 0) {
        _host->onTouchEnd(id, x, y);
    }
}

bool Launcher::backIfUsed() {
    return _host->onKeyDown(GlanportRenderer::kKeyCodeBack);
}

void Launcher::back() {
    if (backIfUsed()) {
        return;
    }
    glanport::log(LogPriority::Info, kTag, "Back was not used by the app: the host leaves it");
    quit();
}

void Launcher::background() {
    if (_inBackground) {
        return;
    }
    // A phone cancels the fingers of an app that leaves the screen.
    if (!_fingers.empty()) {
        const FingerLists lists = listsOf(_fingers);
        _fingers.clear();
        _host->onTouchesCancel(lists.ids, lists.xs, lists.ys);
    }
    _inBackground = true;
    // A phone's player stops when its app leaves the screen; the app decides what happens on its return.
    if (_media) {
        _media->player().pause();
    }
    _host->onPause();
}

void Launcher::foreground() {
    if (!_inBackground) {
        return;
    }
    _inBackground = false;
    _host->onResume();
}

void Launcher::quit() {
    // The app goes to the background before its activity is gone, so it can keep what it must.
    background();
    _quitRequested = true;
}

bool Launcher::saveScreenshot(const std::string& name, std::string& error) {
    const bool hasExtension = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    const std::string path = outputPath(hasExtension ? name : name + ".png");
    if (!Screenshot::save(surface(), path, error)) {
        return false;
    }
    glanport::log(LogPriority::Info, kTag, "screenshot %s", path.c_str());
    return true;
}

bool Launcher::answerHost(const std::string& kind, const std::vector<std::string>& values) {
    return _host->answer(kind, values);
}

std::optional<std::vector<std::string>> Launcher::hostCalls() {
    return _host->calls();
}

// --- what is on screen ------------------------------------------------------------------------------

std::vector<std::string> Launcher::shownSceneClasses() {
    std::vector<std::string> classes;
    if (!glanport::EngineInspector::runningScene()) {
        return classes;
    }
    classes.push_back(glanport::EngineInspector::runningSceneClass());
    for (glanport::Scene* popup : glanport::EngineInspector::shownPopups()) {
        classes.push_back(glanport::EngineInspector::classNameOf(popup));
    }
    return classes;
}

bool Launcher::isChangingScene() {
    return dynamic_cast<glanport::TransitionScene*>(glanport::EngineInspector::runningScene()) != nullptr;
}

bool Launcher::findNode(const std::string& name, glanport::FrameRect& rect) {
    return glanport::EngineInspector::frameRectOf(glanport::EngineInspector::findNode(name), rect);
}

std::vector<std::string> Launcher::takeStartedSounds() {
    return glanport::EngineInspector::takeStartedSounds();
}

std::vector<std::string> Launcher::missingFiles() {
    std::lock_guard<std::mutex> lock(_missingMutex);
    return _missingFiles;
}

std::vector<glanport::FrameRect> Launcher::namedNodeRects() {
    std::vector<glanport::FrameRect> rects;
    for (glanport::Node* node : glanport::EngineInspector::shownNamedNodes()) {
        glanport::FrameRect rect;
        if (glanport::EngineInspector::frameRectOf(node, rect)) {
            rects.push_back(rect);
        }
    }
    return rects;
}

long Launcher::liveObjectsWithoutCaches() {
    glanport::Director::getInstance()->purgeCachedData();
    return glanport::EngineInspector::liveObjectCount();
}

bool Launcher::saveSceneDescription(const std::string& name, std::string& error) {
    const std::string path = outputPath(name + ".txt");
    std::ofstream out(path, std::ios::trunc);
    out << glanport::EngineInspector::describeRunningScene();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    glanport::log(LogPriority::Info, kTag, "scene description %s", path.c_str());
    return true;
}
