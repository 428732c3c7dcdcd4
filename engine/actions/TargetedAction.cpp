/*
 * Wraps one action and forwards start, update and stop to it, handing it _forcedTarget in place of
 * the node the wrapper runs on. Copies and reversals wrap a new child but keep the same forced
 * node.
 */
#include "engine/actions/TargetedAction.h"

#include "base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    return createInitialized<TargetedAction>(target, action);
}

TargetedAction::~TargetedAction() {}

bool TargetedAction::init(Node* target, FiniteTimeAction* action) {
    if (!target || !action) {
        log(LogPriority::Error, "Action", "TargetedAction needs a target and an action");
        return false;
    }
    _forcedTarget.reset(target);
    _action.reset(action);
    // The wrapper lasts exactly as long as its child, so progress can be passed on unscaled.
    return initWithDuration(action->getDuration());
}

TargetedAction* TargetedAction::clone() const {
    FiniteTimeAction* copy = _action->clone();
    return copy ? create(_forcedTarget, copy) : nullptr;
}

TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* reversed = _action->reverse();
    return reversed ? create(_forcedTarget, reversed) : nullptr;
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _action->startWithTarget(_forcedTarget);
}

void TargetedAction::stop() {
    // _target only decides whether to forward the call; the child itself was started on
    // _forcedTarget.
    if (_target) {
        _action->stop();
    }
    ActionInterval::stop();
}

void TargetedAction::update(float time) {
    if (_target) {
        _action->update(time);
    }
}

}  // namespace glanport
