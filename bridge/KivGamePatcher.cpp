/*
 * Carries calls both ways between the engine and the host's patcher. Going out, a KivGamePatcher
 * method hands its arguments to the free function of the same name ending in JNI, which makes one
 * static Java call and returns its result. Coming in, the exported Java_ functions turn JNI values
 * into C++ ones and call the singleton on the engine thread, and the singleton passes the event to
 * the handler held in _handler. The handler has to be set before the host's events arrive, since
 * an event without one is not kept for later.
 */
#include "bridge/KivGamePatcher.h"

#include <jni.h>

#include "bridge/HostStaticCall.h"
#include "engine/base/EngineThread.h"
#include "engine/jni/JavaStrings.h"

namespace {

constexpr const char* kTag = "KivGamePatcher";
constexpr const char* kClassPath = "wimblet/KivGamePatcher";
constexpr const char* kUrlToStringSignature = "(Ljava/lang/String;)Ljava/lang/String;";

// The site is taken by non-const reference because each caller below owns it as a function-local
// static: it is constructed at that function's first call and the same object serves every later
// one.
HostStaticCall hostCall(HostMethodSite& site) {
    return HostStaticCall(kTag, site);
}

}  // namespace

void initPatcherJNI(const char* contentServiceId, const char* storeId) {
    // A JNI signature lists the parameter types in parentheses and then the return type, here two
    // Strings and V for void. The arguments of the call must match it in number, order and type,
    // so a change to the Java method has to be repeated in both places.
    static HostMethodSite site(kClassPath, "initPatcher", "(Ljava/lang/String;Ljava/lang/String;)V");
    hostCall(site).callVoid(contentServiceId, storeId);
}

std::string getListConfigJNI() {
    static HostMethodSite site(kClassPath, "getListConfig", "()Ljava/lang/String;");
    return hostCall(site).callString();
}

std::string getPatchFilePathJNI(const char* url) {
    static HostMethodSite site(kClassPath, "getPatchFilePath", kUrlToStringSignature);
    return hostCall(site).callString(url);
}

bool isPatchFileExistJNI(const char* url) {
    static HostMethodSite site(kClassPath, "isPatchFileExist", "(Ljava/lang/String;)Z");
    return hostCall(site).callBool(url);
}

std::string calcMD5JNI(const char* path) {
    static HostMethodSite site(kClassPath, "calcMD5", kUrlToStringSignature);
    return hostCall(site).callString(path);
}

std::string getTextDataFromUrlJNI(const char* url) {
    static HostMethodSite site(kClassPath, "getTextDataFromUrl", kUrlToStringSignature);
    return hostCall(site).callString(url);
}

void showEventsJNI() {
    static HostMethodSite site(kClassPath, "showEvents", "()V");
    hostCall(site).callVoid();
}

void setStartWithoutVersionInfoJNI(bool on) {
    static HostMethodSite site(kClassPath, "setStartWithoutVersionInfo", "(Z)V");
    hostCall(site).callVoid(on);
}

KivGamePatcher* KivGamePatcher::sharedInstance() {
    // Created on first use, which C++ guards against two threads arriving together, and not
    // deleted here, so the pointer can be used without regard to the order of static destruction.
    static KivGamePatcher* instance = new KivGamePatcher();
    return instance;
}

void KivGamePatcher::setHandlerImpl(KivGamePatcherHandler* handler) {
    _handler.set(handler);
}

KivGamePatcherHandler* KivGamePatcher::getHandler() const {
    return _handler.get();
}

void KivGamePatcher::initPatcher(const char* contentServiceId, const char* storeId) {
    initPatcherJNI(contentServiceId, storeId);
}

std::string KivGamePatcher::getListConfig() {
    return getListConfigJNI();
}

std::string KivGamePatcher::getPatchFilePath(const char* url) {
    return getPatchFilePathJNI(url);
}

bool KivGamePatcher::isPatchFileExist(const char* url) {
    return isPatchFileExistJNI(url);
}

std::string KivGamePatcher::calcMD5(const char* path) {
    return calcMD5JNI(path);
}

std::string KivGamePatcher::getTextDataFromUrl(const char* url) {
    return getTextDataFromUrlJNI(url);
}

void KivGamePatcher::showEvents() {
    showEventsJNI();
}

void KivGamePatcher::setStartWithoutVersionInfo(bool on) {
    setStartWithoutVersionInfoJNI(on);
}

std::string KivGamePatcher::onCheckToBeUpdatedFile(const char* list) {
    KivGamePatcherHandler* handler = _handler.get();
    if (!handler) {
        return std::string();
    }
    // Null becomes "" in both directions, so the handler gets a valid C string and the result is
    // never built from a null pointer. The answer is copied into the returned string, so nothing
    // here reads the handler's buffer after the return.
    const char* answer = handler->onKivPatcherCheckToBeUpdatedFile(list ? list : "");
    return answer ? answer : "";
}

void KivGamePatcher::onEventPopupClosed(bool closed) {
    if (KivGamePatcherHandler* handler = _handler.get()) {
        handler->onKivPatcherEventPopupClosed(closed);
    }
}

void KivGamePatcher::onPatchComplete() {
    if (KivGamePatcherHandler* handler = _handler.get()) {
        handler->onKivPatcherPatchComplete();
    }
}

void KivGamePatcher::onNotiDownloadStatus(int done, int total) {
    if (KivGamePatcherHandler* handler = _handler.get()) {
        handler->onKivPatcherDownloadStatus(percentOf(done, total));
    }
}

float KivGamePatcher::percentOf(int done, int total) {
    if (total == 0) {
        return 100.0f;
    }
    // Both counts become float before the division, because in int arithmetic 3 / 4 would be 0.
    // With done 3 and total 4 this gives 0.75 * 100 = 75. The result is not clamped: done 5 of
    // total 4 gives 125.
    return static_cast<float>(done) / static_cast<float>(total) * 100.0f;
}

extern "C" JNIEXPORT jstring JNICALL Java_wimblet_KivGamePatcher_onCheckToBeUpdatedFile(JNIEnv* env, jclass,
                                                                                        jstring list) {
    // The host waits for the answer, so this call cannot wait for the next frame: from another thread it is
    // refused with no files to fetch (the host's patcher asks on the engine thread's queue).
    if (!glanport::EngineThread::isCurrent()) {
        return glanport::JavaStrings::newString(env, std::string_view());
    }
    // The named string keeps the bytes behind c_str() alive until the handler has answered.
    const std::string listText = glanport::JavaStrings::toUtf8(env, list);
    const std::string answer = KivGamePatcher::sharedInstance()->onCheckToBeUpdatedFile(listText.c_str());
    return glanport::JavaStrings::newString(env, std::string_view(answer));
}

// The JVM binds this function by its name, built from package, class and method, so neither side
// can be renamed alone.
extern "C" JNIEXPORT void JNICALL Java_wimblet_KivGamePatcher_onEventPopupClosed(JNIEnv*, jclass,
                                                                                 jboolean closed) {
    // The lambda holds a plain bool and no JNIEnv, because it may run after this native method has
    // returned or on another thread, where that env is not valid.
    glanport::EngineThread::runOrPost("KivGamePatcher event popup", [wasClosed = closed != JNI_FALSE] {
        KivGamePatcher::sharedInstance()->onEventPopupClosed(wasClosed);
    });
}

extern "C" JNIEXPORT void JNICALL Java_wimblet_KivGamePatcher_onPatchComplete(JNIEnv*, jclass) {
    glanport::EngineThread::runOrPost("KivGamePatcher complete",
                                      [] { KivGamePatcher::sharedInstance()->onPatchComplete(); });
}

extern "C" JNIEXPORT void JNICALL Java_wimblet_KivGamePatcher_onNotiDownloadStatus(JNIEnv*, jclass, jint done,
                                                                                   jint total) {
    glanport::EngineThread::runOrPost("KivGamePatcher status", [done, total] {
        KivGamePatcher::sharedInstance()->onNotiDownloadStatus(done, total);
    });
}
