#pragma once

// The general string-message channel with the host: key/value pairs both ways. The host's messages arrive
// through a native callback on the engine thread and go to every registered handler.

#include "bridge/HandlerSet.h"
#include "bridge/HostClientProxyHandler.h"

class HostClientProxy {
public:
    static HostClientProxy* sharedInstance();
    virtual ~HostClientProxy() = default;

    void addHandler(HostClientProxyHandler* handler);
    void removeHandler(HostClientProxyHandler* handler);

    void sendMessageToHost(const char* key, const char* value);
    // Null texts are delivered as "", so handlers may compare them directly.
    void sendMessageToClient(const char* key, const char* value);

private:
    HostClientProxy() = default;

    HandlerSet<HostClientProxyHandler> _handlers;
};

void STATICCALL_sendMessageToHost(const char* key, const char* value);
