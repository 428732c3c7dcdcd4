#pragma once

#include <string>

namespace Json {
class Value;
}

// Reading JSON texts from outside (the host's environment, the patcher's list configuration, layouts, data
// files) without letting a malformed text or a member of an unexpected type throw out of the caller. The one
// place that runs the JSON reader: it throws for nesting deeper than its limit, and that text counts as one
// that does not parse.
class JsonText {
public:
    struct Rules {
        // Trailing text after the value, duplicate keys and special floats are errors too.
        bool strict = false;
        // Deeper nesting does not parse.
        int maxNesting = 1000;
    };

    // Comments are allowed and dropped. False (`root` null, the reader's message in `error` when given) when
    // the text does not parse.
    static bool read(const std::string& text, Json::Value& root, std::string* error, const Rules& rules);
    static bool read(const std::string& text, Json::Value& root, std::string* error) {
        return read(text, root, error, Rules());
    }
    // Same, and a text that does not parse is logged under `logTag`.
    static bool parse(const std::string& text, Json::Value& root, const char* logTag);
    // The member of an object; a null value for a missing member and for a `value` that is no object.
    static const Json::Value& memberOf(const Json::Value& value, const char* name);
    // The member's text, or "" when it is missing or of another type.
    static std::string textMember(const Json::Value& value, const char* name);
};
