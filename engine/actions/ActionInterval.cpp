/*
 * Turns frame times into progress: step() sums them and passes update() the elapsed share of the
 * duration, 0.25 after 0.5 s of 2 s.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

#include "engine/base/FrameTime.h"

namespace glanport {

bool ActionInterval::initWithDuration(float duration) {
    _duration = usableSeconds(duration, "Action", "duration");
    _elapsed = 0.0;
    return true;
}

ActionInterval* ActionInterval::reverse() const {
    // Called for its log message only; the result is dropped.
    static_cast<void>(FiniteTimeAction::reverse());
    return nullptr;
}

bool ActionInterval::isDone() const {
    return hasTimeReached(_elapsed, _duration);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    // Tested before the division, which a duration of 0 must not reach.
    if (hasTimeReached(_elapsed, _duration)) {
        update(1.0f);
        return;
    }
    update(static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0)));
}

}  // namespace glanport
