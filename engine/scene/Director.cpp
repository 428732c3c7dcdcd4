/*
 * Keeps the scene stack and drives the frame. Scene requests edit only the stack or set a flag;
 * mainLoop() later compares the top of the stack with _runningScene and lets switchTo() carry the
 * scenes through exit, cleanup and enter. Cleanup is split accordingly: dropFromStack() cleans up
 * scenes that are not running, while the running one is left to switchTo() or purgeScenes(). An
 * end request takes the place of the whole update and draw part of a frame.
 */
#include "engine/scene/Director.h"

#include <cmath>

#include "base/Log.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EngineThread.h"
#include "engine/base/Scheduler.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/GLView.h"
#include "engine/scene/TransitionScene.h"

namespace glanport {

namespace {

constexpr const char* kLogTag = "Director";

}  // namespace

Director* Director::getInstance() {
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    createSubsystems();
}

void Director::createSubsystems() {
    _scheduler = RetainPtr<Scheduler>::adopt(new Scheduler());
    _actionManager = RetainPtr<ActionManager>::adopt(new ActionManager());
    _touchDispatcher = RetainPtr<TouchDispatcher>::adopt(new TouchDispatcher());
    _keypadDispatcher = RetainPtr<KeypadDispatcher>::adopt(new KeypadDispatcher());
}

// Releases in the reverse order of createSubsystems().
void Director::releaseSubsystems() {
    _keypadDispatcher = nullptr;
    _touchDispatcher = nullptr;
    _actionManager = nullptr;
    _scheduler = nullptr;
}

// --- view and sizes -------------------------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    _openGLView.reset(view);
}

void Director::setRenderer(Renderer* renderer) {
    _renderer.reset(renderer);
}

Size Director::getWinSize() const {
    return _openGLView ? _openGLView->getDesignResolutionSize() : Size::zero();
}

Size Director::getWinSizeInPixels() const {
    return getWinSize() * _contentScaleFactor;
}

Size Director::getVisibleSize() const {
    return _openGLView ? _openGLView->getVisibleSize() : Size::zero();
}

Vec2 Director::getVisibleOrigin() const {
    return _openGLView ? _openGLView->getVisibleOrigin() : Vec2::zero();
}

void Director::setAnimationInterval(double seconds) {
    // Written as a negated comparison so that NaN is refused too; the previous interval stays.
    if (!(seconds > 0.0)) {
        log(LogPriority::Error, kLogTag, "setAnimationInterval: %g ignored, the interval must be positive",
            seconds);
        return;
    }
    _animationInterval = seconds;
}

void Director::setContentScaleFactor(float scale) {
    if (!(scale > 0.0f)) {
        log(LogPriority::Error, kLogTag, "setContentScaleFactor: %g ignored, the factor must be positive",
            scale);
        return;
    }
    _contentScaleFactor = scale;
}

// --- scene requests -------------------------------------------------------------------------------------

bool Director::acceptsNewScene(Scene* scene, const char* operation) const {
    if (!scene) {
        log(LogPriority::Error, kLogTag, "%s: null scene ignored", operation);
        return false;
    }
    // A scene may stand in the stack only once: dropping one of two entries would clean up a scene
    // that the other still needs, and switchTo() reads presence in the stack as "will come back".
    if (_scenesStack.contains(scene)) {
        log(LogPriority::Error, kLogTag, "%s: the scene is already in the scene stack", operation);
        return false;
    }
    return true;
}

void Director::runWithScene(Scene* scene) {
    if (!acceptsNewScene(scene, "runWithScene")) {
        return;
    }
    if (!_scenesStack.empty()) {
        log(LogPriority::Error, kLogTag, "runWithScene: a scene already runs; use replaceScene");
        return;
    }
    // Withdraws an end requested earlier but not yet carried out, such as after popping the last
    // scene and running a new one in the same frame.
    _endRequested = false;
    _scenesStack.pushBack(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!acceptsNewScene(scene, "replaceScene")) {
        return;
    }
    if (_scenesStack.empty()) {
        runWithScene(scene);
        return;
    }
    // The new scene goes on top before the old top is removed by index: [A, B] replaced with C
    // becomes [A, B, C], then [A, C].
    size_t top = _scenesStack.size() - 1;
    _scenesStack.pushBack(scene);
    dropFromStack(top);
}

void Director::pushScene(Scene* scene) {
    if (!acceptsNewScene(scene, "pushScene")) {
        return;
    }
    if (_scenesStack.empty()) {
        runWithScene(scene);
        return;
    }
    _scenesStack.pushBack(scene);
}

void Director::popScene() {
    if (_scenesStack.empty()) {
        log(LogPriority::Warn, kLogTag, "popScene: no scene to pop");
        return;
    }
    dropFromStack(_scenesStack.size() - 1);
    // The running scene is still shown at this point; the end branch of the next frame takes it
    // through exit and cleanup.
    if (_scenesStack.empty()) {
        _endRequested = true;
    }
}

void Director::popToRootScene() {
    // Does nothing with an empty stack or one scene; [A, B, C] becomes [A].
    dropScenesAbove(1);
}

void Director::end() {
    dropScenesAbove(0);
    _endRequested = true;
}

void Director::dropScenesAbove(size_t keep) {
    while (_scenesStack.size() > keep) {
        dropFromStack(_scenesStack.size() - 1);
    }
}

// Cleanup comes before the erase, which may release the last reference to the scene.
void Director::dropFromStack(size_t index) {
    Scene* scene = _scenesStack.at(index);
    // The running scene is cleaned up when the frame switches away from it; any other scene in the stack
    // is not running (never entered, or exited when something was pushed over it) and can go now.
    if (scene != _runningScene) {
        scene->cleanup();
    }
    _scenesStack.erase(index);
}

// --- the frame ------------------------------------------------------------------------------------------

void Director::mainLoop(float dt) {
    // The negated comparison catches NaN as well as negative times. The frame still runs, with no
    // time passing.
    if (!(dt >= 0.0f) || std::isinf(dt)) {
        log(LogPriority::Error, kLogTag, "mainLoop: frame time %g taken as 0", dt);
        dt = 0.0f;
    }
    if (_hostQueueDrainer) {
        _hostQueueDrainer();
    }
    EngineThread::runPosted();
    // Tested before the actions and updates, so an end() called from one of them waits for the
    // next frame, and the current frame still draws.
    if (_endRequested) {
        _endRequested = false;
        purgeScenes();
        stopAnimation();
        // Called when the scenes are gone and the animation is stopped, so the host finds nothing
        // running.
        if (_endHook) {
            _endHook();
        }
    } else if (_animating) {
        // The action manager is handed scaled time, while the scheduler gets the raw dt: at time
        // scale 0.5, a dt of 0.02 steps the actions by 0.01.
        _actionManager->update(dt * _scheduler->getTimeScale());
        _scheduler->update(dt);
        applyPendingSceneChange();
        drawScene();
        ++_totalFrames;
    }
    // Last and in every case, so autoreleased objects live through the frame that made them, even
    // when the animation is stopped.
    AutoreleasePool::getInstance()->clear();
}

// Looks only at the final top. If A runs and B is pushed and then replaced by C in one frame, the
// stack is [A, C] and A switches straight to C; B never enters. An empty stack changes nothing
// here, as its scene leaves through the end request.
void Director::applyPendingSceneChange() {
    Scene* target = _scenesStack.empty() ? nullptr : _scenesStack.back();
    if (target && target != _runningScene) {
        switchTo(target);
    }
}

void Director::switchTo(Scene* incoming) {
    // Held to the end: the outgoing scene finishes its exit after the incoming one has entered.
    const RetainPtr<Scene> outgoing = _runningScene;
    // Whether the old scene is gone for good: pushing B over A leaves A in the stack, so A only
    // exits; replacing A with B removes it, so A is cleaned up too.
    _sendCleanupToScene = outgoing && !_scenesStack.contains(outgoing);
    auto* transition = dynamic_cast<TransitionScene*>(incoming);
    if (transition) {
        // The transition takes the outgoing scene through its exit itself.
        transition->setOutScene(outgoing, _sendCleanupToScene);
    } else if (outgoing) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        if (_sendCleanupToScene) {
            outgoing->cleanup();
        }
    }
    // Set before onEnter(), so a handler that asks for the running scene gets the incoming one.
    _runningScene.reset(incoming);
    // The incoming scene of a finished transition entered when the transition started.
    if (!incoming->isRunning()) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
}

void Director::drawScene() {
    if (_drawHook) {
        _drawHook();
    }
}

void Director::purgeScenes() {
    // Cleans up all stacked scenes but the running one, which is handled below after its exit.
    dropScenesAbove(0);
    if (!_runningScene) {
        return;
    }
    const RetainPtr<Scene> scene = std::move(_runningScene);
    _sendCleanupToScene = true;
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    scene->cleanup();
}

// --- caches and reset -----------------------------------------------------------------------------------

void Director::addPurgeCachedDataCallback(std::function<void()> purge) {
    if (!purge) {
        log(LogPriority::Warn, kLogTag, "addPurgeCachedDataCallback: empty callback ignored");
        return;
    }
    _purgeCallbacks.push_back(std::move(purge));
}

// Runs over a copy, because a callback that registers another could make the vector reallocate
// during the loop.
void Director::purgeCachedData() {
    // A cache may register another while being purged; that one waits for the next purge.
    std::vector<std::function<void()>> callbacks = _purgeCallbacks;
    for (const auto& purge : callbacks) {
        purge();
    }
}

void Director::reset() {
    // First, while the scheduler and action manager that the scenes used still exist. The flags
    // are cleared afterwards, since the purge sets one and an exit handler may call end(). The end
    // hook is not called.
    purgeScenes();
    _endRequested = false;
    _sendCleanupToScene = false;
    releaseSubsystems();
    createSubsystems();
    setOpenGLView(nullptr);
    setRenderer(nullptr);
    _animationInterval = kDefaultAnimationInterval;
    _contentScaleFactor = 1.0f;
    _animating = false;
    _totalFrames = 0;
    _hostQueueDrainer = nullptr;
    _drawHook = nullptr;
    _endHook = nullptr;
    _purgeCallbacks.clear();
}

}  // namespace glanport
