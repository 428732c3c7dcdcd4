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
    inner = text.substr(openAt + 1, closeAt - openAt - 1);
    if (before != nullptr) {
        *before = text.substr(0, openAt);
    }
    if (after != nullptr) {
        *after = text.substr(closeAt + 1);
    }
    return true;
}

namespace ZelkCommandText {

namespace {
const char* const kWhiteSpace = " \t\n\v\f\r";
}

std::string trim(const std::string& text) {
    size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos) {
        return std::string();
    }
    size_t last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> splitSkippingEmpty(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            pieces.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

}  // namespace ZelkCommandText
