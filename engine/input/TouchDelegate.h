#pragma once

#include "engine/input/Event.h"
#include "engine/input/Touch.h"

namespace glanport {

// A targeted touch delegate: it sees each finger on its own and claims the fingers it wants by returning
// true from ccTouchBegan; only claimed fingers reach its other three handlers.
class TouchDelegate {
public:
    virtual ~TouchDelegate();

    virtual bool ccTouchBegan(Touch* touch, Event* event);
    virtual void ccTouchMoved(Touch* touch, Event* event);
    virtual void ccTouchEnded(Touch* touch, Event* event);
    virtual void ccTouchCancelled(Touch* touch, Event* event);
};

}  // namespace glanport
