/*
 * Reads small layouts and checks the node tree, the owner's records and the log lines that come
 * out of them. Layouts are fixture files or JSON texts written in the test. The fixture's load and
 * loadText put the root on a running stage, after which step moves its timelines on. Tests that
 * need their own owner, loader library or file lookup call LayoutReader directly, and their roots
 * stay off the stage. An ASSERT on the root or its manager comes before the detailed checks,
 * because those follow pointers reached from it.
 */
#include <gtest/gtest.h>

#include <json/value.h>

#include "engine/layout/NodeLoader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NodeFinder.h"
#include "tests/ReadableParamName.h"
#include "tests/engine/LayoutTestSupport.h"

namespace glanport::layouttest {
namespace {

using LayoutReaderTest = LayoutTest;

// Each expected value differs from its neighbours where two could be swapped, such as scale 2 and
// 0.5 or skew 10 and -5, so a reader that mixes up the axes fails here.
TEST_F(LayoutReaderTest, ReadsEveryNodeProperty) {
    Node* root = load("all_properties.ccbi", Size(800, 600));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(800, 600));
    ASSERT_EQ(root->getChildrenCount(), 3u);

    Node* every = memberNode(*owner, "every");
    ASSERT_NE(every, nullptr);
    EXPECT_EQ(every->getPosition(), Vec2(12.5f, -30.0f));
    EXPECT_EQ(every->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(every->getContentSize(), Size(40, 20));
    EXPECT_FLOAT_EQ(every->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(every->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(every->getRotation(), 45.0f);
    EXPECT_FLOAT_EQ(every->getSkewX(), 10.0f);
    EXPECT_FLOAT_EQ(every->getSkewY(), -5.0f);
    EXPECT_FALSE(every->isVisible());
    EXPECT_EQ(every->getOpacity(), 128);
    EXPECT_EQ(every->getColor(), Color3B(10, 20, 30));
    EXPECT_TRUE(every->isCascadeColorEnabled());
    EXPECT_TRUE(every->isCascadeOpacityEnabled());
    EXPECT_EQ(every->getTag(), 42);
    EXPECT_EQ(every->getZOrder(), -3);
    EXPECT_TRUE(every->isIgnoreAnchorPointForPosition());

    // A uniform scale must reach both axes, so X and Y are checked separately against the same 3.
    Node* uniform = memberNode(*owner, "uniform");
    ASSERT_NE(uniform, nullptr);
    EXPECT_FLOAT_EQ(uniform->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(uniform->getScaleY(), 3.0f);

    auto* layer = dynamic_cast<Layer*>(memberNode(*owner, "layer"));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->isKeypadEnabled());
    // Only warnings and worse are captured, so an empty list means the reader understood the whole
    // fixture. The streamed front() is evaluated only when the check fails, and then the list has
    // an element.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

// The manager is found as the root's user object, and it must point back to that same root. A
// layout without timelines still gets one, with an empty timeline list.
TEST_F(LayoutReaderTest, EveryRootCarriesAnAnimationManager) {
    Node* root = load("all_properties.ccbi");
    AnimationManager* manager = managerOf(root);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getRootNode(), root);
    EXPECT_TRUE(manager->getTimelines().empty());
}

// Expected results for one reading size. With 1000 x 500 the root sits at 10% and 20%, which is
// (100, 100), and measures 50% x 100%, which is 500 x 500. The percent child then sits at 50% and
// 25% of the root, (250, 125), and measures 10% x 50%, 50 x 250. The corner nodes lie 5 across and
// 10 up or down from their corner, so topRight is (500 - 5, 500 - 10).
struct ReadingSizeCase {
    Size readingSize;
    Vec2 rootPosition;
    Size rootSize;
    Vec2 percent;
    Size percentSize;
    Vec2 topLeft, topRight, bottomLeft, bottomRight;
};

class LayoutRelativeTest : public LayoutTest, public ::testing::WithParamInterface<ReadingSizeCase> {};

// The root is measured against the reading size but its children against the root. The two sizes
// differ in both cases, so measuring a child against the wrong one gives a wrong number.
TEST_P(LayoutRelativeTest, MeasuresRelativeValuesAgainstTheReadingSizeAndParent) {
    const ReadingSizeCase& c = GetParam();
    Node* root = load("relative.ccbi", c.readingSize);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getPosition(), c.rootPosition);
    EXPECT_EQ(root->getContentSize(), c.rootSize);
    EXPECT_EQ(memberNode(*owner, "percent")->getPosition(), c.percent);
    EXPECT_EQ(memberNode(*owner, "percent")->getContentSize(), c.percentSize);
    EXPECT_EQ(memberNode(*owner, "topLeft")->getPosition(), c.topLeft);
    EXPECT_EQ(memberNode(*owner, "topRight")->getPosition(), c.topRight);
    EXPECT_EQ(memberNode(*owner, "bottomLeft")->getPosition(), c.bottomLeft);
    EXPECT_EQ(memberNode(*owner, "bottomRight")->getPosition(), c.bottomRight);
    // Points stay points whatever the reading size.
    EXPECT_EQ(memberNode(*owner, "points")->getPosition(), Vec2(5, 10));
    EXPECT_EQ(memberNode(*owner, "points")->getContentSize(), Size(30, 40));
}

// Root: 50% x 100% of the reading size at 10%, 20%; children measure against the root's size.
INSTANTIATE_TEST_SUITE_P(TwoReadingSizes, LayoutRelativeTest,
                         ::testing::Values(ReadingSizeCase{Size(1000, 500), Vec2(100, 100), Size(500, 500),
                                                           Vec2(250, 125), Size(50, 250), Vec2(5, 490),
                                                           Vec2(495, 490), Vec2(5, 10), Vec2(495, 10)},
                                           ReadingSizeCase{Size(2048, 1536), Vec2(204.8f, 307.2f),
                                                           Size(1024, 1536), Vec2(512, 384),
                                                           Size(102.4f, 768), Vec2(5, 1526), Vec2(1019, 1526),
                                                           Vec2(5, 10), Vec2(1019, 10)}),
                         testsupport::ReadableParamName());

TEST_F(LayoutReaderTest, HandsMembersToTheOwnerOrTheRootInDocumentOrder) {
    Node* root = loadText(R"J({"version": 1, "root": {"class": "Node", "member": "@tag(top)", "children": [
        {"class": "Node", "member": "first"},
        {"class": "Node", "member": "second", "assignTo": "root"}]}})J");
    ASSERT_NE(root, nullptr);
    // The size is asserted before indexing, since a shorter list would make the accesses below run
    // past its end. The root's entry comes first, then its children in the order written.
    ASSERT_EQ(owner->assignments.size(), 3u);
    EXPECT_EQ(owner->assignments[0].name, "@tag(top)");
    EXPECT_EQ(owner->assignments[0].target, owner);
    EXPECT_EQ(owner->assignments[0].node, root);
    EXPECT_EQ(owner->assignments[1].name, "first");
    EXPECT_EQ(owner->assignments[1].node, root->getChildren().at(0));
    // A plain root node takes no members, so the owner hears the name with the root as target.
    EXPECT_EQ(owner->assignments[2].name, "second");
    EXPECT_EQ(owner->assignments[2].target, root);
    EXPECT_EQ(owner->assignments[2].node, root->getChildren().at(1));
}

// The name stays on the node itself, apart from what the owner was told, and that is what
// NodeFinder searches. A node without a member has an empty name.
TEST_F(LayoutReaderTest, EveryNodeKeepsItsMemberNameToBeFoundBy) {
    Node* root = loadText(R"J({"version": 1, "root": {"class": "Node", "children": [
        {"class": "Node", "member": "btnClose"}, {"class": "Node"}]}})J");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getMemberName(), "");
    EXPECT_EQ(root->getChildren().at(0)->getMemberName(), "btnClose");
    EXPECT_EQ(NodeFinder::find(root, "btnClose"), root->getChildren().at(0));
    EXPECT_EQ(root->getChildren().at(1)->getMemberName(), "");
}

// Members may be used as soon as they arrive, so the root must be handed over only after its
// children are attached and its manager is set.
TEST_F(LayoutReaderTest, OwnerSeesTheWholeTreeAndItsManagerWhenAMemberArrives) {
    class InspectingOwner : public RecordingOwner {
    public:
        // State is noted at the moment of the call, because a check after reading would pass even
        // if the children came later. Only the root has a member name here, so this runs once and
        // the two fields describe the root.
        bool onAssignMember(Ref* target, const std::string& name, Node* node) override {
            sawManager = dynamic_cast<AnimationManager*>(node->getUserObject()) != nullptr;
            childrenSeen = node->getChildrenCount();
            return RecordingOwner::onAssignMember(target, name, node);
        }
        bool sawManager = false;
        size_t childrenSeen = 0;
    };
    auto* inspecting = new InspectingOwner();
    Node* root = reader->readNodeGraphFromString(
        R"J({"version": 1, "root": {"class": "Node", "member": "root", "children": [{"class": "Node"}, {"class": "Node"}]}})J",
        inspecting, Size(10, 10));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(inspecting->sawManager);
    EXPECT_EQ(inspecting->childrenSeen, 2u);
    // Balances the new above. The fixture's TearDown releases only its own owner, not this one.
    inspecting->release();
}

// A loader like the menu item's: it resolves its selector through the reader while it is read.
class SelectorLoader : public NodeLoader {
public:
    // Returning false passes the property on to the common handling, which is how "tag" still
    // reaches the node. Returning true claims it.
    bool onHandleProperty(Node*, const LayoutProperty& property, LayoutReader* reader) override {
        if (property.name != "selector") {
            return false;
        }
        handler = reader->resolveMenuItemSelector("owner", property.value.asString(), &selectorTarget);
        return true;
    }
    SEL_MenuHandler handler = nullptr;
    Ref* selectorTarget = nullptr;
};

TEST_F(LayoutReaderTest, ResolvesSelectorsThroughTheOwnerForCustomLoaders) {
    NodeLoaderLibrary* library = NodeLoaderLibrary::createWithDefaults();
    auto* loader = new SelectorLoader();
    // The loader goes in before the reader is created and used, so the "Button" node below is read
    // through it. The test keeps its own reference until the end because it reads the handler back
    // from the loader.
    library->registerNodeLoader("Button", loader);
    LayoutReader* custom = LayoutReader::create(library);
    Node* root = custom->readNodeGraphFromString(
        R"J({"version": 1, "root": {"class": "Node", "children": [
            {"class": "Button", "properties": {"selector": "onClickStart", "tag": 3}}]}})J",
        owner, Size(10, 10));
    ASSERT_NE(root, nullptr);
    ASSERT_NE(loader->handler, nullptr);
    EXPECT_EQ(loader->selectorTarget, owner);
    // SEL_MenuHandler is a member pointer of Ref, so the owner is cast to Ref for the call.
    // onClickStart ignores its argument, which makes the null sender acceptable, and the click
    // count proves the right method was resolved.
    const SEL_MenuHandler handler = loader->handler;
    (static_cast<Ref*>(owner)->*handler)(nullptr);
    EXPECT_EQ(owner->clicks, 1);
    // The custom loader had the first say on "selector"; the common properties still apply.
    EXPECT_EQ(root->getChildren().at(0)->getTag(), 3);
    EXPECT_EQ(owner->resolvedSelectors, std::vector<std::string>{"onClickStart"});
    loader->release();
}

// Callbacks are resolved while the layout loads, before any frame has run, and the resulting
// actions fire later. The owner notes the target before it refuses "unresolvable", so three
// targets are recorded but only two callbacks can ever run.
TEST_F(LayoutReaderTest, CallbackKeyframesReachTheOwnerOnceEachAtTheirTime) {
    Node* root = loadText(R"J({"version": 1, "root": {"class": "Node"},
        "timelines": [{"name": "t", "length": 1, "callbacks": [
            {"time": 0.25, "name": "quarter"},
            {"time": 0.5, "name": "half", "target": "root"},
            {"time": 0.5, "name": "unresolvable"}]}],
        "autoPlay": "t"})J");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(owner->callbackTargets.size(), 3u);
    EXPECT_EQ(owner->callbackTargets[0], owner);
    EXPECT_EQ(owner->callbackTargets[1], root);
    EXPECT_TRUE(logged("callback \"unresolvable\" of timeline \"t\" not resolved"));

    // At 1/60 s a frame, 14 frames reach 0.233 s, just short of 0.25, and the fifteenth reaches
    // it. Fifteen more reach 0.5 for "half".
    step(14);
    EXPECT_TRUE(owner->callbacks.empty());
    step(1);
    EXPECT_EQ(owner->callbacks, std::vector<std::string>{"quarter"});
    step(15);
    EXPECT_EQ(owner->callbacks, (std::vector<std::string>{"quarter", "half"}));
    // Runs well past the one-second length to show that nothing fires again once the timeline is
    // over.
    step(60);
    EXPECT_EQ(owner->callbacks.size(), 2u);
}

TEST_F(LayoutReaderTest, OneFrameSpanningSeveralCallbacksRunsEachExactlyOnce) {
    Node* root = loadText(R"J({"version": 1, "root": {"class": "Node"},
        "timelines": [{"name": "t", "length": 1, "next": "t", "callbacks": [
            {"time": 0.1, "name": "a"}, {"time": 0.2, "name": "b"}, {"time": 0.3, "name": "c"}]}],
        "autoPlay": "t"})J");
    ASSERT_NE(root, nullptr);
    // A single frame of 0.5 s passes 0.1, 0.2 and 0.3 together, and the callbacks must still run
    // in time order.
    step(1, 0.5f);
    EXPECT_EQ(owner->callbacks, (std::vector<std::string>{"a", "b", "c"}));
    // This brings the total to 0.99 s, still inside the first round of a timeline that follows
    // itself, so no callback is due again.
    step(1, 0.49f);
    EXPECT_EQ(owner->callbacks.size(), 3u);
}

TEST_F(LayoutReaderTest, UnknownPropertiesAreLoggedAndTheRestApplies) {
    Node* root = loadText(R"J({"version": 1, "root": {"class": "Node",
        "properties": {"sparkle": 3, "tag": 5}}})J");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), 5);
    EXPECT_TRUE(logged("inline.ccbi: unknown property \"sparkle\" ignored"));
}

// Goes through the static entry point, which does not use the file loader set on the fixture's
// reader, so texts registered in files play no part here.
TEST_F(LayoutReaderTest, LoadLayoutReadsThroughTheEngineFileUtilities) {
    // The default loader resolves absolute names inside the app's folders; the fixtures are one for this
    // test.
    FileUtils::getInstance()->allowFolder(PHONICS_LAYOUT_FIXTURES);
    Node* root = LayoutReader::loadLayout(fixturePath("all_properties.ccbi"), owner, Size(10, 10));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 3u);
    // A file that cannot be found gives a null root and a warning that names the path as it was
    // asked for.
    EXPECT_EQ(LayoutReader::loadLayout("no/such/layout.ccbi", owner, Size(10, 10)), nullptr);
    EXPECT_TRUE(logged("layout file \"no/such/layout.ccbi\" not found"));
}

}  // namespace
}  // namespace glanport::layouttest
