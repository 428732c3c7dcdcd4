#pragma once

// Where the renderer's per-frame, touch, key and lifecycle natives go. The start-up (AppStartup) connects the
// engine's director, its touch and key dispatchers and the app to these slots when the library is loaded; an
// empty slot drops its events. All slots run on the engine thread. Touches are in frame pixels, origin at the
// top left.

#include <functional>
#include <vector>

#include "engine/input/TouchPoint.h"

class EngineEventHooks {
public:
    static EngineEventHooks& it();

    std::function<void()> drawFrame;
    std::function<void(const glanport::TouchPoint&)> touchBegan;
    std::function<void(const std::vector<glanport::TouchPoint>&)> touchesMoved;
    std::function<void(const glanport::TouchPoint&)> touchEnded;
    std::function<void(const std::vector<glanport::TouchPoint>&)> touchesCancelled;
    // Returns whether the Back press was used (the host leaves the app otherwise).
    std::function<bool()> backPressed;
    std::function<void()> pause;
    std::function<void()> resume;

private:
    EngineEventHooks() = default;
};
