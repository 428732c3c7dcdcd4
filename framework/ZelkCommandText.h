#pragma once

#include <string>

// Finds the first `open`, then the first `close` after it, and hands back what lies between them. `before`
// and `after` (either may be null) receive the text before `open` and after `close`. When either character is
// missing it returns false and writes nothing, so callers can keep their defaults.
bool extractWrap(std::string& inner, const std::string& text, char open, char close, std::string* before,
                 std::string* after);
