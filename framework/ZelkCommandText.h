#pragma once

#include <string>
#include <vector>

// Finds the first `open`, then the first `close` after it, and hands back what lies between them. `before`
// and `after` (either may be null) receive the text before `open` and after `close`. When either character is
// missing it returns false and writes nothing, so callers can keep their defaults.
bool extractWrap(std::string& inner, const std::string& text, char open, char close, std::string* before,
                 std::string* after);

// The text helpers the command language needs. The framework sits below the app's own string helpers, so it
// carries this small pair itself; the rules match them (ASCII white space, runs of separators are one).
namespace ZelkCommandText {

// Removes space, tab, line feed, vertical tab, form feed and carriage return at both ends.
std::string trim(const std::string& text);

// Pieces between separators; runs of separators count as one and no piece is empty.
std::vector<std::string> splitSkippingEmpty(const std::string& text, char separator);

}  // namespace ZelkCommandText
