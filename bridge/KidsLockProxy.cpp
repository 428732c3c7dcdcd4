/*
 * Sends a request for the parental gate to the host and brings the outcome back to the handler
 * that asked. Handler and reason wait in _pending under a sequence number, and only that number
 * crosses to the host. The answer enters through the native function below, moves to the engine
 * thread and takes its entry out of _pending there.
 */
#include "bridge/KidsLockProxy.h"

#include "engine/base/EngineThread.h"

#include <jni.h>

#include "bridge/HostStaticCall.h"

namespace {

constexpr const char* kTag = "KidsLockProxy";
constexpr const char* kClassPath = "wimblet/common/KidsLockProxy";

}  // namespace

void STATICCALL_KidsLockProxy_showKidsLock(int seq) {
    static HostMethodSite site(kClassPath, "showKidsLock", "(I)V");
    HostStaticCall(kTag, site).callVoid(seq);
}

KidsLockProxy* KidsLockProxy::sharedInstance() {
    static KidsLockProxy* instance = new KidsLockProxy();
    return instance;
}

void KidsLockProxy::showKidsLock(std::string reason, KidsLockProxyHandler* handler) {
    // The argument is evaluated first, so the entry is in _pending before the host learns the
    // number and can answer it.
    STATICCALL_KidsLockProxy_showKidsLock(registerHandler(handler, std::move(reason)));
}

int KidsLockProxy::registerHandler(KidsLockProxyHandler* handler, std::string reason) {
    return _pending.add(handler, std::move(reason));
}

KidsLockProxySeqId2Info KidsLockProxy::getSeqId2Info(int seq, bool take) {
    // Taking moves the reason out of the removed entry; the other path copies it, because the
    // entry stays.
    if (take) {
        auto entry = _pending.take(seq);
        return entry ? KidsLockProxySeqId2Info{entry->handler, std::move(entry->value)}
                     : KidsLockProxySeqId2Info{};
    }
    const auto* entry = _pending.find(seq);
    return entry ? KidsLockProxySeqId2Info{entry->handler, entry->value} : KidsLockProxySeqId2Info{};
}

void KidsLockProxy::removeCallbacks(KidsLockProxyHandler* handler) {
    _pending.removeCallbacks(handler);
}

void KidsLockProxy::sendKidsLockResult(int seq, bool passed) {
    // The entry is gone before the handler runs, so a second outcome for seq finds a null handler
    // and is dropped.
    KidsLockProxySeqId2Info info = getSeqId2Info(seq, true);
    if (info.handler) {
        info.handler->onKidsLockProxy_OnKidsLockResult(passed, std::move(info.reason));
    }
}

extern "C" JNIEXPORT void JNICALL Java_wimblet_common_KidsLockProxy_nativeSendKidsLockResult(JNIEnv*, jclass,
                                                                                             jboolean passed,
                                                                                             jint seq) {
    glanport::EngineThread::runOrPost("KidsLockProxy result", [seq, pass = passed != JNI_FALSE] {
        KidsLockProxy::sharedInstance()->sendKidsLockResult(seq, pass);
    });
}
