/*
 * Plays child actions back to back on one clock. init lays the durations end to end, which gives
 * each child a start time, and update turns the 0 to 1 progress back into elapsed time to find the
 * child that is due. _next and _nextStarted carry the position from one update to the next, so
 * startWithTarget has to rewind them before a run.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/actions/ActionList.h"
#include "engine/base/FrameTime.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createInitialized<Sequence>(actions);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    const std::vector<FiniteTimeAction*> kept = withoutNullActions(actions, "Sequence");
    if (kept.empty()) {
        log(LogPriority::Error, "Action", "Sequence needs at least one action");
        return false;
    }
    // Summed in double to keep rounding small over long lists. Durations 1, 0 and 2 give starts 0,
    // 1 and 1 and a total of 3.
    double total = 0.0;
    for (FiniteTimeAction* action : kept) {
        _actions.pushBack(action);
        _starts.push_back(total);
        total += action->getDuration();
    }
    return initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const {
    const std::vector<FiniteTimeAction*> copies = clonedActions(_actions.raw());
    return copies.empty() ? nullptr : create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed = reversedActions(_actions.raw());
    if (reversed.empty()) {
        return nullptr;
    }
    std::reverse(reversed.begin(), reversed.end());
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _next = 0;
    _nextStarted = false;
}

void Sequence::stop() {
    // Children before _next were stopped by update and later ones never started, so at most one
    // needs stopping.
    if (_nextStarted && _next < _actions.size()) {
        _actions.at(_next)->stop();
    }
    _nextStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float time) {
    // Child calls can stop or restart this sequence; a changed run ends the loop before it
    // advances _next for the wrong run.
    const unsigned int run = getStartCount();
    const double now = static_cast<double>(time) * _duration;
    while (_next < _actions.size() && isStillRunning(run)) {
        FiniteTimeAction* action = _actions.at(_next);
        const double start = _starts[_next];
        const double duration = action->getDuration();
        // At time 1 neither time check applies, so rounding cannot leave a child unfinished. With
        // durations 1 and 2, time 0.5 gives now 1.5: the first child finishes and the second
        // receives 0.25.
        if (time < 1.0f && start > 0.0 && !hasTimeReached(now, start)) {
            return;
        }
        if (!_nextStarted) {
            _nextStarted = true;
            action->startWithTarget(_target);
        }
        if (time < 1.0f && duration > 0.0 && !hasTimeReached(now, start + duration)) {
            action->update(static_cast<float>(std::clamp((now - start) / duration, 0.0, 1.0)));
            return;
        }
        action->update(1.0f);
        if (!isStillRunning(run)) {
            return;
        }
        action->stop();
        _nextStarted = false;
        ++_next;
    }
}

}  // namespace glanport
