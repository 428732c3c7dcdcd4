/*
 * Gives the engine access to the host's clock, device, app and network information and to a few
 * actions such as opening a web page. A KivGameUtils method forwards to its STATICCALL_ function,
 * which names the Java method and its signature and returns the converted result. No answer is
 * cached, so each use crosses into Java; a caller that needs a value every frame should keep it.
 * Times travel as strings or as seconds, and the strings are neither parsed nor checked here.
 */
#include "bridge/KivGameUtils.h"

#include "bridge/HostStaticCall.h"

namespace {

constexpr const char* kTag = "KivGameUtils";
constexpr const char* kClassPath = "wimblet/KivGameUtils";

// Builds a fresh call object for each use, while the site passed in is a static of the calling
// function and lasts between calls.
HostStaticCall hostCall(HostMethodSite& site) {
    return HostStaticCall(kTag, site);
}

}  // namespace

int STATICCALL_KivGameUtils_getTimeZoneOffsetInSec() {
    static HostMethodSite site(kClassPath, "getTimeZoneOffsetInSec", "()I");
    // No fallback is named here, unlike the numeric getters of KivGameProperty, so the value
    // returned for a failed call is the one HostStaticCall chooses.
    return hostCall(site).callInt();
}

std::string STATICCALL_KivGameUtils_getLocalTimeWithDelta(int seconds) {
    static HostMethodSite site(kClassPath, "getLocalTimeWithDelta", "(I)Ljava/lang/String;");
    return hostCall(site).callString(seconds);
}

std::string STATICCALL_KivGameUtils_getTimeWithDelta(const std::string& time, int seconds) {
    // The string comes first and the int second, as in the signature. The time has to be in a form
    // the host can read, since it goes over unchanged.
    static HostMethodSite site(kClassPath, "getTimeWithDelta", "(Ljava/lang/String;I)Ljava/lang/String;");
    return hostCall(site).callString(time, seconds);
}

std::string STATICCALL_KivGameUtils_convertTimeFrom1970Time(double seconds) {
    // D in the signature is a Java double, so seconds must stay a double up to the call; narrowing
    // it to int would lose fractions and limit it to 2147483647.
    static HostMethodSite site(kClassPath, "convertTimeFrom1970Time", "(D)Ljava/lang/String;");
    return hostCall(site).callString(seconds);
}

int STATICCALL_KivGameUtils_getElapsedTimeInSec(const std::string& from, const std::string& to) {
    // Both parameters are Strings, so swapping from and to still matches the signature and would
    // go unnoticed by the lookup. The int result can hold at most 2147483647 seconds, about 68
    // years.
    static HostMethodSite site(kClassPath, "getElapsedTimeInSec", "(Ljava/lang/String;Ljava/lang/String;)I");
    return hostCall(site).callInt(from, to);
}

double STATICCALL_KivGameUtils_timeFrom1970() {
    static HostMethodSite site(kClassPath, "timeFrom1970", "()D");
    return hostCall(site).callDouble();
}

int STATICCALL_KivGameUtils_getNetworkState() {
    // The number is the host's own code and is passed through untranslated, so callers depend on
    // the values the Java method returns.
    static HostMethodSite site(kClassPath, "getNetworkState", "()I");
    return hostCall(site).callInt();
}

void STATICCALL_KivGameUtils_terminateApp() {
    // Only the host is asked to end the app; nothing on this side is saved or shut down first, so
    // a caller must finish such work before calling.
    static HostMethodSite site(kClassPath, "terminateApp", "()V");
    hostCall(site).callVoid();
}

std::string STATICCALL_KivGameUtils_getAppVersion() {
    static HostMethodSite site(kClassPath, "getAppVersion", "()Ljava/lang/String;");
    return hostCall(site).callString();
}

bool STATICCALL_KivGameUtils_sendCSEmail(const char* first, const char* second, const char* third,
                                         bool flag) {
    // Three Strings and a boolean go in and a boolean comes out. The signature cannot tell the
    // strings apart, so their order has to be kept the same through the class method, this
    // function and the Java method.
    static HostMethodSite site(kClassPath, "sendCSEmail",
                               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)Z");
    return hostCall(site).callBool(first, second, third, flag);
}

std::string STATICCALL_KivGameUtils_getDevice() {
    static HostMethodSite site(kClassPath, "getDevice", "()Ljava/lang/String;");
    return hostCall(site).callString();
}

std::string STATICCALL_KivGameUtils_getOSVersion() {
    static HostMethodSite site(kClassPath, "getOSVersion", "()Ljava/lang/String;");
    return hostCall(site).callString();
}

std::string STATICCALL_KivGameUtils_getUniqueDeviceId() {
    // The id is asked for again on each call and not stored here, so this side does not ensure
    // that two calls give the same one.
    static HostMethodSite site(kClassPath, "getUniqueDeviceId", "()Ljava/lang/String;");
    return hostCall(site).callString();
}

void STATICCALL_KivGameUtils_openWebPage(const char* url) {
    // The url goes to the host as given, without encoding or completing it, and no result tells
    // the caller whether a page was opened.
    static HostMethodSite site(kClassPath, "openWebPage", "(Ljava/lang/String;)V");
    hostCall(site).callVoid(url);
}

bool STATICCALL_KivGameUtils_getIsTVMode() {
    static HostMethodSite site(kClassPath, "getIsTVMode", "()Z");
    return hostCall(site).callBool();
}

std::string STATICCALL_KivGameUtils_getCountryCode() {
    static HostMethodSite site(kClassPath, "getCountryCode", "()Ljava/lang/String;");
    return hostCall(site).callString();
}

KivGameUtils* KivGameUtils::sharedInstance() {
    static KivGameUtils* instance = new KivGameUtils();
    return instance;
}

int KivGameUtils::getTimeZoneOffsetInSec() {
    return STATICCALL_KivGameUtils_getTimeZoneOffsetInSec();
}

std::string KivGameUtils::getLocalTimeWithDelta(int seconds) {
    return STATICCALL_KivGameUtils_getLocalTimeWithDelta(seconds);
}

// The strings in this method and in getElapsedTimeInSec() are the callee's own copies, so the
// caller's strings cannot be changed by the call.
std::string KivGameUtils::getTimeWithDelta(std::string time, int seconds) {
    return STATICCALL_KivGameUtils_getTimeWithDelta(time, seconds);
}

std::string KivGameUtils::convertTimeFrom1970Time(double seconds) {
    return STATICCALL_KivGameUtils_convertTimeFrom1970Time(seconds);
}

int KivGameUtils::getElapsedTimeInSec(std::string from, std::string to) {
    return STATICCALL_KivGameUtils_getElapsedTimeInSec(from, to);
}

double KivGameUtils::timeFrom1970() {
    return STATICCALL_KivGameUtils_timeFrom1970();
}

int KivGameUtils::getNetworkState() {
    return STATICCALL_KivGameUtils_getNetworkState();
}

void KivGameUtils::terminateApp() {
    STATICCALL_KivGameUtils_terminateApp();
}

std::string KivGameUtils::getAppVersion() {
    return STATICCALL_KivGameUtils_getAppVersion();
}

bool KivGameUtils::sendCSEmail(const char* first, const char* second, const char* third, bool flag) {
    return STATICCALL_KivGameUtils_sendCSEmail(first, second, third, flag);
}

std::string KivGameUtils::getDevice() {
    return STATICCALL_KivGameUtils_getDevice();
}

std::string KivGameUtils::getOSVersion() {
    return STATICCALL_KivGameUtils_getOSVersion();
}

std::string KivGameUtils::getUniqueDeviceId() {
    return STATICCALL_KivGameUtils_getUniqueDeviceId();
}

void KivGameUtils::openWebPage(const char* url) {
    STATICCALL_KivGameUtils_openWebPage(url);
}

bool KivGameUtils::getIsTVMode() {
    return STATICCALL_KivGameUtils_getIsTVMode();
}

// Returned exactly as the host spells it, with no change of case, so comparisons must use the
// host's spelling.
std::string KivGameUtils::getCountryCode() {
    return STATICCALL_KivGameUtils_getCountryCode();
}
