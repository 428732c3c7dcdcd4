#pragma once

// Connects the renderer's natives to the engine's director, so a library without an app object still
// shows a GL view of the frame size, runs the director over an empty scene and draws frames; an app
// object or the engine's GL layer that registers its own hooks replaces these.

class DirectorHooks {
public:
    // Fills only the slots nobody has filled, so registrations made earlier (static initialisers of the
    // app) win, and registrations made later simply overwrite these.
    static void installWhereEmpty();
    // The next frame runs with a frame time of zero: time spent in the background or while the GL
    // context was rebuilt is not time the scenes lived through.
    static void restartFrameTime();
};
