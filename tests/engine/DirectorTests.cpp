/*
 * Drives the director one frame at a time and checks scene order and lifetime against a journal of
 * strings. Scenes, a ticking node and an action append to that journal as they are entered,
 * updated, left or destroyed, so one list shows what happened and in which order. Scene requests
 * wait for the next mainLoop() call, hence the pattern of request, stepFrame(), check. The view
 * tests near the top call no director method and check how frame pixels map to design points.
 * Objects are autoreleased, so many checks count on the pool draining when a frame ends.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scheduler.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/TransitionScene.h"
#include "tests/engine/NodeTestSupport.h"

using namespace glanport;
using namespace glanport::scenetest;

namespace {

using Journal = std::vector<std::string>;
constexpr float kFrame = 1.0f / 60.0f;

Director* director() {
    return Director::getInstance();
}
// Runs a whole frame, pool drain included. An autoreleased object that nothing else retained is
// gone afterwards, so raw pointers to it must not be used after this call.
void stepFrame() {
    director()->mainLoop(kFrame);
}

class DirectorTest : public SceneGraphTest {
protected:
    // The scene comes back with only the pool's reference, so it has to be handed to the director
    // before the next frame ends if it is to live on.
    JournalScene* journalScene(const std::string& name) {
        return makeAutoreleased<JournalScene>(name, &journal);
    }
    // The journal entries of one scene only.
    Journal entriesOf(const std::string& name) const {
        Journal entries;
        for (const std::string& entry : journal) {
            // The comparison takes in the colon, so "a" matches "a:enter" but not "ab:enter".
            // Entries without a scene name, such as "draw", drop out too.
            if (entry.compare(0, name.size() + 1, name + ":") == 0) {
                entries.push_back(entry);
            }
        }
        return entries;
    }
    // Destruction has to be the scene's last entry, so anything journalled after it makes this
    // false, as does a scene with no entries. Clearing the journal after the destruction makes it
    // false as well.
    bool destroyed(const std::string& name) const {
        Journal entries = entriesOf(name);
        return !entries.empty() && entries.back() == name + ":destroyed";
    }
};

}  // namespace

// --- GL view
// ------------------------------------------------------------------------------------------------

namespace {

// One row of the viewport table: the inputs, then the scales and the rectangle they must give. The
// name becomes part of the test name, so it has to be unique in the table and use only letters,
// digits and underscores.
struct ViewportCase {
    const char* name;
    ResolutionPolicy policy;
    Size frame;
    Size design;
    float scaleX;
    float scaleY;
    Rect viewport;
};

// GoogleTest finds this overload through the namespace of the argument, so it has to stay in the
// same namespace as the struct. Without it a failure would print the raw bytes of the case.
void PrintTo(const ViewportCase& value, std::ostream* out) {
    *out << value.name;
}

class GLViewViewportTest : public ::testing::TestWithParam<ViewportCase> {};

}  // namespace

TEST_P(GLViewViewportTest, FitsTheDesignAreaIntoTheFrame) {
    const ViewportCase& c = GetParam();
    GLView* view = GLView::create();
    view->setFrameSize(c.frame.width, c.frame.height);
    view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
    EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY);
    EXPECT_EQ(view->getViewportRect(), c.viewport);
    EXPECT_EQ(view->getDesignResolutionSize(), c.design);
    // Both policies show the whole design area, so the visible part equals it and starts at zero.
    // The bars of a letterboxed view lie outside it and show up only in the viewport rectangle.
    EXPECT_EQ(view->getVisibleSize(), c.design);
    EXPECT_EQ(view->getVisibleOrigin(), Vec2::zero());
    // No frame runs in this test, so nothing else would drain the pool. The view must not be
    // touched after this.
    AutoreleasePool::getInstance()->clear();
}

// ExactFit scales each axis on its own: 2000 / 1000 = 2 and 1000 / 800 = 1.25. ShowAll uses the
// smaller ratio for both axes and centres the result. For 2340x1080 over 1920x1080 the ratios are
// 1.21875 and 1, so the scale is 1 and (2340 - 1920) / 2 = 210 pixels stay free on each side. For
// 1000x1000 over 500x250 they are 2 and 4, so the area is 500 high and starts at (1000 - 500) / 2
// = 250.
INSTANTIATE_TEST_SUITE_P(Policies, GLViewViewportTest,
                         ::testing::Values(ViewportCase{"ExactFitStretchesEachAxis",
                                                        ResolutionPolicy::ExactFit,
                                                        {2000, 1000},
                                                        {1000, 800},
                                                        2.0f,
                                                        1.25f,
                                                        Rect(0, 0, 2000, 1000)},
                                           ViewportCase{"ShowAllLetterboxesTheSides",
                                                        ResolutionPolicy::ShowAll,
                                                        {2340, 1080},
                                                        {1920, 1080},
                                                        1.0f,
                                                        1.0f,
                                                        Rect(210, 0, 1920, 1080)},
                                           ViewportCase{"ShowAllLetterboxesTopAndBottom",
                                                        ResolutionPolicy::ShowAll,
                                                        {1000, 1000},
                                                        {500, 250},
                                                        2.0f,
                                                        2.0f,
                                                        Rect(0, 250, 1000, 500)},
                                           ViewportCase{"ShowAllOfAnExactMatch",
                                                        ResolutionPolicy::ShowAll,
                                                        {2048, 1536},
                                                        {1024, 768},
                                                        2.0f,
                                                        2.0f,
                                                        Rect(0, 0, 2048, 1536)}),
                         [](const ::testing::TestParamInfo<ViewportCase>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

namespace {

// Pairs a frame pixel, with y counted from the top, with the design point it must become, with y
// counted from the bottom. The frame and design sizes are fixed in the test body, so the expected
// points hold for those sizes only.
struct ConversionCase {
    const char* name;
    ResolutionPolicy policy;
    Vec2 framePixel;
    Vec2 design;
};

void PrintTo(const ConversionCase& value, std::ostream* out) {
    *out << value.name;
}

class GLViewConversionTest : public ::testing::TestWithParam<ConversionCase> {};

}  // namespace

TEST_P(GLViewConversionTest, FramePixelsWithYDownBecomeDesignPointsWithYUp) {
    const ConversionCase& c = GetParam();
    GLView* view = GLView::create();
    view->setFrameSize(2340, 1080);
    view->setDesignResolutionSize(1170, 720, c.policy);
    // The conversion flips y, subtracts the viewport origin and divides by the scale. With
    // ShowAll, pixel (0, 540) gives x = (0 - 292.5) / 1.5 = -195 and y = (1080 - 540) / 1.5 = 360.
    // A point on a bar therefore lands outside the design area and is not clamped to its edge.
    EXPECT_TRUE(view->convertViewToDesign(c.framePixel).fuzzyEquals(c.design, 1e-3f))
        << view->convertViewToDesign(c.framePixel).x << ", " << view->convertViewToDesign(c.framePixel).y;
    AutoreleasePool::getInstance()->clear();
}

// Exact fit: scales 2 and 1.5. Show all: scale 1.5, viewport 1755 wide starting at x 292.5.
INSTANTIATE_TEST_SUITE_P(
    Points, GLViewConversionTest,
    ::testing::Values(
        ConversionCase{"ExactFitTopLeft", ResolutionPolicy::ExactFit, {0, 0}, {0, 720}},
        ConversionCase{"ExactFitBottomRight", ResolutionPolicy::ExactFit, {2340, 1080}, {1170, 0}},
        ConversionCase{"ExactFitMiddle", ResolutionPolicy::ExactFit, {1170, 540}, {585, 360}},
        ConversionCase{"ShowAllViewportCorner", ResolutionPolicy::ShowAll, {292.5f, 1080}, {0, 0}},
        ConversionCase{"ShowAllFarCorner", ResolutionPolicy::ShowAll, {2047.5f, 0}, {1170, 720}},
        ConversionCase{"ShowAllOnTheLeftBar", ResolutionPolicy::ShowAll, {0, 540}, {-195, 360}}),
    [](const ::testing::TestParamInfo<ConversionCase>& paramInfo) {
        return std::string(paramInfo.param.name);
    });

class GLViewTest : public SceneGraphTest {};

TEST_F(GLViewTest, UnusableSizesAreLoggedAndTheOldOnesKept) {
    GLView* view = GLView::create();
    view->setFrameSize(800, 600);
    view->setDesignResolutionSize(400, 300, ResolutionPolicy::ExactFit);
    // Each size has just one bad side, so a single zero or negative value must be enough to refuse
    // both.
    const Size bad[] = {{0, 600}, {800, 0}, {-1, 600}, {800, -5}};
    for (const Size& size : bad) {
        logLines.clear();
        view->setFrameSize(size.width, size.height);
        EXPECT_TRUE(loggedSomething());
        logLines.clear();
        // Asks for ShowAll while ExactFit is in force, so the policy check at the end also shows
        // that a refused size does not let its policy through.
        view->setDesignResolutionSize(size.width, size.height, ResolutionPolicy::ShowAll);
        EXPECT_TRUE(loggedSomething());
    }
    logLines.clear();
    // The size is usable here, which leaves the policy as the only ground for refusal.
    view->setDesignResolutionSize(100, 100, ResolutionPolicy::Unset);
    EXPECT_TRUE(loggedSomething());
    EXPECT_EQ(view->getFrameSize(), Size(800, 600));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(400, 300));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::ExactFit);
    EXPECT_FLOAT_EQ(view->getScaleX(), 2.0f);
}

TEST_F(GLViewTest, WithoutADesignResolutionDesignPointsAreFramePixelsFlipped) {
    GLView* view = GLView::create();
    view->setFrameSize(640, 480);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(640, 480));
    // With no design resolution the scale is 1 and only y is flipped: 480 - 20 = 460.
    EXPECT_EQ(view->convertViewToDesign({10, 20}), Vec2(10, 460));
    view->setFrameSize(320, 240);  // the window size follows until a design resolution is chosen
    EXPECT_EQ(view->getDesignResolutionSize(), Size(320, 240));
    view->setDesignResolutionSize(160, 120, ResolutionPolicy::ShowAll);
    // From here on a new frame size changes the fit but not the design size. The ratios are 480 /
    // 160 = 3 and 240 / 120 = 2, so the scale is 2, the area is 320 wide and (480 - 320) / 2 = 80
    // pixels stay free on the left.
    view->setFrameSize(480, 240);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(160, 120));
    EXPECT_EQ(view->getViewportRect(), Rect(80, 0, 320, 240));
}

// --- director settings
// --------------------------------------------------------------------------------------

TEST_F(DirectorTest, SizesComeFromTheGLView) {
    GLView* view = director()->getOpenGLView();
    view->setDesignResolutionSize(1920, 1080, ResolutionPolicy::ShowAll);
    EXPECT_EQ(director()->getWinSize(), Size(1920, 1080));
    EXPECT_EQ(director()->getVisibleSize(), Size(1920, 1080));
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2::zero());
    director()->setContentScaleFactor(2.0f);
    // The design size times the content scale factor: 1920 * 2 by 1080 * 2. The view's own scale
    // to the frame plays no part.
    EXPECT_EQ(director()->getWinSizeInPixels(), Size(3840, 2160));

    director()->setOpenGLView(nullptr);
    EXPECT_EQ(director()->getWinSize(), Size::zero());
}

TEST_F(DirectorTest, SettingsRejectNonPositiveValues) {
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    director()->setAnimationInterval(1.0 / 30.0);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30.0);
    for (double bad : {0.0, -1.0}) {
        logLines.clear();
        director()->setAnimationInterval(bad);
        EXPECT_TRUE(loggedSomething());
        director()->setContentScaleFactor(static_cast<float>(bad));
    }
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30.0);
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), 1.0f);
}

TEST_F(DirectorTest, ResetStartsOverWithFreshSubsystems) {
    Scheduler* oldScheduler = director()->getScheduler();
    ActionManager* oldActions = director()->getActionManager();
    TouchDispatcher* oldTouch = director()->getTouchDispatcher();
    KeypadDispatcher* oldKeypad = director()->getKeypadDispatcher();
    // The element type has to be spelled out, because a bare braced list of four different pointer
    // types has no common type to deduce.
    for (Ref* old : std::vector<Ref*>{oldScheduler, oldActions, oldTouch, oldKeypad}) {
        old->retain();  // so that a new object cannot reuse the address
    }
    JournalScene* scene = journalScene("s");
    director()->runWithScene(scene);
    stepFrame();
    // Moves the interval off its default, so that the check after reset() cannot pass by chance.
    director()->setAnimationInterval(0.5);
    director()->setDrawHook([] {});

    director()->reset();
    EXPECT_NE(director()->getScheduler(), oldScheduler);
    EXPECT_NE(director()->getActionManager(), oldActions);
    EXPECT_NE(director()->getTouchDispatcher(), oldTouch);
    EXPECT_NE(director()->getKeypadDispatcher(), oldKeypad);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getSceneStackSize(), 0u);
    EXPECT_EQ(director()->getOpenGLView(), nullptr);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    // The whole way out happens inside reset(), with no further frame. The pool gave up its
    // reference in stepFrame(), so the director's references were the last and the destruction is
    // journalled at once.
    EXPECT_EQ(entriesOf("s"),
              Journal({"s:enter", "s:enterDone", "s:exitStart", "s:exit", "s:cleanup", "s:destroyed"}));
    for (Ref* old : std::vector<Ref*>{oldScheduler, oldActions, oldTouch, oldKeypad}) {
        old->release();
    }
}

// --- scene changes
// ------------------------------------------------------------------------------------------

TEST_F(DirectorTest, FirstSceneStartsWithTheFirstFrame) {
    JournalScene* scene = journalScene("a");
    director()->runWithScene(scene);
    // So far the scene is only queued: the running slot stays empty until mainLoop() makes the
    // change.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_TRUE(director()->isAnimating());
    stepFrame();
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_EQ(journal, Journal({"a:enter", "a:enterDone"}));
    // The stack and the running slot hold it; the pool's reference went with the frame.
    EXPECT_EQ(scene->getReferenceCount(), 2u);

    // A second start is refused while a scene is running. Changing scenes goes through
    // replaceScene() or pushScene().
    director()->runWithScene(journalScene("b"));
    EXPECT_TRUE(loggedSomething());
    stepFrame();
    EXPECT_EQ(director()->getRunningScene(), scene);
}

TEST_F(DirectorTest, NullScenesAreLoggedAndChangeNothing) {
    JournalScene* scene = journalScene("a");
    director()->runWithScene(scene);
    stepFrame();
    logLines.clear();
    director()->replaceScene(nullptr);
    director()->pushScene(nullptr);
    director()->runWithScene(nullptr);
    // Exactly one line for each refused call, so a call that logs twice fails as well as one that
    // stays silent.
    EXPECT_EQ(logLines.size(), 3u);
    stepFrame();
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(DirectorTest, ReplaceTakesEffectNextFrameAndCleansUpAndReleasesTheOldScene) {
    director()->runWithScene(journalScene("a"));
    stepFrame();
    auto* a = static_cast<JournalScene*>(director()->getRunningScene());
    a->scheduleUpdate();
    JournalScene* b = journalScene("b");
    director()->replaceScene(b);
    // Between the request and the next frame the old scene stays in charge and the new one has not
    // been entered.
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_FALSE(b->isRunning());

    journal.clear();
    stepFrame();
    EXPECT_EQ(director()->getRunningScene(), b);
    // The old scene goes only once the new one stands.
    EXPECT_EQ(journal,
              Journal({"a:exitStart", "a:exit", "a:cleanup", "b:enter", "b:enterDone", "a:destroyed"}));
    // Tells whether the last change cleaned up the scene it took out: true after a replacement,
    // false after a push, where the lower scene is to come back.
    EXPECT_TRUE(director()->isSendCleanupToScene());
    EXPECT_EQ(b->getReferenceCount(), 2u);
}

TEST_F(DirectorTest, SeveralRequestsInOneFrameMakeOneChange) {
    director()->runWithScene(journalScene("a"));
    stepFrame();
    journal.clear();
    director()->replaceScene(journalScene("b"));
    director()->replaceScene(journalScene("c"));
    stepFrame();
    // This scene was replaced before a frame could show it. It gets cleanup, but no enter and so
    // no exit either.
    EXPECT_EQ(entriesOf("b"), Journal({"b:cleanup", "b:destroyed"}));
    EXPECT_EQ(entriesOf("c"), Journal({"c:enter", "c:enterDone"}));
    EXPECT_TRUE(destroyed("a"));

    // Pushing and popping within one frame leaves the running scene alone.
    journal.clear();
    director()->pushScene(journalScene("d"));
    director()->popScene();
    stepFrame();
    // By the time the frame looks for a change, the top of the stack is the running scene again,
    // so there is nothing to leave or enter.
    EXPECT_EQ(entriesOf("c"), Journal());
    EXPECT_TRUE(destroyed("d"));
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopBringsItBack) {
    director()->runWithScene(journalScene("a"));
    stepFrame();
    auto* a = static_cast<JournalScene*>(director()->getRunningScene());
    int ticks = 0;
    a->schedule([&ticks](float) { ++ticks; }, "tick");
    stepFrame();
    // Fixes the starting count. The later checks on pausing and resuming mean nothing unless the
    // timer is known to run.
    ASSERT_EQ(ticks, 1);

    director()->pushScene(journalScene("b"));
    journal.clear();
    stepFrame();
    // No "a:cleanup" here, unlike in a replacement. Cleanup would take the timer away, and the
    // scene could not carry on with it after the pop.
    EXPECT_EQ(journal, Journal({"a:exitStart", "a:exit", "b:enter", "b:enterDone"}));
    EXPECT_FALSE(director()->isSendCleanupToScene());
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    EXPECT_EQ(ticks, 2);  // the frame of the change still ran its updates
    stepFrame();
    stepFrame();
    EXPECT_EQ(ticks, 2);  // paused below, not cleaned up
    EXPECT_TRUE(a->isScheduled("tick"));

    director()->popScene();
    journal.clear();
    stepFrame();
    EXPECT_EQ(journal,
              Journal({"b:exitStart", "b:exit", "b:cleanup", "a:enter", "a:enterDone", "b:destroyed"}));
    EXPECT_EQ(director()->getRunningScene(), a);
    // The change comes after the updates of its frame, so the scene resumes too late to tick in
    // this one. The count moves to 3 only with the next frame.
    EXPECT_EQ(ticks, 2);
    stepFrame();
    EXPECT_EQ(ticks, 3);
}

TEST_F(DirectorTest, PopToRootDropsEverythingAboveTheFirstScene) {
    director()->runWithScene(journalScene("a"));
    stepFrame();
    Scene* a = director()->getRunningScene();
    director()->pushScene(journalScene("b"));
    stepFrame();
    director()->pushScene(journalScene("c"));
    stepFrame();
    journal.clear();
    director()->popToRootScene();
    stepFrame();
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    // This scene had already left the stage when the one above it was pushed, so only cleanup
    // remains for it. The running scene on top has to exit first.
    EXPECT_EQ(entriesOf("b"), Journal({"b:cleanup", "b:destroyed"}));
    EXPECT_EQ(entriesOf("c"), Journal({"c:exitStart", "c:exit", "c:cleanup", "c:destroyed"}));
    // The journal was cleared while this scene lay at the bottom, so these entries are its second
    // entry, made on the way back.
    EXPECT_EQ(entriesOf("a"), Journal({"a:enter", "a:enterDone"}));

    director()->popToRootScene();  // nothing above the root
    stepFrame();
    EXPECT_EQ(director()->getRunningScene(), a);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirectorAtTheNextFrame) {
    int ends = 0;
    director()->setEndHook([&ends] { ++ends; });
    director()->runWithScene(journalScene("a"));
    stepFrame();
    director()->popScene();
    // The pop empties the stack, but the scene stays in the running slot and the end hook waits
    // until the next frame.
    EXPECT_NE(director()->getRunningScene(), nullptr);
    EXPECT_EQ(ends, 0);
    journal.clear();
    stepFrame();
    EXPECT_EQ(journal, Journal({"a:exitStart", "a:exit", "a:cleanup", "a:destroyed"}));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_EQ(ends, 1);
    // Animation has stopped by now, so a further frame must not report the end a second time.
    stepFrame();
    EXPECT_EQ(ends, 1);

    logLines.clear();
    director()->popScene();
    EXPECT_TRUE(loggedSomething());
}

TEST_F(DirectorTest, ASceneCannotBeInTheStackTwice) {
    JournalScene* a = journalScene("a");
    director()->runWithScene(a);
    stepFrame();
    director()->pushScene(a);
    // Replacing the top scene with itself is refused as well, which spares it from being left and
    // entered again.
    director()->replaceScene(a);
    // The log was not cleared beforehand, so the count also requires that starting the scene
    // logged nothing.
    EXPECT_EQ(logLines.size(), 2u);
    stepFrame();
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_EQ(entriesOf("a"), Journal({"a:enter", "a:enterDone"}));
}

// --- the frame
// ----------------------------------------------------------------------------------------------

namespace {

// Makes the node update step of a frame visible in the journal, once scheduleUpdate() has been
// called. The journal is not owned and has to outlive the node.
class Ticker : public Node {
public:
    explicit Ticker(Journal* journal) : _journal(journal) {}
    void update(float) override { _journal->push_back("update"); }

private:
    Journal* _journal;
};

// Makes the action step of a frame visible in the journal. It never reports itself done, so it is
// still stepping in the frame under test however many frames went before. A clone writes to the
// same journal, which is not owned.
class JournalAction : public Action {
public:
    explicit JournalAction(Journal* journal) : _journal(journal) {}
    Action* clone() const override { return makeAutoreleased<JournalAction>(_journal); }
    bool isDone() const override { return false; }
    void step(float) override { _journal->push_back("action"); }

private:
    Journal* _journal;
};

}  // namespace

TEST_F(DirectorTest, OneFrameRunsItsStepsInOrder) {
    director()->runWithScene(journalScene("a"));
    stepFrame();
    auto* ticker = makeAutoreleased<Ticker>(&journal);
    director()->getRunningScene()->addChild(ticker);
    ticker->scheduleUpdate();
    ticker->runAction(makeAutoreleased<JournalAction>(&journal));
    director()->setHostQueueDrainer([this] { journal.push_back("host"); });
    director()->setDrawHook([this] { journal.push_back("draw"); });
    // Queued before the measured frame, so that the scene change shows up between the updates and
    // the drawing.
    director()->replaceScene(journalScene("b"));
    // The node belongs to the scene that this frame destroys, so the pointer is dropped before it
    // can dangle.
    ticker = nullptr;
    journal.clear();
    stepFrame();
    // The host queue runs first, then actions, then node updates, then the scene change, and
    // drawing comes last. The outgoing scene thus still gets its actions and updates in the frame
    // that removes it, and is destroyed before anything is drawn.
    EXPECT_EQ(journal, Journal({"host", "action", "update", "a:exitStart", "a:exit", "a:cleanup", "b:enter",
                                "b:enterDone", "a:destroyed", "draw"}));
}

TEST_F(DirectorTest, DrawHookSeesTheNewSceneOfTheFrame) {
    director()->runWithScene(journalScene("a"));
    Scene* drawn = nullptr;
    director()->setDrawHook([&drawn] { drawn = director()->getRunningScene(); });
    stepFrame();
    // Needed because the next check alone would also pass with both pointers null.
    EXPECT_NE(drawn, nullptr);
    EXPECT_EQ(drawn, director()->getRunningScene());
}

TEST_F(DirectorTest, AutoreleasePoolDrainsOnceAtTheEndOfEachFrame) {
    director()->runWithScene(journalScene("a"));
    stepFrame();
    bool destroyedEarly = false;
    bool pendingAtDraw = false;
    Ref* temporary = nullptr;
    // With no delay the callback runs among the updates of the next frame, so the object enters
    // the pool partway through a frame and before the draw hook. The extra retain lets the test
    // read the count after the drain.
    director()->getRunningScene()->scheduleOnce(
        [&](float) {
            temporary = makeAutoreleased<DestructionFlag>(&destroyedEarly);
            temporary->retain();
        },
        0.0f, "make");
    // Captured by reference because the object does not exist yet when the hook is set. The hook
    // reads the pointer during the frame, after the callback has filled it.
    director()->setDrawHook([&] { pendingAtDraw = AutoreleasePool::getInstance()->contains(temporary); });
    stepFrame();
    ASSERT_NE(temporary, nullptr);
    EXPECT_TRUE(pendingAtDraw);  // still alive through the whole frame
    EXPECT_FALSE(AutoreleasePool::getInstance()->contains(temporary));
    EXPECT_EQ(temporary->getReferenceCount(), 1u);
    stepFrame();
    EXPECT_EQ(temporary->getReferenceCount(), 1u);  // drained once, not once per frame
    temporary->release();
    // The test held the last reference, so release() destroys the object on the spot.
    EXPECT_TRUE(destroyedEarly);
}

TEST_F(DirectorTest, RetainCountsAcrossAFrame) {
    director()->runWithScene(journalScene("a"));
    stepFrame();
    Node* child = Node::create();
    director()->getRunningScene()->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 2u);  // the pool and the parent
    stepFrame();
    // Of the two references the pool's went with the frame, and the parent's keeps the child
    // alive.
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), director()->getRunningScene());
}

TEST_F(DirectorTest, StoppedAnimationOnlyDrainsTheHostQueueAndThePool) {
    int drains = 0;
    int draws = 0;
    director()->setHostQueueDrainer([&drains] { ++drains; });
    director()->setDrawHook([&draws] { ++draws; });
    director()->runWithScene(journalScene("a"));
    stepFrame();
    int ticks = 0;
    director()->getRunningScene()->schedule([&ticks](float) { ++ticks; }, "tick");
    director()->replaceScene(journalScene("b"));
    director()->stopAnimation();
    bool tempDestroyed = false;
    // The result is not kept, so the pool holds the only reference and the flag shows whether the
    // pool was drained.
    makeAutoreleased<DestructionFlag>(&tempDestroyed);
    unsigned int frames = director()->getTotalFrames();

    stepFrame();
    // One drain from the normal frame and one from the stopped frame. The draw count stays at the
    // 1 of the normal frame.
    EXPECT_EQ(drains, 2);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(tempDestroyed);
    // The replacement stays queued. An empty list also shows that the scene was not destroyed,
    // although the pool was drained.
    EXPECT_EQ(entriesOf("b"), Journal());
    EXPECT_EQ(director()->getTotalFrames(), frames);

    director()->startAnimation();
    stepFrame();
    // The queued replacement is carried out in the first frame after the restart, without a new
    // request.
    EXPECT_EQ(entriesOf("b"), Journal({"b:enter", "b:enterDone"}));
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(director()->getTotalFrames(), frames + 1);
}

TEST_F(DirectorTest, BadFrameTimesAreLoggedAndTakenAsZero) {
    director()->runWithScene(journalScene("a"));
    stepFrame();
    // Starts at a value the callback should not deliver, so a callback that never runs fails the
    // check instead of passing as zero.
    float seen = -1.0f;
    director()->getRunningScene()->scheduleUpdate();
    director()->getRunningScene()->schedule([&seen](float dt) { seen = dt; }, "dt");
    logLines.clear();
    // Called directly because stepFrame() always passes a good frame time.
    director()->mainLoop(-0.5f);
    EXPECT_TRUE(loggedSomething());
    EXPECT_FLOAT_EQ(seen, 0.0f);
}

TEST_F(DirectorTest, PurgeCallsEveryRegisteredCacheInOrder) {
    Journal purged;
    director()->addPurgeCachedDataCallback([&purged] { purged.push_back("textures"); });
    director()->addPurgeCachedDataCallback([&purged] { purged.push_back("frames"); });
    // A null callback is refused when it is added. The purge below then runs just the two others,
    // in the order they were added.
    director()->addPurgeCachedDataCallback(nullptr);
    EXPECT_TRUE(loggedSomething());
    director()->purgeCachedData();
    EXPECT_EQ(purged, Journal({"textures", "frames"}));
}

// --- transitions
// --------------------------------------------------------------------------------------------

TEST_F(DirectorTest, TransitionRunsTheStandardStepsAndHandsOverAfterItsDuration) {
    director()->runWithScene(journalScene("out"));
    stepFrame();
    JournalScene* in = journalScene("in");
    TransitionScene* transition = TransitionScene::create(0.1f, in);
    ASSERT_NE(transition, nullptr);
    director()->replaceScene(transition);
    journal.clear();
    stepFrame();
    EXPECT_EQ(director()->getRunningScene(), transition);
    EXPECT_NE(transition->getOutScene(), nullptr);
    // The first frame only opens the transition. The outgoing scene has begun to leave but has not
    // exited, and the incoming one is entered but not yet done entering.
    EXPECT_EQ(journal, Journal({"out:exitStart", "in:enter"}));
    // Touches are held back while the transition runs and come back after the hand-over, as
    // checked further down.
    EXPECT_FALSE(director()->getTouchDispatcher()->isDispatchEvents());

    journal.clear();
    // About six frames cover the 0.1 seconds. The limit of ten ends the loop if the transition
    // never hands over, and the next check then fails.
    for (int frame = 0; frame < 10 && director()->getRunningScene() == transition; ++frame) {
        stepFrame();
    }
    EXPECT_EQ(director()->getRunningScene(), in);
    // Together with the first frame this makes the full sequence. The outgoing scene exits before
    // the incoming one finishes entering, and its cleanup and destruction come last.
    EXPECT_EQ(journal, Journal({"out:exit", "in:enterDone", "out:cleanup", "out:destroyed"}));
    EXPECT_TRUE(in->isRunning());
    EXPECT_TRUE(in->isVisible());
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
    // The incoming scene takes the transition's place in the stack, so nothing is added to it.
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(DirectorTest, PushedTransitionKeepsTheOutgoingSceneForLater) {
    director()->runWithScene(journalScene("out"));
    stepFrame();
    // The raw pointer stays valid through the push because the stack keeps the scene below alive.
    Scene* out = director()->getRunningScene();
    director()->pushScene(TransitionScene::create(0.0f, journalScene("in")));
    // Four frames leave room for both the start and the hand-over of the transition, whichever
    // frame each falls in.
    for (int frame = 0; frame < 4; ++frame) {
        stepFrame();
    }
    // The list stops at exit: with a push the outgoing scene stays in the stack, so it gets no
    // cleanup and is not destroyed.
    EXPECT_EQ(entriesOf("out"), Journal({"out:enter", "out:enterDone", "out:exitStart", "out:exit"}));
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    // The scene must not be left hidden by the transition, or it would still be hidden after the
    // pop.
    EXPECT_TRUE(out->isVisible());

    director()->popScene();
    stepFrame();
    EXPECT_EQ(director()->getRunningScene(), out);
    EXPECT_TRUE(out->isRunning());
}

TEST_F(DirectorTest, EndingDuringATransitionTakesBothScenesOut) {
    director()->runWithScene(journalScene("out"));
    stepFrame();
    // Ten seconds against a single frame, so reset() is certain to come in the middle of the
    // transition.
    director()->replaceScene(TransitionScene::create(10.0f, journalScene("in")));
    stepFrame();
    director()->reset();
    EXPECT_TRUE(destroyed("out"));
    EXPECT_TRUE(destroyed("in"));
    Journal in = entriesOf("in");
    // Looks only for the presence of exit and cleanup, so the order between the two scenes is left
    // open.
    EXPECT_NE(std::find(in.begin(), in.end(), "in:exit"), in.end());
    EXPECT_NE(std::find(in.begin(), in.end(), "in:cleanup"), in.end());
}

TEST_F(DirectorTest, TransitionNeedsAnIncomingSceneThatIsNotRunning) {
    EXPECT_EQ(TransitionScene::create(0.3f, nullptr), nullptr);
    director()->runWithScene(journalScene("a"));
    stepFrame();
    EXPECT_EQ(TransitionScene::create(0.3f, director()->getRunningScene()), nullptr);
    EXPECT_TRUE(loggedSomething());
    // The refusal above has already logged, so without this the last check would pass on an old
    // line.
    logLines.clear();
    TransitionScene* instant = TransitionScene::create(-1.0f, journalScene("b"));
    ASSERT_NE(instant, nullptr);
    // A negative duration is logged and taken as zero, while a missing or running scene gives no
    // transition at all.
    EXPECT_FLOAT_EQ(instant->getDuration(), 0.0f);
    EXPECT_TRUE(loggedSomething());
}
