#pragma once

// The host's persistent typed key/value store: the child's state and the app's counters survive restarts
// there. Nothing is cached on this side; every read asks the host. When the host cannot be reached, setters
// do nothing and getters answer false, "", -1 and -1.0 (the numeric ones deliberately not the caller's
// default).

#include <string>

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

    // The store takes keys as given; callers that want per-account keys apply the prefix themselves.
    void setPrivateKey(const char* prefix);
    std::string applyPrivateKey(const char* key) const;

private:
    KivGameProperty() = default;

    std::string _privateKey;
};
