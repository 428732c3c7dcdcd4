/*
 * Checks the translation of launcher scripts from text into ScriptStep lists, and the messages for
 * text that is refused. The helpers parsed and failure run a script through a new parser for an
 * 800x600 frame; the first returns the steps, the second the error. Tests of valid scripts look at
 * the kinds, coordinates, names, counts and line numbers of the steps, and a parameterised suite
 * compares whole error messages. Many of those errors depend on state the parser carries from line
 * to line, such as which fingers are down and whether the app is in the background.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "desktop/ScriptParser.h"
#include "tests/ReadableParamName.h"

namespace {

using Kind = ScriptStep::Kind;

// Expects success, but EXPECT does not stop the test: after a refusal the steps gathered so far
// are still returned. Callers that index the result therefore assert its size first.
std::vector<ScriptStep> parsed(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(ScriptParser(800, 600).parse(text, steps, error)) << error;
    return steps;
}

// The mirror of parsed: expects a refusal and hands back its message. If the script is accepted,
// the script text is printed.
std::string failure(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ScriptParser(800, 600).parse(text, steps, error)) << text;
    return error;
}

// On the 800x600 frame 0.25,0.5 becomes 0.25 * 800 = 200 and 0.5 * 600 = 300, while 400,300 is
// taken as it stands. "0.0" is a fraction too, and gives 0.
TEST(ScriptParser, FractionsBecomeFramePixelsAndWholeNumbersStayPixels) {
    const auto steps = parsed("press 0.25,0.5\nmove 400,300\nrelease 0.75,0.0\n");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_FLOAT_EQ(steps[0].x, 200);
    EXPECT_FLOAT_EQ(steps[0].y, 300);
    EXPECT_FLOAT_EQ(steps[1].x, 400);
    EXPECT_FLOAT_EQ(steps[2].x, 600);
    EXPECT_FLOAT_EQ(steps[2].y, 0);
}

// The optional last number is the finger id. The frame between press and release gives the app one
// frame in which the finger is down.
TEST(ScriptParser, TapIsPressThenOneFrameThenReleaseAtThePoint) {
    const auto steps = parsed("tap 10,20 3");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, Kind::Press);
    EXPECT_EQ(steps[1].kind, Kind::NextFrames);
    EXPECT_EQ(steps[1].count, 1);
    EXPECT_EQ(steps[2].kind, Kind::Release);
    EXPECT_EQ(steps[2].touchId, 3);
    EXPECT_FLOAT_EQ(steps[2].y, 20);
}

TEST(ScriptParser, DragWalksThePathEvenlyOneMovePerFrame) {
    // Two segments of 100 and 300 pixels walked in 4 frames: 100 pixels per frame.
    const auto steps = parsed("drag 0,0 100,0 100,300 frames 4");
    std::vector<std::pair<float, float>> moves;
    // Only the moves are compared with the path; other kinds of step between them are passed over.
    for (const ScriptStep& step : steps) {
        if (step.kind == Kind::Move) {
            moves.emplace_back(step.x, step.y);
        }
    }
    ASSERT_EQ(steps.front().kind, Kind::Press);
    ASSERT_EQ(steps.back().kind, Kind::Release);
    const std::vector<std::pair<float, float>> expected{{100, 0}, {100, 100}, {100, 200}, {100, 300}};
    ASSERT_EQ(moves.size(), expected.size());
    for (size_t i = 0; i < moves.size(); ++i) {
        // A tolerance is used because the points are worked out by interpolation in floating
        // point.
        EXPECT_NEAR(moves[i].first, expected[i].first, 1e-3) << i;
        EXPECT_NEAR(moves[i].second, expected[i].second, 1e-3) << i;
    }
}

TEST(ScriptParser, WaitTakesFramesOrSecondsAndCommentsAndBlankLinesAreSkipped) {
    const auto steps = parsed("# start\n\nwait 12   # frames\nwait 0.5s\n");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, Kind::NextFrames);
    EXPECT_EQ(steps[0].count, 12);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].kind, Kind::WaitSeconds);
    EXPECT_DOUBLE_EQ(steps[1].seconds, 0.5);
}

TEST(ScriptParser, HostCallChecksKeepQuotedArgumentsAsTheLogWritesThem) {
    const auto steps =
        parsed("expect-call KivGameProperty.setInt \"a key\" 3\nexpect-no-call KivGameMsgBox.reset");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].name, "KivGameProperty.setInt");
    // The quotes stay part of the argument, so a string argument "3" remains distinct from the
    // number 3 when compared with the log.
    EXPECT_EQ(steps[0].args, (std::vector<std::string>{"\"a key\"", "3"}));
    EXPECT_TRUE(steps[1].args.empty());
    int line = 0;
    EXPECT_TRUE(ScriptParser::usesHostCallLog(steps, line));
    EXPECT_EQ(line, 1);
}

TEST(ScriptParser, AnswersCarryTheirKindAndValues) {
    const auto steps =
        parsed("answer msgbox 1 \"Mia \\\"B\\\"\"\nanswer permission denied\nanswer kidslock pass");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].name, "msgbox");
    // Unlike in expect-call, the outer quotes are removed and \" is turned into a plain quote,
    // since this is the text the app receives.
    EXPECT_EQ(steps[0].args, (std::vector<std::string>{"1", "Mia \"B\""}));
    EXPECT_EQ(steps[1].args, (std::vector<std::string>{"denied"}));
    EXPECT_EQ(steps[2].name, "kidslock");
}

// Holds a script and the complete message it must be refused with. Both are plain pointers, which
// is fine for the string literals used below.
struct BadLine {
    const char* script;
    const char* error;
};

void PrintTo(const BadLine& bad, std::ostream* out) {
    *out << bad.script;
}

class ScriptParserBadLine : public ::testing::TestWithParam<BadLine> {};

// The first script starts with the three bytes EF BB BF, the UTF-8 byte order mark, which must not
// become part of the word "wait". The second holds a NUL byte in the middle of its second line.
TEST(ScriptParser, AByteOrderMarkBeforeTheFirstLineIsSkippedAndANulByteIsReported) {
    ScriptParser parser(800, 600);
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(parser.parse("\xEF\xBB\xBFwait 2\n", steps, error)) << error;
    ASSERT_EQ(steps.size(), 1u);

    // The length is given because std::string would otherwise end at the first NUL, and the parser
    // would see a harmless "tap 1,1".
    EXPECT_FALSE(parser.parse(std::string("wait 1\ntap 1,1\0 junk\n", 22), steps, error));
    EXPECT_EQ(error, "line 2: holds a NUL byte (is this a text file?)");
}

TEST(ScriptParser, GoingToTheBackgroundCancelsTheFingersThatAreDown) {
    // The second press uses finger 0 again without a release before it. Had background left the
    // finger down, that press would be refused as already down. Five lines give five steps, so no
    // release step is added for the cancelled finger.
    EXPECT_EQ(parsed("press 1,1\nbackground\nforeground\npress 2,2\nrelease 2,2\n").size(), 5u);
}

TEST(ScriptParser, StepsByNameKeepTheirNamesTargetsAndTimeouts) {
    const auto steps = parsed(
        "tap-node btnOk 2\ndrag-node ball slot_1 frames 6\ndrag-node ball 0.5,0.25\nwait-scene "
        "MainMenuScene\n"
        "wait-node btnClose 2.5s\nexpect-sound \"sound/a b.mp3\"\nexpect-no-missing-files\ndescribe-scene "
        "home");
    // One step per script line: the node steps are kept by name and not split into press and
    // release as tap is, because the node's place is not known while parsing.
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[0].kind, Kind::TapNode);
    EXPECT_EQ(steps[0].name, "btnOk");
    EXPECT_EQ(steps[0].touchId, 2);
    EXPECT_EQ(steps[1].kind, Kind::DragNode);
    // A node as target goes into args. A point as target leaves args empty and goes into x and y
    // instead, 0.5,0.25 becoming 400,150.
    EXPECT_EQ(steps[1].args, std::vector<std::string>{"slot_1"});
    EXPECT_EQ(steps[1].count, 6);
    EXPECT_TRUE(steps[2].args.empty());
    EXPECT_FLOAT_EQ(steps[2].x, 400);
    EXPECT_FLOAT_EQ(steps[2].y, 150);
    EXPECT_EQ(steps[2].count, 10) << "drag-node moves over 10 frames unless told";
    EXPECT_EQ(steps[3].kind, Kind::WaitScene);
    EXPECT_DOUBLE_EQ(steps[3].seconds, ScriptParser::kDefaultWaitTimeout);
    EXPECT_EQ(steps[4].kind, Kind::WaitNode);
    EXPECT_DOUBLE_EQ(steps[4].seconds, 2.5);
    // The quotes let the path contain a space and are not part of the name.
    EXPECT_EQ(steps[5].name, "sound/a b.mp3");
    EXPECT_EQ(steps[6].kind, Kind::ExpectNoMissingFiles);
    EXPECT_EQ(steps[7].kind, Kind::DescribeScene);
    EXPECT_EQ(steps[7].name, "home");
}

// The first name is the node to drag, the others are its stops in script order. The brackets
// belong to the names, and the frame count is kept once for the whole drag.
TEST(ScriptParser, DragNodeThroughSeveralNodesKeepsThemInOrder) {
    const auto steps = parsed("drag-node picture seat[1] seat[2] seat[3] frames 60\ndrag-node picture seat");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, Kind::DragNode);
    EXPECT_EQ(steps[0].name, "picture");
    EXPECT_EQ(steps[0].args, (std::vector<std::string>{"seat[1]", "seat[2]", "seat[3]"}));
    EXPECT_EQ(steps[0].count, 60);
    EXPECT_EQ(steps[1].args, std::vector<std::string>{"seat"});
    EXPECT_EQ(steps[1].count, 10);
}

// The examples in docs/launcher-script.md (its indented blocks) are scripts the launcher takes.
TEST(ScriptParser, TheDocumentsExamplesAreValidScripts) {
    std::ifstream doc(PHONICS_LAUNCHER_SCRIPT_DOC);
    // Stops here when the document cannot be opened and prints the path that was tried.
    ASSERT_TRUE(doc) << PHONICS_LAUNCHER_SCRIPT_DOC;
    std::vector<std::string> examples;
    std::string line;
    bool inBlock = false;
    while (std::getline(doc, line)) {
        // A line shorter than four characters compares unequal here and does not throw, because
        // position 0 is valid even in an empty string.
        const bool indented = line.compare(0, 4, "    ") == 0;
        if (indented && !inBlock) {
            examples.emplace_back();
        }
        if (indented) {
            examples.back() += line.substr(4) + "\n";
        }
        // An empty line keeps a block open, so indented lines on both sides of it form one
        // example. Other unindented text closes the block. The empty line itself is not added, so
        // line numbers in an error can be lower than those within the block.
        inBlock = indented || (inBlock && line.empty());
    }
    // Keeps the test from passing with nothing checked, should the document's layout change so
    // that no blocks are found.
    ASSERT_GE(examples.size(), 2u);
    for (const std::string& example : examples) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_TRUE(ScriptParser(1280, 720).parse(example, steps, error)) << error << "\n" << example;
        // A block made up of nothing but comments would parse, yet give no steps; it is not
        // accepted as an example.
        EXPECT_FALSE(steps.empty()) << example;
    }
}

// Relies on /tmp being a directory on the machine that runs the tests.
TEST(ScriptParser, ADirectoryIsNoScript) {
    ScriptParser parser(800, 600);
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(parser.parseFile("/tmp", steps, error));
    EXPECT_EQ(error, "the script /tmp is a directory, not a file");
}

// The whole message is compared, so changing its wording in the parser means changing the rows
// below as well.
TEST_P(ScriptParserBadLine, IsReportedWithItsLineNumber) {
    EXPECT_EQ(failure(GetParam().script), GetParam().error);
}

// Several rows sit on a boundary. Pixels run from 0 to 799, so 800 is refused like 801, and the
// fraction 1.0 is refused as well. "1.5" counts as a fraction because of its point, not as a
// pixel. "press 1,1 2" puts finger 2 down, so a release without an id, meaning finger 0, fails.
// "wait-node btnOk 20" lacks the "s" that marks seconds. A file name can be used once per kind of
// step, and the message names the line that took it first.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParserBadLine,
    ::testing::Values(
        BadLine{"wait 1\njump 3", "line 2: unknown step \"jump\""},
        BadLine{"wait soon", "line 1: wait takes a number of frames (wait 30) or seconds (wait 0.5s)"},
        BadLine{"wait -3", "line 1: wait takes a number of frames (wait 30) or seconds (wait 0.5s)"},
        BadLine{"tap 1.5,0.5",
                "line 1: \"1.5,0.5\" is not a point of the 800x600 frame (pixels like 120,300 or fractions "
                "like 0.5,0.5)"},
        BadLine{"\n\ntap 801,10",
                "line 3: \"801,10\" is not a point of the 800x600 frame (pixels like 120,300 or fractions "
                "like 0.5,0.5)"},
        BadLine{"tap 800,10",
                "line 1: \"800,10\" is not a point of the 800x600 frame (pixels like 120,300 or fractions "
                "like 0.5,0.5)"},
        BadLine{"tap 0.5,1.0",
                "line 1: \"0.5,1.0\" is not a point of the 800x600 frame (pixels like 120,300 or fractions "
                "like 0.5,0.5)"},
        BadLine{"tap 10",
                "line 1: \"10\" is not a point of the 800x600 frame (pixels like 120,300 or fractions like "
                "0.5,0.5)"},
        BadLine{"move 1,1", "line 1: finger 0 is not down"},
        BadLine{"press 1,1\npress 2,2", "line 2: finger 0 is already down"},
        BadLine{"press 1,1 2\nrelease 1,1", "line 2: finger 0 is not down"},
        BadLine{"drag 1,1", "line 1: drag takes at least two points"},
        BadLine{"drag 1,1 2,2 frames 0", "line 1: drag ends with an optional \"frames N\" (N at least 1)"},
        BadLine{"foreground", "line 1: the app is not in the background"},
        BadLine{"press 1,1\nbackground\nforeground\nrelease 1,1", "line 4: finger 0 is not down"},
        BadLine{"background\nbackground", "line 2: the app is already in the background"},
        BadLine{"back now", "line 1: back takes no arguments"},
        BadLine{"screenshot ../../etc/x",
                "line 1: screenshot takes one plain file name (letters, digits, '_', '-', '.'; not starting "
                "with '.')"},
        BadLine{"screenshot .hidden",
                "line 1: screenshot takes one plain file name (letters, digits, '_', '-', '.'; not starting "
                "with '.')"},
        BadLine{"screenshot a\nwait 1\nscreenshot a", "line 3: screenshot \"a\" is already taken on line 1"},
        BadLine{"answer msgbox yes",
                "line 1: answer takes: msgbox BUTTON [\"text\"] | permission granted|denied | kidslock "
                "pass|fail"},
        BadLine{"answer kidslock maybe",
                "line 1: answer takes: msgbox BUTTON [\"text\"] | permission granted|denied | kidslock "
                "pass|fail"},
        BadLine{"expect-call setInt",
                "line 1: expect-call takes a host method (Class.method) and optionally its arguments"},
        BadLine{"expect-call A.b \"open", "line 1: unterminated quoted text"},
        BadLine{"tap-node",
                "line 1: tap-node takes a node name (a string tag or member name) and an optional "
                "finger id"},
        BadLine{"press 1,1\ntap-node btnOk", "line 2: finger 0 is already down"},
        BadLine{"tap-node btnOk one", "line 1: \"one\" is not a finger id"},
        BadLine{"drag-node ball",
                "line 1: drag-node takes a node name, where to (a point, or one or more nodes' names to pass "
                "through) and an optional \"frames N\""},
        BadLine{"drag-node ball frames 3",
                "line 1: drag-node takes a node name, where to (a point, or one or more nodes' names to pass "
                "through) and an optional \"frames N\""},
        BadLine{"drag-node ball slot 10,10",
                "line 1: drag-node passes through several nodes by name, not points (\"10,10\")"},
        BadLine{"drag-node ball slot cup frames",
                "line 1: drag-node ends with an optional \"frames N\" (N at least 1)"},
        BadLine{"drag-node ball 900,10",
                "line 1: \"900,10\" is not a point of the 800x600 frame (pixels like 120,300 or fractions "
                "like 0.5,0.5)"},
        BadLine{"drag-node ball slot frames 0",
                "line 1: drag-node ends with an optional \"frames N\" (N at least 1)"},
        BadLine{"press 1,1\ndrag-node ball slot", "line 2: drag-node uses finger 0, which is already down"},
        BadLine{"wait-scene",
                "line 1: wait-scene takes a class name and an optional timeout in seconds (20s; "
                "10s when not given)"},
        BadLine{"wait-node btnOk 20",
                "line 1: wait-node takes a node name and an optional timeout in seconds "
                "(20s; 10s when not given)"},
        BadLine{"wait-gone",
                "line 1: wait-gone takes a node name and an optional timeout in seconds "
                "(20s; 10s when not given)"},
        BadLine{"wait-node btnOk 0s",
                "line 1: wait-node takes a node name and an optional timeout in seconds "
                "(20s; 10s when not given)"},
        BadLine{"expect-sound",
                "line 1: expect-sound takes the sound's path as the app names it "
                "(sound/btn.mp3)"},
        BadLine{"expect-sound a.mp3 b.mp3",
                "line 1: expect-sound takes the sound's path as the app names it "
                "(sound/btn.mp3)"},
        BadLine{"expect-no-missing-files now", "line 1: expect-no-missing-files takes no arguments"},
        BadLine{"describe-scene ../x",
                "line 1: describe-scene takes one plain file name (letters, digits, '_', "
                "'-', '.'; not starting with '.')"},
        BadLine{"describe-scene a\ndescribe-scene a",
                "line 2: describe-scene \"a\" is already taken on line 1"}),
    testsupport::ReadableParamName());

}  // namespace
