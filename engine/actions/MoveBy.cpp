/*
 * Moves a node in a straight line between two points fixed when the action starts. Updates set the
 * position outright, so changes made to it by others meanwhile are overwritten.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createInitialized<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    _delta = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}

MoveBy* MoveBy::reverse() const {
    return create(_duration, -_delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) {
        return;
    }
    _start = target->getPosition();
    // Virtual, so that MoveTo can give an absolute end while sharing the start and update code.
    _end = endPosition(_start);
}

void MoveBy::update(float time) {
    if (_target) {
        _target->setPosition(_start * (1.0f - time) + _end * time);
    }
}

}  // namespace glanport
