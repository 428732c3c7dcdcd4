/*
 * Calls scheduled callbacks from one update() per frame: first the update callbacks in priority
 * order, then the timers, grouped by target. Both kinds are stored twice, in a vector that fixes
 * the calling order and in a map for lookup by target, and the two must change together. The frame
 * runs over copied shared pointers, so an entry removed by a callback stays in memory until the
 * frame ends, and its removed or cancelled flag is what prevents further calls.
 */
#include "engine/base/Scheduler.h"
#include "engine/base/RetainPtr.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/base/FrameTime.h"

namespace glanport {

namespace {

const char* const kTag = "Scheduler";

// A tiny interval with a huge frame (a debugger pause) would otherwise call back millions of times in one
// frame; past this many calls the rest of the backlog is dropped.
constexpr unsigned int kMaxCallsPerFrame = 10000;

}  // namespace

// One target's per-frame callback. The removed flag is for snapshots that still hold the entry
// after it has left the containers.
struct Scheduler::UpdateEntry {
    Ref* target = nullptr;
    int priority = 0;
    uint64_t order = 0;
    bool paused = false;
    bool removed = false;
    std::function<void(float)> callback;
};

// One interval callback with its progress. It is shared between its TimerTarget and the running
// frame's snapshot, so cancelled must be set whenever it leaves the target's list.
struct Scheduler::Timer {
    // Exactly one of selector and callback is set; key names the callback form.
    SEL_SCHEDULE selector = nullptr;
    std::function<void(float)> callback;
    std::string key;
    double interval = 0.0;
    double delay = 0.0;
    unsigned int repeat = 0;
    bool delayPending = false;
    // Counts towards the delay while delayPending is set, and towards the interval afterwards.
    double elapsed = 0.0;
    unsigned int timesExecuted = 0;
    bool cancelled = false;

    // Also true for UINT_MAX, one above kRepeatForever. The execution count of such a timer may
    // wrap round without ending it.
    bool runsForever() const { return repeat >= kRepeatForever; }
    // The first call is not a repeat: with repeat 2 the timer is exhausted once timesExecuted
    // reaches 3.
    bool isExhausted() const { return !runsForever() && timesExecuted > repeat; }
};

// Groups the timers of one target under a shared paused flag. It exists only while it has timers;
// removeTimer() drops it with the last one.
struct Scheduler::TimerTarget {
    Ref* target = nullptr;
    bool paused = false;
    bool removed = false;
    std::vector<TimerPtr> timers;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    unscheduleAll();
}

void Scheduler::update(float dt) {
    dt = usableSeconds(dt, kTag, "frame time") * _timeScale;
    // A callback may drop the last reference to this scheduler (a director reset); finish the frame first.
    const RetainPtr<Scheduler> keep(this);
    // Both taken before any callback runs, so that whatever a callback adds waits for the next frame.
    const std::vector<UpdateEntryPtr> updates = _updates;
    // Holding the owner beside the timer keeps both alive for the whole frame, even if a callback
    // unschedules the target.
    const std::vector<std::pair<TimerTargetPtr, TimerPtr>> timers = snapshotTimers();
    runUpdates(updates, dt);
    runTimers(timers, dt);
}

std::vector<std::pair<Scheduler::TimerTargetPtr, Scheduler::TimerPtr>> Scheduler::snapshotTimers() const {
    std::vector<std::pair<TimerTargetPtr, TimerPtr>> timers;
    for (const TimerTargetPtr& owner : _timerTargets) {
        for (const TimerPtr& timer : owner->timers) {
            timers.emplace_back(owner, timer);
        }
    }
    return timers;
}

// The flags are read right before each call, so a removal or pause made by an earlier callback
// already counts in this frame.
void Scheduler::runUpdates(const std::vector<UpdateEntryPtr>& updates, float dt) {
    for (const UpdateEntryPtr& entry : updates) {
        if (!entry->removed && !entry->paused) {
            entry->callback(dt);
        }
    }
}

// A target that is removed and scheduled again during the frame gets new objects; the old ones in
// this snapshot keep their flags and stay silent.
void Scheduler::runTimers(const std::vector<std::pair<TimerTargetPtr, TimerPtr>>& timers, float dt) {
    for (const auto& [owner, timer] : timers) {
        if (!owner->removed && !owner->paused && !timer->cancelled) {
            stepTimer(*owner, *timer, dt);
        }
    }
}

// Adds dt and makes the calls that have come due. With delay 0.5, interval 0.25 and dt 1.1, the
// delayed call leaves 0.6, two interval calls follow, and 0.1 carries over to the next frame.
void Scheduler::stepTimer(TimerTarget& owner, Timer& timer, float dt) {
    // Checked again before each interval call, because the previous callback may have cancelled
    // the timer or paused its target. Time not yet spent when a pause hits stays in elapsed and is
    // caught up after resuming.
    auto canFire = [&] { return !timer.cancelled && !owner.paused; };
    timer.elapsed += dt;
    if (timer.delayPending) {
        if (!hasTimeReached(timer.elapsed, timer.delay)) {
            return;
        }
        timer.delayPending = false;
        // The time beyond the delay is kept. An every-frame timer with delay 0.5 and frames of 0.2
        // first fires at 0.6 and is handed 0.5; the next frame hands it 0.1 + 0.2.
        timer.elapsed -= timer.delay;
        fireTimer(owner, timer, static_cast<float>(timer.delay));
        // An every-frame timer is called at most once per frame, the delayed call included.
        if (timer.interval <= 0.0) {
            return;
        }
    }
    if (timer.interval <= 0.0) {
        const double elapsed = timer.elapsed;
        timer.elapsed = 0.0;
        fireTimer(owner, timer, static_cast<float>(elapsed));
        return;
    }
    unsigned int calls = 0;
    while (canFire() && hasTimeReached(timer.elapsed, timer.interval)) {
        if (++calls > kMaxCallsPerFrame) {
            log(LogPriority::Warn, kTag, "interval %f fell %u calls behind in one frame; skipping the rest",
                timer.interval, kMaxCallsPerFrame);
            // Without this the backlog would survive into the next frame and hit the limit again.
            timer.elapsed = 0.0;
            return;
        }
        // Subtracting the interval instead of zeroing keeps the remainder, so calls do not drift
        // later with uneven frame times.
        timer.elapsed -= timer.interval;
        fireTimer(owner, timer, static_cast<float>(timer.interval));
    }
}

void Scheduler::fireTimer(TimerTarget& owner, Timer& timer, float elapsed) {
    ++timer.timesExecuted;
    // Removed before the call, so that the last call may schedule the same callback afresh.
    if (timer.isExhausted()) {
        // Matching by address removes exactly this timer. It may be the target's last one, in
        // which case the target's entry goes too.
        removeTimer(owner.target, [&timer](const Timer& candidate) { return &candidate == &timer; });
    }
    // The timer may already be out of the scheduler here; the snapshot in update() still owns it,
    // so its callback remains valid during the call.
    if (timer.selector) {
        (owner.target->*timer.selector)(elapsed);
    } else {
        timer.callback(elapsed);
    }
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> callback) {
    if (!target || !callback) {
        log(LogPriority::Error, kTag, "scheduleUpdate needs a target and a callback");
        return;
    }
    auto entry = std::make_shared<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    // Must be read before the old entry is erased below, since that entry may be the one place
    // where the target's paused state is stored.
    entry->paused = pausedStateFor(target, paused);
    entry->callback = std::move(callback);
    if (_updateByTarget.count(target) != 0) {
        log(LogPriority::Debug, kTag, "update already scheduled; replacing it (priority %d)", priority);
        eraseUpdateEntry(target);
    }
    entry->order = _nextUpdateOrder++;
    insertUpdateEntry(entry);
}

// upper_bound finds the position after all entries of equal priority: adding priority 0 to 0, 0, 5
// inserts at index 2, which preserves the order of scheduling.
void Scheduler::insertUpdateEntry(const UpdateEntryPtr& entry) {
    auto position = std::upper_bound(
        _updates.begin(), _updates.end(), entry->priority,
        [](int priority, const UpdateEntryPtr& existing) { return priority < existing->priority; });
    _updates.insert(position, entry);
    _updateByTarget[entry->target] = entry;
}

void Scheduler::eraseUpdateEntry(Ref* target) {
    auto found = _updateByTarget.find(target);
    if (found == _updateByTarget.end()) {
        return;
    }
    // This copy keeps the entry alive past both erasures, so the callback and whatever it captured
    // are destroyed only once the vector and the map agree again.
    UpdateEntryPtr entry = found->second;
    entry->removed = true;
    _updateByTarget.erase(found);
    _updates.erase(std::find(_updates.begin(), _updates.end(), entry));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    eraseUpdateEntry(target);
}

bool Scheduler::isUpdateScheduled(Ref* target) const {
    return _updateByTarget.count(target) != 0;
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    if (!selector || !target) {
        log(LogPriority::Error, kTag, "schedule needs a selector and a target");
        return;
    }
    auto timer = std::make_shared<Timer>();
    timer->selector = selector;
    timer->interval = usableSeconds(interval, kTag, "interval");
    timer->repeat = repeat;
    timer->delay = usableSeconds(delay, kTag, "delay");
    addTimer(std::move(timer), target, paused);
}

void Scheduler::schedule(std::function<void(float)> callback, Ref* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
    if (!callback || !target || key.empty()) {
        log(LogPriority::Error, kTag, "schedule needs a callback, a target and a key");
        return;
    }
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->key = key;
    timer->interval = usableSeconds(interval, kTag, "interval");
    timer->repeat = repeat;
    timer->delay = usableSeconds(delay, kTag, "delay");
    addTimer(std::move(timer), target, paused);
}

// Repeat 0 means one call, after which the timer removes itself. With no delay the call comes in
// the next update(). A key that is already scheduled keeps its old callback and delay.
void Scheduler::scheduleOnce(std::function<void(float)> callback, Ref* target, float delay,
                             const std::string& key) {
    schedule(std::move(callback), target, 0.0f, 0, delay, false, key);
}

void Scheduler::addTimer(TimerPtr timer, Ref* target, bool paused) {
    const Timer& added = *timer;
    // Selector timers are matched by selector and callback timers by key, so the two forms never
    // replace each other.
    TimerPtr existing = findTimer(target, [&added](const Timer& candidate) {
        return added.selector ? candidate.selector == added.selector
                              : !candidate.selector && candidate.key == added.key;
    });
    if (existing) {
        log(LogPriority::Debug, kTag, "callback already scheduled; interval %.4f -> %.4f", existing->interval,
            added.interval);
        // The rest of the new timer is discarded, including its callback, repeat and delay, and
        // the elapsed time stands. With 0.7 elapsed and no delay pending, a change from 1.0 to 0.5
        // makes the timer due at its next step.
        existing->interval = added.interval;
        return;
    }
    // Without a delay, a timer with an interval still waits one full interval before its first
    // call.
    timer->delayPending = timer->delay > 0.0;
    auto found = _timerTargetByRef.find(target);
    TimerTargetPtr owner;
    if (found != _timerTargetByRef.end()) {
        owner = found->second;
    } else {
        owner = std::make_shared<TimerTarget>();
        owner->target = target;
        // The target has no timers at this point, so the state comes from its update entry if
        // there is one, otherwise from the argument.
        owner->paused = pausedStateFor(target, paused);
        _timerTargets.push_back(owner);
        _timerTargetByRef[target] = owner;
    }
    owner->timers.push_back(std::move(timer));
}

Scheduler::TimerPtr Scheduler::findTimer(Ref* target,
                                         const std::function<bool(const Timer&)>& matches) const {
    auto found = _timerTargetByRef.find(target);
    if (found == _timerTargetByRef.end()) {
        return nullptr;
    }
    for (const TimerPtr& timer : found->second->timers) {
        if (matches(*timer)) {
            return timer;
        }
    }
    return nullptr;
}

// Removes the first match, which is enough because addTimer() admits no second timer with the same
// selector or key on a target.
void Scheduler::removeTimer(Ref* target, const std::function<bool(const Timer&)>& matches) {
    auto found = _timerTargetByRef.find(target);
    if (found == _timerTargetByRef.end()) {
        return;
    }
    std::vector<TimerPtr>& timers = found->second->timers;
    auto position = std::find_if(timers.begin(), timers.end(),
                                 [&matches](const TimerPtr& timer) { return matches(*timer); });
    if (position == timers.end()) {
        return;
    }
    (*position)->cancelled = true;
    timers.erase(position);
    if (timers.empty()) {
        removeTimerTarget(target);
    }
}

// Flags the owner and its timers before dropping them, because a frame in progress may still hold
// both in its snapshot.
void Scheduler::removeTimerTarget(Ref* target) {
    auto found = _timerTargetByRef.find(target);
    if (found == _timerTargetByRef.end()) {
        return;
    }
    TimerTargetPtr owner = found->second;
    owner->removed = true;
    for (const TimerPtr& timer : owner->timers) {
        timer->cancelled = true;
    }
    owner->timers.clear();
    _timerTargetByRef.erase(found);
    _timerTargets.erase(std::find(_timerTargets.begin(), _timerTargets.end(), owner));
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    // Callback timers store a null selector, so a null argument would match one of them.
    if (!selector) {
        return;
    }
    removeTimer(target, [selector](const Timer& timer) { return timer.selector == selector; });
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    // Selector timers have an empty key; testing the selector keeps an empty key from matching
    // them.
    removeTimer(target, [&key](const Timer& timer) { return !timer.selector && timer.key == key; });
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const {
    return selector &&
           findTimer(target, [selector](const Timer& timer) { return timer.selector == selector; });
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const {
    return findTimer(target, [&key](const Timer& timer) { return !timer.selector && timer.key == key; }) !=
           nullptr;
}

// This also forgets the target's paused state, so the next schedule call goes by its own paused
// argument.
void Scheduler::unscheduleAllForTarget(Ref* target) {
    eraseUpdateEntry(target);
    removeTimerTarget(target);
}

void Scheduler::unscheduleAll() {
    for (const UpdateEntryPtr& entry : _updates) {
        entry->removed = true;
    }
    _updates.clear();
    _updateByTarget.clear();
    while (!_timerTargets.empty()) {
        // Each pass takes one target out of _timerTargets, which is what ends the loop.
        removeTimerTarget(_timerTargets.back()->target);
    }
}

// Looking at the update entry first is enough, because setTargetPaused() writes the same value to
// both places.
bool Scheduler::pausedStateFor(Ref* target, bool requested) const {
    auto update = _updateByTarget.find(target);
    if (update != _updateByTarget.end()) {
        return update->second->paused;
    }
    auto timers = _timerTargetByRef.find(target);
    if (timers != _timerTargetByRef.end()) {
        return timers->second->paused;
    }
    return requested;
}

// A target with nothing scheduled has no entry to mark, so pausing it has no effect on what is
// scheduled later.
void Scheduler::pauseTarget(Ref* target) {
    setTargetPaused(target, true);
}

void Scheduler::resumeTarget(Ref* target) {
    setTargetPaused(target, false);
}

void Scheduler::setTargetPaused(Ref* target, bool paused) {
    auto update = _updateByTarget.find(target);
    if (update != _updateByTarget.end()) {
        update->second->paused = paused;
    }
    auto timers = _timerTargetByRef.find(target);
    if (timers != _timerTargetByRef.end()) {
        timers->second->paused = paused;
    }
}

bool Scheduler::isTargetPaused(Ref* target) const {
    return pausedStateFor(target, false);
}

// A change made inside a callback takes effect with the next update(), as the current frame's dt
// is already scaled.
void Scheduler::setTimeScale(float scale) {
    _timeScale = usableSeconds(scale, kTag, "time scale");
}

}  // namespace glanport
