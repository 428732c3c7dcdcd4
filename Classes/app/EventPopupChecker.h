#pragma once

// A scene that can show a pending event popup when asked (the main menu): the app's scene helpers ask the
// running scene when it is one.
class EventPopupChecker {
public:
    virtual void checkEvent() = 0;
    virtual ~EventPopupChecker() = default;
};
