/*
 * Pins down the small command language written in node texts, such as "@tag(a);play(b)", from the
 * bottom up. extractWrap cuts out what stands between two delimiters, ZelkCommand turns one part
 * into a name and parameters, and ZelkCommandSet splits a whole text at ";" and reports the parts
 * that are no command. Most parsing rules sit in tables of input and expected result, with the
 * input printed on failure. The last tests cover reference counts, since commands and sets are
 * shared through the autorelease pool.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "framework/ZelkCommand.h"
#include "framework/ZelkCommandSet.h"
#include "framework/ZelkCommandText.h"

namespace {

using Strings = std::vector<std::string>;

// The scene graph is not needed to parse; a distinct address stands in for the target node.
glanport::Node* fakeNode(int n) {
    // Gives 0x1000 for 1, 0x2000 for 2 and so on. These addresses may be compared but never
    // followed, so the tests hold only while parsing just stores the node pointer.
    return reinterpret_cast<glanport::Node*>(static_cast<uintptr_t>(0x1000 * n));
}

// Parsed objects are autoreleased; drain after each test so leaks and double releases show under ASan.
class ZelkCommandParsing : public ::testing::Test {
protected:
    void TearDown() override { glanport::AutoreleasePool::getInstance()->clear(); }

    struct Parsed {
        std::string name;
        Strings params;
        bool operator==(const Parsed& other) const { return name == other.name && params == other.params; }
    };

    // A null set gives an empty list, so a text without commands can be compared with an empty
    // expectation; callers that care about null itself check it separately.
    static std::vector<Parsed> commandsOf(const ZelkCommandSet* set) {
        std::vector<Parsed> result;
        if (set != nullptr) {
            for (const ZelkCommand* command : set->getCommands()) {
                result.push_back({command->getName(), command->getParams()});
            }
        }
        return result;
    }
};

}  // namespace

TEST(ExtractWrap, FindsTheFirstOpenAndTheFirstCloseAfterIt) {
    struct Case {
        const char* text;
        bool found;
        const char* inner;
        const char* before;
        const char* after;
    };
    // The search does not count nesting: in "tag(a(b))" the first "(" pairs with the first ")"
    // after it, giving "a(b" and leaving ")" behind. A close before the first open is passed over,
    // as in ")x(y)z".
    const Case cases[] = {
        {"tag(a, b)", true, "a, b", "tag", ""},
        {"play(a) trailing", true, "a", "play", " trailing"},
        {"tag(a(b))", true, "a(b", "tag", ")"},
        {")x(y)z", true, "y", ")x", "z"},
        {"()", true, "", "", ""},
        {"nothing", false, "", "", ""},
        {"play(b", false, "", "", ""},
        {"play)b(", false, "", "", ""},
    };
    for (const Case& c : cases) {
        // The marker text shows whether a failed search wrote to an output; callers can rely on
        // their strings keeping their old values then.
        std::string inner = "untouched", before = "untouched", after = "untouched";
        EXPECT_EQ(extractWrap(inner, c.text, '(', ')', &before, &after), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(inner, c.inner) << c.text;
            EXPECT_EQ(before, c.before) << c.text;
            EXPECT_EQ(after, c.after) << c.text;
        } else {
            EXPECT_EQ(inner, "untouched") << c.text;
            EXPECT_EQ(before, "untouched") << c.text;
            EXPECT_EQ(after, "untouched") << c.text;
        }
    }
}

TEST(ExtractWrap, OptionalOutputsMayBeNull) {
    std::string inner;
    std::string after;
    ASSERT_TRUE(extractWrap(inner, "<a>b", '<', '>', nullptr, &after));
    EXPECT_EQ(inner, "a");
    EXPECT_EQ(after, "b");
    ASSERT_TRUE(extractWrap(inner, "x[y]", '[', ']', nullptr, nullptr));
    EXPECT_EQ(inner, "y");
}

TEST_F(ZelkCommandParsing, CommandPartGivesTrimmedNameAndParameters) {
    struct Case {
        const char* part;
        Parsed expected;
    };
    // Empty pieces between commas are dropped before trimming, so "a,,b" gives two parameters
    // while "a, ,b" gives three, the middle one empty. Text after the closing parenthesis is
    // ignored. Only one leading "@" is removed, which is why "@@tag(x)" keeps one in its name.
    const Case cases[] = {
        {"tag(spBG)", {"tag", {"spBG"}}},
        {"  play ( char ,  idle )  ", {"play", {"char", "idle"}}},
        {"@play(b)", {"play", {"b"}}},
        {"onClick()", {"onClick", {}}},
        {"tag(a,,b)", {"tag", {"a", "b"}}},
        {"tag(,a,)", {"tag", {"a"}}},
        {"tag(a, ,b)", {"tag", {"a", "", "b"}}},
        {"play(a) trailing", {"play", {"a"}}},
        {"tag(a(b))", {"tag", {"a(b"}}},
        {"motion(effect/jump.ccbi#jump, char)", {"motion", {"effect/jump.ccbi#jump", "char"}}},
        {"@@tag(x)", {"@tag", {"x"}}},
    };
    for (const Case& c : cases) {
        ZelkCommand* command = ZelkCommand::createFromCommandText(c.part, fakeNode(1));
        ASSERT_NE(command, nullptr) << c.part;
        EXPECT_EQ((Parsed{command->getName(), command->getParams()}), c.expected) << c.part;
        EXPECT_EQ(command->getNode(), fakeNode(1));
    }
}

TEST_F(ZelkCommandParsing, PartWithoutAClosedParameterListIsNoCommand) {
    for (const char* part : {"nothing", "play(b", "play)b(", ""}) {
        EXPECT_EQ(ZelkCommand::createFromCommandText(part, nullptr), nullptr) << part;
    }
}

TEST_F(ZelkCommandParsing, GetParamFallsBackBeyondTheLastParameter) {
    // The second parameter is present but empty, so index 1 must return "" and not the fallback;
    // index 2 equals the size and is the first to fall back.
    Strings params{"start", ""};
    ZelkCommand* command = ZelkCommand::create("@onClick", &params, nullptr);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getName(), "onClick");
    EXPECT_EQ(command->getParam(0, "fallback"), "start");
    EXPECT_EQ(command->getParam(1, "fallback"), "");
    EXPECT_EQ(command->getParam(2, "fallback"), "fallback");
    EXPECT_EQ(command->getParam(2), "");

    ZelkCommand* noParams = ZelkCommand::create("onClick", nullptr);
    ASSERT_NE(noParams, nullptr);
    EXPECT_TRUE(noParams->getParams().empty());
    EXPECT_EQ(noParams->getParam(0, "none"), "none");
}

TEST_F(ZelkCommandParsing, InitCopiesParametersAndSetNodeRebinds) {
    Strings params{"a"};
    ZelkCommand* command = ZelkCommand::create("tag", &params, fakeNode(1));
    ASSERT_NE(command, nullptr);
    params.push_back("b");
    EXPECT_EQ(command->getParams(), Strings{"a"});
    command->setNode(fakeNode(2));
    EXPECT_EQ(command->getNode(), fakeNode(2));
}

TEST_F(ZelkCommandParsing, CommandTextGivesCommandsInOrderAndCollectsTheRest) {
    struct Case {
        const char* text;
        std::vector<Parsed> commands;
        Strings unparsed;
    };
    // The leading "@" marks the whole text and later parts may repeat it or not. Empty parts
    // vanish without a report, while a rejected part is handed over untrimmed, as " nothing "
    // shows. In "@tag(a;b)" the split comes before the parentheses are read, so both halves are
    // rejected and the first has already lost its "@".
    const Case cases[] = {
        {"  @tag(a, b)  ", {{"tag", {"a", "b"}}}, {}},
        {"\t\n@tag(btnStart);onClick(start)\r\n", {{"tag", {"btnStart"}}, {"onClick", {"start"}}}, {}},
        {"@tag(a);@play(b)", {{"tag", {"a"}}, {"play", {"b"}}}, {}},
        {"@tag(a);nothing;play(b", {{"tag", {"a"}}}, {"nothing", "play(b"}},
        {"@tag(a); nothing ;;", {{"tag", {"a"}}}, {" nothing "}},
        {"@onClick()", {{"onClick", {}}}, {}},
        {"@play(a) trailing", {{"play", {"a"}}}, {}},
        {"@tag(a(b))", {{"tag", {"a(b"}}}, {}},
        {"@removeself()", {{"removeself", {}}}, {}},
        // Parentheses do not protect a ";".
        {"@tag(a;b)", {}, {"tag(a", "b)"}},
    };
    for (const Case& c : cases) {
        Strings unparsed;
        ZelkCommandSet* set = ZelkCommandSet::createFromZelkCommandText(c.text, &unparsed, fakeNode(3));
        EXPECT_EQ(commandsOf(set), c.commands) << c.text;
        // A set is never returned empty: the result is null exactly when no part parsed, even if
        // some were collected as unparsed.
        EXPECT_EQ(set == nullptr, c.commands.empty()) << c.text;
        EXPECT_EQ(unparsed, c.unparsed) << c.text;
        if (set != nullptr) {
            for (const ZelkCommand* command : set->getCommands()) {
                EXPECT_EQ(command->getNode(), fakeNode(3)) << c.text;
            }
        }
    }
}

TEST_F(ZelkCommandParsing, TextWithoutLeadingAtIsNotACommandTextAndCollectsNothing) {
    // Spaces may come before the "@" but nothing else may, so "x@tag(a)" is treated as ordinary
    // text.
    for (const char* text : {"tag(a)", "btnStart", "", "   ", "x@tag(a)"}) {
        Strings unparsed;
        EXPECT_EQ(ZelkCommandSet::createFromZelkCommandText(text, &unparsed, nullptr), nullptr) << text;
        EXPECT_TRUE(unparsed.empty()) << text;
    }
}

TEST_F(ZelkCommandParsing, TextWithoutAnyCommandGivesNull) {
    for (const char* text : {"@", "@;;", " @ ; ; "}) {
        EXPECT_EQ(ZelkCommandSet::createFromZelkCommandText(text, nullptr, nullptr), nullptr) << text;
    }
    Strings unparsed;
    EXPECT_EQ(ZelkCommandSet::createFromZelkCommandText("@junk;more", &unparsed, nullptr), nullptr);
    EXPECT_EQ(unparsed, (Strings{"junk", "more"}));
}

TEST_F(ZelkCommandParsing, UnparsedPartsCanGoStraightToALogFunction) {
    Strings logged;
    ZelkCommandSet* set = ZelkCommandSet::createFromZelkCommandText(
        "@bad;tag(a);worse(", [&logged](const std::string& part) { logged.push_back(part); }, nullptr);
    EXPECT_EQ(commandsOf(set), (std::vector<Parsed>{{"tag", {"a"}}}));
    EXPECT_EQ(logged, (Strings{"bad", "worse("}));

    // An empty handler is allowed: the parts are simply dropped.
    EXPECT_NE(ZelkCommandSet::createFromZelkCommandText("@bad;tag(a)", ZelkCommandSet::UnparsedPartHandler(),
                                                        nullptr),
              nullptr);
}

TEST_F(ZelkCommandParsing, SetHoldsAReferenceOnEachCommand) {
    ZelkCommandSet* set = ZelkCommandSet::create();
    ASSERT_NE(set, nullptr);
    // Adds a reference beyond the pool's own, so the set outlives the drain below; without it the
    // later reads through set would touch freed memory.
    set->retain();
    ZelkCommand* command = ZelkCommand::create("tag", nullptr);
    ASSERT_NE(command, nullptr);
    set->add(command);
    set->add(nullptr);
    EXPECT_EQ(set->count(), 1u);
    // One reference belongs to the pool and one to the set. The null added above is ignored, so it
    // does not count.
    EXPECT_EQ(command->getReferenceCount(), 2u);

    // After the pool drains only the set keeps the command alive; releasing the set frees both, which
    // ASan would report if either were released once too often.
    glanport::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(command->getReferenceCount(), 1u);
    EXPECT_EQ(set->getCommands().at(0), command);
    set->release();
}

TEST_F(ZelkCommandParsing, ParsedObjectsAreAutoreleased) {
    auto* pool = glanport::AutoreleasePool::getInstance();
    ZelkCommandSet* set = ZelkCommandSet::createFromZelkCommandText("@tag(a)", nullptr, nullptr);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(pool->contains(set));
    // The single reference is the pool's, so a caller that keeps the set past the next drain must
    // retain it first.
    EXPECT_EQ(set->getReferenceCount(), 1u);
    ZelkCommand* command = ZelkCommand::createFromCommandText("tag(a)", nullptr);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(pool->contains(command));
}
