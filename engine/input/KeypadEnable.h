#pragma once

namespace glanport {

// Anything whose key-pad handling (the Back key) can be switched off and on again. Switching off
// unregisters the object from the key-pad dispatcher; switching on registers it again.
class KeypadEnable {
public:
    virtual ~KeypadEnable() = default;
    virtual bool isKeypadEnabled() const = 0;
    virtual void setKeypadEnabled(bool enabled) = 0;
};

}  // namespace glanport
