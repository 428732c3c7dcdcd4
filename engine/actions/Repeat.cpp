/*
 * Plays an inner action a set number of times by mapping the overall progress onto seconds and
 * then onto the current repetition. Each repetition is started, updated and stopped in that order;
 * a count of finished ones and a started flag carry the position between updates.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/base/FrameTime.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createInitialized<Repeat>(action, times);
}

Repeat::~Repeat() {}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        log(LogPriority::Error, "Action", "Repeat needs an action");
        return false;
    }
    _inner.reset(action);
    _times = times;
    return initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* copy = _inner->clone();
    return copy ? create(copy, _times) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* reversed = _inner->reverse();
    return reversed ? create(reversed, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _innerStarted = false;
}

void Repeat::stop() {
    if (_innerStarted) {
        _innerStarted = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float time) {
    // Updating the inner action may stop or restart this one; the start count taken here lets the
    // checks below notice that and leave.
    const unsigned int run = getStartCount();
    const double now = static_cast<double>(time) * _duration;
    const double length = _inner->getDuration();
    while (_completed < _times && isStillRunning(run)) {
        if (!_innerStarted) {
            _innerStarted = true;
            _inner->startWithTarget(_target);
        }
        const double loopStart = length * _completed;
        // With an inner length of 2 s and three repetitions, time 0.5 means 3 s: the first is
        // finished and the second updated to 0.5. At time 1, or with a zero length, the remaining
        // ones are finished in turn.
        if (time < 1.0f && length > 0.0 && !hasTimeReached(now, loopStart + length)) {
            _inner->update(static_cast<float>(std::clamp((now - loopStart) / length, 0.0, 1.0)));
            return;
        }
        _inner->update(1.0f);
        if (!isStillRunning(run)) {
            return;
        }
        _inner->stop();
        _innerStarted = false;
        ++_completed;
    }
}

}  // namespace glanport
