#pragma once

#include "engine/input/KeypadDelegate.h"
#include "engine/input/KeypadEnable.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchEnable.h"
#include "engine/scene/Node.h"

namespace glanport {

// A window-sized node that can take touches and the Back key. Each switch only registers with its
// dispatcher while the layer is running, so a layer built off-screen or left behind by a scene change
// never receives input; flipping a switch on a running layer registers or unregisters at once.
class Layer : public Node,
              public TouchDelegate,
              public KeypadDelegate,
              public TouchEnable,
              public KeypadEnable {
public:
    static Layer* create();
    bool init() override;

    bool isTouchEnabled() const override { return _touchEnabled; }
    void setTouchEnabled(bool enabled) override;
    bool isKeypadEnabled() const override { return _keypadEnabled; }
    void setKeypadEnabled(bool enabled) override;

    // Used by the default registration; lower numbers are served first.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return _touchPriority; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return _swallowsTouches; }

    // Subclasses that need another priority or swallowing rule register themselves here.
    virtual void registerWithTouchDispatcher();

    void onEnter() override;
    void onExit() override;

private:
    void registerTouch();
    void unregisterTouch();
    void registerKeypad();
    void unregisterKeypad();
    void reregisterTouchIfActive();

    bool _touchEnabled = false;
    bool _keypadEnabled = false;
    int _touchPriority = 0;
    bool _swallowsTouches = false;
};

}  // namespace glanport
