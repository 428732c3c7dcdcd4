#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace glanport {

// Drives everything that runs on time: per-frame updates and interval callbacks, all from the dt that the
// director hands to update() once per frame.
//
// Targets are not retained: a target unschedules itself before it goes away (a node does so in cleanup and
// in its destructor). Every frame works on a snapshot, so callbacks may schedule and unschedule freely,
// including the callback that is running, other targets and everything at once: a callback removed during
// a frame is not called again, not even later in the same frame, and a callback added during a frame is
// first called by the next frame.
//
// A target has one paused state for its update and its interval callbacks. The `paused` argument of the
// schedule calls only sets it when the target has nothing scheduled yet; otherwise the target keeps the
// state that pauseTarget/resumeTarget gave it, so a paused node cannot be woken by scheduling something new.
class Scheduler : public Ref {
public:
    static constexpr unsigned int kRepeatForever = UINT_MAX - 1;

    Scheduler();
    ~Scheduler() override;

    void update(float dt);

    // Per-frame update: lower priority runs first; equal priority in order of scheduling. Scheduling a
    // target that already has an update replaces its callback and priority.
    void scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> callback);
    void unscheduleUpdate(Ref* target);
    bool isUpdateScheduled(Ref* target) const;

    // Interval callbacks. interval 0 runs every frame; repeat n runs n + 1 times in all (kRepeatForever
    // never stops); delay is waited before the first call. A frame whose dt spans several intervals calls
    // once per elapsed interval and hands each call the interval. Scheduling a callback that is already
    // scheduled only changes its interval.
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused);
    void schedule(std::function<void(float)> callback, Ref* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, Ref* target, float delay, const std::string& key);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;
    bool isScheduled(const std::string& key, Ref* target) const;

    // Removes the update and every interval callback of the target.
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    // Scales every dt before it reaches a callback; 1 is real time, 0 freezes time.
    void setTimeScale(float scale);
    float getTimeScale() const { return _timeScale; }

private:
    struct UpdateEntry;
    struct Timer;
    struct TimerTarget;
    using UpdateEntryPtr = std::shared_ptr<UpdateEntry>;
    using TimerPtr = std::shared_ptr<Timer>;
    using TimerTargetPtr = std::shared_ptr<TimerTarget>;

    std::vector<std::pair<TimerTargetPtr, TimerPtr>> snapshotTimers() const;
    void runUpdates(const std::vector<UpdateEntryPtr>& updates, float dt);
    void runTimers(const std::vector<std::pair<TimerTargetPtr, TimerPtr>>& timers, float dt);
    void stepTimer(TimerTarget& owner, Timer& timer, float dt);
    void fireTimer(TimerTarget& owner, Timer& timer, float elapsed);

    void addTimer(TimerPtr timer, Ref* target, bool paused);
    TimerPtr findTimer(Ref* target, const std::function<bool(const Timer&)>& matches) const;
    void removeTimer(Ref* target, const std::function<bool(const Timer&)>& matches);
    void removeTimerTarget(Ref* target);
    void insertUpdateEntry(const UpdateEntryPtr& entry);
    void eraseUpdateEntry(Ref* target);
    // The paused state a new schedule gets: the target's current one when it has any, else `requested`.
    bool pausedStateFor(Ref* target, bool requested) const;
    void setTargetPaused(Ref* target, bool paused);

    float _timeScale = 1.0f;
    uint64_t _nextUpdateOrder = 0;
    // Sorted by priority, then by order of scheduling.
    std::vector<UpdateEntryPtr> _updates;
    std::unordered_map<Ref*, UpdateEntryPtr> _updateByTarget;
    // In order of each target's first interval callback, so that frames run in a reproducible order.
    std::vector<TimerTargetPtr> _timerTargets;
    std::unordered_map<Ref*, TimerTargetPtr> _timerTargetByRef;
};

}  // namespace glanport
