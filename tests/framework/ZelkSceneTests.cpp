/*
 * Checks how a command scene turns "@verb(params)" texts into tags, stored event commands and log
 * lines, places layout roots, finds the touchable node under a finger, and answers touches and the
 * Back key. Most tests build a RecordingScene, act on it, then compare its journals or the node's
 * state with exact expected values. Input tests need the scene running first, because it joins the
 * dispatchers during its entrance, so they go through run() or replaceScene() plus step(). Scene
 * switches and actions likewise show their result only after a step(), while registering and
 * assigning commands work at once.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/TouchDelegate.h"
#include "framework/ZelkCommandAction.h"
#include "framework/ZelkCommandSet.h"
#include "tests/ReadableParamName.h"
#include "tests/framework/ZelkSceneTestSupport.h"

using glanport::Director;
using glanport::Node;
using Strings = std::vector<std::string>;
using namespace zelktest;

namespace {

// --- commands and their messages --------------------------------------------------------------------------

class ZelkSceneCommands : public ZelkSceneTest {};

// One row of the verb table: the member name handed to the scene and the state expected
// afterwards.
struct VerbCase {
    std::string text;
    // Compared as an ordered list, so a row must give the tags in the order getTagStrs returns
    // them, not the order of the text: "@tag(b, a)" expects a, then b.
    Strings tags;  // string tags the node carries afterwards
    // True when the node must hold a click command as a user object afterwards.
    bool clickCommand;
    // Exact log lines in order; an empty list means that nothing may be logged.
    Strings logs;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// VerbCase. Failures then show the command text instead of raw bytes.
void PrintTo(const VerbCase& value, std::ostream* out) {
    *out << value.text;
}

class ZelkSceneVerbTable : public ZelkSceneTest, public ::testing::WithParamInterface<VerbCase> {};

// The member name counts as taken even when some or all of its commands fail. A bad command is
// logged and its neighbours still run.
TEST_P(ZelkSceneVerbTable, MemberNameRunsItsCommandsAndLogsWhatItCannotRun) {
    const VerbCase& c = GetParam();
    RecordingScene* scene = RecordingScene::create();
    Node* node = Node::create();
    scene->addChild(node);

    const bool taken = scene->onAssignMember(scene, c.text, node);

    EXPECT_TRUE(taken);
    EXPECT_EQ(node->getTagStrs(), c.tags);
    EXPECT_EQ(node->getUserObject(ZelkScene::kUserObjectOnClick) != nullptr, c.clickCommand);
    EXPECT_EQ(scene->logs, c.logs);
}

// The rows cover an unknown verb after a good one, blanks around parameters, verbs in upper case,
// and pieces without a complete pair of parentheses, which are logged as written. Expected
// messages are compared character by character, so the trailing blank in the play message matters.
INSTANTIATE_TEST_SUITE_P(
    Verbs, ZelkSceneVerbTable,
    ::testing::Values(
        VerbCase{"@tag(a);jump(b)", {"a"}, false, {"Unknown command : jump"}},
        VerbCase{"@tag(b, a)", {"a", "b"}, false, {}}, VerbCase{"@onClick(start)", {"#touchable#"}, true, {}},
        VerbCase{"@ONCLICK(start);TAG(x)", {"#touchable#", "x"}, true, {}},
        VerbCase{"@tag(a);nothing;play(b", {"a"}, false, {"nothing", "play(b"}},
        VerbCase{"@play()", {}, false, {"error: play has no params. ex) play(tag,[timeline name]) "}}),
    testsupport::ReadableParamName());

// Without the leading @ the text is an ordinary member name, and "@;;" holds only empty commands.
// Both answer false and leave neither a tag nor a log line.
TEST_F(ZelkSceneCommands, TextThatIsNoCommandTextIsNotTaken) {
    RecordingScene* scene = RecordingScene::create();
    Node* node = Node::create();

    EXPECT_FALSE(scene->onAssignMember(scene, "tag(a)", node));
    EXPECT_FALSE(scene->onAssignMember(scene, "@;;", node));
    EXPECT_TRUE(node->getTagStrs().empty());
    EXPECT_TRUE(scene->logs.empty());
}

// Neither call may crash: the null set and the unknown verb each end as one log line, in call
// order.
TEST_F(ZelkSceneCommands, NullSetAndUnknownVerbAreLoggedWithTheirMessages) {
    RecordingScene* scene = RecordingScene::create();
    scene->runZelkCommandSet(nullptr);
    scene->runZelkCommand(ZelkCommand::create("dance", nullptr));

    EXPECT_EQ(scene->logs, (Strings{"!!! runZelkCommandSet : pCmdSet is null!!", "Unknown command : dance"}));
}

// A node has one slot per event kind, so registering again overwrites it instead of queueing a
// second command. The stored command also knows the node it was registered on.
TEST_F(ZelkSceneCommands, LaterEventCommandReplacesTheEarlierOne) {
    RecordingScene* scene = RecordingScene::create();
    Node* node = Node::create();
    scene->registerClickEvent(node, "first");
    scene->registerClickEvent(node, "second");

    auto* command = dynamic_cast<ZelkCommand*>(node->getUserObject(ZelkScene::kUserObjectOnClick));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getParam(0), "second");
    EXPECT_EQ(command->getNode(), node);
}

TEST_F(ZelkSceneCommands, RegisterHelpersAttachTheirCommands) {
    RecordingScene* scene = RecordingScene::create();
    Node* node = Node::create();
    scene->registerTouchDownEvent(node, "press");
    scene->registerFlingEvent(node, "swipe");
    // A null node must be tolerated here; the checks below concern the other node alone.
    scene->registerTouchableNode(nullptr);

    EXPECT_TRUE(node->hasTagStr(ZelkScene::kTagTouchable));
    EXPECT_NE(node->getUserObject(ZelkScene::kUserObjectOnTouchDown), nullptr);
    EXPECT_NE(node->getUserObject(ZelkScene::kUserObjectOnFling), nullptr);
    // Registering touch-down and fling must not fill the click slot as a side effect.
    EXPECT_EQ(node->getUserObject(ZelkScene::kUserObjectOnClick), nullptr);
}

// The removal happens inside onAssignMember, so no frame is stepped before the child count is
// read.
TEST_F(ZelkSceneCommands, RemoveselfTakesTheNodeOutOfItsParent) {
    RecordingScene* scene = RecordingScene::create();
    Node* parent = Node::create();
    Node* node = Node::create();
    scene->addChild(parent);
    parent->addChild(node);

    EXPECT_TRUE(scene->onAssignMember(scene, "@removeself()", node));

    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_TRUE(scene->logs.empty());
}

// When the keyframe's target is the scene itself, its tag command is skipped but onClick still
// applies. That is why x is missing while the touchable tag is present.
TEST_F(ZelkSceneCommands, KeyframeOnTheSceneItselfDoesNotTagIt) {
    RecordingScene* scene = run(RecordingScene::create());
    glanport::Action* action = scene->onResolveCallbackKeyframe(scene, "@tag(x);onClick(whole)");
    ASSERT_NE(action, nullptr);

    scene->runAction(action);
    step();

    EXPECT_FALSE(scene->hasTagStr("x"));
    EXPECT_TRUE(scene->hasTagStr(ZelkScene::kTagTouchable));
}

// Parsing and running are separate moments. The malformed piece "bogus" is logged as soon as the
// keyframe is resolved, whereas the tag appears only once the action has run.
TEST_F(ZelkSceneCommands, KeyframeRunsItsCommandsOnItsTargetWhenTheActionRuns) {
    RecordingScene* scene = run(RecordingScene::create());
    Node* node = Node::create();
    scene->addChild(node);
    glanport::Action* action = scene->onResolveCallbackKeyframe(node, "@tag(reached);bogus");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(scene->logs, Strings{"bogus"});
    EXPECT_FALSE(node->hasTagStr("reached"));

    node->runAction(action);
    step();

    EXPECT_TRUE(node->hasTagStr("reached"));
}

// Text that yields no command set still gives a usable action with a null set. The problem
// surfaces as a log line when the action runs, not at creation.
TEST_F(ZelkSceneCommands, CommandActionWithoutSetLogsWhenItRuns) {
    RecordingScene* scene = run(RecordingScene::create());
    ZelkCommandAction* action = ZelkCommandAction::create(scene, "not a command", nullptr);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getCommandSet(), nullptr);

    scene->runAction(action);
    step();

    EXPECT_EQ(scene->logs, Strings{"!!! runZelkCommandSet : pCmdSet is null!!"});
}

// The clone refers to the same scene and the same set object, as the pointer comparisons show; the
// set is not duplicated. Creating an action without a scene gives null.
TEST_F(ZelkSceneCommands, CommandActionCopiesItsSceneAndSet) {
    RecordingScene* scene = RecordingScene::create();
    ZelkCommandSet* set = ZelkCommandSet::createFromZelkCommandText("@tag(a)", nullptr, nullptr);
    ZelkCommandAction* action = ZelkCommandAction::create(scene, set);
    ASSERT_NE(action, nullptr);

    ZelkCommandAction* copy = action->clone();

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getScene(), scene);
    EXPECT_EQ(copy->getCommandSet(), set);
    EXPECT_EQ(ZelkCommandAction::create(nullptr, set), nullptr);
}

// --- layout placement -------------------------------------------------------------------------------------

struct PlacementCase {
    // Passed to setLayoutKind; it selects the reading size and whether the root is scaled and
    // centred.
    int kind;
    float designWidth, designHeight;
    // Content size of the root before placement.
    float rootWidth, rootHeight;
    // Expected position of the root's lower-left corner and its expected scale.
    float x, y, scale;
    // Expected result of getLayoutReadingSize.
    float readWidth, readHeight;
};

class ZelkScenePlacement : public ZelkSceneTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ZelkScenePlacement, LayoutKindDecidesReadingSizeAndPlace) {
    const PlacementCase& c = GetParam();
    // Replaces the design size that SetUp chose, so each row can place its root in a design space
    // of another shape.
    Director::getInstance()->getOpenGLView()->setDesignResolutionSize(c.designWidth, c.designHeight,
                                                                      glanport::ResolutionPolicy::ShowAll);
    RecordingScene* scene = RecordingScene::create();
    scene->setLayoutKind(c.kind);
    Node* root = Node::create();
    // Starts from a centred anchor so that the zero anchor checked below must come from
    // placeLayoutRoot. The expected x and y hold only for a lower-left anchor.
    root->setAnchorPoint(glanport::Vec2(0.5f, 0.5f));
    root->setContentSize(glanport::Size(c.rootWidth, c.rootHeight));

    scene->placeLayoutRoot(root);

    EXPECT_EQ(root->getAnchorPoint(), glanport::Vec2::zero());
    EXPECT_FLOAT_EQ(root->getPosition().x, c.x);
    EXPECT_FLOAT_EQ(root->getPosition().y, c.y);
    EXPECT_FLOAT_EQ(root->getScale(), c.scale);
    EXPECT_FLOAT_EQ(scene->getLayoutReadingSize().width, c.readWidth);
    EXPECT_FLOAT_EQ(scene->getLayoutReadingSize().height, c.readHeight);
}

// In kinds 1 to 4 the root covers the design area and is centred, so the overflow is split evenly.
// Kind 1: scale 1, x = (1024 - 1366) / 2 = -171. Kind 2: scale 1280 / 1024 = 1.25, height 768 *
// 1.25 = 960, y = (768 - 960) / 2 = -96. Kinds 3 and 4 are the upright counterparts. Kind 0 leaves
// the 500x300 root at the origin unscaled and reads at the design size.
INSTANTIATE_TEST_SUITE_P(Kinds, ZelkScenePlacement,
                         ::testing::Values(PlacementCase{1, 1024, 768, 1366, 768, -171, 0, 1, 1366, 768},
                                           PlacementCase{2, 1280, 768, 1024, 768, 0, -96, 1.25f, 1024, 768},
                                           PlacementCase{3, 768, 1024, 768, 1366, 0, -171, 1, 768, 1366},
                                           PlacementCase{4, 768, 1280, 768, 1024, -96, 0, 1.25f, 768, 1024},
                                           PlacementCase{0, 1024, 768, 500, 300, 0, 0, 1, 1024, 768}),
                         testsupport::ReadableParamName());

// --- the touch search -------------------------------------------------------------------------------------

class ZelkSceneTouchSearch : public ZelkSceneTest {
protected:
    // Static search without any dispatcher, so these tests need no running scene.
    Node* find(Node* root, float x, float y) {
        return ZelkScene::findTouchableTopObject(root, glanport::Vec2(x, y), nullptr);
    }
};

// The label covers x 160 to 200 and y 100 to 120 in the scene, while the button ends at x 150. A
// hit on the untagged label therefore climbs to the button, even where the button's own rectangle
// is missed.
TEST_F(ZelkSceneTouchSearch, DescendantHitAnswersTheNearestTouchableAncestor) {
    RecordingScene* scene = RecordingScene::create();
    Node* button = box("button", 100, 100, 50, 50);
    Node* label = box("label", 60, 0, 40, 20);  // reaches out of the button's rectangle
    button->addTagStr(ZelkScene::kTagTouchable);
    button->addChild(label);
    scene->addChild(button);

    EXPECT_EQ(find(scene, 120, 120), button);
    EXPECT_EQ(find(scene, 180, 110), button);  // on the label, outside the button
    EXPECT_EQ(find(scene, 300, 300), nullptr);
}

// At (70, 70) low and high overlap and the higher z order wins, although low was added last. (20,
// 20) lies on low alone, and (300, 300) on neither, which leaves the panel.
TEST_F(ZelkSceneTouchSearch, TouchableChildOnTopWinsOverItsTouchableParent) {
    RecordingScene* scene = RecordingScene::create();
    Node* panel = box("panel", 0, 0, 400, 400);
    Node* low = box("low", 10, 10, 100, 100);
    Node* high = box("high", 50, 50, 100, 100);
    for (Node* node : {panel, low, high}) {
        node->addTagStr(ZelkScene::kTagTouchable);
    }
    panel->addChild(high, 1);
    panel->addChild(low, 0);  // added later but drawn below
    scene->addChild(panel);

    EXPECT_EQ(find(scene, 70, 70), high);
    EXPECT_EQ(find(scene, 20, 20), low);
    EXPECT_EQ(find(scene, 300, 300), panel);
}

// The inner node is itself visible and touchable; its hidden parent is enough to rule it out.
TEST_F(ZelkSceneTouchSearch, HiddenTouchableNodeAndEverythingBelowItAreNeverFound) {
    RecordingScene* scene = RecordingScene::create();
    Node* hidden = box("hidden", 0, 0, 200, 200);
    Node* inner = box("inner", 0, 0, 100, 100);
    hidden->addTagStr(ZelkScene::kTagTouchable);
    inner->addTagStr(ZelkScene::kTagTouchable);
    hidden->addChild(inner);
    hidden->setVisible(false);
    scene->addChild(hidden);

    EXPECT_EQ(find(scene, 50, 50), nullptr);
}

// (150, 50) lies inside the 300-wide item but beyond the 100-wide viewport, so the clipping
// ancestor decides the result.
TEST_F(ZelkSceneTouchSearch, PointOutsideTheClippingAncestorFindsNothing) {
    RecordingScene* scene = RecordingScene::create();
    ClipNode* viewport = ClipNode::create();
    viewport->setContentSize(glanport::Size(100, 100));
    Node* item = box("item", 0, 0, 300, 100);  // longer than the viewport, like a scroll view's strip
    item->addTagStr(ZelkScene::kTagTouchable);
    viewport->addChild(item);
    scene->addChild(viewport);

    EXPECT_EQ(find(scene, 50, 50), item);
    EXPECT_EQ(find(scene, 150, 50), nullptr);
}

// --- touch-down, click and fling --------------------------------------------------------------------------

class ZelkSceneTouches : public ZelkSceneTest {
protected:
    // The base SetUp must come first because it resets the director and installs the view. The
    // scene runs last, with its nodes already registered, and its entrance step makes it ready for
    // touches. The button spans 100 to 300 on both axes; other spans x 500 to 700 and has no
    // commands, so it journals touch phases only.
    void SetUp() override {
        ZelkSceneTest::SetUp();
        scene = RecordingScene::create();
        button = box("button", 100, 100, 200, 200);
        other = box("other", 500, 100, 200, 200);
        scene->addChild(button);
        scene->addChild(other);
        scene->registerClickEvent(button, "b");
        scene->registerTouchDownEvent(button, "b");
        scene->registerFlingEvent(button, "b");
        scene->registerTouchableNode(other);
        run(scene);
    }

    // Plain pointers without ownership: the director holds the running scene, which holds both
    // nodes. They must not be used after the scene has been replaced unless it was retained.
    RecordingScene* scene = nullptr;
    Node* button = nullptr;
    Node* other = nullptr;
};

TEST_F(ZelkSceneTouches, SceneRegistersAfterItsEntranceAndLeavesTheDispatchersWhenReplaced) {
    EXPECT_TRUE(touches()->isDelegateRegistered(scene));
    EXPECT_TRUE(Director::getInstance()->getKeypadDispatcher()->isDelegateRegistered(scene));

    Director::getInstance()->replaceScene(RecordingScene::create());
    // The swap happens in the next step, which may drop the last reference to the old scene. This
    // retain keeps the pointer valid for the checks and is balanced by the release at the end.
    scene->retain();
    step();

    EXPECT_FALSE(touches()->isDelegateRegistered(scene));
    EXPECT_FALSE(Director::getInstance()->getKeypadDispatcher()->isDelegateRegistered(scene));
    scene->release();
}

// Phase 0 is the start and phase 2 the end. The raw touch hook runs before the command hook at
// both ends, and a fling is reported even for a finger that never moved.
TEST_F(ZelkSceneTouches, TapDeliversEveryEventInOrder) {
    tap(1, 150, 150);
    EXPECT_EQ(scene->events, (Strings{"touch0:button", "down:button:b", "touch2:button", "click:button:b",
                                      "fling:button:b"}));
}

struct SlopCase {
    // Distance in points, not pixels.
    float movePoints;
    bool clicks;
};

class ZelkSceneClickSlop : public ZelkSceneTouches, public ::testing::WithParamInterface<SlopCase> {};

TEST_P(ZelkSceneClickSlop, FingerClicksOnlyWithinTwelvePoints) {
    // At the 144 dpi set by the fixture a point is two pixels, so 11 points become 22 pixels and
    // 12 become 24. The farthest lift, at x 176, is still on the button, so distance alone
    // decides.
    const float pixels = GetParam().movePoints * 144.0f / 72.0f;
    down(1, 150, 150);
    move(1, 150 + pixels, 150);
    up(1, 150 + pixels, 150);

    const bool clicked =
        std::find(scene->events.begin(), scene->events.end(), "click:button:b") != scene->events.end();
    EXPECT_EQ(clicked, GetParam().clicks);
    // The fling comes last whether or not the click was given.
    EXPECT_EQ(scene->events.back(), "fling:button:b");
}

// The rows bracket the limit, which is exclusive: 11 points click, exactly 12 do not.
INSTANTIATE_TEST_SUITE_P(Slop, ZelkSceneClickSlop,
                         ::testing::Values(SlopCase{0, true}, SlopCase{11, true}, SlopCase{12, false},
                                           SlopCase{13, false}),
                         testsupport::ReadableParamName());

// The button ends at x 300. The 20 pixels are 10 points, below the limit of 12, so the missing
// click comes from the lift position.
TEST_F(ZelkSceneTouches, SlidingOffTheNodeDoesNotClickButStillFlings) {
    down(1, 290, 150);
    up(1, 310, 150);  // 20 pixels, within the slop, but off the button

    EXPECT_EQ(scene->events, (Strings{"touch0:button", "down:button:b", "touch2:button", "fling:button:b"}));
}

// The badge covers 100 to 150 on both axes in the scene, so the finger starts beside it. The end
// is still reported for the button, the node found at the start, though the badge is under the
// finger by then.
TEST_F(ZelkSceneTouches, LiftingOverATouchableChildOnTopDoesNotClick) {
    Node* badge = box("badge", 0, 0, 50, 50);
    badge->addTagStr(ZelkScene::kTagTouchable);
    button->addChild(badge);

    down(1, 160, 160);
    up(1, 110, 110);  // on the badge; the finger began on the button

    EXPECT_EQ(scene->events, (Strings{"touch0:button", "down:button:b", "touch2:button", "fling:button:b"}));
}

TEST_F(ZelkSceneTouches, TouchOutsideEveryTouchableIsNotClaimed) {
    struct Below : glanport::TouchDelegate {
        int began = 0;
        bool touchBegan(glanport::Touch*, glanport::Event*) override {
            ++began;
            return true;
        }
    } behind;
    // The delegate sits behind the scene and sees only touches the scene does not claim.
    touches()->addTargetedDelegate(&behind, 5, true);

    tap(1, 900, 700);
    tap(2, 150, 150);  // swallowed by the scene

    EXPECT_EQ(behind.began, 1);
    // The delegate lives on the stack and TearDown runs after the test body, so it must leave the
    // dispatcher here.
    touches()->removeDelegate(&behind);
}

// Multi-touch is off by default. The refused second finger passes on to the delegate behind, and
// its move and lift do not disturb the first finger, which still clicks.
TEST_F(ZelkSceneTouches, SecondFingerWithMultiTouchOffGetsNothingAndIsNotClaimed) {
    struct Below : glanport::TouchDelegate {
        std::vector<int> began;
        bool touchBegan(glanport::Touch* touch, glanport::Event*) override {
            began.push_back(touch->getID());
            return true;
        }
    } behind;
    touches()->addTargetedDelegate(&behind, 5, true);

    down(1, 150, 150);
    down(2, 550, 150);
    move(2, 560, 150);
    up(2, 560, 150);
    up(1, 150, 150);

    EXPECT_EQ(scene->events, (Strings{"touch0:button", "down:button:b", "touch2:button", "click:button:b",
                                      "fling:button:b"}));
    EXPECT_EQ(behind.began, std::vector<int>{2});
    touches()->removeDelegate(&behind);
}

// Each finger keeps its own node until it lifts, whatever the order of lifting.
TEST_F(ZelkSceneTouches, SecondFingerWithMultiTouchOnIsServedToo) {
    scene->setMultiTouchEnabled(true);
    down(1, 150, 150);
    down(2, 550, 150);
    up(2, 550, 150);
    up(1, 150, 150);

    EXPECT_EQ(scene->events, (Strings{"touch0:button", "down:button:b", "touch0:other", "touch2:other",
                                      "touch2:button", "click:button:b", "fling:button:b"}));
}

// Both switches act at once, without a step. The five events at the end are those of one complete
// tap.
TEST_F(ZelkSceneTouches, SwitchingTouchOffUnregistersAndOnRegistersAgain) {
    scene->setTouchEnabled(false);
    EXPECT_FALSE(touches()->isDelegateRegistered(scene));
    tap(1, 150, 150);
    EXPECT_TRUE(scene->events.empty());

    scene->setTouchEnabled(true);
    EXPECT_TRUE(touches()->isDelegateRegistered(scene));
    tap(2, 150, 150);
    EXPECT_EQ(scene->events.size(), 5u);
}

// Phase 3 is the cancel, and neither click nor fling follows it. With multi-touch off, the second
// tap is served only because the cancelled finger no longer counts as held.
TEST_F(ZelkSceneTouches, CancelledTouchReportsCancelAndFreesTheFinger) {
    down(1, 150, 150);
    // Goes straight to the dispatcher, so y is flipped by hand into frame pixels.
    touches()->touchesCancelled(1, 150, kFrameHeight - 150);
    tap(2, 550, 150);

    EXPECT_EQ(scene->events,
              (Strings{"touch0:button", "down:button:b", "touch3:button", "touch0:other", "touch2:other"}));
}

// The node leaves the tree while its own click is being delivered, and the scene must still finish
// handling the lift.
TEST_F(ZelkSceneTouches, ClickHandlerMayRemoveTheNode) {
    struct Remover : RecordingScene {
        void onClickEvent(Node* node, ZelkCommand*, glanport::Touch*) override { node->removeFromParent(); }
    };
    // Built by hand because the inherited create() would make a plain RecordingScene without the
    // override.
    auto* remover = new Remover();
    remover->init();
    remover->autorelease();
    Node* doomed = box("doomed", 0, 0, 100, 100);
    remover->addChild(doomed);
    remover->registerClickEvent(doomed, "x");
    Director::getInstance()->replaceScene(remover);
    step();

    tap(3, 50, 50);

    EXPECT_EQ(remover->getChildrenCount(), 0u);
}

// --- the Back key -----------------------------------------------------------------------------------------

TEST_F(ZelkSceneTest, BackKeyPopsTheScene) {
    // The pushed scene becomes the running one only after a step, and the pop needs a step too. A
    // true result from pressBack means that a delegate handled the key.
    RecordingScene* first = run(RecordingScene::create());
    RecordingScene* second = RecordingScene::create();
    Director::getInstance()->pushScene(second);
    step();
    ASSERT_EQ(Director::getInstance()->getRunningScene(), second);

    EXPECT_TRUE(pressBack());
    step();

    EXPECT_EQ(Director::getInstance()->getRunningScene(), first);
}

TEST_F(ZelkSceneTest, BackKeyIsNotHeardWithTheKeyPadOff) {
    RecordingScene* first = run(RecordingScene::create());
    RecordingScene* second = RecordingScene::create();
    Director::getInstance()->pushScene(second);
    step();
    // Both scenes are switched off so that neither can answer the key; the dispatcher then reports
    // it as unhandled and the scene stack stays as it was.
    second->setKeypadEnabled(false);
    first->setKeypadEnabled(false);

    EXPECT_FALSE(pressBack());
    step();

    EXPECT_EQ(Director::getInstance()->getRunningScene(), second);
}

}  // namespace
