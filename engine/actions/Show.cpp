/*
 * Sets the target visible on update, does nothing without a target, and gives a new Hide as its
 * reverse.
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

Show* Show::create() {
    return createInitialized<Show>();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float) {
    if (_target) {
        _target->setVisible(true);
    }
}

}  // namespace glanport
