/*
 * Gives the frames their time, either counted in fixed steps or read from the system clock. In
 * fixed mode the object becomes the engine clock's source until it is destroyed. beginFrame()
 * moves the time on, and the other methods report or wait relative to it.
 */
#include "desktop/FrameClock.h"

#include <cmath>
#include <thread>

#include "engine/platform/Clock.h"

FrameClock::FrameClock(bool fixed, double frameInterval, bool pacedWhenFixed)
    : _fixed(fixed),
      _pacedWhenFixed(pacedWhenFixed),
      _interval(frameInterval),
      _startMicroseconds(glanport::Clock::nowMicroseconds()),
      _frameStartMicroseconds(_startMicroseconds),
      _lastPaced(std::chrono::steady_clock::now()) {
    if (_fixed) {
        // The source returns the start of the current frame, so every reading within one frame is
        // equal. It captures this, so the destructor has to take it out again.
        glanport::Clock::setSource([this] { return _frameStartMicroseconds; });
    }
}

FrameClock::~FrameClock() {
    if (_fixed) {
        glanport::Clock::useSystemClock();
    }
}

int64_t FrameClock::nowMicroseconds() const {
    // With an interval of 1/60 s, frame 60 lies exactly 1000000 microseconds after the start;
    // adding a rounded 16667 sixty times would give 1000020.
    if (!_fixed) {
        return glanport::Clock::nowMicroseconds();
    }
    // From the frame count rather than a running sum, so rounding never drifts.
    return _startMicroseconds +
           static_cast<int64_t>(std::llround(static_cast<double>(_frames) * _interval * 1e6));
}

void FrameClock::beginFrame() {
    const int64_t previous = _frameStartMicroseconds;
    ++_frames;
    _frameStartMicroseconds = nowMicroseconds();
    // The first frame reports 0, since the time before it is set-up and not a frame.
    _lastFrameSeconds = _frames == 1 ? 0.0 : static_cast<double>(_frameStartMicroseconds - previous) / 1e6;
}

double FrameClock::elapsedSeconds() const {
    return static_cast<double>(_frameStartMicroseconds - _startMicroseconds) / 1e6;
}

void FrameClock::pace() {
    if (_fixed && !_pacedWhenFixed) {
        return;
    }
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(_interval));
    const auto due = _lastPaced + interval;
    const auto now = std::chrono::steady_clock::now();
    if (now < due) {
        std::this_thread::sleep_until(due);
        // Counting from the due time makes up for a late wake-up in the next frame. A frame that
        // overran starts again from now instead, so no burst of short frames follows.
        _lastPaced = due;
    } else {
        _lastPaced = now;
    }
}
