/*
 * Forwards badge and push registration requests to static methods of the host class. Nothing is
 * remembered on this side, neither the badge count nor whether push is registered, and the results
 * of the calls are dropped, so a caller does not learn whether the host was reached.
 */
#include "bridge/KivGamePush.h"

#include "bridge/HostStaticCall.h"

namespace {

constexpr const char* kTag = "KivGamePush";
constexpr const char* kClassPath = "wimblet/KivGamePush";

HostStaticCall hostCall(HostMethodSite& site) {
    return HostStaticCall(kTag, site);
}

}  // namespace

void STATICCALL_KivGamePush_setBadgeCnt(int count) {
    // The "(I)V" signature stands for one int and no result. The count is passed on without a
    // range check.
    static HostMethodSite site(kClassPath, "setBadgeCnt", "(I)V");
    hostCall(site).callVoid(count);
}

void STATICCALL_KivGamePush_registerServiceAtFirstTime() {
    static HostMethodSite site(kClassPath, "registerServiceAtFirstTime", "()V");
    hostCall(site).callVoid();
}

void STATICCALL_KivGamePush_registerPush() {
    static HostMethodSite site(kClassPath, "registerPush", "()V");
    hostCall(site).callVoid();
}

void STATICCALL_KivGamePush_unregisterPush() {
    static HostMethodSite site(kClassPath, "unregisterPush", "()V");
    hostCall(site).callVoid();
}

KivGamePush* KivGamePush::sharedInstance() {
    static KivGamePush* instance = new KivGamePush();
    return instance;
}

void KivGamePush::setBadgeNumber(int count) {
    STATICCALL_KivGamePush_setBadgeCnt(count);
}

void KivGamePush::clearBadgeNumber() {
    // There is no separate host method for clearing; a count of 0 is sent the same way as any
    // other, so a change to setBadgeCnt affects both.
    STATICCALL_KivGamePush_setBadgeCnt(0);
}

void KivGamePush::registerServiceAtFirstTime() {
    STATICCALL_KivGamePush_registerServiceAtFirstTime();
}

// The host's name for this step is registerPush, which is a different Java method from
// registerServiceAtFirstTime; this side does not enforce an order between them.
void KivGamePush::registerService() {
    STATICCALL_KivGamePush_registerPush();
}

void KivGamePush::unregisterService() {
    STATICCALL_KivGamePush_unregisterPush();
}
