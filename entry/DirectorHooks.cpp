/*
 * Fills the renderer's start-up and event slots with lambdas that look up the director when they
 * run, not when they are installed. The frame slot passes the director's main loop a time step
 * measured from one shared timestamp, which start-up and resume clear. Touch and Back events go on
 * to the director's dispatchers, a single touch as a list of one.
 */
#include "entry/DirectorHooks.h"

#include <cstdint>

#include "base/Log.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "entry/ApplicationFactory.h"
#include "entry/EngineEventHooks.h"

using glanport::Director;
using glanport::LogPriority;

namespace {

constexpr const char* kTag = "main";
// Works as a marker only as long as the clock itself never reads -1.
constexpr int64_t kNoFrameYet = -1;

int64_t lastFrameMicroseconds = kNoFrameYet;

// Frame time comes from the engine's clock rather than a count of frames, so a launcher that steps the
// clock by a fixed amount gets exactly that dt and a device gets its real one.
float takeFrameTime() {
    // One reading serves as the end of this step and the start of the next, so no time is lost
    // between frames.
    const int64_t now = glanport::Clock::nowMicroseconds();
    const int64_t previous = lastFrameMicroseconds;
    lastFrameMicroseconds = now;
    // The difference is taken in whole microseconds and divided as a double, so large clock values
    // lose no precision: readings of 5000000 and 5016000 give 0.016 seconds.
    return previous == kNoFrameYet ? 0.0f : static_cast<float>(static_cast<double>(now - previous) / 1e6);
}

void installFirstInitHooks(ApplicationFactory::FirstInitHooks& hooks) {
    hooks.hasGLView = [] { return Director::getInstance()->getOpenGLView() != nullptr; };
    hooks.setFrameSize = [](float width, float height) {
        // The view has its size before the director receives it. Once it is set, hasGLView answers
        // true, which sends later inits to context recovery.
        glanport::GLView* view = glanport::GLView::create();
        view->setFrameSize(width, height);
        Director::getInstance()->setOpenGLView(view);
        glanport::log(LogPriority::Debug, kTag, "GL view frame size %gx%g", width, height);
    };
    // When nothing runs a first scene, an empty one keeps the frame loop alive and drawing.
    hooks.startMainLoop = [] {
        Director* director = Director::getInstance();
        // The application's creator runs before this slot, so a scene it has already put on the
        // stack is kept.
        if (director->getSceneStackSize() == 0) {
            glanport::log(LogPriority::Info, kTag, "no scene to start with; running an empty scene");
            director->runWithScene(glanport::Scene::create());
        }
        DirectorHooks::restartFrameTime();
    };
}

void installEventHooks(EngineEventHooks& hooks) {
    hooks.drawFrame = [] { Director::getInstance()->mainLoop(takeFrameTime()); };
    hooks.touchBegan = [](const glanport::TouchPoint& touch) {
        Director::getInstance()->getTouchDispatcher()->touchesBegan({touch});
    };
    hooks.touchesMoved = [](const std::vector<glanport::TouchPoint>& touches) {
        Director::getInstance()->getTouchDispatcher()->touchesMoved(touches);
    };
    hooks.touchEnded = [](const glanport::TouchPoint& touch) {
        Director::getInstance()->getTouchDispatcher()->touchesEnded({touch});
    };
    hooks.touchesCancelled = [](const std::vector<glanport::TouchPoint>& touches) {
        Director::getInstance()->getTouchDispatcher()->touchesCancelled(touches);
    };
    hooks.backPressed = [] {
        const bool used = Director::getInstance()->getKeypadDispatcher()->dispatchKeypadMSG(
            glanport::KeypadMSGType::BackClicked);
        glanport::log(LogPriority::Debug, kTag, "Back key %s",
                      used ? "used by the app" : "not used by the app");
        return used;
    };
    hooks.pause = [] {
        glanport::log(LogPriority::Debug, kTag, "pause: the app goes to the background");
        Director::getInstance()->stopAnimation();
    };
    hooks.resume = [] {
        glanport::log(LogPriority::Debug, kTag, "resume: the app comes to the foreground");
        // Cleared before frames start again; otherwise ten seconds in the background would reach
        // the main loop as one step of about ten seconds.
        DirectorHooks::restartFrameTime();
        Director::getInstance()->startAnimation();
    };
}

}  // namespace

void DirectorHooks::install(ApplicationFactory::FirstInitHooks& firstInit, EngineEventHooks& events) {
    installFirstInitHooks(firstInit);
    installEventHooks(events);
}

void DirectorHooks::restartFrameTime() {
    lastFrameMicroseconds = kNoFrameYet;
}
