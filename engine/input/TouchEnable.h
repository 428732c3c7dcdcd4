#pragma once

namespace glanport {

// Anything whose touch handling can be switched off and on again, so that a popup can silence the objects
// beneath it without knowing their classes. Switching off unregisters the object from the touch
// dispatcher; switching on registers it again.
class TouchEnable {
public:
    virtual ~TouchEnable() = default;
    virtual bool isTouchEnabled() const = 0;
    virtual void setTouchEnabled(bool enabled) = 0;
};

}  // namespace glanport
