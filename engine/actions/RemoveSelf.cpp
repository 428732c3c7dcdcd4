#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createInitialized<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}

void RemoveSelf::update(float) {
    if (_target) {
        // The node may be destroyed by this call (its parent held the last reference); nothing after it may
        // touch the node or rely on this action's state.
        _target->removeFromParentAndCleanup(_cleanup);
    }
}

}  // namespace glanport
