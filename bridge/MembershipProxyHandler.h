#pragma once

// A screen that wants the host's account results.

#include <cstdint>
#include <string>

class MembershipProxyHandler {
public:
    // The host sends 1 to 5; only the answer to checkAuthorized has a meaning the app relies on.
    enum class RequestType : int32_t { CheckAuthorized = 1, Last = 5 };

    // For CheckAuthorized: ok, and text is the signed-in account's display text or "" when nobody is signed
    // in.
    virtual void onMembershipProxy_OnMembershipResult(RequestType type, std::string text, bool ok) = 0;
    virtual ~MembershipProxyHandler() = default;
};
