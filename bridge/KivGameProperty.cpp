#include "bridge/KivGameProperty.h"

#include "bridge/HostStaticCall.h"

namespace {

constexpr const char* kTag = "KivGameProperty";
constexpr const char* kClassPath = "wimblet/KivGameProperty";
constexpr int kUnreachableInt = -1;
constexpr double kUnreachableDouble = -1.0;

HostStaticCall hostCall(const char* method, const char* signature) {
    return HostStaticCall(kTag, kClassPath, method, signature);
}

}  // namespace

KivGameProperty* KivGameProperty::sharedInstance() {
    static KivGameProperty* instance = new KivGameProperty();
    return instance;
}

void KivGameProperty::setBool(const char* key, bool value) {
    hostCall("setBool", "(Ljava/lang/String;Z)V").callVoid(key, value);
}

void KivGameProperty::setString(const char* key, std::string value) {
    hostCall("setString", "(Ljava/lang/String;Ljava/lang/String;)V").callVoid(key, value);
}

void KivGameProperty::setInt(const char* key, int value) {
    hostCall("setInt", "(Ljava/lang/String;I)V").callVoid(key, value);
}

void KivGameProperty::setDouble(const char* key, double value) {
    hostCall("setDouble", "(Ljava/lang/String;D)V").callVoid(key, value);
}

bool KivGameProperty::getBool(const char* key, bool defaultValue) {
    return hostCall("getBool", "(Ljava/lang/String;Z)Z").callBool(key, defaultValue);
}

std::string KivGameProperty::getString(const char* key, std::string defaultValue) {
    return hostCall("getString", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;")
        .callString(key, defaultValue);
}

int KivGameProperty::getInt(const char* key, int defaultValue) {
    return hostCall("getInt", "(Ljava/lang/String;I)I").callOr(kUnreachableInt, key, defaultValue);
}

double KivGameProperty::getDouble(const char* key, double defaultValue) {
    return hostCall("getDouble", "(Ljava/lang/String;D)D").callOr(kUnreachableDouble, key, defaultValue);
}

void KivGameProperty::setPrivateKey(const char* prefix) {
    _privateKey = prefix ? prefix : "";
}

std::string KivGameProperty::applyPrivateKey(const char* key) const {
    return _privateKey + (key ? key : "");
}
