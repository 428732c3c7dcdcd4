#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "desktop/FrameWatchdog.h"

namespace {

using namespace std::chrono_literals;

void sayWhereItHangs() {
    std::fprintf(stderr, "stacks of the hung threads\n");
}

// Spends the calling thread's processor time until the process is ended.
[[noreturn]] void loopForEver() {
    volatile unsigned long turns = 0;
    for (;;) {
        turns = turns + 1;
    }
}

TEST(FrameWatchdogDeathTest, EndsAProcessWhoseEngineThreadLoopsAfterSayingWhereItHangs) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FrameWatchdog watchdog(1s, 600s, sayWhereItHangs);
            loopForEver();
        },
        testing::ExitedWithCode(FrameWatchdog::kExitStatus),
        "no frame for 1 s of the engine thread's processor time \\([0-9]+ s of wall time\\): the app hangs\n"
        "(.|\n)*stacks of the hung threads");
}

TEST(FrameWatchdogDeathTest, EndsAProcessWhoseEngineThreadWaitsPastTheWallLimit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FrameWatchdog watchdog(1s, 2s, sayWhereItHangs);
            std::this_thread::sleep_for(600s);
        },
        testing::ExitedWithCode(FrameWatchdog::kExitStatus),
        "no frame for 2 s of wall time \\([0-9]+ s of wall time\\): the app hangs\n(.|\n)*stacks of the hung "
        "threads");
}

// A frame that waits longer than the processor-time limit, as one does on a crowded machine, is no hang as
// long as the wall limit is not reached; nor is a run that keeps drawing.
TEST(FrameWatchdog, LeavesASlowFrameThatWaitsAndARunThatKeepsDrawingAlone) {
    {
        FrameWatchdog watchdog(1s, 600s, [] { std::abort(); });
        std::this_thread::sleep_for(2500ms);
        watchdog.frameDrawn();
        for (int frame = 0; frame < 100; ++frame) {
            watchdog.frameDrawn();
            std::this_thread::sleep_for(10ms);
        }
    }
    SUCCEED() << "had it fired, the process would have ended";
}

}  // namespace
