#pragma once

#include <map>
#include <string>

namespace glanport {

// Small typed settings kept in one file in the writable directory (format: SettingsFileFormat).
//
// Every set writes the whole file at once (temporary file, sync, rename), so a setting survives any
// exit, even a crash, and the file is never half-written. Settings are few and rarely set, so the cost
// of rewriting is negligible.
//
// Values are stored as text. A getter that finds text of another type returns its default and logs:
// booleans are "true" or "false"; integers are whole decimal numbers within int range ("3.5" is not an
// integer); floats and doubles are decimal or exponent notation. Strings read any stored value as text.
//
// A file that cannot be read as settings is moved aside to "<file>.corrupt-<n>" and the settings start
// empty, so nothing is overwritten unseen.
class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.txt";

    static UserDefault* getInstance();

    bool getBoolForKey(const std::string& key) { return getBoolForKey(key, false); }
    bool getBoolForKey(const std::string& key, bool defaultValue);
    int getIntegerForKey(const std::string& key) { return getIntegerForKey(key, 0); }
    int getIntegerForKey(const std::string& key, int defaultValue);
    float getFloatForKey(const std::string& key) { return getFloatForKey(key, 0.0f); }
    float getFloatForKey(const std::string& key, float defaultValue);
    double getDoubleForKey(const std::string& key) { return getDoubleForKey(key, 0.0); }
    double getDoubleForKey(const std::string& key, double defaultValue);
    std::string getStringForKey(const std::string& key) { return getStringForKey(key, ""); }
    std::string getStringForKey(const std::string& key, const std::string& defaultValue);

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes the settings file; false (logged) when it could not be written, the old file then intact.
    bool flush();

    // Drops the settings in memory and reads them again, from the writable directory as it is now
    // (tests call it after pointing the writable path at a fresh directory).
    void reload();
    std::string getFilePath();

private:
    UserDefault() = default;

    void ensureLoaded();
    void loadFromFile();
    bool setAsideUnreadableFile(const char* reason);
    const std::string* findText(const std::string& key);
    void storeText(const std::string& key, const std::string& text);
    template <typename T>
    T readNumber(const std::string& key, T defaultValue, const char* typeName);
    void logTypeMismatch(const std::string& key, const std::string& text, const char* typeName);

    std::map<std::string, std::string> _values;
    std::string _filePath;
    bool _loaded = false;
    // Set when an unreadable file could not be moved aside: writing would destroy it.
    bool _writingBlocked = false;
};

}  // namespace glanport
