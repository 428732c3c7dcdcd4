/*
 * Carries key/value texts between the engine and the host. Outgoing pairs become one static call;
 * incoming pairs are copied out of Java, handed to EngineThread and then told to every handler in
 * the set.
 */
#include "bridge/HostClientProxy.h"

#include <jni.h>

#include <string>

#include "bridge/HostStaticCall.h"
#include "engine/base/EngineThread.h"
#include "engine/jni/JavaStrings.h"

namespace {

constexpr const char* kTag = "HostClientProxy";
constexpr const char* kClassPath = "wimblet/common/HostClientProxy";

}  // namespace

void STATICCALL_sendMessageToHost(const char* key, const char* value) {
    static HostMethodSite site(kClassPath, "onMessageFromClient", "(Ljava/lang/String;Ljava/lang/String;)V");
    // Both pointers go on unchanged; unlike the incoming direction, null is not turned into ""
    // here.
    HostStaticCall(kTag, site).callVoid(key, value);
}

HostClientProxy* HostClientProxy::sharedInstance() {
    static HostClientProxy* instance = new HostClientProxy();
    return instance;
}

void HostClientProxy::addHandler(HostClientProxyHandler* handler) {
    _handlers.add(handler);
}

void HostClientProxy::removeHandler(HostClientProxyHandler* handler) {
    _handlers.remove(handler);
}

void HostClientProxy::sendMessageToHost(const char* key, const char* value) {
    STATICCALL_sendMessageToHost(key, value);
}

// Calls the handlers directly on the caller's thread. The native callback gets here through
// EngineThread, and engine code calling this itself must be on the thread its handlers expect.
void HostClientProxy::sendMessageToClient(const char* key, const char* value) {
    const char* safeKey = key ? key : "";
    const char* safeValue = value ? value : "";
    _handlers.forEach([&](HostClientProxyHandler* handler) {
        handler->onHostClientProxy_OnMessageFromHost(safeKey, safeValue);
    });
}

extern "C" JNIEXPORT void JNICALL Java_wimblet_common_HostClientProxy_nativeSendMessageToClient(
    JNIEnv* env, jclass, jstring key, jstring value) {
    // The Java strings may not be used after this function returns, so the lambda holds copies
    // that stay alive until all handlers have been told.
    const std::string keyText = glanport::JavaStrings::toUtf8(env, key);
    const std::string valueText = glanport::JavaStrings::toUtf8(env, value);
    glanport::EngineThread::runOrPost("HostClientProxy message", [keyText, valueText] {
        HostClientProxy::sharedInstance()->sendMessageToClient(keyText.c_str(), valueText.c_str());
    });
}
