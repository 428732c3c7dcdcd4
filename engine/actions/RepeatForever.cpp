/*
 * Loops an inner action, keeping the seconds spent in the current repetition as a double. Each
 * step adds the frame's time, finishes the repetitions it covers, then updates the inner action
 * with the remaining fraction.
 */
#include "engine/actions/RepeatForever.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/FrameTime.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

namespace {

// A very short repetition after a very long frame (a debugger pause) would otherwise spin for a long
// time; past this many repetitions in one frame the backlog is dropped.
constexpr unsigned int kMaxRepetitionsPerFrame = 10000;

}  // namespace

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return createInitialized<RepeatForever>(action);
}

RepeatForever::~RepeatForever() {}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) {
        log(LogPriority::Error, "Action", "RepeatForever needs an action");
        return false;
    }
    _inner.reset(action);
    return true;
}

RepeatForever* RepeatForever::clone() const {
    FiniteTimeAction* copy = _inner->clone();
    return copy ? create(copy) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* reversed = _inner->reverse();
    return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0;
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_target) {
        _inner->stop();
    }
    Action::stop();
}

bool RepeatForever::finishRepetition(unsigned int run) {
    _inner->update(1.0f);
    // The final update can stop or restart this action; stopping and starting the inner one after
    // that would disturb the new state.
    if (!isStillRunning(run)) {
        return false;
    }
    _inner->stop();
    _inner->startWithTarget(_target);
    return isStillRunning(run);
}

void RepeatForever::step(float dt) {
    const unsigned int run = getStartCount();
    const double length = _inner->getDuration();
    _elapsed += dt;
    // A length near zero must not reach the loop or the division below, so such an inner action
    // finishes once per step.
    if (length <= kFrameTimeTolerance) {
        _elapsed = 0.0;
        finishRepetition(run);
        return;
    }
    unsigned int repetitions = 0;
    while (hasTimeReached(_elapsed, length)) {
        if (!finishRepetition(run)) {
            return;
        }
        // With a length of 0.5, an elapsed 1.2 finishes two repetitions and leaves 0.2, so the
        // update below gets 0.4. The max keeps the rest from going negative if hasTimeReached
        // accepts a time just short of the length.
        _elapsed = std::max(0.0, _elapsed - length);
        if (++repetitions == kMaxRepetitionsPerFrame) {
            log(LogPriority::Warn, "Action", "RepeatForever fell %u repetitions behind; skipping the rest",
                kMaxRepetitionsPerFrame);
            _elapsed = 0.0;
        }
    }
    _inner->update(static_cast<float>(_elapsed / length));
}

}  // namespace glanport
