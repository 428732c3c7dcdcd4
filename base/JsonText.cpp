/*
 * Runs JsonCpp over a text and turns its exceptions into a false result. read does the work, and
 * parse adds a log line when it fails. textMember goes through memberOf, whose reference points
 * into the caller's tree and lasts no longer than it.
 */
#include "base/JsonText.h"

#include <json/reader.h>
#include <json/value.h>

#include <exception>
#include <memory>

#include "base/Log.h"

bool JsonText::read(const std::string& text, Json::Value& root, std::string* error, const Rules& rules) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = false;
    builder["stackLimit"] = rules.maxNesting;
    if (rules.strict) {
        builder["failIfExtra"] = true;
        builder["rejectDupKeys"] = true;
        builder["allowSpecialFloats"] = false;
    }
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        if (reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
            return true;
        }
    } catch (const std::exception& failure) {
        errors = failure.what();
    }
    if (error) {
        *error = errors;
    }
    // A failed parse can leave part of a tree in root, so it is replaced by a null value.
    root = Json::Value();
    return false;
}

bool JsonText::parse(const std::string& text, Json::Value& root, const char* logTag) {
    std::string errors;
    if (read(text, root, &errors)) {
        return true;
    }
    glanport::log(glanport::LogPriority::Error, logTag, "JSON text does not parse: %s", errors.c_str());
    return false;
}

const Json::Value& JsonText::memberOf(const Json::Value& value, const char* name) {
    // Made once and never deleted, so the reference handed out for a non-object stays valid until
    // the process ends.
    static const Json::Value* const null = new Json::Value();
    return value.isObject() ? value[name] : *null;
}

std::string JsonText::textMember(const Json::Value& value, const char* name) {
    const Json::Value& member = memberOf(value, name);
    return member.isString() ? member.asString() : std::string();
}
