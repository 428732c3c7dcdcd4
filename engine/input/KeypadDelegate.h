#pragma once

namespace glanport {

// Receives the hardware keys the app reacts to.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate();

    virtual void keyBackClicked();
    virtual void keyMenuClicked();
};

}  // namespace glanport
