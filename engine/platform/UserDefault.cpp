/*
 * Keeps every setting as text in one map in memory and mirrors that map to a file. Getters reach
 * the map through findText and setters through storeText; both load the file on first use, so no
 * start-up call is needed. A getter parses the stored text or falls back to the caller's default,
 * while a setter formats its value, stores it and has flush rewrite the file. A damaged file is
 * renamed out of the way at load, and if that fails the settings live in memory only.
 */
#include "engine/platform/UserDefault.h"

#include <charconv>
#include <vector>

#include "base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsFileFormat.h"

namespace glanport {

namespace {

constexpr const char* kLogTag = "UserDefault";

// True when the whole text is one number of type T; from_chars ignores locales, so "1.5" means the same
// everywhere.
template <typename T>
bool parseWhole(const std::string& text, T& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [stop, error] = std::from_chars(begin, end, value);
    // Requiring stop to reach end refuses trailing text: "12px" parses as 12 but stops at the 'p'.
    // A number too large for T sets error instead.
    return error == std::errc() && stop == end && !text.empty();
}

// The shortest text that reads back as exactly the same value.
template <typename T>
std::string formatExactly(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end has to come from result.ptr.
    return std::string(buffer, result.ptr);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

// Clearing the flag is enough, because ensureLoaded resets the map, the path and the write block.
// Nothing is saved first, so a value whose last save failed is lost here.
void UserDefault::reload() {
    _loaded = false;
    ensureLoaded();
}

std::string UserDefault::getFilePath() {
    ensureLoaded();
    return _filePath;
}

void UserDefault::ensureLoaded() {
    if (_loaded)
        return;
    // Set before the work, so a load that fails is not tried again on each access; only reload
    // repeats it.
    _loaded = true;
    _values.clear();
    // The path is looked at afresh, so an earlier file that could not be moved must not go on
    // blocking saves.
    _writingBlocked = false;
    _filePath = FileUtils::getInstance()->getWritablePath() + kFileName;
    // A process killed while saving leaves its temporary behind; this store is the file's only writer.
    FileSystem::removeLeftoverTemporaries(_filePath);
    loadFromFile();
}

void UserDefault::loadFromFile() {
    // No file is the normal first run: the map stays empty and saving is allowed.
    if (!FileSystem::exists(_filePath))
        return;
    std::vector<unsigned char> contents;
    if (!FileSystem::readWholeFile(_filePath, contents)) {
        setAsideUnreadableFile("it cannot be read");
        return;
    }
    std::string text(contents.begin(), contents.end());
    // decode leaves _values alone when it fails, so the map is still empty from ensureLoaded.
    if (!SettingsFileFormat::decode(text, _values))
        setAsideUnreadableFile("it is not a settings file");
}

bool UserDefault::setAsideUnreadableFile(const char* reason) {
    std::string asidePath;
    // Earlier damaged files are kept: with ".corrupt-1" and ".corrupt-2" present, n stops at 3.
    for (int n = 1;; ++n) {
        asidePath = _filePath + ".corrupt-" + std::to_string(n);
        if (!FileSystem::exists(asidePath))
            break;
    }
    if (!FileSystem::renameFile(_filePath, asidePath)) {
        _writingBlocked = true;
        log(LogPriority::Error, kLogTag,
            "settings file '%s' is unusable (%s) and cannot be moved aside; "
            "settings will not be saved",
            _filePath.c_str(), reason);
        return false;
    }
    log(LogPriority::Error, kLogTag, "settings file '%s' is unusable (%s); kept as '%s', starting empty",
        _filePath.c_str(), reason, asidePath.c_str());
    return true;
}

bool UserDefault::flush() {
    ensureLoaded();
    if (_writingBlocked) {
        log(LogPriority::Error, kLogTag, "not saving settings over the unusable file '%s'",
            _filePath.c_str());
        return false;
    }
    // The whole map is encoded each time, so the file is replaced rather than appended to; an
    // empty map still gives a file with its header line.
    std::string text = SettingsFileFormat::encode(_values);
    if (!FileSystem::writeAtomically(_filePath, text.data(), text.size())) {
        log(LogPriority::Error, kLogTag, "settings not saved to '%s'", _filePath.c_str());
        return false;
    }
    return true;
}

// Returns a pointer into _values, which reload makes invalid by clearing the map. Null means the
// key is not set, which differs from a stored empty text.
const std::string* UserDefault::findText(const std::string& key) {
    ensureLoaded();
    auto entry = _values.find(key);
    return entry == _values.end() ? nullptr : &entry->second;
}

void UserDefault::storeText(const std::string& key, const std::string& text) {
    ensureLoaded();
    // The new value stays in memory even if the save fails, and the next successful save includes
    // it.
    _values[key] = text;
    flush();
}

void UserDefault::logTypeMismatch(const std::string& key, const std::string& text, const char* typeName) {
    log(LogPriority::Warn, kLogTag, "setting '%s' holds '%s', which is not %s; using the default",
        key.c_str(), text.c_str(), typeName);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const std::string* text = findText(key);
    if (!text)
        return defaultValue;
    // The match is exact, so a key stored through setIntegerForKey as "1" is a mismatch, not true.
    if (*text == "true")
        return true;
    if (*text == "false")
        return false;
    logTypeMismatch(key, *text, "a boolean");
    return defaultValue;
}

// T follows the type of the default. With a 32-bit int, "2147483648" is one past the maximum, so
// parseWhole fails and the default is returned.
template <typename T>
T UserDefault::readNumber(const std::string& key, T defaultValue, const char* typeName) {
    const std::string* text = findText(key);
    if (!text)
        return defaultValue;
    T value{};
    if (parseWhole(*text, value))
        return value;
    logTypeMismatch(key, *text, typeName);
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    return readNumber(key, defaultValue, "an integer");
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return readNumber(key, defaultValue, "a float");
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    return readNumber(key, defaultValue, "a double");
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const std::string* text = findText(key);
    return text ? *text : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    storeText(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    storeText(key, std::to_string(value));
}

// Formatted as a float, not widened to double: 0.1f is stored as "0.1", where the widened value
// would need "0.10000000149011612".
void UserDefault::setFloatForKey(const std::string& key, float value) {
    storeText(key, formatExactly(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    storeText(key, formatExactly(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    storeText(key, value);
}

}  // namespace glanport
