#include "bridge/KivGameUtils.h"

#include "bridge/HostStaticCall.h"

namespace {

constexpr const char* kTag = "KivGameUtils";
constexpr const char* kClassPath = "wimblet/KivGameUtils";

HostStaticCall hostCall(const char* method, const char* signature) {
    return HostStaticCall(kTag, kClassPath, method, signature);
}

}  // namespace

int STATICCALL_KivGameUtils_getTimeZoneOffsetInSec() {
    return hostCall("getTimeZoneOffsetInSec", "()I").callInt();
}

std::string STATICCALL_KivGameUtils_getLocalTimeWithDelta(int seconds) {
    return hostCall("getLocalTimeWithDelta", "(I)Ljava/lang/String;").callString(seconds);
}

std::string STATICCALL_KivGameUtils_getTimeWithDelta(const std::string& time, int seconds) {
    return hostCall("getTimeWithDelta", "(Ljava/lang/String;I)Ljava/lang/String;").callString(time, seconds);
}

std::string STATICCALL_KivGameUtils_convertTimeFrom1970Time(double seconds) {
    return hostCall("convertTimeFrom1970Time", "(D)Ljava/lang/String;").callString(seconds);
}

int STATICCALL_KivGameUtils_getElapsedTimeInSec(const std::string& from, const std::string& to) {
    return hostCall("getElapsedTimeInSec", "(Ljava/lang/String;Ljava/lang/String;)I").callInt(from, to);
}

double STATICCALL_KivGameUtils_timeFrom1970() {
    return hostCall("timeFrom1970", "()D").callDouble();
}

int STATICCALL_KivGameUtils_getNetworkState() {
    return hostCall("getNetworkState", "()I").callInt();
}

void STATICCALL_KivGameUtils_terminateApp() {
    hostCall("terminateApp", "()V").callVoid();
}

std::string STATICCALL_KivGameUtils_getAppVersion() {
    return hostCall("getAppVersion", "()Ljava/lang/String;").callString();
}

bool STATICCALL_KivGameUtils_sendCSEmail(const char* first, const char* second, const char* third,
                                         bool flag) {
    return hostCall("sendCSEmail", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)Z")
        .callBool(first, second, third, flag);
}

std::string STATICCALL_KivGameUtils_getDevice() {
    return hostCall("getDevice", "()Ljava/lang/String;").callString();
}

std::string STATICCALL_KivGameUtils_getOSVersion() {
    return hostCall("getOSVersion", "()Ljava/lang/String;").callString();
}

std::string STATICCALL_KivGameUtils_getUniqueDeviceId() {
    return hostCall("getUniqueDeviceId", "()Ljava/lang/String;").callString();
}

void STATICCALL_KivGameUtils_openWebPage(const char* url) {
    hostCall("openWebPage", "(Ljava/lang/String;)V").callVoid(url);
}

bool STATICCALL_KivGameUtils_getIsTVMode() {
    return hostCall("getIsTVMode", "()Z").callBool();
}

std::string STATICCALL_KivGameUtils_getCountryCode() {
    return hostCall("getCountryCode", "()Ljava/lang/String;").callString();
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

std::string KivGameUtils::getCountryCode() {
    return STATICCALL_KivGameUtils_getCountryCode();
}
