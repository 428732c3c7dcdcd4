/*
 * Connects the app to the host's account service and information pages in both directions.
 * Outgoing requests pass from a member function through a STATICCALL function to a static Java
 * method, and none of them returns a result. Answers come back separately through the two native
 * entry points at the end, which move the work to the engine thread before touching the shared
 * instance. There a result is passed on to the registered handlers, while an availability report
 * just updates a flag.
 */
#include "bridge/MembershipProxy.h"

#include <jni.h>

#include "base/Log.h"
#include "bridge/HostStaticCall.h"
#include "engine/base/EngineThread.h"
#include "engine/jni/JavaStrings.h"

namespace {

constexpr const char* kTag = "MembershipProxy";
constexpr const char* kClassPath = "wimblet/common/MembershipProxy";

// Shared by the page and account calls that take no argument. A site passed here must have the
// signature "()V", because callVoid() is given nothing to pass on.
void callPage(HostMethodSite& site) {
    HostStaticCall(kTag, site).callVoid();
}

}  // namespace

void STATICCALL_MembershipProxy_openServiceAgree1() {
    // The site is a function-local static: it is built on the first call and the same object
    // serves later ones. The functions below follow the same pattern, each with its own site.
    static HostMethodSite site(kClassPath, "openServiceAgree1", "()V");
    callPage(site);
}
void STATICCALL_MembershipProxy_openServiceAgree2() {
    static HostMethodSite site(kClassPath, "openServiceAgree2", "()V");
    callPage(site);
}
void STATICCALL_MembershipProxy_openServiceAgree3() {
    static HostMethodSite site(kClassPath, "openServiceAgree3", "()V");
    callPage(site);
}
void STATICCALL_MembershipProxy_privacyKo() {
    static HostMethodSite site(kClassPath, "privacyKo", "()V");
    callPage(site);
}
void STATICCALL_MembershipProxy_privacyEn() {
    static HostMethodSite site(kClassPath, "privacyEn", "()V");
    callPage(site);
}
void STATICCALL_MembershipProxy_openSourceLicense() {
    static HostMethodSite site(kClassPath, "openSourceLicense", "()V");
    callPage(site);
}
void STATICCALL_MembershipProxy_termsAndConditions() {
    static HostMethodSite site(kClassPath, "termsAndConditions", "()V");
    callPage(site);
}
void STATICCALL_MembershipProxy_signUp() {
    static HostMethodSite site(kClassPath, "signUp", "()V");
    callPage(site);
}
void STATICCALL_MembershipProxy_signIn() {
    static HostMethodSite site(kClassPath, "signIn", "()V");
    callPage(site);
}
void STATICCALL_MembershipProxy_signOut() {
    static HostMethodSite site(kClassPath, "signOut", "()V");
    callPage(site);
}
void STATICCALL_MembershipProxy_myInfo() {
    static HostMethodSite site(kClassPath, "myInfo", "()V");
    callPage(site);
}
void STATICCALL_MembershipProxy_checkAuthorized() {
    static HostMethodSite site(kClassPath, "checkAuthorized", "()V");
    callPage(site);
}
void STATICCALL_MembershipProxy_moreApps() {
    static HostMethodSite site(kClassPath, "moreApps", "()V");
    callPage(site);
}

void STATICCALL_MembershipProxy_openWebPage(const char* url) {
    // The signature has to match what callVoid() is given, here one string and no return value, so
    // this call cannot go through callPage().
    static HostMethodSite site(kClassPath, "openWebPage", "(Ljava/lang/String;)V");
    HostStaticCall(kTag, site).callVoid(url);
}

MembershipProxy* MembershipProxy::sharedInstance() {
    // Allocated once and never deleted, so no destructor runs at exit and the pointer stays usable
    // until the process ends.
    static MembershipProxy* instance = new MembershipProxy();
    return instance;
}

// Takes a bare pointer that later results are delivered to, so a screen has to call
// removeHandler() before it is destroyed.
void MembershipProxy::addHandler(MembershipProxyHandler* handler) {
    _handlers.add(handler);
}

void MembershipProxy::removeHandler(MembershipProxyHandler* handler) {
    _handlers.remove(handler);
}

void MembershipProxy::serviceAgree1() {
    STATICCALL_MembershipProxy_openServiceAgree1();
}
void MembershipProxy::serviceAgree2() {
    STATICCALL_MembershipProxy_openServiceAgree2();
}
void MembershipProxy::serviceAgree3() {
    STATICCALL_MembershipProxy_openServiceAgree3();
}
void MembershipProxy::privacyKo() {
    STATICCALL_MembershipProxy_privacyKo();
}
void MembershipProxy::privacyEn() {
    STATICCALL_MembershipProxy_privacyEn();
}
void MembershipProxy::openSourceLicense() {
    STATICCALL_MembershipProxy_openSourceLicense();
}
void MembershipProxy::termsAndConditions() {
    STATICCALL_MembershipProxy_termsAndConditions();
}
void MembershipProxy::openWebPage(const char* url) {
    STATICCALL_MembershipProxy_openWebPage(url);
}
void MembershipProxy::signUp() {
    STATICCALL_MembershipProxy_signUp();
}
void MembershipProxy::signIn() {
    STATICCALL_MembershipProxy_signIn();
}
void MembershipProxy::signOut() {
    STATICCALL_MembershipProxy_signOut();
}
void MembershipProxy::myInfo() {
    STATICCALL_MembershipProxy_myInfo();
}
// Returns before there is an answer to read. When the host answers, it calls
// nativeSendMembershipResult with type 1, which reaches the handlers through
// sendMembershipResult().
void MembershipProxy::checkAuthorized() {
    STATICCALL_MembershipProxy_checkAuthorized();
}
void MembershipProxy::moreApps() {
    STATICCALL_MembershipProxy_moreApps();
}

void MembershipProxy::progress(bool) {}

bool MembershipProxy::isServiceAvailable() const {
    return _serviceAvailable;
}

// Changes the flag without telling the handlers, so a screen that depends on it has to ask
// isServiceAvailable() again.
void MembershipProxy::setServiceAvailable(bool available) {
    _serviceAvailable = available;
}

// Does not check the type; the native entry point does that before calling. Handlers take the text
// by value, so one that modifies its string does not affect the next.
void MembershipProxy::sendMembershipResult(MembershipProxyHandler::RequestType type, const std::string& text,
                                           bool ok) {
    _handlers.forEach([&](MembershipProxyHandler* handler) {
        handler->onMembershipProxy_OnMembershipResult(type, text, ok);
    });
}

// Tests a range, not the named values: 1 and 5 pass, and so do 2 to 4, which have no enumerator,
// while 0 and 6 fail. Adding a type above 5 means moving Last.
bool MembershipProxy::isKnownRequestType(int type) {
    return type >= static_cast<int>(MembershipProxyHandler::RequestType::CheckAuthorized) &&
           type <= static_cast<int>(MembershipProxyHandler::RequestType::Last);
}

extern "C" JNIEXPORT void JNICALL Java_wimblet_common_MembershipProxy_nativeSendMembershipResult(
    JNIEnv* env, jclass, jint type, jstring text, jboolean ok) {
    // The text is converted while the lambda is being built, still on the calling thread: env
    // belongs to that thread, and the jstring reference ends when this function returns. The job
    // then owns an ordinary string.
    glanport::EngineThread::runOrPost(
        "MembershipProxy result",
        [type, answer = glanport::JavaStrings::toUtf8(env, text), succeeded = ok != JNI_FALSE] {
            if (!MembershipProxy::isKnownRequestType(type)) {
                glanport::log(glanport::LogPriority::Debug, kTag, "Result of unknown request type %d ignored",
                              type);
                return;
            }
            // The cast is well defined even for 2 to 4, since the enum has a fixed underlying
            // type. Handlers must therefore expect values that match no enumerator.
            MembershipProxy::sharedInstance()->sendMembershipResult(
                static_cast<MembershipProxyHandler::RequestType>(type), answer, succeeded);
        });
}

extern "C" JNIEXPORT void JNICALL
Java_wimblet_common_MembershipProxy_nativeSetServiceAvailable(JNIEnv*, jclass, jboolean available) {
    // The jboolean becomes a bool before the job is made, so any non-zero value counts as
    // available and the job needs nothing from the VM.
    glanport::EngineThread::runOrPost("MembershipProxy availability", [isAvailable = available != JNI_FALSE] {
        MembershipProxy::sharedInstance()->setServiceAvailable(isAvailable);
    });
}
