#include "base/JsonText.h"

#include <json/reader.h>
#include <json/value.h>

#include <exception>
#include <memory>

#include "base/Log.h"

bool JsonText::parse(const std::string& text, Json::Value& root, const char* logTag) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // The reader throws for nesting deeper than its stack limit; that text counts as one that does not parse.
    try {
        if (reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
            return true;
        }
    } catch (const std::exception& failure) {
        errors = failure.what();
    }
    glanport::log(glanport::LogPriority::Error, logTag, "JSON text does not parse: %s", errors.c_str());
    root = Json::Value();
    return false;
}

const Json::Value& JsonText::memberOf(const Json::Value& value, const char* name) {
    static const Json::Value* const null = new Json::Value();
    return value.isObject() ? value[name] : *null;
}

std::string JsonText::textMember(const Json::Value& value, const char* name) {
    const Json::Value& member = memberOf(value, name);
    return member.isString() ? member.asString() : std::string();
}
