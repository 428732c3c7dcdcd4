/*
 * Base bookkeeping of an action: starting sets both targets and raises the start count, stopping
 * clears only the running target.
 */
#include "engine/actions/Action.h"

namespace glanport {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
    ++_startCount;
}

void Action::stop() {
    _target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

}  // namespace glanport
