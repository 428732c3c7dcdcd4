#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Ends the process when no frame has been drawn for a while: a hung app would otherwise stall a monkey run
// (or a CI job) until something outside kills it, without saying why. The launcher calls frameDrawn() after
// every frame; a separate thread watches the wall clock.
class FrameWatchdog {
public:
    static constexpr int kExitStatus = 3;

    explicit FrameWatchdog(std::chrono::seconds limit);
    ~FrameWatchdog();
    FrameWatchdog(const FrameWatchdog&) = delete;
    FrameWatchdog& operator=(const FrameWatchdog&) = delete;

    void frameDrawn();

private:
    void watch();

    const std::chrono::seconds _limit;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::chrono::steady_clock::time_point _lastFrame;
    bool _stopping = false;
    std::thread _thread;
};
