#pragma once

#include <string>

namespace Json {
class Value;
}

// Reading JSON texts from outside (the host's environment, the patcher's list configuration) without letting
// a malformed text or a member of an unexpected type throw out of the caller.
class JsonText {
public:
    // Comments are allowed. False (logged under `logTag`, `root` null) when the text does not parse.
    static bool parse(const std::string& text, Json::Value& root, const char* logTag);
    // The member of an object; a null value for a missing member and for a `value` that is no object.
    static const Json::Value& memberOf(const Json::Value& value, const char* name);
    // The member's text, or "" when it is missing or of another type.
    static std::string textMember(const Json::Value& value, const char* name);
};
