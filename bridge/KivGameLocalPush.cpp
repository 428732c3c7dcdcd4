#include "bridge/KivGameLocalPush.h"

#include "bridge/HostStaticCall.h"

namespace {

constexpr const char* kTag = "KivGameLocalPush";
constexpr const char* kClassPath = "wimblet/KivGameLocalPush";

HostStaticCall hostCall(const char* method, const char* signature) {
    return HostStaticCall(kTag, kClassPath, method, signature);
}

}  // namespace

void STATICCALL_KivGameLocalPush_addLocalPush(const char* key, const char* time, const char* message,
                                              int kind, const char* extra) {
    hostCall("addLocalPush", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V")
        .callVoid(key, time, message, kind, extra);
}

void STATICCALL_KivGameLocalPush_removeLocalPush(const char* key) {
    hostCall("removeLocalPush", "(Ljava/lang/String;)V").callVoid(key);
}

void STATICCALL_KivGameLocalPush_removeAllLocalPushes() {
    hostCall("removeAllLocalPushes", "()V").callVoid();
}

KivGameLocalPush* KivGameLocalPush::sharedInstance() {
    static KivGameLocalPush* instance = new KivGameLocalPush();
    return instance;
}

void KivGameLocalPush::addLocalPush(KivGameLocalPushItem& item) {
    STATICCALL_KivGameLocalPush_addLocalPush(item.key.c_str(), item.time.c_str(), item.message.c_str(),
                                             item.kind, item.extra.c_str());
}

void KivGameLocalPush::removeLocalPush(const char* key) {
    STATICCALL_KivGameLocalPush_removeLocalPush(key);
}

void KivGameLocalPush::removeAllLocalPushes() {
    STATICCALL_KivGameLocalPush_removeAllLocalPushes();
}
