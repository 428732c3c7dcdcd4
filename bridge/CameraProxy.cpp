/*
 * Sends camera requests to static methods of one Java host class and brings that class's native
 * callbacks back to the current handler. Each request goes through a STATICCALL_ function that
 * keeps its own method site and makes one void call, so the caller does not learn whether the host
 * was reached. Callbacks copy their Java strings first, hand the work to EngineThread and look up
 * the handler only when that work runs.
 */
#include "bridge/CameraProxy.h"

#include <jni.h>

#include <string>

#include "bridge/HostStaticCall.h"
#include "engine/base/EngineThread.h"
#include "engine/jni/JavaStrings.h"

namespace {

constexpr const char* kTag = "CameraProxy";
constexpr const char* kClassPath = "wimblet/common/CameraProxy";

// Makes a new call object per request. Its constructor takes the current thread's JNIEnv and
// resolves the method, so the result is used at once and not kept or passed to another thread.
HostStaticCall hostCall(HostMethodSite& site) {
    return HostStaticCall(kTag, site);
}

// Asked inside the posted work, not when the host calls in: if the handler is replaced in between,
// the new one gets the event.
CameraProxyHandler* currentHandler() {
    return CameraProxy::sharedInstance()->getHandler();
}

}  // namespace

void STATICCALL_CameraProxy_initCamera(float x, float y, float width, float height, bool flag) {
    // The four floats and the bool must keep these exact types. A double argument would make
    // "(DFFFZ)V", which does not match, and the call would be refused.
    static HostMethodSite site(kClassPath, "initCamera", "(FFFFZ)V");
    hostCall(site).callVoid(x, y, width, height, flag);
}

void STATICCALL_CameraProxy_startCamera() {
    static HostMethodSite site(kClassPath, "startCamera", "()V");
    hostCall(site).callVoid();
}

void STATICCALL_CameraProxy_endCamera() {
    static HostMethodSite site(kClassPath, "endCamera", "()V");
    hostCall(site).callVoid();
}

void STATICCALL_CameraProxy_switchFace() {
    static HostMethodSite site(kClassPath, "switchFace", "()V");
    hostCall(site).callVoid();
}

void STATICCALL_CameraProxy_capture(const char* path) {
    static HostMethodSite site(kClassPath, "capture", "(Ljava/lang/String;)V");
    hostCall(site).callVoid(path ? path : "");
}

void STATICCALL_CameraProxy_registerToPhotoAlbum(const char* first, const char* second) {
    static HostMethodSite site(kClassPath, "registerToPhotoAlbum", "(Ljava/lang/String;Ljava/lang/String;)V");
    // Null texts are not replaced here as they are in capture; the argument code takes a null
    // pointer without marking the call as failed.
    hostCall(site).callVoid(first, second);
}

CameraProxy* CameraProxy::sharedInstance() {
    // Allocated once and not deleted, so a callback that comes while static objects are being
    // destroyed still finds it.
    static CameraProxy* instance = new CameraProxy();
    return instance;
}

void CameraProxy::setHandler(CameraProxyHandler* handler) {
    _handler.set(handler);
}

CameraProxyHandler* CameraProxy::getHandler() const {
    return _handler.get();
}

void CameraProxy::initCamera(CameraProxyInitParam param) {
    // All four numbers are floats, so the signature check cannot notice two of them swapped; keep
    // the order x, y, width, height.
    STATICCALL_CameraProxy_initCamera(param.x, param.y, param.width, param.height, param.flag);
}

void CameraProxy::startCamera() {
    STATICCALL_CameraProxy_startCamera();
}

void CameraProxy::endCamera() {
    STATICCALL_CameraProxy_endCamera();
}

void CameraProxy::switchFace() {
    STATICCALL_CameraProxy_switchFace();
}

void CameraProxy::capture(const char* path) {
    STATICCALL_CameraProxy_capture(path);
}

void CameraProxy::registerToPhotoAlbum(const char* first, const char* second) {
    STATICCALL_CameraProxy_registerToPhotoAlbum(first, second);
}

extern "C" JNIEXPORT void JNICALL Java_wimblet_common_CameraProxy_nativeNotifyOnCameraProxyState(JNIEnv*,
                                                                                                 jclass,
                                                                                                 jint state) {
    // state is captured by value because the native call may already have returned when the lambda
    // runs.
    glanport::EngineThread::runOrPost("CameraProxy state", [state] {
        if (CameraProxyHandler* handler = currentHandler()) {
            handler->onCameraProxyState(state);
        }
    });
}

extern "C" JNIEXPORT void JNICALL Java_wimblet_common_CameraProxy_nativeNotifyOnCameraProxyCaptureComplete(
    JNIEnv* env, jclass, jstring request, jboolean ok, jstring savedPath) {
    // A jstring argument is a local reference, valid only on this thread and until this function
    // returns, so both texts are copied before the hand-over.
    const std::string requestText = glanport::JavaStrings::toUtf8(env, request);
    const std::string pathText = glanport::JavaStrings::toUtf8(env, savedPath);
    glanport::EngineThread::runOrPost(
        "CameraProxy capture", [requestText, pathText, saved = ok != JNI_FALSE] {
            if (CameraProxyHandler* handler = currentHandler()) {
                // The pointers lead into the lambda's own copies, which end with it.
                handler->onCameraProxyCaptureComplete(requestText.c_str(), saved, pathText.c_str());
            }
        });
}

extern "C" JNIEXPORT void JNICALL
Java_wimblet_common_CameraProxy_nativeNotifyOnCameraProxyRegisterPhotoAlbumComplete(JNIEnv* env, jclass,
                                                                                    jstring path,
                                                                                    jint result) {
    const std::string pathText = glanport::JavaStrings::toUtf8(env, path);
    // The number is handed on as the host gave it; only the path needs converting.
    glanport::EngineThread::runOrPost("CameraProxy photo album", [pathText, result] {
        if (CameraProxyHandler* handler = currentHandler()) {
            handler->onCameraProxyRegisterPhotoAlbumComplete(pathText.c_str(), result);
        }
    });
}
