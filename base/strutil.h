#pragma once

#include <sstream>
#include <string>
#include <vector>

// Small helpers on byte strings. Only ASCII letters are folded and only ASCII white space (space and codes
// 9 to 13) is trimmed; every other byte, including UTF-8 sequences, passes through unchanged.
namespace strutil {

// The longest result format() returns; longer results are cut to fit (see format()).
constexpr size_t kFormatMaxLength = 1023;

// Splits a text into tokens separated by runs of delimiter characters; never yields an empty token.
class Tokenizer {
public:
    static constexpr const char* DEFAULT_DELIMITERS = " \t\n\r";

    explicit Tokenizer(const std::string& text);
    Tokenizer(const std::string& text, const std::string& delimiters);

    // Advances to the next token; false once only delimiters (or nothing) remain.
    bool nextToken();
    // Same, but with the given delimiter set for this one step.
    bool nextToken(const std::string& delimiters);
    const std::string& getToken() const { return _token; }
    void reset() { _position = 0; }

private:
    int _position = 0;
    std::string _text;
    std::string _token;
    std::string _delimiters;
};

std::string trimLeft(const std::string& s);
std::string trimRight(const std::string& s);
std::string trim(const std::string& s);

std::string toLower(const std::string& s);
std::string toUpper(const std::string& s);

std::string repeat(char c, int n);
std::string repeat(const std::string& s, int n);

bool startsWith(const std::string& s, const std::string& prefix);
bool endsWith(const std::string& s, const std::string& suffix);
bool equalsIgnoreCase(const std::string& a, const std::string& b);

std::string toString(bool value);

// Every character of delimiters is a separator; runs of them count as one.
std::vector<std::string> split(const std::string& s, const std::string& delimiters);

// printf-style formatting. A result longer than kFormatMaxLength bytes is cut to at most that many bytes,
// moved back to the start of a UTF-8 character so that no half character is left, and a warning is logged.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Replaces left to right; the inserted text is never searched again, so replacing "a" by "aa" terminates.
std::string replaceAll(const std::string& s, const std::string& from, const std::string& to);

// Reads a number from the start of s the way a stream extraction does (leading white space skipped, the
// longest valid prefix taken); 0 when s does not start with a number, and the type's limit when the number
// does not fit, as the stream reports it.
template <typename T>
T parseString(const std::string& s) {
    std::istringstream stream(s);
    T value = T();
    stream >> value;
    return value;
}

}  // namespace strutil
