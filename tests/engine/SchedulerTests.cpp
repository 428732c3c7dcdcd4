/*
 * Steps a Scheduler through frames of chosen length and checks which callbacks run, in which
 * frame, in what order and with what dt. Tests schedule selector timers, keyed callbacks and
 * per-frame updates on Ticker targets, then let runFrames advance the fixture's frame counter and
 * the scheduler together. A Ticker given the address of that counter reads it when it is called,
 * which ties a call to its frame. Hooks let a callback pause, remove, add or destroy things while
 * the scheduler is in the middle of a frame. Log lines go into the fixture through a sink, so
 * rejected or corrected input can be checked too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"

using namespace glanport;

namespace {

// A target whose selector records the frame and the dt of every call and then runs an optional hook.
class Ticker : public Ref {
public:
    // Without a frame counter the ticker still records its calls, but with frame -1, so such tests
    // look at dts instead.
    explicit Ticker(const int* frame = nullptr) : _frame(frame) {}
    // The hook runs while the members still exist, and it gets the address so that it can
    // unschedule the dying target.
    ~Ticker() override {
        if (onDestroy) {
            onDestroy(this);
        }
    }

    // The call is recorded before the hook runs, because a hook that releases this ticker leaves
    // no members to write to.
    void tick(float dt) {
        frames.push_back(_frame ? *_frame : -1);
        dts.push_back(dt);
        // A copy, because the hook may destroy this ticker and with it the member.
        if (auto hook = onTick) {
            hook();
        }
    }
    // A second selector, so that one target can hold two separate selector timers.
    void other(float) { ++otherCalls; }

    std::vector<int> frames;
    std::vector<float> dts;
    int otherCalls = 0;
    std::function<void()> onTick;
    std::function<void(Ticker*)> onDestroy;

private:
    const int* _frame;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scheduler = new Scheduler();
        // The sink captures the fixture, so TearDown has to detach it before the fixture is
        // destroyed.
        setLogSink([this](LogPriority, const std::string& tag, const std::string& message) {
            logLines.push_back(tag + ": " + message);
        });
    }
    // Runs after the test body, when tickers on the body's stack are already gone, so no further
    // frame may be stepped here.
    void TearDown() override {
        setLogSink(nullptr);
        scheduler->release();
    }

    // Steps `count` frames of `dt`; `frame` counts them from 1 so that calls can be matched to frames.
    void runFrames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            // Counted up before the update, so a callback in the first update already sees frame
            // 1.
            ++frame;
            scheduler->update(dt);
        }
    }

    bool logged(const std::string& fragment) const {
        for (const std::string& line : logLines) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    Scheduler* scheduler = nullptr;
    int frame = 0;
    std::vector<std::string> logLines;
};

// One schedule call and its outcome. The two expected lists run in parallel with one entry per
// call, so a frame number appears several times when one long frame makes several calls.
struct IntervalCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    float dt;
    int frames;
    std::vector<int> expectedFrames;
    std::vector<float> expectedDts;
};

}  // namespace

TEST_F(SchedulerTest, IntervalRepeatAndDelayCallAtTheExpectedFramesWithTheExpectedTimes) {
    const unsigned int forever = Scheduler::kRepeatForever;
    const float f60 = 1.0f / 60.0f;
    // A repeat of n means n + 1 calls. In "delay then interval" the delay of 1.0 ends at frame 60
    // and that call gets 1.0, then 0.5 takes 30 more frames, giving frame 90. In "delay spanned by
    // one frame" a frame of 2.0 covers the delay at 0.5 and one interval at 1.5, and the remaining
    // 0.5 is too short for another call. Times like 0.1f and f60 are not exact in binary, so these
    // cases also require that rounding does not push a call to the next frame, such as 61 instead
    // of 60.
    const std::vector<IntervalCase> cases = {
        {"every frame", 0.0f, forever, 0.0f, f60, 3, {1, 2, 3}, {f60, f60, f60}},
        {"half second at 0.1", 0.5f, forever, 0.0f, 0.1f, 10, {5, 10}, {0.5f, 0.5f}},
        {"float sums reach the interval", 0.3f, forever, 0.0f, 0.1f, 9, {3, 6, 9}, {0.3f, 0.3f, 0.3f}},
        {"one second at 60 fps", 1.0f, forever, 0.0f, f60, 120, {60, 120}, {1.0f, 1.0f}},
        {"big frame catches up", 0.25f, forever, 0.0f, 1.0f, 1, {1, 1, 1, 1}, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"repeat 2 runs three times", 1.0f, 2, 0.0f, 1.0f, 10, {1, 2, 3}, {1.0f, 1.0f, 1.0f}},
        {"repeat stops inside a big frame", 0.1f, 1, 0.0f, 1.0f, 3, {1, 1}, {0.1f, 0.1f}},
        {"delay then interval", 0.5f, 1, 1.0f, f60, 180, {60, 90}, {1.0f, 0.5f}},
        {"delay then every frame", 0.0f, 2, 0.5f, 0.25f, 10, {2, 3, 4}, {0.5f, 0.25f, 0.25f}},
        {"once without delay", 0.0f, 0, 0.0f, 0.5f, 4, {1}, {0.5f}},
        {"delay spanned by one frame", 1.0f, forever, 0.5f, 2.0f, 1, {1, 1}, {0.5f, 1.0f}},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected frames of each case count from 1, while the fixture's counter would
        // otherwise run on from the previous case.
        frame = 0;
        auto* ticker = new Ticker(&frame);
        scheduler->schedule(schedule_selector(Ticker::tick), ticker, c.interval, c.repeat, c.delay, false);
        runFrames(c.frames, c.dt);
        EXPECT_EQ(ticker->frames, c.expectedFrames);
        // Must stop the test on a mismatch, because the loop below indexes both lists up to the
        // expected size.
        ASSERT_EQ(ticker->dts.size(), c.expectedDts.size());
        for (size_t i = 0; i < c.expectedDts.size(); ++i) {
            EXPECT_NEAR(ticker->dts[i], c.expectedDts[i], 1e-5f) << "call " << i;
        }
        // Comes before the release so that the ticker is given up with nothing scheduled on it,
        // and the next case does not step this one's timer.
        scheduler->unscheduleAllForTarget(ticker);
        ticker->release();
    }
}

// Repeat 1 stands for two calls: after the first frame one call is still owed and the timer stays,
// and the second frame makes the last call and drops it.
TEST_F(SchedulerTest, FinishedRepeatIsNoLongerScheduled) {
    Ticker ticker;
    scheduler->schedule(schedule_selector(Ticker::tick), &ticker, 0.1f, 1, 0.0f, false);
    EXPECT_TRUE(scheduler->isScheduled(schedule_selector(Ticker::tick), &ticker));
    runFrames(1, 0.1f);
    EXPECT_TRUE(scheduler->isScheduled(schedule_selector(Ticker::tick), &ticker));
    runFrames(1, 0.1f);
    EXPECT_FALSE(scheduler->isScheduled(schedule_selector(Ticker::tick), &ticker));
}

// The entry with priority 5 is scheduled first yet runs last, and -1 runs ahead of 0. The two
// entries with priority 0 keep the order in which they were scheduled.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenInOrderOfScheduling) {
    std::vector<std::string> order;
    Ticker late, first, zeroA, zeroB;
    auto record = [&order](const char* name) { return [&order, name](float) { order.push_back(name); }; };
    scheduler->scheduleUpdate(&late, 5, false, record("late"));
    scheduler->scheduleUpdate(&zeroA, 0, false, record("zeroA"));
    scheduler->scheduleUpdate(&first, -1, false, record("first"));
    scheduler->scheduleUpdate(&zeroB, 0, false, record("zeroB"));
    runFrames(1, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "zeroA", "zeroB", "late"}));
}

// The timer is scheduled before the update but still runs after it, so the order depends on the
// kind of callback and not on which was scheduled first.
TEST_F(SchedulerTest, UpdatesRunBeforeIntervalCallbacksAndGetTheFrameTime) {
    std::vector<std::string> order;
    Ticker ticker;
    float updateDt = 0.0f;
    ticker.onTick = [&order] { order.push_back("timer"); };
    scheduler->schedule(schedule_selector(Ticker::tick), &ticker, 0.0f, Scheduler::kRepeatForever, 0.0f,
                        false);
    scheduler->scheduleUpdate(&ticker, 0, false, [&](float dt) {
        updateDt = dt;
        order.push_back("update");
    });
    runFrames(1, 0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "timer"}));
    EXPECT_FLOAT_EQ(updateDt, 0.25f);
}

// A target has one update at most. The second call brings another priority as well, so the
// replacement has to work even when the entry belongs at a different place in the order.
TEST_F(SchedulerTest, ReschedulingAnUpdateReplacesItInsteadOfAddingASecond) {
    Ticker ticker;
    int oldCalls = 0, newCalls = 0;
    scheduler->scheduleUpdate(&ticker, 0, false, [&](float) { ++oldCalls; });
    scheduler->scheduleUpdate(&ticker, 3, false, [&](float) { ++newCalls; });
    runFrames(2, 0.1f);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(newCalls, 2);
}

// Four frames bring the timer to 0.4 of its 0.5 seconds. The ten paused frames add nothing, so the
// single frame after the resume completes the interval and the call falls in frame 15. Had paused
// time counted, calls for the missed intervals would show up as well.
TEST_F(SchedulerTest, PausedTargetIsNotCalledAndItsTimeStandsStill) {
    Ticker ticker(&frame);
    int updates = 0;
    scheduler->schedule(schedule_selector(Ticker::tick), &ticker, 0.5f, Scheduler::kRepeatForever, 0.0f,
                        false);
    scheduler->scheduleUpdate(&ticker, 0, false, [&](float) { ++updates; });
    runFrames(4, 0.1f);
    scheduler->pauseTarget(&ticker);
    EXPECT_TRUE(scheduler->isTargetPaused(&ticker));
    runFrames(10, 0.1f);
    EXPECT_TRUE(ticker.frames.empty());
    EXPECT_EQ(updates, 4);
    scheduler->resumeTarget(&ticker);
    EXPECT_FALSE(scheduler->isTargetPaused(&ticker));
    runFrames(1, 0.1f);
    EXPECT_EQ(ticker.frames, (std::vector<int>{15}));
    EXPECT_EQ(updates, 5);
}

// The three frames spent paused are not made up for after the resume, so exactly one call is
// expected.
TEST_F(SchedulerTest, ScheduledPausedWaitsForResume) {
    Ticker ticker;
    scheduler->schedule(schedule_selector(Ticker::tick), &ticker, 0.0f, Scheduler::kRepeatForever, 0.0f,
                        true);
    runFrames(3, 0.1f);
    EXPECT_TRUE(ticker.dts.empty());
    scheduler->resumeTarget(&ticker);
    runFrames(1, 0.1f);
    EXPECT_EQ(ticker.dts.size(), 1u);
}

// The paused state belongs to the target and outweighs the false passed by later schedule calls.
// The first timer is needed because pausing a target with nothing scheduled is not remembered, as
// the last test here shows.
TEST_F(SchedulerTest, NewScheduleOnAPausedTargetStaysPaused) {
    Ticker ticker;
    int updates = 0;
    scheduler->schedule(schedule_selector(Ticker::other), &ticker, 0.0f, Scheduler::kRepeatForever, 0.0f,
                        false);
    scheduler->pauseTarget(&ticker);
    scheduler->schedule(schedule_selector(Ticker::tick), &ticker, 0.0f, Scheduler::kRepeatForever, 0.0f,
                        false);
    scheduler->scheduleUpdate(&ticker, 0, false, [&](float) { ++updates; });
    runFrames(2, 0.1f);
    EXPECT_TRUE(ticker.dts.empty());
    EXPECT_EQ(ticker.otherCalls, 0);
    EXPECT_EQ(updates, 0);
}

// Updates run before timers, so the pause comes when the victim's timer is due in this frame but
// has not been reached.
TEST_F(SchedulerTest, PausingAnotherTargetFromACallbackStopsItThisFrame) {
    Ticker pauser, victim;
    scheduler->scheduleUpdate(&pauser, 0, false, [&](float) { scheduler->pauseTarget(&victim); });
    scheduler->schedule(schedule_selector(Ticker::tick), &victim, 0.0f, Scheduler::kRepeatForever, 0.0f,
                        false);
    runFrames(1, 0.1f);
    EXPECT_TRUE(victim.dts.empty());
}

// A frame of 1.0 holds ten intervals of 0.1. The first call removes the timer, so the other nine
// must be dropped, and three more frames check that it does not come back.
TEST_F(SchedulerTest, CallbackThatUnschedulesItselfInABigFrameRunsOnce) {
    Ticker ticker;
    ticker.onTick = [&] { scheduler->unschedule(schedule_selector(Ticker::tick), &ticker); };
    scheduler->schedule(schedule_selector(Ticker::tick), &ticker, 0.1f, Scheduler::kRepeatForever, 0.0f,
                        false);
    runFrames(1, 1.0f);
    runFrames(3, 1.0f);
    EXPECT_EQ(ticker.dts.size(), 1u);
    EXPECT_FALSE(scheduler->isScheduled(schedule_selector(Ticker::tick), &ticker));
}

// The entry removes itself while the updates are being walked. The next one must not be skipped in
// that same frame, which is why it has 3 calls and not 2.
TEST_F(SchedulerTest, UpdateThatUnschedulesItselfKeepsTheOthersRunning) {
    Ticker self, next;
    int selfCalls = 0, nextCalls = 0;
    scheduler->scheduleUpdate(&self, 0, false, [&](float) {
        ++selfCalls;
        scheduler->unscheduleUpdate(&self);
    });
    scheduler->scheduleUpdate(&next, 0, false, [&](float) { ++nextCalls; });
    runFrames(3, 0.1f);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(nextCalls, 3);
    EXPECT_FALSE(scheduler->isUpdateScheduled(&self));
}

// The killer's update has priority 0, so it runs before the other update at priority 1 and before
// the timers. Both victims are removed in frame 1 ahead of their turn. Frame 2 repeats the
// removals on targets that are already gone.
TEST_F(SchedulerTest, CallbackThatUnschedulesALaterTargetPreventsItsCallThisFrame) {
    Ticker killer, victim, victimUpdate;
    int victimUpdates = 0;
    killer.onTick = [&] {
        scheduler->unscheduleAllForTarget(&victim);
        scheduler->unscheduleUpdate(&victimUpdate);
    };
    scheduler->scheduleUpdate(&victimUpdate, 1, false, [&](float) { ++victimUpdates; });
    // Calls tick directly to reach the hook from the update phase, so the killer needs no timer of
    // its own.
    scheduler->scheduleUpdate(&killer, 0, false, [&](float) { killer.tick(0.0f); });
    scheduler->schedule(schedule_selector(Ticker::tick), &victim, 0.0f, Scheduler::kRepeatForever, 0.0f,
                        false);
    runFrames(2, 0.1f);
    EXPECT_EQ(victimUpdates, 0);
    EXPECT_TRUE(victim.dts.empty());
}

// The update of b runs first in frame 1, which accounts for its single call. Then the first timer
// call of a clears everything, which cancels its own nine remaining intervals, the timer of b and
// the whole of frame 2. The timer of a is scheduled first and has to be reached before that of b.
TEST_F(SchedulerTest, UnscheduleAllFromACallbackEndsTheFrameQuietly) {
    Ticker a, b;
    int bUpdates = 0;
    a.onTick = [&] { scheduler->unscheduleAll(); };
    scheduler->schedule(schedule_selector(Ticker::tick), &a, 0.1f, Scheduler::kRepeatForever, 0.0f, false);
    scheduler->schedule(schedule_selector(Ticker::tick), &b, 0.1f, Scheduler::kRepeatForever, 0.0f, false);
    scheduler->scheduleUpdate(&b, 0, false, [&](float) { ++bUpdates; });
    runFrames(2, 1.0f);
    EXPECT_EQ(a.dts.size(), 1u);
    EXPECT_TRUE(b.dts.empty());
    EXPECT_EQ(bUpdates, 1);
    EXPECT_FALSE(scheduler->isUpdateScheduled(&b));
}

TEST_F(SchedulerTest, TargetDestroyedByItsOwnCallbackIsNotTouchedAgain) {
    auto* ticker = new Ticker();
    int destroyed = 0;
    ticker->onDestroy = [&](Ticker* dying) {
        ++destroyed;
        scheduler->unscheduleAllForTarget(dying);
    };
    // Gives up the only reference the test holds, so the ticker is destroyed inside its own timer
    // call and onDestroy unschedules it from there.
    ticker->onTick = [ticker] { ticker->release(); };
    scheduler->schedule(schedule_selector(Ticker::tick), ticker, 0.1f, Scheduler::kRepeatForever, 0.0f,
                        false);
    // Gives the target an update entry besides the timer, so that unscheduling it in the middle of
    // the frame has to drop both kinds.
    scheduler->scheduleUpdate(ticker, 0, false, [](float) {});
    // One frame spans ten intervals: after the first call the target is gone and nothing may reach it.
    runFrames(2, 1.0f);
    EXPECT_EQ(destroyed, 1);
}

// Both additions happen in the update phase of frame 1, before the timers run, and still the new
// timer has to wait for frame 2. In frame 2 the host schedules both again, which must neither
// delay the timer that is due nor run the update a second time: priority -5 has already had its
// turn.
TEST_F(SchedulerTest, CallbackScheduledDuringAFrameFirstRunsOnTheNextFrame) {
    Ticker host, added(&frame);
    host.onTick = [&] {
        scheduler->schedule(schedule_selector(Ticker::tick), &added, 0.0f, Scheduler::kRepeatForever, 0.0f,
                            false);
    };
    int lateUpdates = 0;
    scheduler->scheduleUpdate(&host, 0, false, [&](float) {
        host.tick(0.0f);
        scheduler->scheduleUpdate(&added, -5, false, [&](float) { ++lateUpdates; });
    });
    runFrames(1, 0.1f);
    EXPECT_TRUE(added.frames.empty());
    EXPECT_EQ(lateUpdates, 0);
    runFrames(1, 0.1f);
    EXPECT_EQ(added.frames, (std::vector<int>{2}));
    EXPECT_EQ(lateUpdates, 1);
}

// With the new interval of 0.5, frames of 0.25 give calls at 2 and 4. The old interval would give
// only frame 4, and a second timer would add an extra entry.
TEST_F(SchedulerTest, SchedulingTwiceUpdatesTheIntervalAndLogsIt) {
    Ticker ticker(&frame);
    scheduler->schedule(schedule_selector(Ticker::tick), &ticker, 1.0f, Scheduler::kRepeatForever, 0.0f,
                        false);
    scheduler->schedule(schedule_selector(Ticker::tick), &ticker, 0.5f, Scheduler::kRepeatForever, 0.0f,
                        false);
    EXPECT_TRUE(logged("already scheduled"));
    runFrames(4, 0.25f);
    EXPECT_EQ(ticker.frames, (std::vector<int>{2, 4}));
}

// The key tells apart callbacks that share a target, so removing "a" after two frames leaves "b"
// to reach 4.
TEST_F(SchedulerTest, KeyedCallbacksAreIndependentAndUnscheduledByKey) {
    Ticker ticker;
    int a = 0, b = 0;
    scheduler->schedule([&](float) { ++a; }, &ticker, 0.0f, Scheduler::kRepeatForever, 0.0f, false, "a");
    scheduler->schedule([&](float) { ++b; }, &ticker, 0.0f, Scheduler::kRepeatForever, 0.0f, false, "b");
    runFrames(2, 0.1f);
    scheduler->unschedule("a", &ticker);
    EXPECT_FALSE(scheduler->isScheduled("a", &ticker));
    EXPECT_TRUE(scheduler->isScheduled("b", &ticker));
    runFrames(2, 0.1f);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
}

// The callback schedules itself again under its own key while its first timer is finishing, and
// that finish must not take the new timer with it. The first call comes at frame 5, and the new
// delay of 0.5 counts from frame 6, giving frame 10. The function captures itself by reference, so
// it has to stay in scope while the frames run.
TEST_F(SchedulerTest, ScheduleOnceFiresOnceAfterItsDelayAndCanReArmItself) {
    Ticker ticker;
    std::vector<int> fired;
    std::function<void(float)> once = [&](float) {
        fired.push_back(frame);
        if (fired.size() < 2) {
            scheduler->scheduleOnce(once, &ticker, 0.5f, "once");
        }
    };
    scheduler->scheduleOnce(once, &ticker, 0.5f, "once");
    runFrames(20, 0.1f);
    EXPECT_EQ(fired, (std::vector<int>{5, 10}));
    EXPECT_FALSE(scheduler->isScheduled("once", &ticker));
}

// One call drops the update, the selector timer and the keyed timer of the target. The bystander
// uses the same selector, which shows that the removal goes by target.
TEST_F(SchedulerTest, UnscheduleAllForTargetRemovesUpdateAndTimers) {
    Ticker ticker, bystander;
    int updates = 0;
    scheduler->scheduleUpdate(&ticker, 0, false, [&](float) { ++updates; });
    scheduler->schedule(schedule_selector(Ticker::tick), &ticker, 0.0f, Scheduler::kRepeatForever, 0.0f,
                        false);
    scheduler->schedule([](float) {}, &ticker, 0.0f, Scheduler::kRepeatForever, 0.0f, false, "k");
    scheduler->schedule(schedule_selector(Ticker::tick), &bystander, 0.0f, Scheduler::kRepeatForever, 0.0f,
                        false);
    scheduler->unscheduleAllForTarget(&ticker);
    runFrames(1, 0.1f);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(ticker.dts.empty());
    EXPECT_FALSE(scheduler->isScheduled("k", &ticker));
    EXPECT_EQ(bystander.dts.size(), 1u);
}

// A frame of 0.5 at scale 0.5 counts as 0.25, so an interval of 1.0 needs four frames.
TEST_F(SchedulerTest, TimeScaleStretchesEveryCallbacksTime) {
    Ticker ticker(&frame);
    float updateDt = 0.0f;
    scheduler->setTimeScale(0.5f);
    scheduler->scheduleUpdate(&ticker, 0, false, [&](float dt) { updateDt = dt; });
    scheduler->schedule(schedule_selector(Ticker::tick), &ticker, 1.0f, Scheduler::kRepeatForever, 0.0f,
                        false);
    runFrames(4, 0.5f);
    EXPECT_FLOAT_EQ(updateDt, 0.25f);
    EXPECT_EQ(ticker.frames, (std::vector<int>{4}));
}

TEST_F(SchedulerTest, BadInputIsLoggedAndGetsASafeDefault) {
    Ticker ticker;
    // This call has a null target, the next one a null selector, and the scheduleUpdate below a
    // null callback. They must leave nothing behind, or the call count checked further down would
    // be off.
    scheduler->schedule(schedule_selector(Ticker::tick), nullptr, 0.0f, 0, 0.0f, false);
    scheduler->schedule(nullptr, &ticker, 0.0f, 0, 0.0f, false);
    scheduler->schedule([](float) {}, &ticker, 0.0f, 0, 0.0f, false, "");
    scheduler->scheduleUpdate(&ticker, 0, false, nullptr);
    EXPECT_FALSE(scheduler->isScheduled("", &ticker));
    EXPECT_FALSE(scheduler->isUpdateScheduled(&ticker));

    // The negative interval and delay are logged and treated as zero, so the timer runs in each
    // frame from the first one on.
    scheduler->schedule(schedule_selector(Ticker::tick), &ticker, -1.0f, Scheduler::kRepeatForever, -2.0f,
                        false);
    EXPECT_TRUE(logged("interval"));
    EXPECT_TRUE(logged("delay"));
    // A negative frame time counts as 0.0. The callback still runs, and time does not go
    // backwards, so the next frame delivers its plain 0.1.
    runFrames(1, -1.0f);
    runFrames(1, 0.1f);
    ASSERT_EQ(ticker.dts.size(), 2u);
    EXPECT_FLOAT_EQ(ticker.dts[0], 0.0f);
    EXPECT_FLOAT_EQ(ticker.dts[1], 0.1f);

    scheduler->setTimeScale(-3.0f);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 0.0f);
}

// The first four calls only have to return. Pausing a target that has nothing scheduled leaves no
// record, so it does not read as paused afterwards.
TEST_F(SchedulerTest, QueriesAndUnschedulesOfUnknownTargetsAreHarmless) {
    Ticker ticker;
    scheduler->unschedule(schedule_selector(Ticker::tick), &ticker);
    scheduler->unschedule("nothing", &ticker);
    scheduler->unscheduleUpdate(&ticker);
    scheduler->unscheduleAllForTarget(nullptr);
    scheduler->pauseTarget(&ticker);
    EXPECT_FALSE(scheduler->isTargetPaused(&ticker));
    EXPECT_FALSE(scheduler->isScheduled(schedule_selector(Ticker::tick), &ticker));
}
