/*
 * Builds small node trees on a fixed 1280x720 view and checks what EngineInspector reports about
 * them: class names, shown popups, nodes found by name, frame rectangles, a text dump and the
 * count of live objects. Most tests hang nodes under a running scene and then ask the inspector's
 * static functions, which read the tree through the shared Director. Visibility and z-order
 * therefore decide the answers as much as the names do. The last test stands apart from the
 * fixture: it drives an AudioEngine over a silent backend and reads back the list of sounds that
 * started.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/inspect/EngineInspector.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/engine/NodeTestSupport.h"

using namespace glanport;
using namespace glanport::scenetest;

// Outside the engine's namespace, as an app's classes are.
class InspectedPopup : public Scene {};

namespace inspected {
class WordsScene : public Scene {};
}  // namespace inspected

namespace {

class EngineInspectorTest : public SceneGraphTest {
protected:
    // A 1280x720 frame showing a 1024x768 design stage, letter-boxed (scale 720 / 768 = 0.9375, bars of 160
    // pixels left and right).
    void SetUp() override {
        // The base set-up has to come first, because the lines after it use the Director's view
        // without checking that there is one.
        SceneGraphTest::SetUp();
        Director::getInstance()->getOpenGLView()->setFrameSize(1280, 720);
        Director::getInstance()->getOpenGLView()->setDesignResolutionSize(1024, 768,
                                                                          ResolutionPolicy::ShowAll);
    }

    // The zero anchor makes the position the node's lower left corner, so a rectangle can be
    // worked out from x, y, width and height alone. The node is left to the autorelease pool, so a
    // test has to give it a parent to keep it.
    static Node* named(const std::string& member, float x, float y, float width, float height) {
        Node* node = Node::create();
        node->setMemberName(member);
        node->setContentSize(Size(width, height));
        node->setAnchorPoint(Vec2(0, 0));
        node->setPosition(x, y);
        return node;
    }

    // Builds a scene of any class, even one that declares no create function of its own. init is
    // therefore called by hand, and the scene belongs to the autorelease pool until something
    // retains it.
    template <class T>
    static T* popup() {
        T* scene = makeAutoreleased<T>();
        scene->init();
        return scene;
    }
};

TEST_F(EngineInspectorTest, ClassNamesAreDemangledAndMatchWithOrWithoutTheirNamespaces) {
    Node* node = Node::create();
    EXPECT_EQ(EngineInspector::classNameOf(node), "glanport::Node");
    EXPECT_EQ(EngineInspector::classNameOf(popup<InspectedPopup>()), "InspectedPopup");
    EXPECT_EQ(EngineInspector::classNameOf(nullptr), "");

    struct Case {
        const char* full;
        const char* asked;
        bool matches;
    };
    // A name matches when it is the whole class name or the whole part after the namespace.
    // "dScene" and "Scene" are both endings of "inspected::WordsScene" but begin in the middle of
    // a word, so a plain suffix comparison would wrongly accept them. An empty name matches
    // nothing.
    for (const Case& c :
         {Case{"inspected::WordsScene", "WordsScene", true},
          Case{"inspected::WordsScene", "inspected::WordsScene", true},
          Case{"InspectedPopup", "InspectedPopup", true}, Case{"inspected::WordsScene", "Scene", false},
          Case{"inspected::WordsScene", "dScene", false}, Case{"BigWordsScene", "WordsScene", false},
          Case{"WordsScene", "", false}}) {
        EXPECT_EQ(EngineInspector::isClassNamed(c.full, c.asked), c.matches) << c.full << " / " << c.asked;
    }
}

TEST_F(EngineInspectorTest, PopupsAreTheVisibleScenesInsideTheRunningSceneInDrawingOrder) {
    EXPECT_EQ(EngineInspector::runningSceneClass(), "") << "no scene yet";
    EXPECT_EQ(EngineInspector::topmostPopup(), nullptr);

    auto* scene = popup<inspected::WordsScene>();
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(0);
    EXPECT_EQ(EngineInspector::runningSceneClass(), "inspected::WordsScene");

    Scene* front = popup<InspectedPopup>();
    Scene* back = popup<Scene>();
    Scene* hidden = popup<Scene>();
    hidden->setVisible(false);
    // back sits one level deeper, inside a holder with z-order 10, so it is drawn before front at
    // 500. hidden has the highest z-order, 900, and would be reported as topmost if visibility
    // were not looked at.
    Node* holder = Node::create();
    // Added first but drawn last: z-order decides what is on top.
    scene->addChild(front, 500);
    scene->addChild(holder, 10);
    holder->addChild(back);
    scene->addChild(hidden, 900);
    const std::vector<Scene*> popups = EngineInspector::shownPopups();
    EXPECT_EQ(popups, (std::vector<Scene*>{back, front}));
    EXPECT_EQ(EngineInspector::topmostPopup(), front);

    // back itself stays visible here. It drops out of the list because a node above it is hidden,
    // so the whole chain of parents counts.
    holder->setVisible(false);
    EXPECT_EQ(EngineInspector::shownPopups(), (std::vector<Scene*>{front}))
        << "a popup inside a hidden node is not shown";
}

TEST_F(EngineInspectorTest, ANameIsLookedForInTheTopmostPopupFirst) {
    Scene* scene = runningScene();
    // With z-order 900 against the popup's 500, this node would win if drawing order alone
    // decided. Finding the popup's button instead shows that the popup is searched before the rest
    // of the scene.
    Node* underneath = named("btnClose", 0, 0, 10, 10);
    // Drawn after the popup, but the popup is what a finger meets.
    scene->addChild(underneath, 900);
    Scene* settings = popup<InspectedPopup>();
    Node* inPopup = named("btnClose", 100, 100, 10, 10);
    settings->addChild(inPopup);
    scene->addChild(settings, 500);
    // A tag string answers to a lookup just as a member name does. The popup holds no "ball_3", so
    // the search has to go on into the scene around it.
    Node* tagged = Node::create();
    tagged->addTagStr("ball_3");
    scene->addChild(tagged);

    EXPECT_EQ(EngineInspector::findNode("btnClose"), inPopup);
    EXPECT_EQ(EngineInspector::findNode("ball_3"), tagged) << "the rest of the scene is still looked at";
    EXPECT_EQ(EngineInspector::findNode("btnNone"), nullptr);

    settings->removeFromParent();
    EXPECT_EQ(EngineInspector::findNode("btnClose"), underneath);
}

TEST_F(EngineInspectorTest, ANumberedNameCountsAlikeNodesInDrawingOrderHiddenOnesIncluded) {
    Scene* scene = runningScene();
    std::vector<Node*> panels;
    // The three panels share one z-order, so they are drawn in the order they were added. Each
    // button has its own panel so that a button can later be hidden through its parent.
    for (int i = 0; i < 3; ++i) {
        Node* panel = Node::create();
        Node* button = named("spMovie", 100.0f * i, 0, 10, 10);
        panel->addChild(button);
        scene->addChild(panel);
        panels.push_back(button);
    }
    // Numbers start at 1 and follow drawing order, so with three buttons [1] is the one drawn
    // first and [3] the one drawn last. The unnumbered name picks the last drawn, which here is
    // the same node as [3].
    EXPECT_EQ(EngineInspector::findNode("spMovie[1]"), panels[0]);
    EXPECT_EQ(EngineInspector::findNode("spMovie[3]"), panels[2]);
    EXPECT_EQ(EngineInspector::findNode("spMovie"), panels[2]) << "unnumbered: the one on top";

    // A hidden node keeps its number but is not returned. If it were skipped while counting,
    // panels[1] would move from [2] to [1] and a caller's numbers would shift whenever a panel was
    // hidden.
    panels[0]->getParent()->setVisible(false);
    EXPECT_EQ(EngineInspector::findNode("spMovie[1]"), nullptr) << "hidden, yet still the first";
    EXPECT_EQ(EngineInspector::findNode("spMovie[2]"), panels[1]) << "the others keep their numbers";

    // Numbers below 1 or past the third button, empty or non-numeric brackets, and a number
    // without a name all find nothing. None of them falls back to the plain name.
    for (const char* none : {"spMovie[0]", "spMovie[4]", "spMovie[]", "spMovie[x]", "[1]"}) {
        EXPECT_EQ(EngineInspector::findNode(none), nullptr) << none;
    }

    // Once the popup holds a match, counting stays inside it. [2] finds nothing, although
    // panels[1] is still visible in the scene underneath and answered to that number a moment ago.
    Scene* dialog = popup<InspectedPopup>();
    Node* inDialog = named("spMovie", 0, 0, 10, 10);
    dialog->addChild(inDialog);
    scene->addChild(dialog, 500);
    EXPECT_EQ(EngineInspector::findNode("spMovie[1]"), inDialog) << "the popup's own row first";
    EXPECT_EQ(EngineInspector::findNode("spMovie[2]"), nullptr);
}

TEST_F(EngineInspectorTest, NamesJoinedByAnAmpersandMustAllBeCarriedAndOneAfterABangMustNot) {
    Scene* scene = runningScene();
    Node* risen = Node::create();
    risen->addTagStr("balloon");
    risen->addTagStr("right");
    Node* popped = Node::create();
    popped->addTagStr("balloon");
    popped->addTagStr("right");
    popped->addTagStr("touched");
    Node* wrong = Node::create();
    wrong->addTagStr("balloon");
    scene->addChild(risen);
    scene->addChild(popped);
    scene->addChild(wrong);

    // risen and popped both carry the two tags, and popped was added later, so it lies on top.
    // Adding !touched rules popped out and leaves risen.
    EXPECT_EQ(EngineInspector::findNode("balloon&right"), popped) << "the one on top of both";
    EXPECT_EQ(EngineInspector::findNode("balloon&right&!touched"), risen);
    EXPECT_EQ(EngineInspector::findNode("balloon&!right"), wrong);
    // The number applies to the whole expression, after the exclusions. Only risen passes
    // "right&!touched", so it is number 1 and there is no number 2.
    EXPECT_EQ(EngineInspector::findNode("right&!touched[1]"), risen);
    EXPECT_EQ(EngineInspector::findNode("right&!touched[2]"), nullptr);
    // An expression needs at least one name that must be present, so a lone exclusion finds
    // nothing instead of nearly every node. An empty part anywhere, even after the bang, spoils
    // the whole expression.
    for (const char* none : {"!touched", "balloon&", "&balloon", "balloon&&right", "balloon&!"}) {
        EXPECT_EQ(EngineInspector::findNode(none), nullptr) << none;
    }
}

TEST_F(EngineInspectorTest, TheFrameRectangleIsWhereTheNodeIsDrawnInPixelsFromTheTopLeft) {
    Scene* scene = runningScene();
    Node* parent = Node::create();
    parent->setPosition(100, 0);
    parent->setScale(2);
    parent->setAnchorPoint(Vec2(0, 0));
    scene->addChild(parent);
    // Design points 100 + 2 * (10 .. 60) across, 2 * (20 .. 50) up: x 120 .. 220, y 40 .. 100 (from the
    // bottom).
    Node* button = named("btnOk", 10, 20, 50, 30);
    parent->addChild(button);

    // With the scale of 0.9375 the button's left edge is 160 + 120 * 0.9375 = 272.5 and its width
    // 93.75. Design y grows upwards and frame y downwards, so the top comes from the upper edge at
    // 100: 720 - 93.75 = 626.25.
    FrameRect rect;
    ASSERT_TRUE(EngineInspector::frameRectOf(EngineInspector::findNode("btnOk"), rect));
    const float scale = 720.0f / 768.0f;
    EXPECT_NEAR(rect.left, 160 + 120 * scale, 0.01);
    EXPECT_NEAR(rect.width, 100 * scale, 0.01);
    EXPECT_NEAR(rect.top, 720 - 100 * scale, 0.01);
    EXPECT_NEAR(rect.height, 60 * scale, 0.01);

    // A quarter turn swaps the sides: the width becomes 60 * 0.9375 = 56.25 and the height 93.75.
    // Using the untransformed size would leave them as they were.
    button->setRotation(90);
    ASSERT_TRUE(EngineInspector::frameRectOf(button, rect));
    EXPECT_NEAR(rect.width, 60 * scale, 0.01) << "a turned node's rectangle holds its turned corners";
    EXPECT_NEAR(rect.height, 100 * scale, 0.01);

    EXPECT_FALSE(EngineInspector::frameRectOf(nullptr, rect));
    Director::getInstance()->setOpenGLView(nullptr);
    EXPECT_FALSE(EngineInspector::frameRectOf(button, rect)) << "no view, no frame";
}

TEST_F(EngineInspectorTest, TheDescriptionListsVisibleNodesWithTheirNamesAndRectangles) {
    Scene* scene = runningScene();
    Node* button = named("btnOk", 0, 0, 1024, 768);
    button->addTagStr("answer");
    scene->addChild(button);
    Node* hidden = named("btnHidden", 0, 0, 10, 10);
    hidden->setVisible(false);
    scene->addChild(hidden);

    // The button covers the whole design stage, so its rectangle is 1024 * 0.9375 = 960 by 720
    // pixels, starting after the left bar of 160. Children are indented two spaces below their
    // parent, and the hidden node gets no line.
    const std::string text = EngineInspector::describeRunningScene();
    EXPECT_EQ(text,
              "glanport::Scene at 160,0 size 960x720\n"
              "  glanport::Node member=btnOk tag=answer at 160,0 size 960x720\n");
}

TEST_F(EngineInspectorTest, TheLiveCountFollowsObjectsMadeAndDestroyed) {
    // The count covers objects the fixture already made, so the test compares with this starting
    // value and not with zero.
    const long before = EngineInspector::liveObjectCount();
    {
        RetainPtr<Node> kept(Node::create());
        kept->addChild(Node::create());
        // Emptying the pool drops the references left by create. The parent survives through kept
        // and the child through its parent, which gives exactly two more; both go when kept leaves
        // the scope.
        AutoreleasePool::getInstance()->clear();
        EXPECT_EQ(EngineInspector::liveObjectCount(), before + 2);
    }
    EXPECT_EQ(EngineInspector::liveObjectCount(), before);
}

TEST(AudioEngineStartedSounds, AreTheFilesStartedOldestFirstAndATakeEmptiesThem) {
    AudioEngine engine;
    auto backend = std::make_unique<SilentAudioBackend>();
    // The backend is given the resolved path, because the engine passes "gone.ogg" through the
    // path resolver before the backend sees it.
    backend->markMissing("/pack/gone.ogg");
    engine.useBackend(std::move(backend));
    engine.setPathResolver([](const std::string& path) { return "/pack/" + path; });

    engine.playBackgroundMusic("song.ogg", true);
    engine.playEffect("btn.ogg");
    engine.playEffect("gone.ogg");
    engine.preloadEffect("later.ogg");
    EXPECT_EQ(engine.takeStartedSounds(), (std::vector<std::string>{"/pack/song.ogg", "/pack/btn.ogg"}))
        << "a sound that did not start and one only loaded are not listed";
    EXPECT_TRUE(engine.takeStartedSounds().empty());

    // The list was emptied just above, so three sounds more than it can hold push out e0, e1 and
    // e2, and e3 becomes the oldest one left.
    for (size_t i = 0; i < AudioEngine::kStartedSoundsKept + 3; ++i) {
        engine.playEffect("e" + std::to_string(i) + ".ogg");
    }
    const std::vector<std::string> kept = engine.takeStartedSounds();
    ASSERT_EQ(kept.size(), AudioEngine::kStartedSoundsKept);
    EXPECT_EQ(kept.front(), "/pack/e3.ogg") << "the oldest go first";
}

}  // namespace
