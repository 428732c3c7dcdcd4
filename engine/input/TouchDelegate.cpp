#include "engine/input/TouchDelegate.h"

namespace glanport {

TouchDelegate::~TouchDelegate() = default;

bool TouchDelegate::ccTouchBegan(Touch*, Event*) {
    return false;
}

void TouchDelegate::ccTouchMoved(Touch*, Event*) {}

void TouchDelegate::ccTouchEnded(Touch*, Event*) {}

void TouchDelegate::ccTouchCancelled(Touch*, Event*) {}

}  // namespace glanport
