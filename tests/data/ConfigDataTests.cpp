// One configuration entry read from its JSON object.

#include <gtest/gtest.h>

#include <ostream>

#include <json/reader.h>
#include <json/value.h>

#include <memory>
#include <string>

#include "data/ConfigData.h"
#include "tests/jvm/harness/LogCapture.h"

namespace {

// A parse error is recorded as a failure with the parser's message, but the value is still
// returned, because ASSERT cannot be used in a function that returns a value.
Json::Value jsonOf(const std::string& text) {
    Json::Value value;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors;
    return value;
}

// When read is false, the test stops before type, key and value, so those columns are just
// fillers.
struct EntryCase {
    const char* name;
    const char* json;
    bool read;
    const char* type;
    const char* key;
    const char* value;
};

void PrintTo(const EntryCase& value, std::ostream* out) {
    *out << value.name;
}

class ConfigEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ConfigEntryTest, EntryIsReadOrRefusedWithALogLine) {
    const EntryCase& row = GetParam();
    jvmtest::LogCapture log;
    const std::unique_ptr<ConfigData> entry = ConfigData::createFromJSON(jsonOf(row.json));
    // A mismatch ends the test here, so a null entry is not dereferenced below.
    ASSERT_EQ(entry != nullptr, row.read);
    if (!row.read) {
        // A refusal must log exactly one line, and an accepted entry none.
        EXPECT_EQ(log.lines().size(), 1u);
        return;
    }
    EXPECT_EQ(entry->getType(), row.type);
    EXPECT_EQ(entry->getKey(), row.key);
    EXPECT_EQ(entry->getValue(), row.value);
    // Wrapping row.type in std::string compares the text instead of two addresses.
    EXPECT_EQ(entry->isFile(), std::string(row.type) == ConfigData::kFileType);
    EXPECT_TRUE(log.lines().empty());
}

// Absent and wrongly typed members are treated differently. A missing or null type and a missing
// value read as empty text, but a number as key or value, or an object as type, refuses the whole
// entry. Keys are normalized, so "  Banner-KO " is stored as "banner-ko".
INSTANTIATE_TEST_SUITE_P(
    Entries, ConfigEntryTest,
    ::testing::Values(
        EntryCase{"Typed", R"({"k":"words","v":"{}","vt":"file"})", true, "file", "words", "{}"},
        EntryCase{"NullType", R"({"k":"n","v":"3","vt":null})", true, "", "n", "3"},
        EntryCase{"MissingType", R"({"k":"n","v":"3"})", true, "", "n", "3"},
        EntryCase{"KeyIsTrimmedAndLowerCased", R"({"k":"  Banner-KO ","v":"x"})", true, "", "banner-ko", "x"},
        EntryCase{"MissingValueIsEmpty", R"({"k":"n"})", true, "", "n", ""},
        EntryCase{"NumberKey", R"({"k":5,"v":"x"})", false, "", "", ""},
        EntryCase{"NumberValue", R"({"k":"n","v":5})", false, "", "", ""},
        EntryCase{"ObjectType", R"({"k":"n","v":"x","vt":{}})", false, "", "", ""},
        EntryCase{"NoObject", R"([1])", false, "", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
