/*
 * Turns one JSON entry into a ConfigData or rejects it, normalising the key on the way in so that
 * later lookups through normalizeKey find it.
 */
#include "data/ConfigData.h"

#include <json/value.h>
#include "base/strutil.h"

#include "base/Log.h"

namespace {

constexpr const char* kTag = "ConfigData";

}  // namespace

std::unique_ptr<ConfigData> ConfigData::createFromJSON(const Json::Value& value) {
    // Must come first: JsonCpp does not allow member access by name on a number, string or array.
    if (!value.isObject()) {
        glanport::log(glanport::LogPriority::Error, kTag, "Configuration entry is not an object; ignored");
        return nullptr;
    }
    const Json::Value& key = value["k"];
    const Json::Value& text = value["v"];
    const Json::Value& type = value["vt"];
    // Only the key is required; a null value or type becomes empty text through asString.
    if (!key.isString() || !(text.isNull() || text.isString()) || !(type.isNull() || type.isString())) {
        glanport::log(glanport::LogPriority::Error, kTag,
                      "Configuration entry with a key, value or type that is no text");
        return nullptr;
    }
    return std::make_unique<ConfigData>(type.asString(), normalizeKey(key.asString()), text.asString());
}

std::string ConfigData::normalizeKey(const std::string& key) {
    return strutil::toLower(strutil::trim(key));
}

// Stores the key as given, so a caller that skips createFromJSON must normalise it first.
ConfigData::ConfigData(std::string type, std::string key, std::string value)
    : _type(std::move(type)), _key(std::move(key)), _value(std::move(value)) {}
