/*
 * Pins down the string helpers at their edges: trimming, ASCII case folding, splitting, replacing,
 * number parsing and printf-style formatting with a length limit. Most tests compare plain
 * results, some from tables of cases. The format tests also capture the log, because cutting a
 * result is meant to leave a trace.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/strutil.h"

using strutil::Tokenizer;

namespace {

using Tokens = std::vector<std::string>;

// Collects warning lines instead of printing them.
class LogCapture {
public:
    // The sink captures `this`, so the destructor has to take it out before the lines it writes to
    // disappear. One capture should live at a time, since ending it clears the sink altogether.
    LogCapture() {
        glanport::setLogSink([this](glanport::LogPriority, const std::string&, const std::string& message) {
            _lines.push_back(message);
        });
    }
    ~LogCapture() { glanport::setLogSink(nullptr); }
    const std::vector<std::string>& lines() const { return _lines; }

private:
    std::vector<std::string> _lines;
};

}  // namespace

// The six characters on each side are the whole ASCII white space set, in opposite orders at the
// two ends. The space between a and b must stay.
TEST(StrutilTrim, RemovesOnlyAsciiWhiteSpaceAtTheChosenEnds) {
    const std::string padded = " \t\n\v\f\r a b \r\f\v\n\t ";
    EXPECT_EQ(strutil::trim(padded), "a b");
    EXPECT_EQ(strutil::trimLeft(padded), "a b \r\f\v\n\t ");
    EXPECT_EQ(strutil::trimRight(padded), " \t\n\v\f\r a b");
    // A no-break space is not ASCII white space and must survive.
    EXPECT_EQ(strutil::trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");
}

TEST(StrutilTrim, TextOfOnlyWhiteSpaceBecomesEmpty) {
    for (const char* text : {"", " ", "\t\n\r", "\v\f"}) {
        EXPECT_EQ(strutil::trim(text), "") << '"' << text << '"';
        EXPECT_EQ(strutil::trimLeft(text), "");
        EXPECT_EQ(strutil::trimRight(text), "");
    }
}

TEST(StrutilCase, FoldsAsciiLettersOnly) {
    // The characters @ [ ` { are the direct neighbours of A-Z and a-z, so a range that is off by
    // one would change them. Bytes above 127 pass through as they are.
    EXPECT_EQ(strutil::toLower("AbZ@[`{09\xC3\x89"), "abz@[`{09\xC3\x89");
    EXPECT_EQ(strutil::toUpper("aBz@[`{09\xC3\xA9"), "ABZ@[`{09\xC3\xA9");
}

TEST(StrutilCase, EqualsIgnoreCaseComparesNonAsciiBytesAsTheyAre) {
    EXPECT_TRUE(strutil::equalsIgnoreCase("onClick", "ONCLICK"));
    EXPECT_TRUE(strutil::equalsIgnoreCase("", ""));
    EXPECT_FALSE(strutil::equalsIgnoreCase("onClick", "onClic"));
    // É (C3 89) and é (C3 A9) are different bytes and are not folded.
    EXPECT_FALSE(strutil::equalsIgnoreCase("\xC3\x89", "\xC3\xA9"));
}

// A negative count must give nothing; turned into an unsigned size it would ask for a huge string.
TEST(StrutilRepeat, GivesNCopiesAndNothingForNonPositiveCounts) {
    EXPECT_EQ(strutil::repeat('x', 3), "xxx");
    EXPECT_EQ(strutil::repeat('x', 0), "");
    EXPECT_EQ(strutil::repeat('x', -2), "");
    EXPECT_EQ(strutil::repeat(std::string("ab"), 3), "ababab");
    EXPECT_EQ(strutil::repeat(std::string("ab"), 0), "");
    EXPECT_EQ(strutil::repeat(std::string("ab"), -1), "");
    EXPECT_EQ(strutil::repeat(std::string(), 5), "");
}

// An empty affix matches every text, even an empty one, and an affix longer than the text matches
// nowhere.
TEST(StrutilAffixes, MatchOnlyAtTheRespectiveEnd) {
    struct Case {
        const char* text;
        const char* affix;
        bool starts;
        bool ends;
    };
    const Case cases[] = {
        {"abcabc", "bc", false, true}, {"abcabc", "ab", true, false}, {"abc", "", true, true},
        {"", "", true, true},          {"ab", "abc", false, false},   {"abc", "abc", true, true},
        {"", "a", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strutil::startsWith(c.text, c.affix), c.starts) << c.text << " / " << c.affix;
        EXPECT_EQ(strutil::endsWith(c.text, c.affix), c.ends) << c.text << " / " << c.affix;
    }
}

TEST(StrutilToString, SpellsBooleans) {
    EXPECT_EQ(strutil::toString(true), "true");
    EXPECT_EQ(strutil::toString(false), "false");
}

// The second argument is a set of characters, not a separator string: "a,,b," split by ",b" leaves
// just "a". An empty set splits nowhere and gives the text as one token.
TEST(StrutilSplit, RunsOfDelimitersActAsOneAndNoTokenIsEmpty) {
    struct Case {
        const char* text;
        const char* delimiters;
        Tokens tokens;
    };
    const Case cases[] = {
        {"a,,b,", ",", {"a", "b"}},
        {"a,,b,", ",b", {"a"}},
        {",,a", ",", {"a"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {"one two\tthree\nfour\rfive", " \t\n\r", {"one", "two", "three", "four", "five"}},
        {"no delimiter", ",", {"no delimiter"}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strutil::split(c.text, c.delimiters), c.tokens)
            << '"' << c.text << "\" by \"" << c.delimiters;
    }
}

TEST(StrutilTokenizer, WalksTokensWithTheDefaultDelimiters) {
    Tokenizer tokenizer("  alpha\tbeta\r\ngamma  ");
    Tokens seen;
    while (tokenizer.nextToken()) {
        seen.push_back(tokenizer.getToken());
    }
    EXPECT_EQ(seen, (Tokens{"alpha", "beta", "gamma"}));
    // At the end it keeps answering false instead of wrapping round.
    EXPECT_FALSE(tokenizer.nextToken());
}

// After "key" the position is on the "=" that ended it. The next step uses the constructor's set
// again, a space, so the "=" becomes part of "=value".
TEST(StrutilTokenizer, ADelimiterSetForOneStepDoesNotChangeTheOthers) {
    Tokenizer tokenizer("key=value pair", " ");
    ASSERT_TRUE(tokenizer.nextToken("="));
    EXPECT_EQ(tokenizer.getToken(), "key");
    // The position stays on the "=", which the default set does not skip.
    ASSERT_TRUE(tokenizer.nextToken());
    EXPECT_EQ(tokenizer.getToken(), "=value");
    ASSERT_TRUE(tokenizer.nextToken());
    EXPECT_EQ(tokenizer.getToken(), "pair");
    EXPECT_FALSE(tokenizer.nextToken());
}

// Reset works even after the end was reached, and the constructor's delimiters still apply.
TEST(StrutilTokenizer, ResetStartsAgainFromTheBeginning) {
    Tokenizer tokenizer("x y", " ");
    ASSERT_TRUE(tokenizer.nextToken());
    ASSERT_TRUE(tokenizer.nextToken());
    EXPECT_FALSE(tokenizer.nextToken());
    tokenizer.reset();
    ASSERT_TRUE(tokenizer.nextToken());
    EXPECT_EQ(tokenizer.getToken(), "x");
}

// The search goes on after the inserted text: "aaa" with a to aa gives six letters instead of
// growing without end, and "xx" to "x" is not matched again. An empty search text changes nothing.
TEST(StrutilReplaceAll, NeverRescansInsertedText) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"a.b.c", ".", "", "abc"}, {"abab", "ab", "ba", "baba"},
        {"abc", "", "x", "abc"},      {"abc", "z", "x", "abc"},  {"", "a", "b", ""},
        {"xx", "xx", "x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strutil::replaceAll(c.text, c.from, c.to), c.expected) << c.text << " " << c.from;
    }
}

// Leading white space is skipped and reading stops at the first character that does not fit: "3.9"
// as an int ends at the dot and gives 3. Text with no number gives 0, so it cannot be told apart
// from a real zero.
TEST(StrutilParseString, ReadsTheLongestNumericPrefixLikeAStream) {
    EXPECT_EQ(strutil::parseString<int>("12ab"), 12);
    EXPECT_EQ(strutil::parseString<int>("  -7"), -7);
    EXPECT_EQ(strutil::parseString<int>("3.9"), 3);
    EXPECT_EQ(strutil::parseString<int>(""), 0);
    EXPECT_EQ(strutil::parseString<int>("ab12"), 0);
    // A value too large for the type is clamped to its maximum and does not wrap round.
    EXPECT_EQ(strutil::parseString<int>("99999999999"), INT_MAX);
    EXPECT_FLOAT_EQ(strutil::parseString<float>(" 3.5"), 3.5f);
    EXPECT_FLOAT_EQ(strutil::parseString<float>("2.25kg"), 2.25f);
    EXPECT_FLOAT_EQ(strutil::parseString<float>("-1e2"), -100.0f);
    EXPECT_EQ(strutil::parseString<float>("x"), 0.0f);
    EXPECT_EQ(strutil::parseString<float>(""), 0.0f);
}

TEST(StrutilFormat, FormatsLikePrintf) {
    EXPECT_EQ(strutil::format("game|%02d|%02d", 3, 12), "game|03|12");
    EXPECT_EQ(strutil::format("%s-%s%s", "strings/strings", "ko", ".xml"), "strings/strings-ko.xml");
    EXPECT_EQ(strutil::format("%.2f|%x", 1.5, 255u), "1.50|ff");
    EXPECT_EQ(strutil::format("%s", ""), "");
}

// The limit counts characters of the result and is inclusive: exactly kFormatMaxLength characters
// fit, and nothing is logged.
TEST(StrutilFormat, ResultJustBelowTheLimitIsKeptWhole) {
    LogCapture log;
    const std::string text(strutil::kFormatMaxLength, 'a');
    EXPECT_EQ(strutil::format("%s", text.c_str()), text);
    EXPECT_TRUE(log.lines().empty());
}

TEST(StrutilFormat, LongResultIsCutAtTheLimitAndLogged) {
    LogCapture log;
    const std::string text(5000, 'b');
    std::string result = strutil::format("<%s>", text.c_str());
    // The opening bracket takes one place, so one fewer b fits and the closing bracket is lost.
    EXPECT_EQ(result, "<" + std::string(strutil::kFormatMaxLength - 1, 'b'));
    ASSERT_EQ(log.lines().size(), 1u);
    // The log names the length the full result would have had: 5000 letters and two brackets.
    EXPECT_NE(log.lines()[0].find("5002"), std::string::npos) << log.lines()[0];
}

TEST(StrutilFormat, CutNeverLeavesHalfAUtf8Character) {
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    // Offsets put the limit before, inside and just after a character's bytes.
    for (size_t padding = 0; padding < 4; ++padding) {
        std::string text = std::string(padding, 'p') + strutil::repeat(euro, 400);
        LogCapture log;
        std::string result = strutil::format("%s", text.c_str());
        ASSERT_LE(result.size(), strutil::kFormatMaxLength);
        // Dropping an unfinished character costs at most two of its three bytes, so the result may
        // be no shorter than this.
        EXPECT_GE(result.size(), strutil::kFormatMaxLength - 2);
        EXPECT_EQ(result, text.substr(0, result.size())) << "padding " << padding;
        // After the padding only whole characters remain, so the rest must divide by three.
        EXPECT_EQ((result.size() - padding) % 3, 0u) << "padding " << padding;
    }
}

// These bytes are all continuation bytes with no lead byte before them. Stepping back to find the
// start of a character would run through the whole text, so the cut has to stay at the limit.
TEST(StrutilFormat, BytesThatAreNotUtf8AreCutAtTheLimit) {
    LogCapture log;
    const std::string continuationBytes(2000, '\x80');
    EXPECT_EQ(strutil::format("%s", continuationBytes.c_str()).size(), strutil::kFormatMaxLength);
}
