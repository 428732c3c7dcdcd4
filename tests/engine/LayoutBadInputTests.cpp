/*
 * Feeds damaged, oversized and borderline layout documents to the reader and checks what survives.
 * Some faults refuse the document and give a null root; others cost only the value, node, keyframe
 * or timeline they sit in, and the rest is read. Table rows drive the parameterised tests, which
 * load the text through the shared fixture, search the collected log for a fragment and then play
 * or measure what was read. Small builder functions wrap one fault in an otherwise good document
 * or make a tree of an exact size. The closing tests look at the values that remain after a
 * refusal.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "tests/ReadableParamName.h"
#include "tests/engine/LayoutTestSupport.h"

namespace glanport::layouttest {
namespace {

struct BrokenDocument {
    const char* what;
    std::string text;
    // Tells a lost document from a lost detail: true means a root must come back although the
    // fault is logged.
    bool readsRoot;  // false: the whole document is refused
    const char* logFragment;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct. Failures then show the short description instead of the raw bytes.
void PrintTo(const BrokenDocument& value, std::ostream* out) {
    *out << value.what;
}

// A root with one child carrying the given properties, to damage one value at a time.
std::string childWith(const std::string& properties) {
    // The argument is pasted in as it stands, so it must be a complete JSON value. Normally that
    // is an object; "[1]" makes the properties as a whole the fault. The root keeps a valid size,
    // so only the child is damaged.
    return R"J({"version": 1, "root": {"class": "Node", "properties": {"size": [100, 100]},
        "children": [{"class": "Node", "properties": )J" +
           properties + "}]}}";
}

// nested(3) gives "[[[]]]". The brackets balance, so depth is the only thing that can make the
// parser refuse it.
std::string nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// The root comes on top of the children, so the document holds count + 1 nodes.
std::string manyChildren(int count) {
    std::string children;
    for (int i = 0; i < count; ++i) {
        // The comma goes before each child but the first, which keeps the array valid for a count
        // of 0 or 1 as well.
        children += std::string(i ? "," : "") + R"J({"class": "Node"})J";
    }
    return R"J({"version": 1, "root": {"class": "Node", "children": [)J" + children + "]}}";
}

// Each level opens a node inside the children of the one before, and the second loop closes them
// all. The enclosing root is not counted in depth: deepTree(2) is a root, its child and a
// grandchild with an empty children array.
std::string deepTree(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += R"J({"class": "Node", "children": [)J";
    }
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    return R"J({"version": 1, "root": {"class": "Node", "children": [)J" + text + "]}}";
}

// Where a fault sits decides its cost. An unknown class refuses the document at the root but drops
// a single node among the children. Likewise 1e999 does not fit a double and fails as JSON, while
// 1e300 parses and is turned down only as a position, so the rest of the document is read.
const BrokenDocument kBrokenDocuments[] = {
    {"empty text", "", false, "JSON error"},
    {"cut short", R"J({"version": 1, "root": {"class": )J", false, "JSON error"},
    {"not an object", "[1, 2]", false, "a layout document is a JSON object"},
    {"duplicate keys", R"J({"version": 1, "version": 1, "root": {"class": "Node"}})J", false, "JSON error"},
    {"NaN literal", R"J({"version": 1, "root": {"class": "Node", "properties": {"rotation": NaN}}})J", false,
     "JSON error"},
    {"nesting beyond the limit", nested(100000), false, "JSON error"},
    {"wrong version", R"J({"version": 2, "root": {"class": "Node"}})J", false, "unsupported \"version\""},
    {"version as text", R"J({"version": "1", "root": {"class": "Node"}})J", false, "unsupported \"version\""},
    {"no root", R"J({"version": 1})J", false, "no \"root\" node"},
    {"root of the wrong type", R"J({"version": 1, "root": 5})J", false, "no \"root\" node"},
    {"root of unknown class", R"J({"version": 1, "root": {"class": "Rocket"}})J", false,
     "node of unknown class \"Rocket\" skipped"},
    {"root without class", R"J({"version": 1, "root": {}})J", false, "a node is an object with a \"class\""},
    {"root is a sub-layout",
     R"J({"version": 1, "root": {"class": "SubLayout", "properties": {"file": "blinker.ccbi"}}})J", false,
     "cannot be replaced"},
    {"number beyond a double", childWith(R"J({"position": [1e999, 0]})J"), false, "JSON error"},
    {"huge position", childWith(R"J({"position": [1e300, 0]})J"), true, "property \"position\" ignored"},
    {"negative size", childWith(R"J({"size": [-5, 10]})J"), true, "property \"size\" ignored"},
    {"huge size", childWith(R"J({"size": [1e12, 10]})J"), true, "property \"size\" ignored"},
    {"huge scale", childWith(R"J({"scale": 1e9})J"), true, "property \"scale\" ignored"},
    {"text for a flag", childWith(R"J({"visible": "yes"})J"), true, "property \"visible\" ignored"},
    {"opacity above 255", childWith(R"J({"opacity": 300})J"), true, "property \"opacity\" ignored"},
    {"colour of two channels", childWith(R"J({"color": [1, 2]})J"), true, "property \"color\" ignored"},
    {"fractional tag", childWith(R"J({"tag": 1.5})J"), true, "property \"tag\" ignored"},
    {"unknown position type", childWith(R"J({"position": [1, 2], "positionType": "middle"})J"), true,
     "property \"position\" ignored"},
    {"properties not an object", childWith("[1]"), true, "\"properties\" of a Node must be an object"},
    {"child of unknown class",
     R"J({"version": 1, "root": {"class": "Node", "children": [{"class": "Rocket"}]}})J", true,
     "unknown class \"Rocket\""},
    {"children not an array", R"J({"version": 1, "root": {"class": "Node", "children": {}}})J", true,
     "\"children\" must be an array"},
    {"member of the wrong type", R"J({"version": 1, "root": {"class": "Node", "member": 3}})J", true,
     "member skipped"},
    {"unknown member target",
     R"J({"version": 1, "root": {"class": "Node", "member": "a", "assignTo": "boss"}})J", true,
     "member skipped"},
    {"timeline with negative length",
     R"J({"version": 1, "root": {"class": "Node"}, "timelines": [{"name": "t", "length": -1}]})J", true,
     "timeline skipped"},
    {"duplicate timeline", R"J({"version": 1, "root": {"class": "Node"},
        "timelines": [{"name": "t", "length": 1}, {"name": "t", "length": 2}]})J",
     true, "timeline \"t\" skipped"},
    {"keyframe after the end", R"J({"version": 1, "root": {"class": "Node", "animations": {"t": {"rotation": [
        {"time": 5, "value": 1}]}}}, "timelines": [{"name": "t", "length": 1}]})J",
     true, "keyframe of \"rotation\" skipped"},
    {"keyframe value of the wrong type",
     R"J({"version": 1, "root": {"class": "Node", "animations": {"t": {"position": [
        {"time": 0, "value": 1}]}}}, "timelines": [{"name": "t", "length": 1}]})J",
     true, "keyframe of \"position\" skipped"},
    {"unknown easing", R"J({"version": 1, "root": {"class": "Node", "animations": {"t": {"rotation": [
        {"time": 0, "value": 1, "easing": "wobbly"}]}}}, "timelines": [{"name": "t", "length": 1}]})J",
     true, "unknown easing \"wobbly\""},
    {"keyframes for an unknown timeline",
     R"J({"version": 1, "root": {"class": "Node", "animations": {"u": {}}}})J", true,
     "keyframes for \"u\" skipped"},
    {"unknown animated property",
     R"J({"version": 1, "root": {"class": "Node", "animations": {"t": {"size": []}}},
        "timelines": [{"name": "t", "length": 1}]})J",
     true, "keyframes of \"size\" skipped"},
    {"chain to nowhere",
     R"J({"version": 1, "root": {"class": "Node"}, "timelines": [{"name": "t", "length": 1, "next": "u"}]})J",
     true, "\"next\" of timeline \"t\" names no timeline"},
    {"callback after the end", R"J({"version": 1, "root": {"class": "Node"},
        "timelines": [{"name": "t", "length": 1, "callbacks": [{"time": 2, "name": "x"}]}]})J",
     true, "callback of timeline \"t\" skipped"},
    {"auto-play of an unknown timeline", R"J({"version": 1, "root": {"class": "Node"}, "autoPlay": "t"})J",
     true, "\"autoPlay\" names no timeline"},
    {"sub-layout of a missing file", R"J({"version": 1, "root": {"class": "Node", "children": [
        {"class": "SubLayout", "properties": {"file": "missing.ccbi"}}]}})J",
     true, "layout file \"missing.ccbi\" not found"},
    {"sub-layout without a file",
     R"J({"version": 1, "root": {"class": "Node", "children": [{"class": "SubLayout"}]}})J", true,
     "sub-layout without a \"file\" skipped"},
    {"sub-layout with a zero stretch", R"J({"version": 1, "root": {"class": "Node", "children": [
        {"class": "SubLayout", "properties": {"file": "blinker.ccbi", "stretchFactor": 0}}]}})J",
     true, "property \"stretchFactor\" ignored"},
    {"unknown document member", R"J({"version": 1, "root": {"class": "Node"}, "colour": 1})J", true,
     "unknown document member \"colour\""},
};

class LayoutBadInputTest : public LayoutTest, public ::testing::WithParamInterface<BrokenDocument> {};

TEST_P(LayoutBadInputTest, LogsAndReadsWhatIsUsable) {
    const BrokenDocument& c = GetParam();
    Node* root = loadText(c.text);
    EXPECT_EQ(root != nullptr, c.readsRoot) << c.what;
    // The failure message shows only the first log line, and the check for an empty log keeps that
    // from indexing into nothing.
    EXPECT_TRUE(logged(c.logFragment))
        << c.what << "; first log line: " << (logLines.empty() ? "" : logLines[0]);
    if (root) {
        // What was read must still play without trouble.
        AnimationManager* manager = managerOf(root);
        // Documents without timelines need a manager too; for them only the loop below is empty.
        ASSERT_NE(manager, nullptr);
        for (Timeline* timeline : manager->getTimelines()) {
            manager->runAnimationsForSequenceId(timeline->getId(), 0.2f);
            // At 60 steps a second this is 1.5 seconds, enough for the longest timeline that
            // survives in the table, 1 second, even with the 0.2 second tween put in front.
            step(90);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LayoutBadInputTest, ::testing::ValuesIn(kBrokenDocuments),
                         testsupport::ReadableParamName());

// Counts the node itself, so a leaf gives 1 and a root with three leaves gives 4. The reader's
// node limit includes the root in the same way.
int countNodes(Node* node) {
    int count = 1;
    for (Node* child : node->getChildren()) {
        count += countNodes(child);
    }
    return count;
}

// Counts steps down, not nodes: a leaf gives 0 and a root with one child gives 1, so deepTree(n)
// measures n.
int depthBelow(Node* node) {
    int deepest = 0;
    for (Node* child : node->getChildren()) {
        deepest = std::max(deepest, 1 + depthBelow(child));
    }
    return deepest;
}

// A document exactly at a limit is read whole; one node more, and that node alone is skipped.
struct LimitCase {
    const char* what;
    std::string text;
    // Doubles as the expected answer to whether a skip was logged, since only a document past the
    // bound loses a node.
    bool onePast;
    std::function<int(Node*)> measure;
    // The same number at the limit and one past it, because the surplus node is dropped.
    int expected;
};

void PrintTo(const LimitCase& value, std::ostream* out) {
    *out << value.what;
}

class LayoutLimitTest : public LayoutTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LayoutLimitTest, HoldsExactlyAtItsBound) {
    const LimitCase& c = GetParam();
    Node* root = loadText(c.text);
    // Going past a bound must not refuse the document, so a root is required in each case.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(c.measure(root), c.expected);
    // Compared in both directions: a skip must be logged one past the bound, and a document
    // exactly at it must not be complained about.
    EXPECT_EQ(logged("node skipped"), c.onePast);
}

// The node cases pass one less than the depth cases do, relative to their limits. The root counts
// as a node, so the maximum minus one children fill the document, but it lies at depth 0, so the
// full depth limit fits below it.
INSTANTIATE_TEST_SUITE_P(
    Bounds, LayoutLimitTest,
    ::testing::Values(LimitCase{"node count at the limit",
                                manyChildren(LayoutReader::kMaxNodesPerDocument - 1), false, countNodes,
                                LayoutReader::kMaxNodesPerDocument},
                      LimitCase{"node count one past", manyChildren(LayoutReader::kMaxNodesPerDocument), true,
                                countNodes, LayoutReader::kMaxNodesPerDocument},
                      LimitCase{"depth at the limit", deepTree(LayoutReader::kMaxNodeDepth), false,
                                depthBelow, LayoutReader::kMaxNodeDepth},
                      LimitCase{"depth one past", deepTree(LayoutReader::kMaxNodeDepth + 1), true, depthBelow,
                                LayoutReader::kMaxNodeDepth}),
    testsupport::ReadableParamName());

// Puts four bad values on one child, so each has to be refused by itself. The child ends with size
// 0 by 0, not the 100 by 100 of its parent, and with scale 1, visible and opaque.
TEST_F(LayoutTest, BadValuesLeaveTheDefaults) {
    Node* root =
        loadText(childWith(R"J({"size": [-5, 10], "scale": 1e9, "visible": "yes", "opacity": 300})J"));
    ASSERT_NE(root, nullptr);
    Node* child = root->getChildren().at(0);
    EXPECT_EQ(child->getContentSize(), Size(0, 0));
    EXPECT_FLOAT_EQ(child->getScaleX(), 1.0f);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(child->getOpacity(), 255);
}

TEST_F(LayoutTest, AnUnusableReadingSizeReadsAsZero) {
    // At 100 percent the root takes its size straight from the reading size, so NaN and -1 would
    // come through unchanged if they were not replaced by zero.
    Node* root = reader->readNodeGraphFromString(
        R"J({"version": 1, "root": {"class": "Node", "properties": {"size": [100, 100], "sizeType": "percent"}}})J",
        owner, Size(std::numeric_limits<float>::quiet_NaN(), -1.0f));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(0, 0));
    EXPECT_TRUE(logged("reading size"));
}

TEST_F(LayoutTest, UnusableTweensAndStretchesAreRefused) {
    Node* root = load("blinker.ccbi");
    AnimationManager* manager = managerOf(root);
    manager->setTimeStretch(-1.0f);
    manager->setTimeStretch(std::numeric_limits<float>::infinity());
    // Neither the negative nor the infinite stretch may replace the value already held, so it
    // still reads 1.
    EXPECT_FLOAT_EQ(manager->getTimeStretch(), 1.0f);
    // Only the tween is refused, not the request: the call still returns 1, and 60 steps later the
    // timeline has turned the root to 90 degrees.
    EXPECT_EQ(manager->runAnimationsForSequenceNamed("other", std::numeric_limits<float>::quiet_NaN()), 1);
    EXPECT_TRUE(logged("tween nan is not usable"));
    step(60);
    EXPECT_FLOAT_EQ(root->getRotation(), 90.0f);
}

}  // namespace
}  // namespace glanport::layouttest
