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
constexpr int64_t kNoFrameYet = -1;

int64_t lastFrameMicroseconds = kNoFrameYet;

template <typename Slot, typename Fill>
void fillIfEmpty(Slot& slot, Fill fill) {
    if (!slot) {
        slot = fill;
    }
}

// Frame time comes from the engine's clock rather than a count of frames, so a launcher that steps the
// clock by a fixed amount gets exactly that dt and a device gets its real one.
float takeFrameTime() {
    const int64_t now = glanport::Clock::nowMicroseconds();
    const int64_t previous = lastFrameMicroseconds;
    lastFrameMicroseconds = now;
    return previous == kNoFrameYet ? 0.0f : static_cast<float>(static_cast<double>(now - previous) / 1e6);
}

glanport::TouchPoint engineTouch(const TouchPoint& touch) {
    return glanport::TouchPoint{touch.id, touch.x, touch.y};
}

std::vector<glanport::TouchPoint> engineTouches(const std::vector<TouchPoint>& touches) {
    std::vector<glanport::TouchPoint> points;
    points.reserve(touches.size());
    for (const TouchPoint& touch : touches) {
        points.push_back(engineTouch(touch));
    }
    return points;
}

void installFirstInitHooks() {
    ApplicationFactory::FirstInitHooks& hooks = ApplicationFactory::it().firstInit();
    fillIfEmpty(hooks.hasGLView, [] { return Director::getInstance()->getOpenGLView() != nullptr; });
    fillIfEmpty(hooks.setFrameSize, [](float width, float height) {
        glanport::GLView* view = glanport::GLView::create();
        view->setFrameSize(width, height);
        Director::getInstance()->setOpenGLView(view);
        glanport::log(LogPriority::Debug, kTag, "GL view frame size %gx%g", width, height);
    });
    // Without an app nothing runs a first scene; an empty one keeps the frame loop alive and drawing.
    fillIfEmpty(hooks.startMainLoop, [] {
        Director* director = Director::getInstance();
        if (director->getSceneStackSize() == 0) {
            glanport::log(LogPriority::Info, kTag, "no scene to start with; running an empty scene");
            director->runWithScene(glanport::Scene::create());
        }
        DirectorHooks::restartFrameTime();
    });
}

void installEventHooks() {
    EngineEventHooks& hooks = EngineEventHooks::it();
    fillIfEmpty(hooks.drawFrame, [] { Director::getInstance()->mainLoop(takeFrameTime()); });
    fillIfEmpty(hooks.touchBegan, [](const TouchPoint& touch) {
        Director::getInstance()->getTouchDispatcher()->touchesBegan({engineTouch(touch)});
    });
    fillIfEmpty(hooks.touchesMoved, [](const std::vector<TouchPoint>& touches) {
        Director::getInstance()->getTouchDispatcher()->touchesMoved(engineTouches(touches));
    });
    fillIfEmpty(hooks.touchEnded, [](const TouchPoint& touch) {
        Director::getInstance()->getTouchDispatcher()->touchesEnded({engineTouch(touch)});
    });
    fillIfEmpty(hooks.touchesCancelled, [](const std::vector<TouchPoint>& touches) {
        Director::getInstance()->getTouchDispatcher()->touchesCancelled(engineTouches(touches));
    });
    fillIfEmpty(hooks.backPressed, [] {
        const bool used = Director::getInstance()->getKeypadDispatcher()->dispatchKeypadMSG(
            glanport::KeypadMSGType::BackClicked);
        glanport::log(LogPriority::Debug, kTag, "Back key %s",
                      used ? "used by the app" : "not used by the app");
        return used;
    });
    fillIfEmpty(hooks.pause, [] {
        glanport::log(LogPriority::Debug, kTag, "pause: the app goes to the background");
        Director::getInstance()->stopAnimation();
    });
    fillIfEmpty(hooks.resume, [] {
        glanport::log(LogPriority::Debug, kTag, "resume: the app comes to the foreground");
        DirectorHooks::restartFrameTime();
        Director::getInstance()->startAnimation();
    });
}

}  // namespace

void DirectorHooks::installWhereEmpty() {
    installFirstInitHooks();
    installEventHooks();
}

void DirectorHooks::restartFrameTime() {
    lastFrameMicroseconds = kNoFrameYet;
}
