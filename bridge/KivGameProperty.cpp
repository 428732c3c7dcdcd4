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

void STATICCALL_KivGameProperty_setBool(const char* key, bool value) {
    hostCall("setBool", "(Ljava/lang/String;Z)V").callVoid(key, value);
}

void STATICCALL_KivGameProperty_setString(const char* key, const std::string& value) {
    hostCall("setString", "(Ljava/lang/String;Ljava/lang/String;)V").callVoid(key, value);
}

void STATICCALL_KivGameProperty_setInt(const char* key, int value) {
    hostCall("setInt", "(Ljava/lang/String;I)V").callVoid(key, value);
}

void STATICCALL_KivGameProperty_setDouble(const char* key, double value) {
    hostCall("setDouble", "(Ljava/lang/String;D)V").callVoid(key, value);
}

bool STATICCALL_KivGameProperty_getBool(const char* key, bool defaultValue) {
    return hostCall("getBool", "(Ljava/lang/String;Z)Z").callBool(key, defaultValue);
}

std::string STATICCALL_KivGameProperty_getString(const char* key, const std::string& defaultValue) {
    return hostCall("getString", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;")
        .callString(key, defaultValue);
}

int STATICCALL_KivGameProperty_getInt(const char* key, int defaultValue) {
    return hostCall("getInt", "(Ljava/lang/String;I)I").callOr(kUnreachableInt, key, defaultValue);
}

double STATICCALL_KivGameProperty_getDouble(const char* key, double defaultValue) {
    return hostCall("getDouble", "(Ljava/lang/String;D)D").callOr(kUnreachableDouble, key, defaultValue);
}

KivGameProperty* KivGameProperty::sharedInstance() {
    static KivGameProperty* instance = new KivGameProperty();
    return instance;
}

void KivGameProperty::setBool(const char* key, bool value) {
    STATICCALL_KivGameProperty_setBool(key, value);
}

void KivGameProperty::setString(const char* key, std::string value) {
    STATICCALL_KivGameProperty_setString(key, value);
}

void KivGameProperty::setInt(const char* key, int value) {
    STATICCALL_KivGameProperty_setInt(key, value);
}

void KivGameProperty::setDouble(const char* key, double value) {
    STATICCALL_KivGameProperty_setDouble(key, value);
}

bool KivGameProperty::getBool(const char* key, bool defaultValue) {
    return STATICCALL_KivGameProperty_getBool(key, defaultValue);
}

std::string KivGameProperty::getString(const char* key, std::string defaultValue) {
    return STATICCALL_KivGameProperty_getString(key, defaultValue);
}

int KivGameProperty::getInt(const char* key, int defaultValue) {
    return STATICCALL_KivGameProperty_getInt(key, defaultValue);
}

double KivGameProperty::getDouble(const char* key, double defaultValue) {
    return STATICCALL_KivGameProperty_getDouble(key, defaultValue);
}

void KivGameProperty::setPrivateKey(const char* prefix) {
    _privateKey = prefix ? prefix : "";
}

std::string KivGameProperty::applyPrivateKey(const char* key) const {
    return _privateKey + (key ? key : "");
}
