/*
 * Connects a window-sized node to the touch and keypad dispatchers for as long as it runs. The
 * setters record what is wanted and touch a dispatcher only on a running layer; onEnter and onExit
 * apply the recorded flags at the other times.
 */
#include "engine/scene/Layer.h"

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

Layer* Layer::create() {
    return createInitialized<Layer>();
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    coverWindow();
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    // An unchanged value returns early, so a layer that is already registered is not added a
    // second time.
    if (enabled == _touchEnabled) {
        return;
    }
    _touchEnabled = enabled;
    if (!isRunning()) {
        return;
    }
    if (enabled) {
        registerTouch();
    } else {
        unregisterTouch();
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == _keypadEnabled) {
        return;
    }
    _keypadEnabled = enabled;
    if (!isRunning()) {
        return;
    }
    if (enabled) {
        registerKeypad();
    } else {
        unregisterKeypad();
    }
}

void Layer::setTouchPriority(int priority) {
    _touchPriority = priority;
    reregisterTouchIfActive();
}

void Layer::setSwallowsTouches(bool swallows) {
    _swallowsTouches = swallows;
    reregisterTouchIfActive();
}

// Priority and swallowing are handed over at registration, so a change reaches the dispatcher only
// by removing the layer and adding it again.
void Layer::reregisterTouchIfActive() {
    if (isRunning() && _touchEnabled) {
        unregisterTouch();
        registerTouch();
    }
}

void Layer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, _touchPriority,
                                                                       _swallowsTouches);
}

void Layer::registerTouch() {
    // Goes through the virtual hook, so a subclass's own registration is also used on enter and on
    // re-registration.
    registerWithTouchDispatcher();
}

void Layer::unregisterTouch() {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::registerKeypad() {
    Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
}

void Layer::unregisterKeypad() {
    Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
}

void Layer::onEnter() {
    // Registered before the children enter so that a child layer with the same priority is served after
    // its parent, as registration order breaks priority ties.
    if (_touchEnabled) {
        registerTouch();
    }
    if (_keypadEnabled) {
        registerKeypad();
    }
    // Sets the running flag before the children enter, so a switch flipped from a child's onEnter
    // registers at once.
    Node::onEnter();
}

void Layer::onExit() {
    if (_touchEnabled) {
        unregisterTouch();
    }
    if (_keypadEnabled) {
        unregisterKeypad();
    }
    Node::onExit();
}

}  // namespace glanport
