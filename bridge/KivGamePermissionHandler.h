#pragma once

// A screen that asks for a runtime permission. second is the host's own extra flag; no screen needs it.

#include "bridge/KivRequestPermissionParam.h"

class KivGamePermissionHandler {
public:
    virtual void onRequestPermissionResult(KivRequestPermissionParam param, bool granted, bool second) = 0;
    virtual ~KivGamePermissionHandler() = default;
};
