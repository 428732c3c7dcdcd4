/*
 * Gives delegates empty key handlers, so subclasses override just what they need.
 */
#include "engine/input/KeypadDelegate.h"

namespace glanport {

KeypadDelegate::~KeypadDelegate() = default;

void KeypadDelegate::keyBackClicked() {}

void KeypadDelegate::keyMenuClicked() {}

}  // namespace glanport
