#pragma once

#include <map>
#include <string>

namespace glanport {

// The stored-settings file: a header line, then one "key=value" line per entry. Keys and values are
// byte strings (normally UTF-8); the bytes that would break the line structure are escaped as
// \\ \n \r \= and \0, so any text survives a round trip. Anything the encoder would not write is
// rejected as corrupt rather than half-read.
class SettingsFileFormat {
public:
    static constexpr const char* kHeader = "glanport-settings 1";

    static std::string encode(const std::map<std::string, std::string>& values);
    // False (and values untouched) when the text is not a complete settings file.
    static bool decode(const std::string& text, std::map<std::string, std::string>& values);

private:
    static void appendEscaped(const std::string& raw, std::string& out);
    static bool decodeLine(const std::string& line, std::string& key, std::string& value);
};

}  // namespace glanport
