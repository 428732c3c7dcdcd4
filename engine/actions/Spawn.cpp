/*
 * Drives several child actions from one shared clock. init takes the longest duration as its own,
 * and update converts the progress to elapsed time and rescales it for each child by that child's
 * duration. _finished has one flag per child, in the same order as _actions, so that a child that
 * has ended is neither updated nor stopped again in that run.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/actions/ActionList.h"
#include "engine/base/FrameTime.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createInitialized<Spawn>(actions);
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    const std::vector<FiniteTimeAction*> kept = withoutNullActions(actions, "Spawn");
    if (kept.empty()) {
        log(LogPriority::Error, "Action", "Spawn needs at least one action");
        return false;
    }
    float longest = 0.0f;
    for (FiniteTimeAction* action : kept) {
        _actions.pushBack(action);
        // With durations 1 and 3 the spawn lasts 3; at time 0.5 the elapsed time is 1.5, so the
        // first child is finished and the second receives 0.5.
        longest = std::max(longest, action->getDuration());
    }
    _finished.assign(_actions.size(), false);
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    const std::vector<FiniteTimeAction*> copies = clonedActions(_actions.raw());
    return copies.empty() ? nullptr : create(copies);
}

Spawn* Spawn::reverse() const {
    const std::vector<FiniteTimeAction*> reversed = reversedActions(_actions.raw());
    return reversed.empty() ? nullptr : create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const unsigned int run = getStartCount();
    // All flags are cleared before any child starts, since a child's start may already lead back
    // into stop().
    _finished.assign(_actions.size(), false);
    for (FiniteTimeAction* action : _actions) {
        if (!isStillRunning(run)) {
            return;
        }
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i]) {
            // Marked before the call, so a nested stop() passes over this child.
            _finished[i] = true;
            _actions.at(i)->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float time) {
    const unsigned int run = getStartCount();
    const double now = static_cast<double>(time) * _duration;
    for (size_t i = 0; i < _actions.size() && isStillRunning(run); ++i) {
        if (_finished[i]) {
            continue;
        }
        FiniteTimeAction* action = _actions.at(i);
        const double duration = action->getDuration();
        // A child without duration skips this branch and finishes on the first update. At time 1
        // every remaining child finishes, whatever the rounding.
        if (time < 1.0f && duration > 0.0 && !hasTimeReached(now, duration)) {
            action->update(static_cast<float>(std::clamp(now / duration, 0.0, 1.0)));
            continue;
        }
        action->update(1.0f);
        // The final update may have stopped or restarted the spawn; its flags then belong to
        // another run and must not be touched.
        if (!isStillRunning(run)) {
            return;
        }
        _finished[i] = true;
        action->stop();
    }
}

}  // namespace glanport
