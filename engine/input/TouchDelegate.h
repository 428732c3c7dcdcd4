#pragma once

#include "engine/input/Event.h"
#include "engine/input/Touch.h"

namespace glanport {

// A targeted touch delegate: it sees each finger on its own and claims the fingers it wants by returning
// true from touchBegan; only claimed fingers reach its other three handlers.
class TouchDelegate {
public:
    virtual ~TouchDelegate();

    virtual bool touchBegan(Touch* touch, Event* event);
    virtual void touchMoved(Touch* touch, Event* event);
    virtual void touchEnded(Touch* touch, Event* event);
    virtual void touchCancelled(Touch* touch, Event* event);
};

}  // namespace glanport
