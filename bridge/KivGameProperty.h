#pragma once

// The host's persistent typed key/value store: the child's state and the app's counters survive restarts
// there. Nothing is cached on this side; every read asks the host. When the host cannot be reached, setters
// do nothing and getters answer false, "", -1 and -1.0 (the numeric ones deliberately not the caller's
// default).

#include <string>
#include <vector>

class KivGameProperty {
public:
    static KivGameProperty* sharedInstance();
    virtual ~KivGameProperty() = default;

    void setBool(const char* key, bool value);
    void setString(const char* key, std::string value);
    void setInt(const char* key, int value);
    void setDouble(const char* key, double value);
    bool getBool(const char* key, bool defaultValue);
    std::string getString(const char* key, std::string defaultValue);
    int getInt(const char* key, int defaultValue);
    double getDouble(const char* key, double defaultValue);
    // The values of many keys in one host call, in the keys' order (a host without the batch call is asked
    // key by key).
    std::vector<std::string> getStrings(const std::vector<std::string>& keys,
                                        const std::string& defaultValue);
    std::vector<int> getInts(const std::vector<std::string>& keys, int defaultValue);

    // The store takes keys as given; callers that want per-account keys apply the prefix themselves.
    void setPrivateKey(const char* prefix);
    std::string applyPrivateKey(const char* key) const;

private:
    KivGameProperty() = default;

    std::string _privateKey;
};

void STATICCALL_KivGameProperty_setBool(const char* key, bool value);
void STATICCALL_KivGameProperty_setString(const char* key, const std::string& value);
void STATICCALL_KivGameProperty_setInt(const char* key, int value);
void STATICCALL_KivGameProperty_setDouble(const char* key, double value);
bool STATICCALL_KivGameProperty_getBool(const char* key, bool defaultValue);
std::string STATICCALL_KivGameProperty_getString(const char* key, const std::string& defaultValue);
int STATICCALL_KivGameProperty_getInt(const char* key, int defaultValue);
double STATICCALL_KivGameProperty_getDouble(const char* key, double defaultValue);
std::vector<std::string> STATICCALL_KivGameProperty_getStrings(const std::vector<std::string>& keys,
                                                               const std::string& defaultValue);
std::vector<int> STATICCALL_KivGameProperty_getInts(const std::vector<std::string>& keys, int defaultValue);
