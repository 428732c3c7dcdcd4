#pragma once

// The one listener of a host service that has a single client at a time (the patcher, the camera, the movie
// player). Each registration replaces the previous one; a screen that leaves clears itself only if it is
// still the registered one, so it cannot unregister the screen that replaced it.

template <typename Handler>
class SingleHandler {
public:
    void set(Handler* handler) { _handler = handler; }
    Handler* get() const { return _handler; }
    void clearIf(Handler* handler) {
        if (_handler == handler) {
            _handler = nullptr;
        }
    }

private:
    Handler* _handler = nullptr;
};
