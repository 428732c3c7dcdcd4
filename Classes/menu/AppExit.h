#pragma once

// Leaving the app: the last scene is popped once, whichever screen asks and however often. A second pop
// before the director has let go would pop a scene that is no longer there.
class AppExit {
public:
    // Pops the running scene unless the app is already leaving; true when this call popped it.
    static bool leaveOnce();
    static bool isRequested();
    // As at process start (tests).
    static void reset();
};
