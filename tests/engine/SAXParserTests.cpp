/*
 * Feeds small documents to the SAX parser and compares the events it delivers. A recorder turns
 * every callback into one line of text, so order, nesting and text boundaries are checked
 * together. The parser reports failure only as false, so tests that care about the reason capture
 * the log as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/SAXParser.h"
#include "tests/engine/PlatformTestSupport.h"

using namespace glanport;
using testsupport::LogCapture;
using testsupport::TemporaryDirectory;

namespace {

// Writes every event as one line so a whole document's events compare in one assertion.
class EventRecorder : public SAXDelegator {
public:
    // Attributes are written in the order they arrive, so the comparison also covers their order.
    void startElement(const std::string& name, const SAXAttributes& attributes) override {
        std::string line = "start " + name;
        for (const auto& [key, value] : attributes)
            line += " " + key + "=" + value;
        events.push_back(line);
    }
    void endElement(const std::string& name) override { events.push_back("end " + name); }
    void textHandler(const std::string& text) override { events.push_back("text " + text); }

    std::vector<std::string> events;
};

class SAXParserTest : public ::testing::Test {
protected:
    SAXParserTest() { _parser.setDelegator(&_recorder); }

    // The recorder is not cleared here, so events of several parses in one test add up.
    bool parse(const std::string& xml) { return _parser.parse(xml); }
    const std::vector<std::string>& events() const { return _recorder.events; }

    SAXParser _parser;
    EventRecorder _recorder;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(SAXParserTest, ReportsElementsAttributesInDocumentOrderAndText) {
    // The attributes are deliberately not in alphabetical order, so a sorted container would be
    // noticed. An empty element still yields both a start and an end.
    ASSERT_TRUE(parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<resources z="26" a="1" m="&amp;&quot;"><string name="yes">Yes</string><empty/></resources>)"));
    EXPECT_EQ(events(), (Events{"start resources z=26 a=1 m=&\"", "start string name=yes", "text Yes",
                                "end string", "start empty", "end empty", "end resources"}));
}

TEST_F(SAXParserTest, DecodesEntitiesCharacterReferencesAndUtf8IntoOnePieceOfText) {
    // The hexadecimal 263A becomes the bytes E2 98 BA, and decimal 9731, which is 2603 in
    // hexadecimal, becomes E2 98 83. Expat may hand over such text in several pieces, so one event
    // means they were joined.
    ASSERT_TRUE(parse("<t>a &amp; b &lt; c &gt; &apos;&#x263A;&#9731; \xC3\xA9 \xED\x95\x9C</t>"));
    EXPECT_EQ(events(), (Events{"start t", "text a & b < c > '\xE2\x98\xBA\xE2\x98\x83 \xC3\xA9 \xED\x95\x9C",
                                "end t"}));
}

TEST_F(SAXParserTest, CdataIsTextAndJoinsTheTextAroundIt) {
    // Inside CDATA the < and & are plain characters and must not start a tag or an entity.
    ASSERT_TRUE(parse("<t>before <![CDATA[<not a tag> & ]]>after</t>"));
    EXPECT_EQ(events(), (Events{"start t", "text before <not a tag> & after", "end t"}));
}

TEST_F(SAXParserTest, TextIsSplitOnlyByTagsWhitespaceIncluded) {
    // Whitespace between tags is delivered as text of its own, so a delegator that does not want
    // it has to skip it.
    ASSERT_TRUE(parse("<a>\n  <b>one\ntwo</b>\n</a>"));
    EXPECT_EQ(events(),
              (Events{"start a", "text \n  ", "start b", "text one\ntwo", "end b", "text \n", "end a"}));
}

TEST_F(SAXParserTest, LongTextAcrossInputChunksArrivesWhole) {
    // Just over 3 MiB, with 17 extra characters so that the length is no round multiple of a chunk
    // size.
    std::string longText(3 * 1024 * 1024 + 17, 'w');
    ASSERT_TRUE(parse("<t>" + longText + "</t>"));
    // Stops the test before events()[1] is read if the text came in another number of pieces.
    ASSERT_EQ(events().size(), 3u);
    EXPECT_EQ(events()[1], "text " + longText);
}

TEST_F(SAXParserTest, InternalEntitiesAreExpanded) {
    // The replacement text joins the literal text before it in one event.
    ASSERT_TRUE(parse(R"(<!DOCTYPE r [<!ENTITY who "world">]><r>hello &who;</r>)"));
    EXPECT_EQ(events(), (Events{"start r", "text hello world", "end r"}));
}

TEST_F(SAXParserTest, MalformedInputFailsWithLineAndColumnLogged) {
    // Among these are input without a root element, a second root, an undefined entity, a
    // reference to character 0, which XML does not permit, and a byte that is not valid UTF-8.
    const char* cases[] = {
        "",         "<a>",      "<a><b></a>",  "<a>&bogus;</a>", "<a>&#xZZ;</a>", "<a>&#0;</a>",
        "<a x=1/>", "<a/><b/>", "<a>\xFF</a>", "no markup",
    };
    for (const char* xml : cases) {
        // A new capture for each document, so that a position logged for an earlier one cannot
        // satisfy the checks.
        LogCapture capture;
        EXPECT_FALSE(parse(xml)) << xml;
        EXPECT_TRUE(capture.contains("line ")) << xml;
        EXPECT_TRUE(capture.contains("column ")) << xml;
    }
}

TEST_F(SAXParserTest, ErrorPositionPointsAtTheOffendingTag) {
    LogCapture capture;
    // The third line is two spaces and </a>, which puts < in column 3, / in column 4 and the name
    // in column 5.
    EXPECT_FALSE(parse("<a>\n  <b>\n  </a>"));
    // Columns count from 1; expat points at the name inside the wrong closing tag.
    EXPECT_TRUE(capture.contains("line 3, column 5")) << (capture.lines().empty() ? "" : capture.lines()[0]);
    // Events before the error were delivered.
    ASSERT_GE(events().size(), 2u);
    EXPECT_EQ(events()[0], "start a");
}

TEST_F(SAXParserTest, ExternalEntitiesAreNeverRead) {
    TemporaryDirectory temp;
    // The file really exists, so the parse cannot fail merely because there was nothing to read.
    temp.write("secret.txt", "TOP-SECRET");
    std::string xml =
        "<!DOCTYPE r [<!ENTITY ext SYSTEM \"file://" + temp.file("secret.txt") + "\">]><r>&ext;</r>";
    LogCapture capture;
    EXPECT_FALSE(parse(xml));
    EXPECT_TRUE(capture.contains("external entity"));
    for (const std::string& event : events())
        EXPECT_EQ(event.find("TOP-SECRET"), std::string::npos);
}

TEST_F(SAXParserTest, AnExternalDtdIsNotLoaded) {
    TemporaryDirectory temp;
    // If this were loaded, r would gain a default attribute and the first event would read "start
    // r injected=yes". Unlike an external entity that is referenced, the unread DTD does not make
    // the parse fail.
    temp.write("defaults.dtd", "<!ATTLIST r injected CDATA \"yes\">");
    std::string xml = "<!DOCTYPE r SYSTEM \"file://" + temp.file("defaults.dtd") + "\"><r>ok</r>";
    ASSERT_TRUE(parse(xml));
    EXPECT_EQ(events(), (Events{"start r", "text ok", "end r"}));
}

TEST_F(SAXParserTest, ExponentialEntityExpansionIsStopped) {
    std::string xml = "<!DOCTYPE bomb [<!ENTITY l0 \"lollollollollollollollollollol\">";
    // Each level refers ten times to the one below, so l9 stands for ten to the ninth copies of
    // l0, from a document of only a few hundred characters per level at most.
    for (int level = 1; level <= 9; ++level) {
        xml += "<!ENTITY l" + std::to_string(level) + " \"";
        for (int copy = 0; copy < 10; ++copy)
            xml += "&l" + std::to_string(level - 1) + ";";
        xml += "\">";
    }
    xml += "]><bomb>&l9;</bomb>";
    LogCapture capture;
    EXPECT_FALSE(parse(xml));
    // Only requires that something was logged and leaves the wording open.
    EXPECT_FALSE(capture.lines().empty());
}

TEST_F(SAXParserTest, TheChosenEncodingIsDecodedToUtf8AndUnknownOnesAreRejected) {
    LogCapture capture;
    EXPECT_FALSE(_parser.init("EBCDIC-FANTASY"));
    EXPECT_TRUE(capture.contains("EBCDIC-FANTASY"));
    // The rejected init leaves the parser usable and still reading UTF-8.
    ASSERT_TRUE(parse("<t>caf\xC3\xA9</t>"));
    ASSERT_TRUE(_parser.init("ISO-8859-1"));
    // In ISO-8859-1 the single byte E9 is the same letter that UTF-8 writes as C3 A9, so both
    // documents give equal events.
    ASSERT_TRUE(parse("<t>caf\xE9</t>"));
    EXPECT_EQ(events(),
              (Events{"start t", "text caf\xC3\xA9", "end t", "start t", "text caf\xC3\xA9", "end t"}));
}

TEST_F(SAXParserTest, WithoutADelegatorItStillChecksTheDocument) {
    // A separate parser, because the fixture's own has a delegator set in its constructor.
    SAXParser bare;
    EXPECT_TRUE(bare.parse("<a><b/></a>"));
    LogCapture capture;
    EXPECT_FALSE(bare.parse("<a><b></a>"));
}

TEST_F(SAXParserTest, FindAttributeLooksUpByName) {
    SAXAttributes attributes{{"name", "title"}, {"lang", "en"}};
    // The result is a pointer that is null for a missing name, so this must hold before the next
    // line dereferences it.
    ASSERT_NE(SAXParser::findAttribute(attributes, "lang"), nullptr);
    EXPECT_EQ(*SAXParser::findAttribute(attributes, "lang"), "en");
    EXPECT_EQ(SAXParser::findAttribute(attributes, "missing"), nullptr);
}

TEST_F(SAXParserTest, ParsesResourceFilesThroughFileUtils) {
    TemporaryDirectory temp;
    // FileUtils is shared by the whole process. It is reset here to start from a known state and
    // again at the end, so that no later test resolves paths against a deleted directory.
    FileUtils::getInstance()->resetToDefaults();
    FileUtils::getInstance()->setResourceRoot(temp.path());
    temp.write("strings/strings.xml", "<resources><string name=\"k\">v</string></resources>");
    EXPECT_TRUE(_parser.parseFile("strings/strings.xml"));
    EXPECT_EQ(events(),
              (Events{"start resources", "start string name=k", "text v", "end string", "end resources"}));

    LogCapture capture;
    EXPECT_FALSE(_parser.parseFile("strings/missing.xml"));
    EXPECT_TRUE(capture.contains("strings/missing.xml"));
    FileUtils::getInstance()->resetToDefaults();
}
