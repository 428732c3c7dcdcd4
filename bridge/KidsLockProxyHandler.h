#pragma once

// A screen that asks for the parental gate; reason is the text it asked with, so one screen can tell its
// gates apart.

#include <string>

class KidsLockProxyHandler {
public:
    virtual void onKidsLockProxy_OnKidsLockResult(bool passed, std::string reason) = 0;
    virtual ~KidsLockProxyHandler() = default;
};
