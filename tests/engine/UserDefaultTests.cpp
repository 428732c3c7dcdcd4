/*
 * Checks that settings survive being written to a file and read back, and that damaged files,
 * failed saves and text of the wrong type are handled without losing data. The fixture points the
 * shared FileUtils at a temporary directory and reloads the shared UserDefault from it, so each
 * test starts with no stored values. Most tests then set values, call reload() to discard what is
 * in memory, and read again. The last tests call SettingsFileFormat directly to pin down the text
 * format and its escapes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsFileFormat.h"
#include "engine/platform/UserDefault.h"
#include "tests/engine/PlatformTestSupport.h"

using namespace glanport;
using testsupport::FileSizeLimit;
using testsupport::LogCapture;
using testsupport::readFile;
using testsupport::TemporaryDirectory;

namespace {

// Gives each test its own settings directory. GoogleTest builds a new fixture object per test,
// while FileUtils and UserDefault are singletons that outlive it and must be redirected by hand.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->resetToDefaults();
        FileUtils::getInstance()->setWritablePath(_temp.path());
        // Must come after setWritablePath: the reload reads from the new directory and drops the
        // values that the previous test left in the singleton.
        settings()->reload();
    }
    // Members are destroyed after TearDown, so FileUtils stops pointing at the temporary directory
    // before _temp goes away.
    void TearDown() override { FileUtils::getInstance()->resetToDefaults(); }

    static UserDefault* settings() { return UserDefault::getInstance(); }
    std::string settingsFile() const { return _temp.file(UserDefault::kFileName); }
    void writeSettingsFile(const std::string& contents) const {
        _temp.write(UserDefault::kFileName, contents);
    }

    TemporaryDirectory _temp;
};

}  // namespace

TEST_F(UserDefaultTest, LivesInTheWritableDirectory) {
    EXPECT_EQ(settings()->getFilePath(), settingsFile());
}

// reload() rereads the file and nothing here calls flush(), so the values must reach the disk
// without the caller asking for it.
TEST_F(UserDefaultTest, EveryTypeSurvivesARereadWithoutAnExplicitFlush) {
    settings()->setBoolForKey("sound", true);
    settings()->setBoolForKey("music", false);
    settings()->setIntegerForKey("lowest", INT_MIN);
    settings()->setIntegerForKey("highest", INT_MAX);
    settings()->setFloatForKey("volume", 0.1f);
    settings()->setDoubleForKey("elapsed", 0.1);
    // The smallest positive double. It comes back as zero if the text form or the parser does not
    // handle subnormal numbers.
    settings()->setDoubleForKey("tiny", 4.9e-324);
    settings()->setStringForKey("name", "Mina");

    settings()->reload();
    // The boolean defaults are the opposite of the stored values, so a lost key cannot pass by
    // accident.
    EXPECT_TRUE(settings()->getBoolForKey("sound", false));
    EXPECT_FALSE(settings()->getBoolForKey("music", true));
    EXPECT_EQ(settings()->getIntegerForKey("lowest"), INT_MIN);
    EXPECT_EQ(settings()->getIntegerForKey("highest"), INT_MAX);
    // Exact comparison on purpose: 0.1 has no exact binary form, so the file must hold enough
    // digits to restore the very same float, and the same double on the next line but one.
    EXPECT_EQ(settings()->getFloatForKey("volume"), 0.1f);
    EXPECT_EQ(settings()->getDoubleForKey("elapsed"), 0.1);
    EXPECT_EQ(settings()->getDoubleForKey("tiny"), 4.9e-324);
    EXPECT_EQ(settings()->getStringForKey("name"), "Mina");
}

TEST_F(UserDefaultTest, MissingKeysGiveTheDefaults) {
    EXPECT_FALSE(settings()->getBoolForKey("none"));
    EXPECT_TRUE(settings()->getBoolForKey("none", true));
    EXPECT_EQ(settings()->getIntegerForKey("none"), 0);
    EXPECT_EQ(settings()->getIntegerForKey("none", 7), 7);
    EXPECT_EQ(settings()->getFloatForKey("none"), 0.0f);
    EXPECT_EQ(settings()->getFloatForKey("none", 1.5f), 1.5f);
    EXPECT_EQ(settings()->getDoubleForKey("none"), 0.0);
    EXPECT_EQ(settings()->getDoubleForKey("none", 2.5), 2.5);
    EXPECT_EQ(settings()->getStringForKey("none"), "");
    EXPECT_EQ(settings()->getStringForKey("none", "fallback"), "fallback");
}

TEST_F(UserDefaultTest, AnyTextSurvivesInKeysAndValues) {
    // Covers characters that have a meaning in the file format: "=" between key and value, the
    // backslash of escapes, line ends and NUL. The strings with a NUL are given their length, 7
    // and 9, because a plain literal would be cut at the NUL.
    const std::map<std::string, std::string> entries = {
        {"LOCALPUSHSET", "1"},
        {"\xED\x95\x9C\xEA\xB8\x80 key", "\xE2\x98\xBA value \xF0\x9F\x98\x80"},
        {"a=b", "c=d=e"},
        {"multi\nline", "one\ntwo\r\nthree\r"},
        {"back\\slash", "\\n is not a newline \\"},
        {std::string("nul\0key", 7), std::string("nul\0value", 9)},
        {"", "empty key"},
        {"empty value", ""},
        {"  spaced  ", "  padded  "},
        {"glanport-settings 1", "looks like the header"},
        {"tab\there", "\t"},
    };
    // All entries are stored before the reload, so they share one file and an entry that broke its
    // line would also spoil its neighbours.
    for (const auto& [key, value] : entries)
        settings()->setStringForKey(key, value);
    settings()->reload();
    // The "<missing>" default tells a lost key from a stored empty string.
    for (const auto& [key, value] : entries)
        EXPECT_EQ(settings()->getStringForKey(key, "<missing>"), value) << key;
}

TEST_F(UserDefaultTest, SavingLeavesOnlyTheSettingsFile) {
    settings()->setStringForKey("a", "1");
    settings()->setStringForKey("b", "2");
    EXPECT_TRUE(settings()->flush());
    // Saves go through a temporary file in the same directory, so an exact listing shows that none
    // of them stays behind.
    EXPECT_EQ(_temp.entries(), std::vector<std::string>{UserDefault::kFileName});
}

TEST_F(UserDefaultTest, TemporariesLeftByAKilledSaveAreRemovedOnLoad) {
    settings()->setStringForKey("kept", "yes");
    ASSERT_TRUE(settings()->flush());
    // The naming pattern of a save's temporary file: a leading dot, the settings file name,
    // ".tmp-" and a varying suffix. It must match what the loader cleans up.
    const std::string prefix = std::string(".") + UserDefault::kFileName + ".tmp-";
    for (const char* suffix : {"a1B2c3", "zzzzzz", "000000"})
        _temp.write(prefix + suffix, "half a save");
    // Contains ".tmp-" but lacks the leading dot and the settings file name, so the cleanup must
    // leave it alone.
    _temp.write("unrelated.tmp-123456", "someone else's");
    settings()->reload();
    EXPECT_EQ(settings()->getStringForKey("kept", ""), "yes");
    EXPECT_EQ(_temp.entries(), (std::vector<std::string>{UserDefault::kFileName, "unrelated.tmp-123456"}));
}

TEST_F(UserDefaultTest, AFailedSaveKeepsTheOldFileAndIsLogged) {
    settings()->setStringForKey("kept", "old");
    const std::string before = readFile(settingsFile());
    LogCapture capture;
    {
        // Leaves room for the old contents plus 8 bytes, while the new value alone needs 4096, so
        // the write fails. The limit ends with the inner block, before the checks that follow.
        FileSizeLimit limit(before.size() + 8);
        settings()->setStringForKey("big", std::string(4096, 'b'));
        EXPECT_FALSE(settings()->flush());
    }
    // The old file is intact byte for byte, so a save must not write into it directly, and the
    // half-written temporary file is gone as well.
    EXPECT_EQ(readFile(settingsFile()), before);
    EXPECT_EQ(_temp.entries(), std::vector<std::string>{UserDefault::kFileName});
    EXPECT_TRUE(capture.contains("not saved"));

    // Drops the unsaved "big" from memory, so the reads below show what the disk really holds.
    settings()->reload();
    EXPECT_EQ(settings()->getStringForKey("kept"), "old");
    EXPECT_EQ(settings()->getStringForKey("big", "<missing>"), "<missing>");
}

// A missing file is the normal state of a first start, unlike a damaged one. Reading must neither
// log a line nor create a file.
TEST_F(UserDefaultTest, AMissingFileReadsAsEmptyQuietly) {
    LogCapture capture;
    settings()->reload();
    EXPECT_EQ(settings()->getStringForKey("anything", "<missing>"), "<missing>");
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_TRUE(_temp.entries().empty());
}

TEST_F(UserDefaultTest, ACorruptFileReadsAsEmptyAndIsKeptAside) {
    const std::string header = std::string(SettingsFileFormat::kHeader) + "\n";
    // In order: an empty file, no header, binary bytes, a header without its line end, a last line
    // without its line end, a line without "=", an unknown escape, a backslash with nothing after
    // it on the line, a second unescaped "=", raw NUL bytes, and another header. A missing final
    // line end counts as damage because it may mean that the file was cut short.
    const std::string cases[] = {
        "",
        "garbage",
        std::string("\x00\xFF\xFE", 3),
        header.substr(0, header.size() - 1),
        header + "sound=true",
        header + "no separator\n",
        header + "bad\\qescape=v\n",
        header + "dangling=escape\\\n",
        header + "k=v=w\n",
        header + std::string("sound=tr\0\0\0\n", 12),
        "other-format 2\nsound=true\n",
    };
    for (const std::string& contents : cases) {
        writeSettingsFile(contents);
        LogCapture capture;
        settings()->reload();
        // Two of the cases contain a readable "sound=true". It must still be missing, since a
        // damaged file is rejected as a whole rather than line by line.
        EXPECT_EQ(settings()->getStringForKey("sound", "<missing>"), "<missing>") << contents;
        EXPECT_TRUE(capture.contains("kept as")) << contents;
        EXPECT_EQ(readFile(settingsFile() + ".corrupt-1"), contents) << contents;
        EXPECT_FALSE(FileUtils::getInstance()->isFileExist(settingsFile())) << contents;
        // Frees the number 1 for the next case, which expects the same name again.
        std::filesystem::remove(settingsFile() + ".corrupt-1");
    }
}

TEST_F(UserDefaultTest, KeptAsideFilesAreNeverOverwritten) {
    writeSettingsFile("first corruption");
    settings()->reload();
    settings()->setStringForKey("after", "first");
    // Replaces the file that holds "after" behind the back of UserDefault, so that value is lost
    // at the next reload, as the last check confirms.
    writeSettingsFile("second corruption");
    settings()->reload();
    EXPECT_EQ(readFile(settingsFile() + ".corrupt-1"), "first corruption");
    // The name ending in 1 is taken, so the second damaged file gets the next number instead of
    // replacing the first.
    EXPECT_EQ(readFile(settingsFile() + ".corrupt-2"), "second corruption");

    // Storing still works after a damaged file was moved away: a new settings file is written in
    // its place.
    settings()->setStringForKey("fresh", "start");
    settings()->reload();
    EXPECT_EQ(settings()->getStringForKey("fresh"), "start");
    EXPECT_EQ(settings()->getStringForKey("after", "<missing>"), "<missing>");
}

namespace {

enum class Getter { Integer, Bool, Float, Double };

// True when reading the key with the getter gave back the caller's default.
bool givesDefault(Getter getter, const std::string& key) {
    UserDefault* settings = UserDefault::getInstance();
    switch (getter) {
        case Getter::Integer:
            return settings->getIntegerForKey(key, -7) == -7;
        // A boolean has no spare value to use as a marker, so the key is read with both defaults.
        // The stored text was ignored just when each read returns its own default.
        case Getter::Bool:
            return settings->getBoolForKey(key, true) && !settings->getBoolForKey(key, false);
        case Getter::Float:
            return settings->getFloatForKey(key, -7.0f) == -7.0f;
        case Getter::Double:
            return settings->getDoubleForKey(key, -7.0) == -7.0;
    }
    return false;
}

}  // namespace

TEST_F(UserDefaultTest, TextOfAnotherTypeGivesTheDefaultAndALogLine) {
    // Parsing is strict: the whole text must match, so surrounding spaces, units, a hexadecimal
    // prefix and a decimal comma are refused, and booleans accept neither "1" nor "TRUE".
    // 99999999999 does not fit an int, and 1e50 is beyond the largest float, about 3.4e38.
    const std::pair<const char*, Getter> mismatches[] = {
        {"abc", Getter::Integer},  {"3.5", Getter::Integer}, {"99999999999", Getter::Integer},
        {" 5", Getter::Integer},   {"5 ", Getter::Integer},  {"", Getter::Integer},
        {"0x10", Getter::Integer}, {"1", Getter::Bool},      {"yes", Getter::Bool},
        {"TRUE", Getter::Bool},    {"abc", Getter::Float},   {"1e50", Getter::Float},
        {"1.5kg", Getter::Double}, {"", Getter::Double},     {"1,5", Getter::Double},
    };
    for (const auto& [stored, getter] : mismatches) {
        settings()->setStringForKey("k", stored);
        // Started after the value is stored and anew for each row, so the logged key must come
        // from this row's reads.
        LogCapture capture;
        EXPECT_TRUE(givesDefault(getter, "k")) << stored << " as getter " << static_cast<int>(getter);
        EXPECT_TRUE(capture.contains("'k'")) << stored << " as getter " << static_cast<int>(getter);
    }
}

// Values are kept as text and parsed by the getter, so the type used for storing does not bind the
// reader: 12 stored as an integer also reads as 12.0 and as "12".
TEST_F(UserDefaultTest, NumbersReadAcrossNumericTypesAndAnythingReadsAsText) {
    settings()->setIntegerForKey("n", 12);
    EXPECT_EQ(settings()->getFloatForKey("n"), 12.0f);
    EXPECT_EQ(settings()->getDoubleForKey("n"), 12.0);
    EXPECT_EQ(settings()->getStringForKey("n"), "12");
    settings()->setStringForKey("e", "1e5");
    EXPECT_EQ(settings()->getFloatForKey("e"), 1e5f);
    settings()->setBoolForKey("b", true);
    EXPECT_EQ(settings()->getStringForKey("b"), "true");
    settings()->setStringForKey("t", "false");
    EXPECT_FALSE(settings()->getBoolForKey("t", true));
}

TEST(SettingsFileFormat, EscapesOnlyWhatWouldBreakALine) {
    std::map<std::string, std::string> values = {{"a=b", "x\ny\\z\r"}, {"\xC3\xA9", std::string("\0", 1)}};
    // The map order puts "a=b" before the key that starts with byte C3. The "=" inside the key
    // becomes "\=", line feed, backslash and carriage return become "\n", "\\" and "\r", and NUL
    // becomes "\0". The UTF-8 bytes of the second key pass through unchanged.
    EXPECT_EQ(SettingsFileFormat::encode(values), "glanport-settings 1\na\\=b=x\\ny\\\\z\\r\n\xC3\xA9=\\0\n");
    std::map<std::string, std::string> decoded;
    ASSERT_TRUE(SettingsFileFormat::decode(SettingsFileFormat::encode(values), decoded));
    EXPECT_EQ(decoded, values);
}

TEST(SettingsFileFormat, RawBytesThatTheEncoderEscapesAreRejected) {
    const std::string header = std::string(SettingsFileFormat::kHeader) + "\n";
    // NUL and carriage return may appear only in escaped form. One result is that a file whose
    // line ends were turned into CR LF by an editor is refused.
    for (const std::string& line : {std::string("k\0\0=v\n", 6), std::string("k=v\0\n", 5),
                                    std::string("k\r=v\n"), std::string("k=v\r\n")}) {
        std::map<std::string, std::string> values = {{"keep", "me"}};
        EXPECT_FALSE(SettingsFileFormat::decode(header + line, values)) << line;
        EXPECT_EQ(values, (std::map<std::string, std::string>{{"keep", "me"}})) << line;
    }
}

TEST(SettingsFileFormat, RejectedTextLeavesTheValuesUntouched) {
    std::map<std::string, std::string> values = {{"keep", "me"}};
    // "ok=1" is a valid line ahead of the broken one, so decode() must not hand over entries
    // before the whole text has been accepted.
    EXPECT_FALSE(SettingsFileFormat::decode("glanport-settings 1\nok=1\nbroken\n", values));
    EXPECT_EQ(values, (std::map<std::string, std::string>{{"keep", "me"}}));
    // A header with no entries is valid, and success replaces the old contents rather than adding
    // to them, so "keep" is gone.
    EXPECT_TRUE(SettingsFileFormat::decode("glanport-settings 1\n", values));
    EXPECT_TRUE(values.empty());
}
