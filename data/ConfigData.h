#pragma once

#include <memory>
#include <string>

namespace Json {
class Value;
}

// One remote configuration entry: a typed value under a key.
class ConfigData {
public:
    // The type a value must have to name a patched file; the value is then a JSON object with its "url".
    static constexpr const char* kFileType = "file";

    // Null (logged) for an entry that is not an object or has no text key or value.
    static std::unique_ptr<ConfigData> createFromJSON(const Json::Value& value);
    // Keys are compared lower-cased and without surrounding blanks, so editors may write them either way.
    static std::string normalizeKey(const std::string& key);

    ConfigData(std::string type, std::string key, std::string value);

    const std::string& getType() const { return _type; }
    const std::string& getKey() const { return _key; }
    const std::string& getValue() const { return _value; }
    bool isFile() const { return _type == kFileType; }

private:
    std::string _type;
    std::string _key;
    std::string _value;
};
