/*
 * Tests the string tables at three levels: the maker that collects parser events into a
 * dictionary, the table that merges a base file with its language variant, and the R accessors
 * that read the shared table. The maker tests call the handlers directly, while the table tests go
 * through an installed file parser that runs expat over texts held in memory. Parser, language
 * source and log sink are process-wide hooks, so whoever sets one has to clear it again.
 */
#include <expat.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/app/R.h"
#include "Classes/app/ZelkLocalizedString.h"
#include "Classes/app/ZelkLocalizedStringDictMaker.h"
#include "base/Log.h"
#include "engine/base/AutoreleasePool.h"

namespace {

using Dictionary = ZelkLocalizedStringDictMaker::Dictionary;

// In-memory resource files read through expat, fed in small chunks so that character data reaches the
// maker in pieces the way a real parser may deliver it.
class FakeResources {
public:
    // The installed parser captures `this`, so the object must not be moved or copied and has to
    // remove the hook before it dies.
    FakeResources() {
        ZelkLocalizedStringDictMaker::setFileParser(
            [this](const std::string& path, ZelkLocalizedStringDictMaker& maker) {
                return parse(path, maker);
            });
    }
    // Also clears the language source, which some tests set, so it cannot leak into the next test.
    ~FakeResources() {
        ZelkLocalizedStringDictMaker::setFileParser(nullptr);
        ZelkLocalizedString::setLanguageSource(nullptr);
    }
    void add(const std::string& path, const std::string& xml) { _files[path] = xml; }
    const std::vector<std::string>& requested() const { return _requested; }

private:
    bool parse(const std::string& path, ZelkLocalizedStringDictMaker& maker) {
        // Recorded before the lookup, so requested() lists files that do not exist too. Tests use
        // this to see which names were tried.
        _requested.push_back(path);
        auto found = _files.find(path);
        if (found == _files.end()) {
            return false;
        }
        XML_Parser parser = XML_ParserCreate("UTF-8");
        // Expat takes plain C function pointers, so the handlers cannot capture anything; the
        // maker reaches them as user data.
        XML_SetUserData(parser, &maker);
        XML_SetElementHandler(
            parser,
            [](void* userData, const XML_Char* name, const XML_Char** attributes) {
                static_cast<ZelkLocalizedStringDictMaker*>(userData)->startElement(name, attributes);
            },
            [](void* userData, const XML_Char* name) {
                static_cast<ZelkLocalizedStringDictMaker*>(userData)->endElement(name);
            });
        XML_SetCharacterDataHandler(parser, [](void* userData, const XML_Char* text, int length) {
            static_cast<ZelkLocalizedStringDictMaker*>(userData)->textHandler(text, length);
        });
        const std::string& xml = found->second;
        bool ok = true;
        // Stops at the first error. The maker keeps what earlier chunks delivered, as nothing is
        // rolled back here.
        for (size_t at = 0; ok && at < xml.size(); at += 7) {
            std::string chunk = xml.substr(at, 7);
            ok = XML_Parse(parser, chunk.data(), static_cast<int>(chunk.size()), XML_FALSE) == XML_STATUS_OK;
        }
        // The final empty call tells expat that the input has ended. An element left open is
        // reported here, so text that merely stops early gives false although its chunks were
        // accepted.
        ok = ok && XML_Parse(parser, "", 0, XML_TRUE) == XML_STATUS_OK;
        XML_ParserFree(parser);
        return ok;
    }

    std::map<std::string, std::string> _files;
    std::vector<std::string> _requested;
};

// Installs the in-memory files before the test body runs, and removes them when the fixture is
// destroyed, which is after TearDown.
class ZelkLocalizedStringTest : public ::testing::Test {
protected:
    // Drains the pool after the test body, when the tables it created are no longer used.
    void TearDown() override { glanport::AutoreleasePool::getInstance()->clear(); }

    // Turns a missing key into a visible marker, since building a std::string from null is
    // undefined and an empty text must stay distinguishable from no entry.
    static std::string textOf(const ZelkLocalizedString* table, const std::string& key) {
        const char* text = table->getString(key);
        return text != nullptr ? text : "<absent>";
    }

    FakeResources resources;
};

}  // namespace

TEST(ZelkLocalizedStringDictMaker, TakesStringElementsByNameAndIgnoresOthers) {
    ZelkLocalizedStringDictMaker maker;
    maker.beginParse();
    // Attributes come as expat passes them: name and value in turn, ended by a null.
    const char* named[] = {"name", "yes", nullptr};
    const char* otherAttributes[] = {"id", "7", nullptr};
    // Here "name" is the second pair, so the maker has to search the attributes instead of taking
    // the first.
    const char* renamed[] = {"translatable", "false", "name", "no", nullptr};
    maker.startElement("resources", nullptr);
    maker.textHandler("outside", 7);
    maker.startElement("string", named);
    maker.textHandler("Yes", 3);
    maker.endElement("string");
    maker.textHandler("between", 7);
    // A different element with the same name attribute must not touch the entry: "yes" keeps
    // "Yes".
    maker.startElement("comment", named);
    maker.textHandler("ignored", 7);
    maker.endElement("comment");
    maker.startElement("string", renamed);
    maker.textHandler("No", 2);
    maker.endElement("string");
    // Without a "name" the element keeps the previous key, so its text replaces that entry.
    maker.startElement("string", otherAttributes);
    maker.textHandler("Nope", 4);
    maker.endElement("string");
    maker.endElement("resources");
    EXPECT_EQ(maker.getDictionary(), (Dictionary{{"yes", "Yes"}, {"no", "Nope"}}));
}

// The backslash ends one piece and its "n" begins the next, so replacing escapes piece by piece
// would miss it. The joined text has to be considered.
TEST(ZelkLocalizedStringDictMaker, JoinsThePiecesOfATextAndReplacesEscapesOverTheJoins) {
    ZelkLocalizedStringDictMaker maker;
    maker.beginParse();
    const char* key[] = {"name", "k", nullptr};
    maker.startElement("string", key);
    // The escape for the line break arrives split across two pieces.
    for (const std::string piece : {"Hello\\", "nWorld\\t", "it\\'s"}) {
        maker.textHandler(piece.c_str(), static_cast<int>(piece.size()));
    }
    // A bad length is ignored rather than read past the text.
    maker.textHandler("x", -1);
    maker.endElement("string");
    EXPECT_EQ(maker.getDictionary().at("k"), "Hello\nWorld\tit's");

    // A later entry with the same key starts its text afresh.
    maker.startElement("string", key);
    maker.textHandler("again", 5);
    maker.endElement("string");
    EXPECT_EQ(maker.getDictionary().at("k"), "again");
}

// Text is stored as it arrives, so the entry exists before its end tag. beginParse must therefore
// drop both the stored entries and the state of being inside an element.
TEST(ZelkLocalizedStringDictMaker, EachParseStartsFromAnEmptyMap) {
    ZelkLocalizedStringDictMaker maker;
    const char* key[] = {"name", "a", nullptr};
    maker.startElement("string", key);
    maker.textHandler("A", 1);
    ASSERT_EQ(maker.getDictionary().size(), 1u);
    maker.beginParse();
    EXPECT_TRUE(maker.getDictionary().empty());
    // Still inside the old entry would store this; a new parse must not.
    maker.textHandler("stray", 5);
    EXPECT_TRUE(maker.getDictionary().empty());
}

// The base file is read first and the language file over it: "greet" is in both and takes the
// later text, while "only_base" survives. A key in neither gives null.
TEST_F(ZelkLocalizedStringTest, LanguageFileOverridesBaseTextsKeyByKey) {
    resources.add("strings/strings.xml",
                  "<resources><string name=\"greet\">Hello</string><string name=\"only_base\">Base</string>"
                  "</resources>");
    resources.add("strings/strings-ja.xml", "<r><string name=\"greet\">Konnichiwa</string></r>");
    ZelkLocalizedString* table = ZelkLocalizedString::createFromXml("strings/strings.xml", "ja");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(textOf(table, "greet"), "Konnichiwa");
    EXPECT_EQ(textOf(table, "only_base"), "Base");
    EXPECT_EQ(table->getString("missing"), nullptr);
}

TEST_F(ZelkLocalizedStringTest, EscapesInAFileBecomeTheirCharacters) {
    // The resources feed expat in 7-byte chunks, and expat splits text at entities and line breaks too.
    resources.add("s.xml",
                  "<r><string name=\"two\">Hello\\nWorld</string>"
                  "<string name=\"amp\">Tom &amp; Jerry\nsay \\'hi\\'</string></r>");
    // "two" holds a backslash and an n, which the maker turns into a line break; "amp" holds a
    // real line break, which passes through. The &amp; is resolved by expat before the maker sees
    // it.
    ZelkLocalizedString* table = ZelkLocalizedString::createFromXml("s.xml", "");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(textOf(table, "two"), "Hello\nWorld");
    EXPECT_EQ(textOf(table, "amp"), "Tom & Jerry\nsay 'hi'");
}

// No files are added, so every read fails, and the test looks only at the names asked for. A
// language attempt for "strings/strings" would have made a third request.
TEST_F(ZelkLocalizedStringTest, OnlyTheBaseFileIsReadWithoutALanguageOrWithoutADot) {
    ZelkLocalizedString::createFromXml("strings/strings.xml", "");
    EXPECT_EQ(resources.requested(), (std::vector<std::string>{"strings/strings.xml"}));
    ZelkLocalizedString::createFromXml("strings/strings", "ko");
    EXPECT_EQ(resources.requested().back(), "strings/strings");
    EXPECT_EQ(resources.requested().size(), 2u);
}

// An empty result means there is no variant to read. In "a.b/strings.v2.xml" only the last dot
// counts, so neither the folder's dot nor the one before "v2" is used.
TEST_F(ZelkLocalizedStringTest, VariantNameInsertsTheLanguageBeforeTheLastDot) {
    EXPECT_EQ(ZelkLocalizedString::languageFileName("strings/strings.xml", "ko"), "strings/strings-ko.xml");
    EXPECT_EQ(ZelkLocalizedString::languageFileName("a.b/strings.v2.xml", "ja"), "a.b/strings.v2-ja.xml");
    EXPECT_EQ(ZelkLocalizedString::languageFileName("strings/strings", "ko"), "");
    EXPECT_EQ(ZelkLocalizedString::languageFileName("strings/strings.xml", ""), "");
}

// Null and empty differ: null asks the language source, here "ko", while an empty language reads
// the base file alone.
TEST_F(ZelkLocalizedStringTest, NullLanguageMeansTheCurrentLanguage) {
    resources.add("strings/strings.xml", "<r><string name=\"greet\">Hello</string></r>");
    resources.add("strings/strings-ko.xml", "<r><string name=\"greet\">Annyeong</string></r>");
    ZelkLocalizedString::setLanguageSource([] { return std::string("ko"); });
    ZelkLocalizedString* table = ZelkLocalizedString::createFromXml("strings/strings.xml", nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(textOf(table, "greet"), "Annyeong");
}

// The error in the French file shows up only at the end of the input, after both of its entries
// have replaced the base texts. Loading a file that does not exist then changes nothing.
TEST_F(ZelkLocalizedStringTest, MissingOrBrokenFilesKeepWhatWasAlreadyThere) {
    resources.add("base.xml", "<r><string name=\"a\">A</string><string name=\"b\">B</string></r>");
    resources.add("base-fr.xml", "<r><string name=\"a\">Fr</string><string name=\"b\">unclosed");
    ZelkLocalizedString* table = ZelkLocalizedString::createFromXml("base.xml", "fr");
    ASSERT_NE(table, nullptr);
    // What the broken file delivered before its error counts; nothing else is lost.
    EXPECT_EQ(textOf(table, "a"), "Fr");
    EXPECT_EQ(textOf(table, "b"), "unclosed");
    table->loadXml("absent.xml", "de");
    EXPECT_EQ(textOf(table, "a"), "Fr");
}

// Callers may hold on to the pointer while files with other keys are loaded. The test says nothing
// about reloading the same key, which may change its text.
TEST_F(ZelkLocalizedStringTest, PointerStaysValidWhileOtherKeysLoad) {
    resources.add("one.xml", "<r><string name=\"keep\">Kept</string></r>");
    resources.add("two.xml", "<r><string name=\"other\">Other</string></r>");
    ZelkLocalizedString* table = ZelkLocalizedString::createFromXml("one.xml", "");
    ASSERT_NE(table, nullptr);
    const char* kept = table->getString("keep");
    ASSERT_NE(kept, nullptr);
    table->loadXml("two.xml", "");
    EXPECT_STREQ(kept, "Kept");
    EXPECT_EQ(table->getString("keep"), kept);
}

// Unlike getString, an accessor does not give null for a missing key: it returns an empty string
// and logs one line naming the key, so its result can be used directly as text.
TEST_F(ZelkLocalizedStringTest, AccessorsReadTheSharedTableByTheirOwnName) {
    resources.add(
        "strings/strings.xml",
        "<r><string name=\"btn_ok\">OK</string><string name=\"localpush_14day_msg\">Two weeks</string>"
        "<string name=\"external_storage_exceed_for_download\">Full</string></r>");
    ZelkLocalizedString::sharedInstance()->loadXml("strings/strings.xml", "");
    EXPECT_STREQ(R::btn_ok(), "OK");
    EXPECT_STREQ(R::localpush_14day_msg(), "Two weeks");
    EXPECT_STREQ(R::external_storage_exceed_for_download(), "Full");
    EXPECT_EQ(ZelkLocalizedString::sharedInstance(), ZelkLocalizedString::sharedInstance());

    std::vector<std::string> logged;
    glanport::setLogSink([&logged](glanport::LogPriority, const std::string&, const std::string& message) {
        logged.push_back(message);
    });
    const char* missing = R::camera_access_denied();
    // The sink refers to the local `logged`, so it is removed right after the one call it was
    // meant to watch.
    glanport::setLogSink(nullptr);
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(missing, "");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("camera_access_denied"), std::string::npos) << logged[0];
}

// A table is still created without a parser, just an empty one. With no language only the base
// file is tried, hence a single log line.
TEST_F(ZelkLocalizedStringTest, WithoutAParserNothingIsReadAndTheProblemIsLogged) {
    ZelkLocalizedStringDictMaker::setFileParser(nullptr);
    std::vector<std::string> logged;
    glanport::setLogSink([&logged](glanport::LogPriority, const std::string&, const std::string& message) {
        logged.push_back(message);
    });
    ZelkLocalizedString* table = ZelkLocalizedString::createFromXml("strings/strings.xml", "");
    glanport::setLogSink(nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getString("greet"), nullptr);
    EXPECT_EQ(logged.size(), 1u);
}
