#pragma once

#include <time.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Ends the process when no frame has been drawn for a while: a hung app would otherwise stall a monkey run
// (or a CI job) until something outside kills it, without saying why. The launcher creates it and calls
// frameDrawn() after every frame on its engine thread; a separate thread watches.
//
// A frame hangs when the engine thread has spent `limit` of its own processor time on it (a loop that never
// ends), or when `wallLimit` of wall time has passed (a thread that waits for ever). On a machine crowded
// with other work, a slow frame (a scene loading its pictures under the sanitizers) may take longer than
// `limit` of wall time while it gets much less processor time; that is no hang.
class FrameWatchdog {
public:
    static constexpr int kExitStatus = 3;

    // `onHang` runs on the watchdog's thread just before the process ends, to say where it hangs.
    FrameWatchdog(std::chrono::seconds limit, std::chrono::seconds wallLimit,
                  std::function<void()> onHang = {});
    ~FrameWatchdog();
    FrameWatchdog(const FrameWatchdog&) = delete;
    FrameWatchdog& operator=(const FrameWatchdog&) = delete;

    void frameDrawn();

    // Every thread's stack of this process on stderr, through gdb when it is installed (a minute at most).
    static void printThreadStacks();

private:
    void watch();
    std::chrono::nanoseconds engineTime() const;
    [[noreturn]] void endTheProcess(std::unique_lock<std::mutex>& lock, std::chrono::seconds limit,
                                    const char* what);

    const std::chrono::seconds _limit;
    const std::chrono::seconds _wallLimit;
    const std::function<void()> _onHang;
    clockid_t _engineClock;
    bool _engineClockKnown = false;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::chrono::steady_clock::time_point _lastFrame;
    std::chrono::nanoseconds _engineTimeAtLastFrame{0};
    bool _stopping = false;
    std::thread _thread;
};
