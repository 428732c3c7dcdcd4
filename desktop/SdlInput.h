#pragma once

#include <SDL.h>

#include <map>

#include "desktop/AppControls.h"

class SdlGLContext;

// Turns the window's events into what a phone's user does: the mouse is one finger, each finger of a
// touch screen another; Escape and Backspace are Back; minimising or losing focus sends the app to the
// background and coming back brings it to the foreground; closing the window quits.
class SdlInput {
public:
    static constexpr int kMouseFinger = 0;

    void pump(SdlGLContext& window, AppControls& app);

private:
    void onWindowEvent(const SDL_WindowEvent& event, SDL_Window* window, AppControls& app);
    void onFinger(const SDL_TouchFingerEvent& event, SdlGLContext& window, AppControls& app);
    int fingerId(SDL_FingerID finger);

    bool _mouseDown = false;
    bool _inBackground = false;
    // Touch-screen fingers get small ids after the mouse's, as a phone numbers its pointers.
    std::map<SDL_FingerID, int> _fingers;
};
