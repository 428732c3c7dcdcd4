/*
 * Runs decodeUtf8 over well-formed and ill-formed byte strings and compares both the resulting
 * code points and the flag that reports ill-formed input. Each row of the table is one test, named
 * after the row.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/text/Utf8.h"

using namespace glanport;

namespace {

struct DecodeCase {
    // Also becomes part of the test's name through the lambda below, so it may hold only letters,
    // digits and underscores.
    const char* name;
    std::string input;
    std::u32string expected;
    bool invalid;
};

void PrintTo(const DecodeCase& value, std::ostream* out) {
    *out << value.name;
}

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, ReplacesEachIllFormedPartWithOneReplacementCharacter) {
    const DecodeCase& c = GetParam();
    // Starts as the opposite of the expected result, so decodeUtf8 must set the flag in both
    // directions and cannot pass by leaving it alone.
    bool invalid = !c.invalid;
    EXPECT_EQ(decodeUtf8(c.input, invalid), c.expected);
    EXPECT_EQ(invalid, c.invalid);
}

constexpr char32_t R = kReplacementCharacter;

// A cut-off sequence that began correctly gives one replacement: E2 82 at the end is one, and F0
// 9F 98 before "z" is one with the "z" kept. Bytes that cannot begin or continue a sequence count
// separately: after E0 the byte 80 is not allowed, so E0 80 AF gives three, and with C0 AF in
// front five. Surrogates and values above U+10FFFF are refused at their second byte in the same
// way.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    ::testing::Values(DecodeCase{"Ascii", "cat", U"cat", false},
                      DecodeCase{"AllLengths", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
                                 U"a\u00e9\u20ac\U0001F600", false},
                      DecodeCase{"Limits", "\xf4\x8f\xbf\xbf\xed\x9f\xbf", U"\U0010FFFF\uD7FF", false},
                      DecodeCase{"StrayContinuation", "a\x80z", {U'a', R, U'z'}, true},
                      DecodeCase{"InvalidLeadBytes", "\xff\xfe", {R, R}, true},
                      DecodeCase{"TruncatedAtEnd", "ab\xe2\x82", {U'a', U'b', R}, true},
                      DecodeCase{"TruncatedBeforeAscii", "\xf0\x9f\x98z", {R, U'z'}, true},
                      DecodeCase{"Overlong", "\xc0\xaf\xe0\x80\xaf", {R, R, R, R, R}, true},
                      DecodeCase{"Surrogate", "\xed\xa0\x80", {R, R, R}, true},
                      DecodeCase{"BeyondUnicode", "\xf4\x90\x80\x80", {R, R, R, R}, true},
                      DecodeCase{"EmbeddedNul", std::string("a\0b", 3), {U'a', 0, U'b'}, false}),
    [](const ::testing::TestParamInfo<DecodeCase>& param) { return std::string(param.param.name); });

}  // namespace
