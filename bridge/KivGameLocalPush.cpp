/*
 * Hands local notifications to the host: adding one, removing one by key, or removing them all.
 * The member functions unpack their arguments for the free functions, which each keep a static
 * call site. Nothing is stored here and no result comes back, so a failed call shows only in the
 * log.
 */
#include "bridge/KivGameLocalPush.h"

#include "bridge/HostStaticCall.h"

namespace {

constexpr const char* kTag = "KivGameLocalPush";
constexpr const char* kClassPath = "wimblet/KivGameLocalPush";

HostStaticCall hostCall(HostMethodSite& site) {
    return HostStaticCall(kTag, site);
}

}  // namespace

void STATICCALL_KivGameLocalPush_addLocalPush(const char* key, const char* time, const char* message,
                                              int kind, const char* extra) {
    static HostMethodSite site(
        kClassPath, "addLocalPush",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V");
    // The order must follow the signature by hand: the check before the call compares types only,
    // so two swapped strings would pass unnoticed.
    hostCall(site).callVoid(key, time, message, kind, extra);
}

void STATICCALL_KivGameLocalPush_removeLocalPush(const char* key) {
    static HostMethodSite site(kClassPath, "removeLocalPush", "(Ljava/lang/String;)V");
    hostCall(site).callVoid(key);
}

void STATICCALL_KivGameLocalPush_removeAllLocalPushes() {
    static HostMethodSite site(kClassPath, "removeAllLocalPushes", "()V");
    hostCall(site).callVoid();
}

KivGameLocalPush* KivGameLocalPush::sharedInstance() {
    static KivGameLocalPush* instance = new KivGameLocalPush();
    return instance;
}

void KivGameLocalPush::addLocalPush(KivGameLocalPushItem& item) {
    // The pointers reach into item, which outlives the call because the host call finishes before
    // this returns.
    STATICCALL_KivGameLocalPush_addLocalPush(item.key.c_str(), item.time.c_str(), item.message.c_str(),
                                             item.kind, item.extra.c_str());
}

void KivGameLocalPush::removeLocalPush(const char* key) {
    STATICCALL_KivGameLocalPush_removeLocalPush(key);
}

void KivGameLocalPush::removeAllLocalPushes() {
    STATICCALL_KivGameLocalPush_removeAllLocalPushes();
}
