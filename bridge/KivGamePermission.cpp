/*
 * Asks the host for a runtime permission and routes the answer back to the handler that asked. A
 * request is stored in _requests under its id, then sent to the host; the answer comes in through
 * the exported Java_ function, moves to the engine thread and takes the request out again. The id
 * is the only link between the two halves, so it must be unused when a request starts. Taking the
 * entry on an answer or a failed send frees the id for another request.
 */
#include "bridge/KivGamePermission.h"

#include "engine/base/EngineThread.h"

#include <jni.h>

#include "base/Log.h"
#include "bridge/HostStaticCall.h"

namespace {

constexpr const char* kTag = "KivGamePermission";
constexpr const char* kClassPath = "wimblet/KivGamePermission";

}  // namespace

bool STATICCALL_KivGamePermission_requestPermission(int requestId, int type, const char* text, bool flag) {
    HostStaticCall call(kTag);
    // The && skips the call when the method lookup fails, so true needs both steps to succeed.
    // requestPermission() relies on this result to decide whether the request stays pending.
    return call.beginWithEngineLookup(kClassPath, "requestPermission", "(IILjava/lang/String;Z)V") &&
           call.callVoid(requestId, type, text, flag);
}

KivGamePermission* KivGamePermission::sharedInstance() {
    static KivGamePermission* instance = new KivGamePermission();
    return instance;
}

void KivGamePermission::requestPermission(KivRequestPermissionParam param) {
    // While id 7 is pending, a second request with id 7 ends here: its handler is not stored and
    // hears nothing, even if it differs from the first.
    if (_requests.contains(param.requestId)) {
        glanport::log(glanport::LogPriority::Debug, kTag, "Request %d is already pending", param.requestId);
        return;
    }
    // Copied out before param is moved into the map. The copies also keep text.c_str() valid
    // during the host call if an immediate answer removes the stored entry.
    const int32_t requestId = param.requestId;
    const int type = static_cast<int>(param.type);
    const std::string text = param.text;
    const bool flag = param.flag;
    // Stored before the call, so an answer the host gives at once still finds its request.
    _requests.add(requestId, std::move(param));
    if (!STATICCALL_KivGamePermission_requestPermission(requestId, type, text.c_str(), flag)) {
        // No answer can come for a request the host never received; kept, it would turn away every later
        // request under its id for the rest of the process.
        _requests.take(requestId);
        glanport::log(glanport::LogPriority::Debug, kTag, "Request %d did not reach the host and was dropped",
                      requestId);
    }
}

void KivGamePermission::removeCallbacks(KivGamePermissionHandler* handler) {
    if (handler) {
        _requests.removeCallbacks(handler);
    }
}

// False right after requestPermission() can mean that the host was not reached or that the answer
// has already been handled.
bool KivGamePermission::isPending(int requestId) const {
    return _requests.contains(requestId);
}

void KivGamePermission::onRequestPermissionResult(int requestId, bool granted, bool second) {
    // The entry leaves the map before the handler runs, so the handler may start a new request
    // under the same id from inside its callback, and a repeated answer finds nothing. A request
    // with a null handler is used up silently.
    auto request = _requests.take(requestId);
    if (!request) {
        glanport::log(glanport::LogPriority::Debug, kTag, "Answer for unknown request %d ignored", requestId);
        return;
    }
    if (KivGamePermissionHandler* handler = request->handler) {
        handler->onRequestPermissionResult(*request, granted, second);
    }
}

extern "C" JNIEXPORT void JNICALL Java_wimblet_KivGamePermission_nativeRequestPermissionResult(
    JNIEnv*, jclass, jint requestId, jboolean granted, jboolean second) {
    glanport::EngineThread::runOrPost(
        "KivGamePermission result",
        [requestId, isGranted = granted != JNI_FALSE, isSecond = second != JNI_FALSE] {
            KivGamePermission::sharedInstance()->onRequestPermissionResult(requestId, isGranted, isSecond);
        });
}
