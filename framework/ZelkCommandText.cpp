/*
 * Cuts the text between an opening and a closing character out of a string.
 */
#include "framework/ZelkCommandText.h"

bool extractWrap(std::string& inner, const std::string& text, char open, char close, std::string* before,
                 std::string* after) {
    size_t openAt = text.find(open);
    if (openAt == std::string::npos) {
        return false;
    }
    size_t closeAt = text.find(close, openAt + 1);
    if (closeAt == std::string::npos) {
        return false;
    }
    // In "play(char, idle)" the brackets are at 4 and 15, so 10 characters are taken from index 5.
    inner = text.substr(openAt + 1, closeAt - openAt - 1);
    if (before != nullptr) {
        *before = text.substr(0, openAt);
    }
    if (after != nullptr) {
        *after = text.substr(closeAt + 1);
    }
    return true;
}
