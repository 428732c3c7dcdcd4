/*
 * Checks the conversion between standard UTF-8 and the modified UTF-8 that JNI uses, in both
 * directions. One table of pairs feeds two parameterized tests, so each row must hold both ways.
 * Two further tests cover malformed input, which yields U+FFFD (EF BF BD) in place of the bad
 * bytes.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/jni/JavaStrings.h"

using glanport::JavaStrings;

struct ConversionCase {
    const char* name;
    std::string utf8;
    std::string modified;
};

void PrintTo(const ConversionCase& value, std::ostream* out) {
    *out << value.name;
}

class ModifiedUtf8Test : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ModifiedUtf8Test, StandardBecomesModified) {
    EXPECT_EQ(JavaStrings::modifiedFromUtf8(GetParam().utf8), GetParam().modified);
}

TEST_P(ModifiedUtf8Test, ModifiedBecomesStandardAgain) {
    EXPECT_EQ(JavaStrings::utf8FromModified(GetParam().modified), GetParam().utf8);
}

// The two forms differ for Emoji and Nul. U+1F600 becomes the surrogates D83D and DE00 with three
// bytes each, and a zero byte becomes C0 80. The length 3 keeps the std::string from ending at the
// zero, and the split literal keeps the b from being read as another hex digit after \x80.
INSTANTIATE_TEST_SUITE_P(Valid, ModifiedUtf8Test,
                         ::testing::Values(ConversionCase{"Ascii", "abc", "abc"},
                                           ConversionCase{"TwoBytes", "\xC3\xA9", "\xC3\xA9"},
                                           ConversionCase{"ThreeBytes", "\xE2\x82\xAC", "\xE2\x82\xAC"},
                                           ConversionCase{"Emoji", "\xF0\x9F\x98\x80",
                                                          "\xED\xA0\xBD\xED\xB8\x80"},
                                           ConversionCase{"Nul", std::string("a\0b", 3),
                                                          "a\xC0\x80"
                                                          "b"},
                                           ConversionCase{"Empty", "", ""}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ModifiedUtf8, MalformedStandardInputBecomesReplacementCharacters) {
    EXPECT_EQ(JavaStrings::modifiedFromUtf8("a\x80z"), "a\xEF\xBF\xBDz");
    // A bad sequence gives one replacement, not one per byte: these four bytes yield a single EF
    // BF BD.
    EXPECT_EQ(JavaStrings::modifiedFromUtf8("\xF4\x90\x80\x80"), "\xEF\xBF\xBD") << "beyond U+10FFFF";
    EXPECT_EQ(JavaStrings::modifiedFromUtf8("\xE0\x80\xAF"), "\xEF\xBF\xBD") << "overlong";
    EXPECT_EQ(JavaStrings::modifiedFromUtf8("\xF0\x9F\x98z"), "\xEF\xBF\xBDz")
        << "truncated keeps what follows";
}

TEST(ModifiedUtf8, UnpairedSurrogatesFromTheVmBecomeReplacementCharacters) {
    EXPECT_EQ(JavaStrings::utf8FromModified("\xED\xA0\xBDx"), "\xEF\xBF\xBDx");
    EXPECT_EQ(JavaStrings::utf8FromModified("\xED\xB8\x80"), "\xEF\xBF\xBD");
}
