#pragma once

// A screen that opens host message boxes. One handler may have several boxes open; the tag it gave each box
// tells them apart. Buttons are numbered from 0 in the order they were given.

#include <string>

class KivGameMsgBoxHandler {
public:
    virtual void onKivGameMsgBoxResult(int tag, int button) = 0;
    // Most screens open no input box, so they need not answer one.
    virtual void onKivGameMsgInputBoxResult(int /*tag*/, int /*button*/, std::string /*text*/) {}
    virtual ~KivGameMsgBoxHandler() = default;
};
