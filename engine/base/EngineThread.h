#pragma once

#include <functional>

namespace glanport {

// The one thread that may touch engine state: the renderer's. Hosts must call in on it. A call that comes
// from another thread anyway is not run there, where it would race with the frame; it is queued and runs on
// the engine thread at the start of the next frame, and the engine thread logs that it happened.
class EngineThread {
public:
    // The calling thread becomes the engine thread (the renderer's thread, when it starts the library).
    static void adoptCurrent();
    // True on the engine thread, and before any thread was adopted (then nothing runs beside it yet).
    static bool isCurrent();
    // Runs `work` now on the engine thread; from any other thread queues it under the caller's name `who`
    // (a string literal) for the next frame.
    static void runOrPost(const char* who, std::function<void()> work);
    // Runs what other threads queued, in order, and logs where it came from. The director calls it at the
    // start of each frame; it does nothing off the engine thread.
    static void runPosted();
    // Forgets the engine thread and drops what is queued (tests).
    static void reset();
};

}  // namespace glanport
