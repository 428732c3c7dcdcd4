#pragma once

// Runtime permissions (the camera). Requests wait under the id their caller chose until the host answers; a
// screen that leaves while its request is pending calls removeCallbacks() so that the answer reaches nobody.

#include "bridge/KivGamePermissionHandler.h"
#include "bridge/KivRequestPermissionParam.h"
#include "bridge/RequestMap.h"

class KivGamePermission {
public:
    static KivGamePermission* sharedInstance();
    virtual ~KivGamePermission() = default;

    // Ignored while a request with the same id is pending: that request's handler gets the one answer. A
    // request the host cannot be asked (no VM, no host class or method, or the host throws) is not kept.
    void requestPermission(KivRequestPermissionParam param);
    void removeCallbacks(KivGamePermissionHandler* handler);
    bool isPending(int requestId) const;

    // The host's answer, on the engine thread; unknown ids are ignored.
    void onRequestPermissionResult(int requestId, bool granted, bool second);

private:
    KivGamePermission() = default;

    RequestMap<int32_t, KivRequestPermissionParam> _requests;
};

// True when the host received the request.
bool STATICCALL_KivGamePermission_requestPermission(int requestId, int type, const char* text, bool flag);
