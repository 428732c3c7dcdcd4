#include "desktop/FrameWatchdog.h"

#include <unistd.h>

#include <cstdio>

FrameWatchdog::FrameWatchdog(std::chrono::seconds limit)
    : _limit(limit), _lastFrame(std::chrono::steady_clock::now()), _thread([this] { watch(); }) {}

FrameWatchdog::~FrameWatchdog() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void FrameWatchdog::frameDrawn() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lastFrame = std::chrono::steady_clock::now();
}

void FrameWatchdog::watch() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_stopping) {
        const auto deadline = _lastFrame + _limit;
        if (std::chrono::steady_clock::now() >= deadline) {
            // The engine thread is stuck, so nothing else will report it; the log stays as it is.
            std::fprintf(stderr, "E/Launcher: no frame for %lld s: the app hangs\n",
                         static_cast<long long>(_limit.count()));
            std::fflush(stderr);
            _exit(kExitStatus);
        }
        _wake.wait_until(lock, deadline);
    }
}
