#pragma once

#include <chrono>
#include <cstdint>

// The time the frames live in. Fixed: the engine's clock (the only time source of the library) is
// replaced by one that advances exactly one frame interval per frame, so a run is the same each time and
// "wait 1s" is exactly 60 frames. Realtime: the system clock, with frames paced to the interval at most.
// A fixed clock can be paced too: its frames then also take their interval of real time, so an endless
// headless run keeps the app's time with the wall clock instead of racing ahead of it.
class FrameClock {
public:
    FrameClock(bool fixed, double frameInterval, bool pacedWhenFixed = false);
    ~FrameClock();
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // Called before each frame; the fixed clock moves on to that frame's time.
    void beginFrame();
    // Seconds of frame time from the start to the frame begun last.
    double elapsedSeconds() const;
    // Seconds between the last two frames begun.
    double lastFrameSeconds() const { return _lastFrameSeconds; }
    // Realtime (or a paced fixed clock): sleeps what is left of the frame interval, so a display faster than
    // the interval (or none at all, while minimised or headless) does not make the app run faster.
    void pace();

private:
    int64_t nowMicroseconds() const;

    bool _fixed;
    bool _pacedWhenFixed;
    double _interval;
    int64_t _startMicroseconds;
    int64_t _frames = 0;
    int64_t _frameStartMicroseconds = 0;
    double _lastFrameSeconds = 0;
    std::chrono::steady_clock::time_point _lastPaced;
};
