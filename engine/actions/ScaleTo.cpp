/*
 * Interpolates both scales of a node linearly, each axis on its own. Starting reads the current
 * scales and derives the end ones, which updates then blend between; without a target the updates
 * do nothing.
 */
#include "engine/actions/ScaleTo.h"

#include "base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createInitialized<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return create(_duration, _scaleX, _scaleY);
}

ScaleTo* ScaleTo::reverse() const {
    log(LogPriority::Warn, "Action", "ScaleTo cannot be reversed; use ScaleBy");
    return nullptr;
}

float ScaleTo::endScaleX(float) const {
    return _scaleX;
}

float ScaleTo::endScaleY(float) const {
    return _scaleY;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) {
        return;
    }
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // The end comes from an overridable hook: with a start scale of 3 and a stored 2, ScaleTo ends
    // at 2 and ScaleBy at 6.
    _endX = endScaleX(_startX);
    _endY = endScaleY(_startY);
}

void ScaleTo::update(float time) {
    if (_target) {
        _target->setScaleX(_startX * (1.0f - time) + _endX * time);
        _target->setScaleY(_startY * (1.0f - time) + _endY * time);
    }
}

}  // namespace glanport
