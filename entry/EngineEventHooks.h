#pragma once

// Where the renderer's per-frame, touch, key and lifecycle natives go. The engine's director and its touch
// and key dispatchers connect to these slots; until they do, events are dropped. All slots run on the engine
// thread.

#include <functional>
#include <vector>

struct TouchPoint {
    int id = 0;
    // Frame pixels, origin at the top left.
    float x = 0;
    float y = 0;
};

class EngineEventHooks {
public:
    static EngineEventHooks& it();

    std::function<void()> drawFrame;
    std::function<void(const TouchPoint&)> touchBegan;
    std::function<void(const std::vector<TouchPoint>&)> touchesMoved;
    std::function<void(const TouchPoint&)> touchEnded;
    std::function<void(const std::vector<TouchPoint>&)> touchesCancelled;
    // Returns whether the Back press was used (the host leaves the app otherwise).
    std::function<bool()> backPressed;
    std::function<void()> pause;
    std::function<void()> resume;

private:
    EngineEventHooks() = default;
};
