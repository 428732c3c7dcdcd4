/*
 * Loads layouts into scenes and checks what the scene does with them: member names and callback
 * keyframes run as command text, a layout kind picks the reading size and placement, and the play,
 * motion and removeself commands act on nodes found by string tag. Results are read from the name
 * of the running timeline, the event and log lists of RecordingScene, and the captured engine log.
 * A scene made by sceneWith() is loaded but not running; run() starts it and step() advances it by
 * frames of 1/60 s, so times in the tests are frame counts. The last tests call ZelkUtil's layout
 * helpers without a scene.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/layout/AnimationManager.h"
#include "engine/layout/SubLayoutNode.h"
#include "engine/layout/Timeline.h"
#include "framework/ZelkClipLayer.h"
#include "framework/ZelkCommandAction.h"
#include "framework/ZelkString.h"
#include "framework/ZelkUtil.h"
#include "tests/ReadableParamName.h"
#include "tests/framework/ZelkLayoutTestSupport.h"

using glanport::AnimationManager;
using glanport::Director;
using glanport::Node;
using glanport::Size;
using glanport::Vec2;
using Strings = std::vector<std::string>;
using namespace zelktest;

namespace {

// Loading this layout into a scene leaves the single log line "bogus", which the tests below
// expect as their starting point; a second line means that a command complained.
constexpr const char* kCommandsLayout = "scene_commands.ccbi";

// The name of the timeline the layout root `node` is playing, "" when none runs.
std::string playing(Node* node) {
    AnimationManager* manager = ZelkUtil::getAnimationManager(node);
    // A node without a manager gives its own text, so it can't pass for a layout root that merely
    // plays nothing.
    return manager != nullptr ? manager->getRunningSequenceName() : "<no manager>";
}

class ZelkSceneLayout : public ZelkLayoutTest {
protected:
    RecordingScene* sceneWith(const std::string& file, int kind = ZelkScene::LayoutKind::LandscapeNarrow) {
        RecordingScene* scene = RecordingScene::create();
        // This is an EXPECT because the ASSERT macros return without a value and can't be used in
        // a function that returns a scene. After a failure the scene is still handed back, without
        // its layout.
        EXPECT_TRUE(scene->setMainLayoutFile(file, kind));
        return scene;
    }
    // Searches the whole tree below the node and gives the first match, or null when there is
    // none; several tests use the null to show that a node is gone.
    static Node* tagged(Node* node, const std::string& tag) {
        return ZelkUtil::findFirstChildByTag(node, tag, true);
    }
};

// --- member names and callback keyframes ------------------------------------------------------------------

TEST_F(ZelkSceneLayout, MemberNamesRunAsCommandsOnTheirNodes) {
    RecordingScene* scene = sceneWith(kCommandsLayout);
    Node* root = scene->getMainRootLayoutNode();
    ASSERT_NE(root, nullptr);
    // The root carries the scene's own root tag beside the one from its member name, so neither
    // replaces the other.
    EXPECT_TRUE(root->hasTagStr(ZelkScene::kTagRoot));
    EXPECT_TRUE(root->hasTagStr("stage"));
    Node* button = tagged(scene, "btnStart");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->hasTagStr(ZelkScene::kTagTouchable));
    // Embedded roots take the members of their sub-layout elements.
    EXPECT_NE(ZelkUtil::getAnimationManager(tagged(scene, "waver")), nullptr);
    EXPECT_EQ(scene->logs, Strings{"bogus"});

    run(scene);
    tap(1, 200, 140);

    // The click comes after both touch events and carries "start" as its argument.
    EXPECT_EQ(scene->events, (Strings{"touch0:btnStart", "touch2:btnStart", "click:btnStart:start"}));
}

TEST_F(ZelkSceneLayout, CallbackKeyframesRunTheirCommandsOnRootAndScene) {
    RecordingScene* scene = run(sceneWith(kCommandsLayout));
    Node* root = scene->getMainRootLayoutNode();
    Node* waver = tagged(scene, "waver");
    Node* still = tagged(scene, "still");

    step(10);  // 1/6 s: neither callback reached
    EXPECT_FALSE(root->hasTagStr("reached"));
    EXPECT_EQ(playing(waver), "");

    // The steps add up: 20 frames are 0.33 s, past the first callback at 0.25 s and short of the
    // second at 0.5 s.
    step(10);  // past 0.25 s: the root's callback tagged the root
    EXPECT_TRUE(root->hasTagStr("reached"));
    EXPECT_EQ(playing(waver), "");

    // 40 frames in all are 0.67 s. "still" carries no "wave" timeline, so the same command leaves
    // it idle.
    step(20);  // past 0.5 s: the owner's callback played "wave" wherever the scene has it
    EXPECT_EQ(playing(waver), "wave");
    EXPECT_EQ(playing(still), "");
    // A callback aimed at the scene acts on the scene's tree; tagging the scene itself does nothing.
    EXPECT_FALSE(scene->hasTagStr("reached"));
    EXPECT_TRUE(scene->logs == Strings{"bogus"});
}

TEST_F(ZelkSceneLayout, CallbackKeyframeActionsDoNotHoldTheScene) {
    // The scene holds its layout, whose manager holds the timelines and their callback actions. If
    // an action retained the scene in turn, that ring would keep all of them alive after the scene
    // was replaced, so each action must report a weak hold and yet know its scene.
    RecordingScene* scene = sceneWith(kCommandsLayout);
    AnimationManager* manager = scene->getRootAnimationManager();
    ASSERT_NE(manager, nullptr);
    glanport::Timeline* intro = manager->getTimeline(manager->getSequenceId("intro"));
    ASSERT_NE(intro, nullptr);
    ASSERT_EQ(intro->getCallbacks().size(), 2u);
    for (const glanport::Timeline::Callback& callback : intro->getCallbacks()) {
        auto* action = dynamic_cast<ZelkCommandAction*>(callback.action);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->holdsSceneWeakly());
        EXPECT_EQ(action->getScene(), scene);
    }
}

// A scene that counts its destructions, so a test sees whether it was freed.
class CountedScene : public ZelkScene {
public:
    static int destroyed;
    static CountedScene* create(const std::string& file) {
        // The new object starts with one reference. A failed init gives it up at once, which runs
        // the destructor and counts as well; a successful one passes it to the autorelease pool.
        auto* scene = new CountedScene();
        if (!scene->initWithLayoutFile(file, ZelkScene::LayoutKind::LandscapeNarrow)) {
            scene->release();
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }
    ~CountedScene() override { ++destroyed; }
};
int CountedScene::destroyed = 0;

TEST_F(ZelkSceneLayout, SceneWithCallbackKeyframesIsFreedOnceReplaced) {
    // The counter is shared by all instances, so it is zeroed before the scene under test is made.
    CountedScene::destroyed = 0;
    CountedScene* scene = CountedScene::create(kCommandsLayout);
    ASSERT_NE(scene, nullptr);
    Director::getInstance()->runWithScene(scene);
    // 70 frames are about 1.17 s, so both callbacks, at 0.25 s and 0.5 s, have run and had their
    // chance to take a reference to the scene.
    step(70);  // the whole intro, both callbacks included

    Director::getInstance()->replaceScene(ZelkScene::create());
    step(3);
    // References still waiting in the pool are dropped first, so that they don't look like a scene
    // held by its own actions.
    glanport::AutoreleasePool::getInstance()->clear();

    EXPECT_EQ(CountedScene::destroyed, 1);
}

TEST_F(ZelkSceneLayout, KeyframeActionOutlivingItsSceneDoesNothing) {
    ZelkScene* scene = ZelkScene::create();
    scene->retain();
    Node* node = Node::create();
    // The node has to outlive the pool clearing below: it must still be there to be tagged, so
    // that the missing scene is the one thing that stops the command.
    node->retain();
    // The count is taken just before the action is made; an equal count afterwards shows that the
    // action added no reference.
    const unsigned int sceneReferences = scene->getReferenceCount();
    ZelkCommandAction* action = ZelkCommandAction::createForKeyframe(scene, "@tag(late)", node);
    ASSERT_NE(action, nullptr);
    action->retain();
    EXPECT_EQ(scene->getReferenceCount(), sceneReferences);

    scene->release();
    glanport::AutoreleasePool::getInstance()->clear();  // the scene is gone now
    // The action learns of the scene's end and answers null instead of keeping a stale pointer.
    EXPECT_EQ(action->getScene(), nullptr);
    action->execute();
    // Cloning also has to work once the scene is gone, and the copy must be as harmless to execute
    // as the original.
    glanport::CallFunc* copy = action->clone();
    ASSERT_NE(copy, nullptr);
    copy->execute();

    EXPECT_FALSE(node->hasTagStr("late"));
    EXPECT_TRUE(engineLogged("the scene it was read for is gone"));
    action->release();
    node->release();
}

// --- the main layout and its placement --------------------------------------------------------------------

struct PlacementCase {
    // A plain int, so that a number outside the named kinds can be tried too: 7 is read at the
    // design size and left unscaled, like Full.
    int kind;
    Size design;
    Size read;  // the root fills its reading size
    // The offset that centres the scaled root: (design - read x scale) / 2 on each axis.
    // LandscapeWide in a 1024 wide design gives (1024 - 1366) / 2 = -171, and LandscapeNarrow in a
    // 1366 wide one gives (768 - 1024.5) / 2 = -128.25 vertically. A negative value means the
    // layout sticks out on that axis.
    Vec2 position;
    float scale;
};

class ZelkSceneLayoutPlacement : public ZelkSceneLayout,
                                 public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ZelkSceneLayoutPlacement, KindChoosesReadingSizeAndPlacement) {
    const PlacementCase& c = GetParam();
    // The design size is set before the scene is made, because a scene takes its size at creation.
    setDesignSize(c.design.width, c.design.height);
    RecordingScene* scene = sceneWith("fill.ccbi", c.kind);
    Node* root = scene->getMainRootLayoutNode();
    ASSERT_NE(root, nullptr);

    EXPECT_EQ(root->getContentSize(), c.read);
    EXPECT_EQ(root->getAnchorPoint(), Vec2::zero());
    EXPECT_NEAR(root->getPosition().x, c.position.x, 1e-3);
    EXPECT_NEAR(root->getPosition().y, c.position.y, 1e-3);
    EXPECT_NEAR(root->getScaleX(), c.scale, 1e-5);
    EXPECT_NEAR(root->getScaleY(), c.scale, 1e-5);
    // The layout sits in a holder of the scene's size, the scene's only child.
    ASSERT_NE(root->getParent(), nullptr);
    EXPECT_EQ(root->getParent()->getParent(), scene);
    EXPECT_EQ(root->getParent()->getContentSize(), c.design);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

// 1366 / 1024 = 1.333984375: the narrow stage scaled to the wide one; 768 x that is 1024.5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ZelkSceneLayoutPlacement,
    ::testing::Values(
        PlacementCase{ZelkScene::LayoutKind::LandscapeWide, {1024, 768}, {1366, 768}, {-171, 0}, 1},
        PlacementCase{ZelkScene::LayoutKind::LandscapeWide, {1366, 768}, {1366, 768}, {0, 0}, 1},
        PlacementCase{ZelkScene::LayoutKind::LandscapeNarrow, {1024, 768}, {1024, 768}, {0, 0}, 1},
        PlacementCase{
            ZelkScene::LayoutKind::LandscapeNarrow, {1366, 768}, {1024, 768}, {0, -128.25f}, 1.333984375f},
        PlacementCase{ZelkScene::LayoutKind::PortraitWide, {768, 1024}, {768, 1366}, {0, -171}, 1},
        PlacementCase{ZelkScene::LayoutKind::PortraitWide, {768, 1366}, {768, 1366}, {0, 0}, 1},
        PlacementCase{ZelkScene::LayoutKind::PortraitNarrow, {768, 1024}, {768, 1024}, {0, 0}, 1},
        PlacementCase{
            ZelkScene::LayoutKind::PortraitNarrow, {768, 1366}, {768, 1024}, {-128.25f, 0}, 1.333984375f},
        PlacementCase{ZelkScene::LayoutKind::Full, {1024, 768}, {1024, 768}, {0, 0}, 1},
        PlacementCase{7, {800, 600}, {800, 600}, {0, 0}, 1}),
    testsupport::ReadableParamName());

TEST_F(ZelkSceneLayout, ALayoutWiderThanTheSceneIsClippedToTheScene) {
    // LandscapeWide reads 1366 points wide and centres them on the scene, so the layout sticks out both
    // sides.
    RecordingScene* scene = sceneWith("fill.ccbi", ZelkScene::LayoutKind::LandscapeWide);
    Node* root = scene->getMainRootLayoutNode();
    ASSERT_NE(root, nullptr);
    auto* holder = dynamic_cast<ZelkClipLayer*>(root->getParent());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getContentSize(), scene->getContentSize());
    EXPECT_EQ(holder->getPosition(), Vec2::zero());
    EXPECT_FALSE(holder->getUseBackgroundColor()) << "the holder shows nothing of its own";

    // How far the layout sticks out on each side. For a frame 1024 wide it is (1366 - 1024) / 2 =
    // 171.
    const float overflow = (root->getContentSize().width - kFrameWidth) * 0.5f;
    // Keeps overflow - 1 above zero, so the first point tested lies inside the layout and is
    // clipped by the scene's edge rather than by the layout's own.
    ASSERT_GT(overflow, 1.0f);
    const float middle = kFrameHeight * 0.5f;
    // The points are in the root's own coordinates, where the scene begins at x = overflow. Each
    // edge is tested one point to either side: with an overflow of 171 and a frame of 1024, x =
    // 170 and 1196 are clipped while 172 and 1194 are visible.
    EXPECT_TRUE(root->checkClipped(Vec2(overflow - 1, middle)));
    EXPECT_FALSE(root->checkClipped(Vec2(overflow + 1, middle)));
    EXPECT_FALSE(root->checkClipped(Vec2(overflow + kFrameWidth - 1, middle)));
    EXPECT_TRUE(root->checkClipped(Vec2(overflow + kFrameWidth + 1, middle)));
    // Here x is within the scene, so the clipping comes from y alone.
    EXPECT_TRUE(root->checkClipped(Vec2(overflow + 1, kFrameHeight + 1)));
}

TEST_F(ZelkSceneLayout, EveryAddedLayoutHasAClipLayerOfItsOwn) {
    RecordingScene* scene = sceneWith("fill.ccbi", ZelkScene::LayoutKind::LandscapeNarrow);
    Node* extra = scene->addLayoutFile("fill.ccbi", 2);
    ASSERT_NE(extra, nullptr);
    Node* mainHolder = scene->getMainRootLayoutNode()->getParent();
    EXPECT_NE(dynamic_cast<ZelkClipLayer*>(extra->getParent()), nullptr);
    // Compared by identity, since a holder shared with the main layout would pass the cast above
    // as well.
    EXPECT_NE(extra->getParent(), mainHolder);
    EXPECT_EQ(extra->getParent()->getParent(), scene);
}

TEST_F(ZelkSceneLayout, NewMainLayoutReplacesEverythingTheSceneHeld) {
    RecordingScene* scene = sceneWith(kCommandsLayout);
    scene->addChild(Node::create());
    Node* extra = scene->addLayoutFile("fill.ccbi", 4);
    ASSERT_NE(extra, nullptr);
    // The three are the main layout's holder, the plain node and the holder of the added layout;
    // the new main layout must clear away all of them, not just its predecessor.
    EXPECT_EQ(scene->getChildrenCount(), 3u);

    ASSERT_TRUE(scene->setMainLayoutFile("fill.ccbi", ZelkScene::LayoutKind::LandscapeWide));

    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getMainRootLayoutNode()->getContentSize(), Size(1366, 768));
    EXPECT_EQ(tagged(scene, "stage"), nullptr);
}

TEST_F(ZelkSceneLayout, UnreadableLayoutLeavesTheSceneWithoutMainLayout) {
    for (const char* file : {"missing.ccbi", "broken.ccbi"}) {
        // The scene starts with a good layout, so a failed replacement must also be seen to drop
        // the old root, its manager and its holder.
        RecordingScene* scene = sceneWith(kCommandsLayout);
        EXPECT_FALSE(scene->setMainLayoutFile(file, ZelkScene::LayoutKind::LandscapeNarrow)) << file;
        EXPECT_EQ(scene->getMainRootLayoutNode(), nullptr) << file;
        EXPECT_EQ(scene->getRootAnimationManager(), nullptr) << file;
        EXPECT_EQ(scene->getChildrenCount(), 0u) << file;
        EXPECT_EQ(scene->addLayoutFile(file, 2), nullptr) << file;
        // A layout that can't be added leaves no empty clip layer behind.
        EXPECT_EQ(scene->getChildrenCount(), 0u) << file;
    }
}

TEST_F(ZelkSceneLayout, CreateWithLayoutFileFailsWithoutTheFile) {
    ZelkScene* scene = ZelkScene::create("fill.ccbi", ZelkScene::LayoutKind::PortraitWide);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getLayoutKind(), ZelkScene::LayoutKind::PortraitWide);
    EXPECT_EQ(scene->getMainRootLayoutNode()->getContentSize(), Size(768, 1366));
    EXPECT_NE(scene->getRootAnimationManager(), nullptr);
    // Creation fails as a whole: the caller gets null, not a scene without a layout.
    EXPECT_EQ(ZelkScene::create("missing.ccbi", ZelkScene::LayoutKind::PortraitWide), nullptr);
}

// --- play -------------------------------------------------------------------------------------------------

struct PlayCase {
    std::string text;
    std::string waver;  // what each character plays afterwards
    std::string still;
};

// GoogleTest finds this through the type of its argument, so it has to stay in the namespace of
// PlayCase. A failing case is then shown by its command text.
void PrintTo(const PlayCase& value, std::ostream* out) {
    *out << value.text;
}

class ZelkSceneLayoutPlay : public ZelkSceneLayout, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(ZelkSceneLayoutPlay, PlaysOnEveryTaggedLayoutThatHasTheTimeline) {
    const PlayCase& c = GetParam();
    RecordingScene* scene = sceneWith(kCommandsLayout);

    // True is expected in every case, even for "nobody": a command that is understood but finds no
    // target still counts as handled.
    EXPECT_TRUE(scene->onAssignMember(scene, c.text, scene->getMainRootLayoutNode()));

    EXPECT_EQ(playing(tagged(scene, "waver")), c.waver);
    EXPECT_EQ(playing(tagged(scene, "still")), c.still);
    // No new line appears, so a missing tag or timeline is passed over silently.
    EXPECT_EQ(scene->logs, Strings{"bogus"});
}

// Both characters carry the tag "char", and only "waver" has a "wave" timeline. A name that is
// left out or blank falls back to "idle". The button is a tagged node without a layout's
// timelines, so playing on it changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Verb, ZelkSceneLayoutPlay,
    ::testing::Values(PlayCase{"@play(char, wave)", "wave", ""},
                      PlayCase{"@play(char, idle)", "idle", "idle"}, PlayCase{"@play(char)", "idle", "idle"},
                      PlayCase{"@play(char, )", "idle", "idle"}, PlayCase{"@play(still)", "", "idle"},
                      PlayCase{"@play(nobody, idle)", "", ""}, PlayCase{"@play(btnStart)", "", ""}),
    testsupport::ReadableParamName());

// --- motion -----------------------------------------------------------------------------------------------

struct MotionCase {
    // A layout file, optionally followed by "#" and the name of a timeline in it.
    std::string param;
    Strings logs;
    float rise;  // how far each hero is above its place half a second later
};

void PrintTo(const MotionCase& value, std::ostream* out) {
    *out << value.param;
}

class ZelkSceneLayoutMotion : public ZelkSceneLayout, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(ZelkSceneLayoutMotion, PlaysAnotherLayoutsTimelineOnEveryTaggedNode) {
    const MotionCase& c = GetParam();
    RecordingScene* scene = run(RecordingScene::create());
    Node* group = Node::create();
    scene->addChild(group);
    Node* heroes[] = {box("hero", 100, 100, 10, 10), box("hero", 300, 100, 10, 10)};
    for (Node* hero : heroes) {
        group->addChild(hero);
    }
    group->addChild(box("bystander", 500, 100, 10, 10));

    EXPECT_TRUE(scene->onAssignMember(scene, "@motion(" + c.param + ", hero)", group));
    // 30 frames are the half second after which the rise is measured.
    step(30);

    EXPECT_EQ(scene->logs, c.logs);
    for (Node* hero : heroes) {
        // Both heroes start at y = 100, and the timeline moves each relative to its own place: a
        // rise of 40 means y = 140.
        EXPECT_NEAR(hero->getPosition().y - 100, c.rise, 0.01f);
    }
    EXPECT_EQ(tagged(group, "bystander")->getPosition().y, 100);
}

// A file that is missing or can't be read is reported once for the command, while a problem with
// its timelines is reported once for each of the two heroes. Without "#" the layout's default
// timeline is used, so "motion_jump.ccbi" rises by the same 40 as "#jump", and
// "motion_nodefault.ccbi" works with "#hop" but fails without a name.
INSTANTIATE_TEST_SUITE_P(
    Verb, ZelkSceneLayoutMotion,
    ::testing::Values(
        MotionCase{"motion_jump.ccbi#jump", {}, 40}, MotionCase{"motion_jump.ccbi", {}, 40},
        MotionCase{"motion_nodefault.ccbi#hop", {}, 5},
        MotionCase{"missing.ccbi#jump", {"missing.ccbi#jump : not exist"}, 0},
        MotionCase{"broken.ccbi#jump", {"broken.ccbi motion map failed"}, 0},
        MotionCase{"motion_jump.ccbi#fly",
                   {"motion_jump.ccbi has no \"fly\" timeline", "motion_jump.ccbi has no \"fly\" timeline"},
                   0},
        MotionCase{"motion_two.ccbi#go",
                   {"motion_two.ccbi motion map failed", "motion_two.ccbi motion map failed"},
                   0},
        MotionCase{"motion_nodefault.ccbi",
                   {"motion_nodefault.ccbi motion map failed", "motion_nodefault.ccbi motion map failed"},
                   0}),
    testsupport::ReadableParamName());

// --- removeself -------------------------------------------------------------------------------------------

TEST_F(ZelkSceneLayout, RemoveselfOnAnEmbeddedRootRemovesTheWholeSubLayout) {
    RecordingScene* scene = sceneWith("with_badge.ccbi");
    Node* badge = tagged(scene, "badge");
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(tagged(badge, "badgeStar"), nullptr);

    scene->onAssignMember(scene, "@removeself()", badge);

    EXPECT_EQ(tagged(scene, "badge"), nullptr);
    EXPECT_EQ(tagged(scene, "badgeStar"), nullptr);
    // The main root is left with no children at all, so no empty sub-layout element remains where
    // the badge was.
    EXPECT_EQ(scene->getMainRootLayoutNode()->getChildrenCount(), 0u);
}

TEST_F(ZelkSceneLayout, RemoveselfUnderASubLayoutElementRemovesTheElement) {
    RecordingScene* scene = RecordingScene::create();
    Node* holder = Node::create();
    scene->addChild(holder);
    glanport::SubLayoutNode* element = glanport::SubLayoutNode::create();
    holder->addChild(element);
    Node* inner = Node::create();
    element->addChild(inner);

    // The command names the inner node, yet the element around it must go too; removing just the
    // inner node would leave the holder with one child.
    scene->onAssignMember(scene, "@removeself()", inner);

    EXPECT_EQ(holder->getChildrenCount(), 0u);
}

TEST_F(ZelkSceneLayout, RemoveselfOfTheMainRootForgetsIt) {
    RecordingScene* scene = sceneWith("fill.ccbi");
    scene->onAssignMember(scene, "@removeself()", scene->getMainRootLayoutNode());
    // The scene must drop its pointers to the removed root and manager, or later calls would reach
    // nodes that may already be freed.
    EXPECT_EQ(scene->getMainRootLayoutNode(), nullptr);
    EXPECT_EQ(scene->getRootAnimationManager(), nullptr);
}

// --- menu items -------------------------------------------------------------------------------------------

TEST_F(ZelkSceneLayout, MenuItemRunsTheCommandTextItCarries) {
    RecordingScene* scene = run(RecordingScene::create());
    Node* item = Node::create();
    scene->addChild(item);
    item->setUserObject(ZelkScene::kUserObjectSelectorCommand,
                        ZelkString::create("@tag(pressed);onClick(go)"));
    Node* plain = Node::create();
    scene->addChild(plain);
    Node* wrongKind = Node::create();
    // An object of another class under the same key is not command text and must be ignored.
    wrongKind->setUserObject(ZelkScene::kUserObjectSelectorCommand, Node::create());
    scene->addChild(wrongKind);

    for (Node* sender : {item, plain, wrongKind}) {
        scene->onMenuItemSector2ZelkCommandAction(sender);
    }
    scene->onMenuItemSector2ZelkCommandAction(nullptr);
    step();

    EXPECT_TRUE(item->hasTagStr("pressed"));
    // Both commands in the text ran: the first set the "pressed" tag, and onClick, after the
    // semicolon, made the item touchable.
    EXPECT_TRUE(item->hasTagStr(ZelkScene::kTagTouchable));
    EXPECT_TRUE(plain->getTagStrs().empty());
    EXPECT_TRUE(wrongKind->getTagStrs().empty());
    // Items without usable command text, and a null sender, are passed over without a log line.
    EXPECT_TRUE(scene->logs.empty());
}

// --- ZelkUtil's layout helpers ----------------------------------------------------------------------------

struct RunTimelineCase {
    std::string timeline;
    // Both values are tried with "wave", and the result must be the same.
    bool flag;
    bool runs;
};

void PrintTo(const RunTimelineCase& value, std::ostream* out) {
    *out << value.timeline;
}

class ZelkUtilRunTimeline : public ZelkLayoutTest, public ::testing::WithParamInterface<RunTimelineCase> {};

TEST_P(ZelkUtilRunTimeline, PlaysOnlyATimelineTheLayoutHas) {
    const RunTimelineCase& c = GetParam();
    Node* layout = ZelkUtil::loadLayout("character.ccbi", nullptr);
    ASSERT_NE(layout, nullptr);

    EXPECT_EQ(ZelkUtil::runAnimationForSequenceName(layout, c.timeline, c.flag), c.runs);
    // After a refusal nothing plays, so an unknown name doesn't fall back to another timeline.
    EXPECT_EQ(playing(layout), c.runs ? c.timeline : "");
    // A node without a manager and a null node are both refused with false.
    EXPECT_FALSE(ZelkUtil::runAnimationForSequenceName(Node::create(), c.timeline, c.flag));
    EXPECT_FALSE(ZelkUtil::runAnimationForSequenceName(nullptr, c.timeline, c.flag));
}

INSTANTIATE_TEST_SUITE_P(Names, ZelkUtilRunTimeline,
                         ::testing::Values(RunTimelineCase{"wave", false, true},
                                           RunTimelineCase{"wave", true, true},
                                           RunTimelineCase{"idle", false, true},
                                           RunTimelineCase{"fly", false, false},
                                           RunTimelineCase{"", true, false}),
                         testsupport::ReadableParamName());

TEST_F(ZelkLayoutTest, LoadLayoutReadsAtTheWindowSizeOrTheGivenOne) {
    // The root of "fill.ccbi" takes the size it is read at, so its content size shows which size
    // loadLayout used.
    Node* atWindow = ZelkUtil::loadLayout("fill.ccbi", nullptr);
    Node* atSize = ZelkUtil::loadLayout("fill.ccbi", nullptr, Size(300, 200));
    ASSERT_NE(atWindow, nullptr);
    ASSERT_NE(atSize, nullptr);
    EXPECT_EQ(atWindow->getContentSize(), Size(kFrameWidth, kFrameHeight));
    EXPECT_EQ(atSize->getContentSize(), Size(300, 200));
    EXPECT_EQ(ZelkUtil::loadLayout("missing.ccbi", nullptr), nullptr);
}

}  // namespace
