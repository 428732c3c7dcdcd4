/*
 * Blends a node's opacity linearly from the value read at the start to a fixed end value. Starting
 * must come before updates, since it captures the opacity they blend from.
 */
#include "engine/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createInitialized<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    _toOpacity = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return create(_duration, _toOpacity);
}

FadeTo* FadeTo::reverse() const {
    log(LogPriority::Warn, "Action", "FadeTo cannot be reversed");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        _fromOpacity = target->getOpacity();
    }
}

void FadeTo::update(float time) {
    if (!_target) {
        return;
    }
    const float opacity = _fromOpacity * (1.0f - time) + _toOpacity * time;
    // Clamping comes before the cast because an overshoot, such as 0 to 255 at time 1.1 giving
    // 280.5, does not fit in eight bits.
    _target->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(opacity, 0.0f, 255.0f))));
}

}  // namespace glanport
