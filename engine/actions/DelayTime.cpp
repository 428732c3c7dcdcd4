/*
 * Builds waits of a given length; a wait played backwards is the same wait, so reversing copies
 * it.
 */
#include "engine/actions/DelayTime.h"

#include "engine/scene/NodeCreate.h"

namespace glanport {

DelayTime* DelayTime::create(float duration) {
    return createInitialized<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const {
    return create(_duration);
}

DelayTime* DelayTime::reverse() const {
    return create(_duration);
}

}  // namespace glanport
