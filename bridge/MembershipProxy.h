#pragma once

// The host's account service and information pages. Account results go to every registered handler.

#include <string>

#include "bridge/HandlerSet.h"
#include "bridge/MembershipProxyHandler.h"

class MembershipProxy {
public:
    static MembershipProxy* sharedInstance();
    virtual ~MembershipProxy() = default;

    void addHandler(MembershipProxyHandler* handler);
    void removeHandler(MembershipProxyHandler* handler);

    void serviceAgree1();
    void serviceAgree2();
    void serviceAgree3();
    void privacyKo();
    void privacyEn();
    void openSourceLicense();
    void termsAndConditions();
    void openWebPage(const char* url);
    void signUp();
    void signIn();
    void signOut();
    void myInfo();
    // The answer comes later as RequestType::CheckAuthorized.
    void checkAuthorized();
    void moreApps();
    // The host shows its own progress; kept so callers written against it still build.
    void progress(bool shown);

    // Whether the host's account service can be used; the host says so, and it is assumed until it does.
    bool isServiceAvailable() const;
    void setServiceAvailable(bool available);

    void sendMembershipResult(MembershipProxyHandler::RequestType type, const std::string& text, bool ok);
    static bool isKnownRequestType(int type);

private:
    MembershipProxy() = default;

    HandlerSet<MembershipProxyHandler> _handlers;
    bool _serviceAvailable = true;
};

void STATICCALL_MembershipProxy_openServiceAgree1();
void STATICCALL_MembershipProxy_openServiceAgree2();
void STATICCALL_MembershipProxy_openServiceAgree3();
void STATICCALL_MembershipProxy_privacyKo();
void STATICCALL_MembershipProxy_privacyEn();
void STATICCALL_MembershipProxy_openSourceLicense();
void STATICCALL_MembershipProxy_termsAndConditions();
void STATICCALL_MembershipProxy_openWebPage(const char* url);
void STATICCALL_MembershipProxy_signUp();
void STATICCALL_MembershipProxy_signIn();
void STATICCALL_MembershipProxy_signOut();
void STATICCALL_MembershipProxy_myInfo();
void STATICCALL_MembershipProxy_checkAuthorized();
void STATICCALL_MembershipProxy_moreApps();
