/*
 * Runs the change between two scenes by holding both, driving their enter and exit steps and
 * drawing them itself. The director has to pass the outgoing scene through setOutScene() before
 * onEnter(), which reads it. onTransitionStart() then leads to finish(), whose replaceScene() call
 * brings on onExit() and cleanup(). Those two ask isHandedOver() whether the incoming scene is now
 * in the director's stack or still theirs to close.
 */
#include "engine/scene/TransitionScene.h"

#include "base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace glanport {

namespace {

constexpr const char* kLogTag = "TransitionScene";
const std::string kFinishKey = "TransitionScene::finish";

void resetPlacement(Scene* scene, bool visible) {
    scene->setVisible(visible);
    scene->setPosition(Vec2::zero());
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
}

}  // namespace

// The constructor is protected, so the createInitialized() helpers cannot reach it and their steps
// are written out here.
TransitionScene* TransitionScene::create(float duration, Scene* incoming) {
    auto* transition = new TransitionScene();
    if (!transition->initWithDuration(duration, incoming)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

TransitionScene::~TransitionScene() {
    // The incoming scene goes first, as it always has.
    _inScene = nullptr;
    _outScene = nullptr;
}

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!Scene::init()) {
        return false;
    }
    if (!incoming) {
        log(LogPriority::Error, kLogTag, "init: null incoming scene");
        return false;
    }
    // onEnter() will enter this scene, so one that is already running would be entered twice.
    if (incoming->isRunning()) {
        log(LogPriority::Error, kLogTag, "init: the incoming scene is already running");
        return false;
    }
    if (duration < 0.0f) {
        log(LogPriority::Warn, kLogTag, "init: negative duration %g taken as 0", duration);
        duration = 0.0f;
    }
    _duration = duration;
    _inScene.reset(incoming);
    return true;
}

void TransitionScene::setOutScene(Scene* outgoing, bool cleanUpWhenDone) {
    _outScene.reset(outgoing);
    _cleanUpOutScene = cleanUpWhenDone;
}

// The incoming scene is used unchecked because initWithDuration() refuses null. Touches stay off
// until onExit() turns them on again.
void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    if (_outScene) {
        _outScene->onExitTransitionDidStart();
    }
    _inScene->onEnter();
    onTransitionStart();
}

void TransitionScene::onTransitionStart() {
    scheduleOnce([this](float) { finish(); }, _duration, kFinishKey);
}

bool TransitionScene::isHandedOver() const {
    return Director::getInstance()->isInSceneStack(_inScene);
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
    if (_outScene) {
        // exitOutScene() may have exited it already, and a second onExit() must not follow.
        if (_outScene->isRunning()) {
            _outScene->onExit();
        }
        // A pushed-over scene stays in the stack and must show when it comes back.
        _outScene->setVisible(true);
    }
    if (isHandedOver()) {
        _inScene->onEnterTransitionDidFinish();
    } else if (_inScene->isRunning()) {
        // Ended before handing over (the director ended): nobody else will take the incoming scene out.
        _inScene->onExitTransitionDidStart();
        _inScene->onExit();
    }
}

// A handed-over scene is in the director's stack and must not be cleaned up here. An outgoing
// scene dropped by exitOutScene() is null by now, so it is not cleaned up twice.
void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_outScene && _cleanUpOutScene) {
        _outScene->cleanup();
    }
    if (!isHandedOver()) {
        _inScene->cleanup();
    }
}

void TransitionScene::draw(Renderer& renderer, const AffineTransform& transform) {
    Scene* first = isInSceneOnTop() ? _outScene : _inScene;
    Scene* last = isInSceneOnTop() ? _inScene : _outScene;
    if (first) {
        first->visit(renderer, transform);
    }
    if (last) {
        last->visit(renderer, transform);
    }
}

void TransitionScene::hideOutShowIn() {
    _inScene->setVisible(true);
    if (_outScene) {
        _outScene->setVisible(false);
    }
}

void TransitionScene::finish() {
    // A call made while the transition is not running leaves _finished unset, so a later one still
    // counts.
    if (_finished || !isRunning()) {
        return;
    }
    _finished = true;
    unschedule(kFinishKey);
    resetPlacement(_inScene, true);
    if (_outScene) {
        // Hidden until onExit() shows it again, with its placement restored in case it returns
        // from the stack.
        resetPlacement(_outScene, false);
    }
    Director::getInstance()->replaceScene(_inScene);
}

void TransitionScene::exitOutScene() {
    if (!_outScene) {
        return;
    }
    if (_outScene->isRunning()) {
        _outScene->onExit();
    }
    if (_cleanUpOutScene) {
        _outScene->cleanup();
        _outScene = nullptr;
    }
}

}  // namespace glanport
