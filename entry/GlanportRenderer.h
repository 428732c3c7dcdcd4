#pragma once

// The native side of the host's GL renderer class: start-up on the first surface, recovery of a lost GL
// context on later ones, and the per-frame, touch, key and lifecycle events. The exported natives convert
// their arguments and call these. Everything runs on the engine thread; the host runs its queue of work from
// other threads before each frame native, so callbacks that work delivers are seen by the frame that follows.

#include <string>
#include <vector>

#include "entry/EngineEventHooks.h"

class GlanportRenderer {
public:
    static constexpr int kKeyCodeBack = 4;

    static void init(int width, int height, const std::string& environmentJson);
    static void drawFrame();
    static void touchBegan(const glanport::TouchPoint& touch);
    static void touchesMoved(const std::vector<glanport::TouchPoint>& touches);
    static void touchEnded(const glanport::TouchPoint& touch);
    static void touchesCancelled(const std::vector<glanport::TouchPoint>& touches);
    // Returns whether the key was used; only Back is.
    static bool keyDown(int keyCode);
    static void pause();
    static void resume();

private:
    static void firstInit(int width, int height, const std::string& environmentJson);
    static void restoreLostContext();
};
