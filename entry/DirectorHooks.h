#pragma once

#include "entry/ApplicationFactory.h"
#include "entry/EngineEventHooks.h"

// Connects the renderer's natives to the engine's director: a GL view of the frame size, the frame loop over
// the running scene (an empty one when nothing runs), the touch and key dispatchers, and pausing and resuming
// the frame loop.
class DirectorHooks {
public:
    static void install(ApplicationFactory::FirstInitHooks& firstInit, EngineEventHooks& events);
    // The next frame runs with a frame time of zero: time spent in the background or while the GL
    // context was rebuilt is not time the scenes lived through.
    static void restartFrameTime();
};
