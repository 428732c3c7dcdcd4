/*
 * Turns a step of any length into the final update(1).
 */
#include "engine/actions/ActionInstant.h"

namespace glanport {

void ActionInstant::step(float) {
    update(1.0f);
}

}  // namespace glanport
