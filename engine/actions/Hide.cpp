/*
 * Makes the target invisible on update whatever time is passed, and does nothing without a target;
 * reversing yields a Show.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

Hide* Hide::create() {
    return createInitialized<Hide>();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    if (_target) {
        _target->setVisible(false);
    }
}

}  // namespace glanport
