#include "bridge/KivGameUtils.h"

#include "bridge/HostStaticCall.h"

namespace {

constexpr const char* kTag = "KivGameUtils";
constexpr const char* kClassPath = "wimblet/KivGameUtils";

HostStaticCall hostCall(const char* method, const char* signature) {
    return HostStaticCall(kTag, kClassPath, method, signature);
}

}  // namespace

KivGameUtils* KivGameUtils::sharedInstance() {
    static KivGameUtils* instance = new KivGameUtils();
    return instance;
}

int KivGameUtils::getTimeZoneOffsetInSec() {
    return hostCall("getTimeZoneOffsetInSec", "()I").callInt();
}

std::string KivGameUtils::getLocalTimeWithDelta(int seconds) {
    return hostCall("getLocalTimeWithDelta", "(I)Ljava/lang/String;").callString(seconds);
}

std::string KivGameUtils::getTimeWithDelta(std::string time, int seconds) {
    return hostCall("getTimeWithDelta", "(Ljava/lang/String;I)Ljava/lang/String;").callString(time, seconds);
}

std::string KivGameUtils::convertTimeFrom1970Time(double seconds) {
    return hostCall("convertTimeFrom1970Time", "(D)Ljava/lang/String;").callString(seconds);
}

int KivGameUtils::getElapsedTimeInSec(std::string from, std::string to) {
    return hostCall("getElapsedTimeInSec", "(Ljava/lang/String;Ljava/lang/String;)I").callInt(from, to);
}

double KivGameUtils::timeFrom1970() {
    return hostCall("timeFrom1970", "()D").callDouble();
}

int KivGameUtils::getNetworkState() {
    return hostCall("getNetworkState", "()I").callInt();
}

void KivGameUtils::terminateApp() {
    hostCall("terminateApp", "()V").callVoid();
}

std::string KivGameUtils::getAppVersion() {
    return hostCall("getAppVersion", "()Ljava/lang/String;").callString();
}

bool KivGameUtils::sendCSEmail(const char* first, const char* second, const char* third, bool flag) {
    return hostCall("sendCSEmail", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)Z")
        .callBool(first, second, third, flag);
}

std::string KivGameUtils::getDevice() {
    return hostCall("getDevice", "()Ljava/lang/String;").callString();
}

std::string KivGameUtils::getOSVersion() {
    return hostCall("getOSVersion", "()Ljava/lang/String;").callString();
}

std::string KivGameUtils::getUniqueDeviceId() {
    return hostCall("getUniqueDeviceId", "()Ljava/lang/String;").callString();
}

void KivGameUtils::openWebPage(const char* url) {
    hostCall("openWebPage", "(Ljava/lang/String;)V").callVoid(url);
}

bool KivGameUtils::getIsTVMode() {
    return hostCall("getIsTVMode", "()Z").callBool();
}

std::string KivGameUtils::getCountryCode() {
    return hostCall("getCountryCode", "()Ljava/lang/String;").callString();
}
