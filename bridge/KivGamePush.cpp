#include "bridge/KivGamePush.h"

#include "bridge/HostStaticCall.h"

namespace {

constexpr const char* kTag = "KivGamePush";
constexpr const char* kClassPath = "wimblet/KivGamePush";

HostStaticCall hostCall(const char* method, const char* signature) {
    return HostStaticCall(kTag, kClassPath, method, signature);
}

}  // namespace

void STATICCALL_KivGamePush_setBadgeCnt(int count) {
    hostCall("setBadgeCnt", "(I)V").callVoid(count);
}

void STATICCALL_KivGamePush_registerServiceAtFirstTime() {
    hostCall("registerServiceAtFirstTime", "()V").callVoid();
}

void STATICCALL_KivGamePush_registerPush() {
    hostCall("registerPush", "()V").callVoid();
}

void STATICCALL_KivGamePush_unregisterPush() {
    hostCall("unregisterPush", "()V").callVoid();
}

KivGamePush* KivGamePush::sharedInstance() {
    static KivGamePush* instance = new KivGamePush();
    return instance;
}

void KivGamePush::setBadgeNumber(int count) {
    STATICCALL_KivGamePush_setBadgeCnt(count);
}

void KivGamePush::clearBadgeNumber() {
    STATICCALL_KivGamePush_setBadgeCnt(0);
}

void KivGamePush::registerServiceAtFirstTime() {
    STATICCALL_KivGamePush_registerServiceAtFirstTime();
}

void KivGamePush::registerService() {
    STATICCALL_KivGamePush_registerPush();
}

void KivGamePush::unregisterService() {
    STATICCALL_KivGamePush_unregisterPush();
}
