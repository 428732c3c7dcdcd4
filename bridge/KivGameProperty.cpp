/*
 * Reads and writes the host's key/value store through static Java calls. The class methods only
 * forward to the STATICCALL_ functions, which hold the Java method names and signatures and the
 * values answered when the host is out of reach. The batch getters make one call for a whole list
 * of keys and are given the single getter as the way to ask key by key. The private key prefix is
 * the only state on this side, and the getters and setters do not apply it.
 */
#include "bridge/KivGameProperty.h"

#include "bridge/HostBatchCall.h"
#include "bridge/HostStaticCall.h"

namespace {

constexpr const char* kTag = "KivGameProperty";
constexpr const char* kClassPath = "wimblet/KivGameProperty";
// A stored -1 looks the same as an unreachable host, so a caller that must tell them apart cannot
// do so from the value alone.
constexpr int kUnreachableInt = -1;
constexpr double kUnreachableDouble = -1.0;

HostStaticCall hostCall(HostMethodSite& site) {
    return HostStaticCall(kTag, site);
}

}  // namespace

void STATICCALL_KivGameProperty_setBool(const char* key, bool value) {
    static HostMethodSite site(kClassPath, "setBool", "(Ljava/lang/String;Z)V");
    hostCall(site).callVoid(key, value);
}

void STATICCALL_KivGameProperty_setString(const char* key, const std::string& value) {
    static HostMethodSite site(kClassPath, "setString", "(Ljava/lang/String;Ljava/lang/String;)V");
    hostCall(site).callVoid(key, value);
}

void STATICCALL_KivGameProperty_setInt(const char* key, int value) {
    static HostMethodSite site(kClassPath, "setInt", "(Ljava/lang/String;I)V");
    hostCall(site).callVoid(key, value);
}

void STATICCALL_KivGameProperty_setDouble(const char* key, double value) {
    static HostMethodSite site(kClassPath, "setDouble", "(Ljava/lang/String;D)V");
    hostCall(site).callVoid(key, value);
}

bool STATICCALL_KivGameProperty_getBool(const char* key, bool defaultValue) {
    static HostMethodSite site(kClassPath, "getBool", "(Ljava/lang/String;Z)Z");
    return hostCall(site).callBool(key, defaultValue);
}

std::string STATICCALL_KivGameProperty_getString(const char* key, const std::string& defaultValue) {
    static HostMethodSite site(kClassPath, "getString",
                               "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    return hostCall(site).callString(key, defaultValue);
}

int STATICCALL_KivGameProperty_getInt(const char* key, int defaultValue) {
    static HostMethodSite site(kClassPath, "getInt", "(Ljava/lang/String;I)I");
    // The two fallbacks have different jobs: defaultValue travels to the host with the key, while
    // the first argument is what comes back when the call fails. So getInt(key, 5) without a host
    // answers -1, not 5.
    return hostCall(site).callOr(kUnreachableInt, key, defaultValue);
}

double STATICCALL_KivGameProperty_getDouble(const char* key, double defaultValue) {
    static HostMethodSite site(kClassPath, "getDouble", "(Ljava/lang/String;D)D");
    return hostCall(site).callOr(kUnreachableDouble, key, defaultValue);
}

std::vector<std::string> STATICCALL_KivGameProperty_getStrings(const std::vector<std::string>& keys,
                                                               const std::string& defaultValue) {
    static HostMethodSite site(kClassPath, "getStrings",
                               "([Ljava/lang/String;Ljava/lang/String;)[Ljava/lang/String;");
    // The empty string passed after keys is the string getter's own value for an unreachable host,
    // so batch and single reads agree. The first lambda makes the batch call, the second reads one
    // key with the same defaultValue.
    return hostBatchCall<std::string>(
        kTag, site, keys, std::string(),
        [&](HostStaticCall& call) { return call.callStringArray(keys, defaultValue); },
        [&](const std::string& key) {
            return STATICCALL_KivGameProperty_getString(key.c_str(), defaultValue);
        });
}

std::vector<int> STATICCALL_KivGameProperty_getInts(const std::vector<std::string>& keys, int defaultValue) {
    static HostMethodSite site(kClassPath, "getInts", "([Ljava/lang/String;I)[I");
    return hostBatchCall<int>(
        kTag, site, keys, kUnreachableInt,
        [&](HostStaticCall& call) { return call.callOr(std::vector<int32_t>(), keys, defaultValue); },
        [&](const std::string& key) { return STATICCALL_KivGameProperty_getInt(key.c_str(), defaultValue); });
}

KivGameProperty* KivGameProperty::sharedInstance() {
    static KivGameProperty* instance = new KivGameProperty();
    return instance;
}

void KivGameProperty::setBool(const char* key, bool value) {
    STATICCALL_KivGameProperty_setBool(key, value);
}

// The string is taken by value but passed on by reference, so forwarding makes no further copy.
// The key stays a raw pointer and must remain valid until the call returns.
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

// Replaces the prefix for later applyPrivateKey() calls; null clears it. Values already stored are
// not moved, so they stay under the keys they were written with.
void KivGameProperty::setPrivateKey(const char* prefix) {
    _privateKey = prefix ? prefix : "";
}

// Plain joining with no separator: prefix "u1_" and key "coins" give "u1_coins", while prefix "u1"
// gives "u1coins". A null key yields the prefix alone. Use the result for both writing and
// reading, or the read looks under a different key.
std::string KivGameProperty::applyPrivateKey(const char* key) const {
    return _privateKey + (key ? key : "");
}

std::vector<std::string> KivGameProperty::getStrings(const std::vector<std::string>& keys,
                                                     const std::string& defaultValue) {
    return STATICCALL_KivGameProperty_getStrings(keys, defaultValue);
}

std::vector<int> KivGameProperty::getInts(const std::vector<std::string>& keys, int defaultValue) {
    return STATICCALL_KivGameProperty_getInts(keys, defaultValue);
}
