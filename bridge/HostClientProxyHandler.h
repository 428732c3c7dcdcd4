#pragma once

// A screen that wants the host's string messages (for example the answer to "check_permission").
class HostClientProxyHandler {
public:
    virtual void onHostClientProxy_OnMessageFromHost(const char* key, const char* value) = 0;
    virtual ~HostClientProxyHandler() = default;
};
