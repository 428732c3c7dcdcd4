/*
 * Trims, folds, splits, formats and replaces text, returning new strings and leaving the arguments
 * as they were. split drives a Tokenizer, which keeps its own copies of the text and delimiters
 * and remembers its position between calls. format measures, writes and then cuts an overlong
 * result, reporting failures and cuts through glanport::log.
 */
#include "base/strutil.h"

#include <cstdarg>
#include <cstdio>

#include "base/Log.h"

namespace strutil {

namespace {

const char* const kWhiteSpace = " \t\n\v\f\r";
const char* const kLogTag = "strutil";

char toLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char toUpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isUtf8Continuation(char c) {
    // The top two bits of a continuation byte are 10: 0xA9 masks to 0x80 and matches, the lead
    // byte 0xC3 masks to 0xC0 and does not.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A UTF-8 character has at most three continuation bytes; anything longer is not UTF-8, so the cut stays
// where the limit put it rather than eating into the text.
size_t utf8SafeCut(const std::string& text, size_t limit) {
    // text[cut] is the first byte to be dropped, so limit must not exceed the text's size. With
    // limit 1023 and a three-byte character at 1021 to 1023, cut steps back to 1021 and the whole
    // character goes.
    size_t cut = limit;
    for (int step = 0; step < 3 && cut > 0 && isUtf8Continuation(text[cut]); ++step) {
        --cut;
    }
    return isUtf8Continuation(text[cut]) ? limit : cut;
}

}  // namespace

Tokenizer::Tokenizer(const std::string& text) : Tokenizer(text, DEFAULT_DELIMITERS) {}

Tokenizer::Tokenizer(const std::string& text, const std::string& delimiters)
    : _text(text), _delimiters(delimiters) {}

bool Tokenizer::nextToken() {
    return nextToken(_delimiters);
}

bool Tokenizer::nextToken(const std::string& delimiters) {
    // The search resumes at the delimiter that ended the last token. For "a,,b" split at ",", the
    // first token ends at 1, the second call skips to 3 and yields "b", and the third finds
    // nothing.
    size_t start = _text.find_first_not_of(delimiters, static_cast<size_t>(_position));
    if (start == std::string::npos) {
        // Parked at the end, later calls keep returning false until reset(); _token still holds
        // the last token found.
        _position = static_cast<int>(_text.size());
        return false;
    }
    size_t end = _text.find_first_of(delimiters, start);
    if (end == std::string::npos) {
        end = _text.size();
    }
    _token = _text.substr(start, end - start);
    _position = static_cast<int>(end);
    return true;
}

std::string trimLeft(const std::string& s) {
    size_t start = s.find_first_not_of(kWhiteSpace);
    // Text of white space alone gives npos, and substr would throw for that start.
    return start == std::string::npos ? std::string() : s.substr(start);
}

std::string trimRight(const std::string& s) {
    size_t last = s.find_last_not_of(kWhiteSpace);
    return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

std::string trim(const std::string& s) {
    return trimLeft(trimRight(s));
}

std::string toLower(const std::string& s) {
    std::string result(s);
    for (char& c : result) {
        c = toLowerAscii(c);
    }
    return result;
}

std::string toUpper(const std::string& s) {
    std::string result(s);
    for (char& c : result) {
        c = toUpperAscii(c);
    }
    return result;
}

std::string repeat(char c, int n) {
    // A negative count cast to size_t would ask for a huge string, hence the test first.
    return n > 0 ? std::string(static_cast<size_t>(n), c) : std::string();
}

std::string repeat(const std::string& s, int n) {
    std::string result;
    if (n <= 0) {
        return result;
    }
    result.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        result += s;
    }
    return result;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    // The size test must come first: with a shorter s the subtraction would wrap round and compare
    // would throw. An empty suffix matches every text.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool equalsIgnoreCase(const std::string& a, const std::string& b) {
    return toLower(a) == toLower(b);
}

std::string toString(bool value) {
    return value ? "true" : "false";
}

std::vector<std::string> split(const std::string& s, const std::string& delimiters) {
    std::vector<std::string> tokens;
    Tokenizer tokenizer(s, delimiters);
    while (tokenizer.nextToken()) {
        tokens.push_back(tokenizer.getToken());
    }
    return tokens;
}

std::string format(const char* fmt, ...) {
    if (fmt == nullptr) {
        glanport::log(glanport::LogPriority::Error, kLogTag, "format called without a format");
        return std::string();
    }
    va_list args;
    va_start(args, fmt);
    va_list argsForLength;
    va_copy(argsForLength, args);
    int length = std::vsnprintf(nullptr, 0, fmt, argsForLength);
    va_end(argsForLength);
    if (length < 0) {
        va_end(args);
        glanport::log(glanport::LogPriority::Error, kLogTag, "format failed for \"%s\"", fmt);
        return std::string();
    }
    // One byte more than the text, for the terminator vsnprintf writes; the resize below drops it
    // again.
    std::string result(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(&result[0], result.size(), fmt, args);
    va_end(args);
    result.resize(static_cast<size_t>(length));
    if (result.size() > kFormatMaxLength) {
        result.resize(utf8SafeCut(result, kFormatMaxLength));
        glanport::log(glanport::LogPriority::Warn, kLogTag, "format result of %d bytes cut to %zu", length,
                      result.size());
    }
    return result;
}

std::string replaceAll(const std::string& s, const std::string& from, const std::string& to) {
    // An empty pattern is found at every position without moving start on, so the loop below would
    // never end.
    if (from.empty()) {
        return s;
    }
    std::string result;
    size_t start = 0;
    // Matches do not overlap, as each search starts behind the last one: "aaa" with "aa" replaced
    // by "b" gives "ba".
    for (size_t found = s.find(from); found != std::string::npos; found = s.find(from, start)) {
        result.append(s, start, found - start);
        result += to;
        start = found + from.size();
    }
    result.append(s, start, std::string::npos);
    return result;
}

}  // namespace strutil
