/*
 * Gives each handler a do-nothing default, so a subclass overrides just what it needs; unless
 * touchBegan is overridden, no finger is claimed.
 */
#include "engine/input/TouchDelegate.h"

namespace glanport {

TouchDelegate::~TouchDelegate() = default;

bool TouchDelegate::touchBegan(Touch*, Event*) {
    return false;
}

void TouchDelegate::touchMoved(Touch*, Event*) {}

void TouchDelegate::touchEnded(Touch*, Event*) {}

void TouchDelegate::touchCancelled(Touch*, Event*) {}

}  // namespace glanport
