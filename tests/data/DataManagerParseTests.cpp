// The catalogue and configuration readers and the patcher's file list, without a VM: none of these cases
// needs the host, so a line of the bridge in the log would mean one of them asked it.

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ReadableParamName.h"
#include "tests/data/CatalogueText.h"
#include "tests/data/DataParseTestSupport.h"

namespace {

using datatest::album;
using datatest::catalogue;
using datatest::fileEntry;

// Searched for as a substring, so whatever tag the log puts in front of it does not matter.
constexpr const char* kNoVmLine = "Failed to get JNIEnv";

bool askedTheHost(const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& line) { return line.find(kNoVmLine) != std::string::npos; });
}

// ---- Catalogue ----

TEST_F(DataParseTest, CatalogueOfTheSelectedLocaleIsUsedAndEnglishOtherwise) {
    // Album 2 carries the language " KO ", which must be trimmed and lower-cased to count as "ko"
    // beside album 3.
    const std::string text =
        catalogue({album(1, "e", 0, "", "en"), album(2, "k", 0, "", " KO "), album(3, "k", 0, "", "ko")});
    data()->setSelectedLocaleSource([] { return std::string("ko"); });
    data()->parseData(text);
    EXPECT_EQ(data()->getAlbumIds(), (std::vector<int>{2, 3}));
    EXPECT_EQ(data()->getAlbumData(2)->getLang(), "ko");
    // The locale is asked for on each query, not fixed while parsing: without a new parseData,
    // "ja" changes the answer. No album has that language, so the English album 1 is listed.
    data()->setSelectedLocaleSource([] { return std::string("ja"); });
    EXPECT_EQ(data()->getAlbumIds(), (std::vector<int>{1}));
    EXPECT_FALSE(askedTheHost(_log.lines()));
}

TEST_F(DataParseTest, AlbumsKeepTheCatalogueOrderAndTheirFiles) {
    // The ids 7, 2, 4 are deliberately unsorted to show that catalogue order is kept. The last
    // entry has null data, so it remains an album but has no WebData and does not count as
    // downloaded.
    data()->parseData(catalogue({album(7, "seven.mp4", 0, ""), album(2, "two.mp4", 0, "AB"),
                                 "{\"album_item_id\":4,\"lang\":\"en\",\"data\":null}"}));
    EXPECT_EQ(data()->getAlbumIds(), (std::vector<int>{7, 2, 4}));
    const WebData* two = data()->getAlbumData(2)->getWebData();
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->getUrl(), "two.mp4");
    EXPECT_EQ(two->getChecksum(), "AB");
    EXPECT_EQ(data()->getAlbumData(4)->getWebData(), nullptr);
    EXPECT_FALSE(data()->getAlbumData(4)->isDownloaded());
    // The argument is an id counted from zero, not a position in the list: 6 means id 7, although
    // that album stands first.
    EXPECT_EQ(data()->getAlbumDataFromZeroIdx(6), data()->getAlbumData(7));
    // This also counts from zero: 1 means id 2, which is in the catalogue, and 2 means id 3, which
    // is not.
    EXPECT_TRUE(data()->isAvailableAlbumItem(1));
    EXPECT_FALSE(data()->isAvailableAlbumItem(2));
}

struct EmptyPackCase {
    const char* url;
    int size;
    const char* checksum;
    bool downloaded;
};

void PrintTo(const EmptyPackCase& value, std::ostream* out) {
    *out << value.url;
}

// DataParseTest already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class EmptyPackTest : public DataParseTest, public ::testing::WithParamInterface<EmptyPackCase> {};

TEST_P(EmptyPackTest, FileWithoutSizeOrChecksumNeedsNoDownloadUnlessItIsAPack) {
    data()->parseData(catalogue({album(1, GetParam().url, GetParam().size, GetParam().checksum)}));
    EXPECT_EQ(data()->getAlbumData(1)->isDownloaded(), GetParam().downloaded);
    // Holds for the packs as well: one that is not downloaded is still not offered for download
    // when its size or checksum is missing.
    EXPECT_FALSE(data()->hasDownloadableItems());
    EXPECT_FALSE(askedTheHost(_log.lines()));
}

// A size of zero or less, or an empty checksum, leaves nothing to fetch. An ordinary file then
// counts as downloaded, while an .npk pack does not.
INSTANTIATE_TEST_SUITE_P(Files, EmptyPackTest,
                         ::testing::Values(EmptyPackCase{"intro.mp4", 0, "ab", true},
                                           EmptyPackCase{"intro.mp4", 10, "", true},
                                           EmptyPackCase{"pack.npk", 0, "ab", false},
                                           EmptyPackCase{"pack.npk", 10, "", false},
                                           EmptyPackCase{"movie.mp4", -5, "ab", true}),
                         testsupport::ReadableParamName());

// ids is the complete album list expected after parsing, and idsWithWebData the part of it whose
// file description was accepted.
struct BadCatalogueCase {
    const char* name;
    std::string text;
    std::vector<int> ids;
    std::vector<int> idsWithWebData;
    const char* tag;  // who says what is wrong
};

void PrintTo(const BadCatalogueCase& value, std::ostream* out) {
    *out << value.name;
}

class BadCatalogueTest : public DataParseTest, public ::testing::WithParamInterface<BadCatalogueCase> {};

TEST_P(BadCatalogueTest, IsLoggedAndKeepsWhatCanBeUsed) {
    const BadCatalogueCase& row = GetParam();
    // Album 9 is loaded first and appears in no row, so each case also proves that bad text
    // replaces the old catalogue instead of leaving it or adding to it. The log is cleared
    // afterwards so that only the second parse is judged.
    data()->parseData(catalogue({album(9, "old", 0, "")}));
    _log.clear();
    data()->parseData(row.text);
    EXPECT_EQ(data()->getAlbumIds(), row.ids);
    for (int id : row.ids) {
        // Compared in both directions: an album outside idsWithWebData must have no WebData, so a
        // wrongly accepted file fails too.
        const bool hasWeb =
            std::find(row.idsWithWebData.begin(), row.idsWithWebData.end(), id) != row.idsWithWebData.end();
        EXPECT_EQ(data()->getAlbumData(id)->getWebData() != nullptr, hasWeb) << "album " << id;
    }
    // At least one line under the expected tag is enough, because one bad text may be reported
    // more than once.
    EXPECT_GE(linesOf(row.tag), 1) << ::testing::PrintToString(_log.lines());
    EXPECT_FALSE(askedTheHost(_log.lines()));
}

// album() takes the size as an int, which 5000000000 exceeds where int has 32 bits, so the number
// is put into the finished text. The 8 is the length of "size":0 with its quotes and must change
// if that pattern does.
std::string withHugeSize() {
    std::string entry = album(1, "u", 0, "");
    return entry.replace(entry.find("\"size\":0"), 8, "\"size\":5000000000");
}

// The damage stays as local as the fault. An unusable root or list leaves no albums, a bad entry
// is dropped while its neighbour 2 stays, and bad data leaves the album without WebData.
// NegativeSize is the exception: it is logged, but the file is kept. DeepNesting opens 100000
// arrays and must end as a logged failure, not exhaust the stack.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, BadCatalogueTest,
    ::testing::Values(
        BadCatalogueCase{"NotJson", "{\"album_list\":[", {}, {}, "DataManager"},
        BadCatalogueCase{"RootIsAnArray", "[1,2]", {}, {}, "DataManager"},
        BadCatalogueCase{"ListIsAnObject", "{\"album_list\":{\"album_item_id\":1}}", {}, {}, "DataManager"},
        BadCatalogueCase{"IdIsText",
                         catalogue({"{\"album_item_id\":\"1\"}", album(2, "u", 0, "")}),
                         {2},
                         {2},
                         "DataManager"},
        BadCatalogueCase{"LangIsANumber",
                         catalogue({"{\"album_item_id\":1,\"lang\":3}", album(2, "u", 0, "")}),
                         {2},
                         {2},
                         "DataManager"},
        BadCatalogueCase{"EntryIsNoObject", catalogue({"7", album(2, "u", 0, "")}), {2}, {2}, "DataManager"},
        BadCatalogueCase{"DuplicateIdKeepsTheFirst",
                         catalogue({album(4, "first", 0, ""), album(4, "second", 0, "")}),
                         {4},
                         {4},
                         "DataManager"},
        BadCatalogueCase{
            "SizeIsText",
            catalogue({"{\"album_item_id\":1,\"lang\":\"en\",\"data\":{\"url\":\"u\",\"size\":\"9\"}}"}),
            {1},
            {},
            "WebData"},
        BadCatalogueCase{"HugeSize", catalogue({withHugeSize()}), {1}, {}, "WebData"},
        BadCatalogueCase{"ChecksumNotHex", catalogue({album(1, "u.npk", 10, "zz../x")}), {1}, {}, "WebData"},
        BadCatalogueCase{"NegativeSize", catalogue({album(1, "movie.mp4", -5, "ab")}), {1}, {1}, "WebData"},
        BadCatalogueCase{"DataIsAnArray",
                         catalogue({"{\"album_item_id\":1,\"lang\":\"en\",\"data\":[1]}"}),
                         {1},
                         {},
                         "WebData"},
        BadCatalogueCase{"DeepNesting", std::string(100000, '['), {}, {}, "DataManager"}),
    [](const auto& row) { return std::string(row.param.name); });

// The table above compares only ids, which are the same for both duplicates, so the url is needed
// to tell which entry survived.
TEST_F(DataParseTest, DuplicateIdKeepsTheFirstEntrysFile) {
    data()->parseData(catalogue({album(4, "first", 0, ""), album(4, "second", 0, "")}));
    EXPECT_EQ(data()->getAlbumData(4)->getWebData()->getUrl(), "first");
}

TEST_F(DataParseTest, EmptyTextKeepsTheCatalogue) {
    data()->parseData(catalogue({album(1, "a", 0, "")}, "[{\"k\":\"a\",\"v\":\"1\"}]"));
    // Empty text changes nothing, so both the album and the configuration value outlive it. Text
    // that is present but broken clears both, as the next test shows.
    data()->parseData("");
    EXPECT_NE(data()->getAlbumData(1), nullptr);
    EXPECT_EQ(data()->getConfigDataAsString("a", ""), "1");
}

TEST_F(DataParseTest, TextThatDoesNotParseEmptiesCatalogueAndConfiguration) {
    data()->parseData(catalogue({album(1, "a", 0, "")}, "[{\"k\":\"a\",\"v\":\"1\"}]"));
    data()->parseData("{broken");
    EXPECT_TRUE(data()->getAlbumIds().empty());
    EXPECT_EQ(data()->getAlbumData(1), nullptr);
    EXPECT_EQ(data()->getConfigData("a"), nullptr);
}

// ---- Configuration ----

TEST_F(DataParseTest, ConfigurationOfTheInterfaceLanguageWins) {
    data()->parseData(
        catalogue({},
                  "[{\"k\":\"title\",\"v\":\"Hello\"},{\"k\":\" Title-KO\",\"v\":\"Annyeong\"},"
                  "{\"k\":\"count\",\"v\":\"12abc\",\"vt\":null},{\"k\":\"word\",\"v\":\"many\"},"
                  "{\"k\":\"list\",\"v\":\"1, "
                  "2,3\"},{\"k\":\"ratio\",\"v\":\"0.5\"},{\"k\":\"gaps\",\"v\":\"a,,b,\"}]"));
    // The requested name is normalized like the stored keys, so "Title " finds "title". With the
    // interface in English there is no "title-en", and the plain entry answers.
    EXPECT_EQ(data()->getConfigDataAsString("Title ", "none"), "Hello");
    // The language suffix is applied at lookup: after this switch "title-ko", stored from "
    // Title-KO", is preferred without parsing again.
    ZelkUtil::setCurrentLanguageCode("ko");
    EXPECT_EQ(data()->getConfigDataAsString("Title ", "none"), "Annyeong");
    EXPECT_EQ(data()->getConfigDataAsString("missing", "none"), "none");
    // Leading digits are enough, so "12abc" gives 12, and text without any gives 0. The default 7
    // is returned only when the key is missing, not when its value is no number.
    EXPECT_EQ(data()->getConfigDataAsInt("count", 7), 12);
    EXPECT_EQ(data()->getConfigDataAsInt("word", 7), 0);
    EXPECT_EQ(data()->getConfigDataAsInt("missing", 7), 7);
    EXPECT_FLOAT_EQ(data()->getConfigDataAsFloat("ratio", 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(data()->getConfigDataAsFloat("missing", 2.0f), 2.0f);
    // The blank after the first comma is dropped, so "1, 2,3" gives "2" and not " 2".
    EXPECT_EQ(data()->getConfigDataAsStringArray("list"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(data()->getConfigDataAsIntArray("list"), (std::vector<int>{1, 2, 3}));
    // Empty pieces are kept: the three commas of "a,,b," make four pieces, the last one empty.
    // Positions in the list therefore stay meaningful.
    EXPECT_EQ(data()->getConfigDataAsStringArray("gaps"), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_TRUE(data()->getConfigDataAsStringArray("missing").empty());
    EXPECT_TRUE(data()->getConfigDataAsIntArray("missing").empty());
}

TEST_F(DataParseTest, LaterConfigurationEntryReplacesAnEarlierOne) {
    // "a" and "A" are the same key once lower-cased, and the later value wins, the reverse of
    // duplicate album ids. The one ConfigData line comes from the number used as a key; replacing
    // a value logs nothing under that tag.
    data()->parseData(
        catalogue({}, "[{\"k\":\"a\",\"v\":\"1\"},{\"k\":\"A\",\"v\":\"2\"},{\"k\":5,\"v\":\"x\"}]"));
    EXPECT_EQ(data()->getConfigDataAsString("a", ""), "2");
    EXPECT_EQ(linesOf("ConfigData"), 1);
}

TEST_F(DataParseTest, OnlyAFileEntryWithAUrlNamesAFile) {
    // Each entry misses one condition: no url in the value, a value that is not JSON, no type, and
    // a type in capitals. Unlike keys, the type is compared exactly, so "FILE" is not a file
    // entry.
    data()->parseData(
        catalogue({},
                  "[{\"k\":\"nourl\",\"vt\":\"file\",\"v\":\"{}\"},"
                  "{\"k\":\"notjson\",\"vt\":\"file\",\"v\":\"nope\"},"
                  "{\"k\":\"plain\",\"v\":\"{\\\"url\\\":\\\"http://c/p.png\\\"}\"},"
                  "{\"k\":\"upper\",\"vt\":\"FILE\",\"v\":\"{\\\"url\\\":\\\"http://c/u.png\\\"}\"}]"));
    for (const char* name : {"nourl", "notjson", "plain", "upper", "missing"}) {
        EXPECT_EQ(data()->getConfigDataAsFilePath(name), "") << name;
    }
    EXPECT_FALSE(askedTheHost(_log.lines()));
}

// ---- Files the patcher should fetch ----

struct UpdateCase {
    // list is the text handed to the manager, and answer is the exact reply including tabs and
    // line ends, so a change of JSON writer settings breaks these rows.
    const char* name;
    const char* language;
    std::string list;
    std::string answer;
};

void PrintTo(const UpdateCase& value, std::ostream* out) {
    *out << value.name;
}

class FilesToUpdateTest : public DataParseTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(FilesToUpdateTest, AnswerListsEachFileOnceForTheInterfaceLanguage) {
    // Must come before the call, since the language decides which variants are listed. The
    // fixture's TearDown resets it.
    ZelkUtil::setCurrentLanguageCode(GetParam().language);
    EXPECT_EQ(data()->parseDataToBeUpdatedFile(GetParam().list), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, FilesToUpdateTest,
    ::testing::Values(
        UpdateCase{"EmptyText", "en", "", "[]"}, UpdateCase{"NotJson", "en", "{config", "[]"},
        UpdateCase{"NoFileEntries", "en", "{\"config\":[{\"k\":\"a\",\"v\":\"1\"}]}", "null\n"},
        UpdateCase{"ConfigIsAnObject", "en", "{\"config\":{}}", "null\n"},
        UpdateCase{"OneFile", "en", "{\"config\":[" + fileEntry("banner", "http://a") + "]}",
                   "[\n\t{\n\t\t\"url\" : \"http://a\"\n\t}\n]\n"},
        UpdateCase{"LanguageVariantReplacesTheBase", "ko",
                   "{\"config\":[" + fileEntry("banner", "http://en") + "," +
                       fileEntry("Banner-KO", "http://ko") + "]}",
                   "[\n\t{\n\t\t\"url\" : \"http://ko\"\n\t}\n]\n"},
        UpdateCase{"BaseServesOtherLanguages", "ja",
                   "{\"config\":[" + fileEntry("banner", "http://en") + "," +
                       fileEntry("banner-ko", "http://ko") + "]}",
                   "[\n\t{\n\t\t\"url\" : \"http://en\"\n\t}\n]\n"},
        UpdateCase{"VariantWithoutItsBaseCountsOnlyInItsLanguage", "en",
                   "{\"config\":[" + fileEntry("logo-ko", "http://ko") + "]}", "null\n"},
        UpdateCase{"SameUrlTwiceIsListedOnce", "en",
                   "{\"config\":[" + fileEntry("b", "http://z") + "," + fileEntry("a", "http://z") + "," +
                       fileEntry("c", "http://y") + "]}",
                   "[\n\t{\n\t\t\"url\" : \"http://y\"\n\t},\n\t{\n\t\t\"url\" : \"http://z\"\n\t}\n]\n"},
        UpdateCase{"ValueThatIsNoObjectIsSkipped", "en",
                   "{\"config\":[{\"k\":\"a\",\"vt\":\"file\",\"v\":\"[1]\"},{\"k\":\"b\",\"vt\":\"file\","
                   "\"v\":\"x\"}]}",
                   "null\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DataParseTest, FileListStaysValidUntilTheNextCall) {
    // The pointer is not the caller's to free or keep. It is read only before the second call, and
    // code that needs the text for longer has to copy it, as copy does.
    const char* first = data()->parseDataToBeUpdatedFile("{\"config\":[" + fileEntry("a", "http://a") + "]}");
    const std::string copy = first;
    EXPECT_EQ(std::string(first), copy);
    EXPECT_STREQ(data()->parseDataToBeUpdatedFile(""), "[]");
}

}  // namespace
