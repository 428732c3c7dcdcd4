/*
 * Drains SDL's event queue and passes each relevant event on to the app as a touch, Back,
 * background, foreground or quit. Mouse and finger positions reach the app in frame pixels, though
 * SDL reports them in different units. _mouseDown and _fingers remember which presses are still
 * held, so moves and releases without one are dropped. Going to the background clears both.
 */
#include "desktop/SdlInput.h"

#include "desktop/SdlGLContext.h"

void SdlInput::pump(SdlGLContext& window, AppControls& app) {
    // Mouse events come in window units, so they are scaled; read once for all events of this
    // call.
    const float scale = window.pixelsPerWindowUnit();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                app.quit();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL makes up from touches are skipped, since the finger itself
                // is reported as well. A press while one is held is ignored, so the app sees one
                // press per release.
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
                    !_mouseDown) {
                    _mouseDown = true;
                    app.touchBegan(kMouseFinger, event.button.x * scale, event.button.y * scale);
                }
                break;
            case SDL_MOUSEMOTION:
                if (_mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
                    app.touchMoved(kMouseFinger, event.motion.x * scale, event.motion.y * scale);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // After the app went to the background in mid-drag, _mouseDown is false and the
                // late release is not passed on.
                if (event.button.button == SDL_BUTTON_LEFT && _mouseDown) {
                    _mouseDown = false;
                    app.touchEnded(kMouseFinger, event.button.x * scale, event.button.y * scale);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                onFinger(event.tfinger, window, app);
                break;
            case SDL_KEYDOWN:
                // Key repeat is filtered out, so holding Escape is a single Back.
                if (!event.key.repeat &&
                    (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                     event.key.keysym.sym == SDLK_AC_BACK)) {
                    app.back();
                }
                break;
            case SDL_WINDOWEVENT:
                onWindowEvent(event.window, SDL_GetWindowFromID(event.window.windowID), app);
                break;
            default:
                break;
        }
    }
}

// Minimising can bring both a minimised and a focus-lost event; _inBackground lets only the first
// through, so background() and foreground() calls alternate. A return counts only if the window
// still exists and is not minimised.
void SdlInput::onWindowEvent(const SDL_WindowEvent& event, SDL_Window* window, AppControls& app) {
    const bool leaves = event.event == SDL_WINDOWEVENT_MINIMIZED || event.event == SDL_WINDOWEVENT_FOCUS_LOST;
    const bool returns =
        event.event == SDL_WINDOWEVENT_RESTORED || event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
    if (leaves && !_inBackground) {
        _inBackground = true;
        // A finger held while the app leaves is cancelled by the app's own background handling.
        _mouseDown = false;
        // Later events of these fingers find no entry in onFinger() and are ignored until the
        // finger is pressed anew.
        _fingers.clear();
        app.background();
    } else if (returns && _inBackground && window && !(SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED)) {
        _inBackground = false;
        app.foreground();
    }
}

// A finger keeps its id while it is down. A new one takes the lowest free id: with 1 and 2 held
// and 1 lifted, the next finger becomes 1.
int SdlInput::fingerId(SDL_FingerID finger) {
    if (auto known = _fingers.find(finger); known != _fingers.end()) {
        return known->second;
    }
    const auto taken = [this](int id) {
        for (const auto& entry : _fingers) {
            if (entry.second == id) {
                return true;
            }
        }
        return false;
    };
    // Starts above the mouse's id, so a finger and the mouse cannot share one.
    int id = kMouseFinger + 1;
    while (taken(id)) {
        ++id;
    }
    _fingers[finger] = id;
    return id;
}

void SdlInput::onFinger(const SDL_TouchFingerEvent& event, SdlGLContext& window, AppControls& app) {
    // SDL gives finger positions as fractions of the window, so 0.5 in a drawable 800 pixels wide
    // is 400.
    const float x = event.x * static_cast<float>(window.getWidthInPixels());
    const float y = event.y * static_cast<float>(window.getHeightInPixels());
    if (event.type == SDL_FINGERDOWN) {
        app.touchBegan(fingerId(event.fingerId), x, y);
        return;
    }
    // Only a press may assign an id; a plain lookup here keeps a stray move or release from
    // creating one.
    auto known = _fingers.find(event.fingerId);
    if (known == _fingers.end()) {
        return;
    }
    if (event.type == SDL_FINGERMOTION) {
        app.touchMoved(known->second, x, y);
    } else {
        app.touchEnded(known->second, x, y);
        // Erased after the id was used for the release, which frees it for the next finger.
        _fingers.erase(known);
    }
}
