/*
 * Exercises the Node tree: child ownership, z-order, lifecycle callbacks, scheduling and actions,
 * the visibility listener, and cascading colour and opacity. Small subclasses record what the
 * engine calls on them, and the tests compare those records with an expected sequence or count.
 * Tests that need running nodes first start a scene with runningScene() and then attach their
 * nodes to it, since nothing enters, ticks or steps outside a running scene. Time moves only
 * through stepFrame(), so the counts do not depend on the real clock. Nodes from create() hold a
 * pool reference besides the parent's, while tests about destruction use new and release().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeVisibleListener.h"
#include "tests/engine/NodeTestSupport.h"

using namespace glanport;
using namespace glanport::scenetest;

namespace {

using Journal = std::vector<std::string>;

// Never finishes; counts the frames it was stepped.
class StepCounter : public Action {
public:
    // The copy starts with its own zero count; steps already taken are not carried over.
    Action* clone() const override { return makeAutoreleased<StepCounter>(); }
    // Since it never reports being done, the action goes away only when it is stopped or its
    // target is cleaned up or destroyed, which is what the tests want to observe.
    bool isDone() const override { return false; }
    void step(float) override { ++steps; }
    int steps = 0;
};

// Counts its per-frame updates and its selector calls.
class TickingNode : public Node {
public:
    // Driven by scheduleUpdate(), whereas tick() below has to be scheduled by selector. Separate
    // counters show which of the two paths ran.
    void update(float) override { ++updates; }
    void tick(float) { ++ticks; }
    int updates = 0;
    int ticks = 0;
};

// Advances the director by one frame of a sixtieth of a second, which drives both the scheduled
// callbacks and the actions.
void stepFrame() {
    Director::getInstance()->mainLoop(1.0f / 60.0f);
}

// Lists the children in the order the parent stores them now. It does not ask for a sort, so a
// test can see the order before and after sortAllChildren().
std::vector<int> tagsInOrder(const Node* parent) {
    std::vector<int> tags;
    for (Node* child : parent->getChildren()) {
        tags.push_back(child->getTag());
    }
    return tags;
}

class NodeTreeTest : public SceneGraphTest {};

}  // namespace

// --- children and ownership --------------------------------------------------------------------------------

TEST_F(NodeTreeTest, ParentHoldsOneReferencePerChildAndDropsItOnRemoval) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 3, 7);
    // One reference is the pool's from create() and one is the parent's.
    EXPECT_EQ(child->getReferenceCount(), 2u);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(child->getZOrder(), 3);
    EXPECT_EQ(parent->getChildByTag(7), child);

    // The count goes to three here, and the removal takes the parent's reference away, leaving
    // two.
    child->retain();
    parent->removeChild(child);
    EXPECT_EQ(child->getReferenceCount(), 2u);  // the pool's and ours
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    child->release();
}

TEST_F(NodeTreeTest, DestroyedParentLetsSurvivingChildrenGo) {
    auto* parent = new Node();
    auto* child = new JournalNode("child", &journal);
    parent->addChild(child);
    // The parent was made with new and has no other holder, so this destroys it on the spot. The
    // child drops from two references to the test's one and must have its parent pointer cleared,
    // or it would point at freed memory.
    parent->release();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    child->release();
    // The journal holds the destruction alone: the parent's death calls neither exit nor cleanup
    // on a child that never ran.
    EXPECT_EQ(journal, Journal({"child:destroyed"}));
}

TEST_F(NodeTreeTest, InvalidAdditionsAreLoggedAndLeaveTheTreeAlone) {
    Node* root = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    root->addChild(child);
    child->addChild(grandchild);
    Node* other = Node::create();

    struct Case {
        const char* what;
        Node* parent;
        Node* child;
    };
    // Every addition here must be refused. Adding root under grandchild would close the loop root,
    // child, grandchild, root, and a child that already has a parent must be removed from it
    // before it can be added elsewhere.
    const Case cases[] = {
        {"null child", root, nullptr},
        {"itself", root, root},
        {"its ancestor", grandchild, root},
        {"a child that has a parent", other, grandchild},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a message from an earlier case cannot make a later one pass.
        logLines.clear();
        c.parent->addChild(c.child, 0, 1);
        EXPECT_TRUE(loggedSomething()) << c.what;
    }
    // A refused addition changes neither side: root gains no parent, grandchild keeps its own, and
    // the child counts stay at 0 and 1.
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(grandchild->getParent(), child);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(NodeTreeTest, ShortAddFormsUseTheChildsOwnZOrderAndTag) {
    Node* parent = Node::create();
    Node* a = Node::create();
    a->setZOrder(4);
    a->setTag(40);
    Node* b = Node::create();
    b->setTag(50);
    parent->addChild(a);
    // The z-order given here replaces the child's own, while the tag still comes from the child.
    parent->addChild(b, -2);
    EXPECT_EQ(a->getZOrder(), 4);
    EXPECT_EQ(parent->getChildByTag(40), a);
    EXPECT_EQ(b->getZOrder(), -2);
    EXPECT_EQ(parent->getChildByTag(50), b);

    // The override below hides the shorter overloads of the base class, so the using declaration
    // is needed for the one- and two-argument calls to compile.
    struct Redirecting : Node {
        using Node::addChild;
        // The short forms are expected to end in this virtual three-argument overload, so a
        // subclass that overrides it alone sees every addition.
        void addChild(Node* child, int zOrder, int tag) override {
            ++redirected;
            Node::addChild(child, zOrder, tag);
        }
        int redirected = 0;
    };
    auto* redirecting = makeAutoreleased<Redirecting>();
    redirecting->addChild(Node::create());
    redirecting->addChild(Node::create(), 1);
    EXPECT_EQ(redirecting->redirected, 2);
}

TEST_F(NodeTreeTest, RemovalByTagAndRemoveAll) {
    Node* parent = Node::create();
    for (int tag = 1; tag <= 3; ++tag) {
        parent->addChild(Node::create(), 0, tag);
    }
    parent->removeChildByTag(2);
    EXPECT_EQ(tagsInOrder(parent), std::vector<int>({1, 3}));
    logLines.clear();
    // An unknown tag is logged and removes nothing.
    parent->removeChildByTag(99);
    EXPECT_TRUE(loggedSomething());
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    // The invalid tag never matches a child in a lookup.
    EXPECT_EQ(parent->getChildByTag(Node::kInvalidTag), nullptr);

    Node* survivor = parent->getChildByTag(1);
    // Our own reference keeps the node usable after the parent has let go of it.
    survivor->retain();
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(survivor->getParent(), nullptr);
    survivor->release();
}

// --- z-order
// -------------------------------------------------------------------------------------------------

TEST_F(NodeTreeTest, SortingOrdersByZAndKeepsArrivalOrderForEqualZ) {
    Node* parent = Node::create();
    // Tags are the insertion indices. Z -1 holds tag 4, z 1 holds tags 1, 3 and 6, z 2 holds tag
    // 2, and z 3 holds tags 0 and 5, which gives 4, 1, 3, 6, 2, 0, 5. An unstable sort could swap
    // tags within an equal z.
    const int zOrders[] = {3, 1, 2, 1, -1, 3, 1};
    for (int i = 0; i < 7; ++i) {
        parent->addChild(Node::create(), zOrders[i], i);
    }
    // Sorting is lazy: until asked for, children stay in insertion order.
    EXPECT_EQ(tagsInOrder(parent), std::vector<int>({0, 1, 2, 3, 4, 5, 6}));
    parent->sortAllChildren();
    EXPECT_EQ(tagsInOrder(parent), std::vector<int>({4, 1, 3, 6, 2, 0, 5}));
}

TEST_F(NodeTreeTest, ReorderedChildGoesLastAmongItsNewEquals) {
    Node* parent = Node::create();
    for (int tag = 0; tag < 4; ++tag) {
        parent->addChild(Node::create(), 0, tag);
    }
    parent->sortAllChildren();
    // Reordering counts as arriving anew even when z stays 0, so tag 1 moves behind 0, 2 and 3.
    // Then tag 2 goes to z -5 and leads, leaving 2, 0, 3, 1.
    parent->reorderChild(parent->getChildByTag(1), 0);
    parent->getChildByTag(2)->setZOrder(-5);  // through the parent, as reorderChild
    parent->sortAllChildren();
    EXPECT_EQ(tagsInOrder(parent), std::vector<int>({2, 0, 3, 1}));

    logLines.clear();
    // A node that is not a child of this parent cannot be reordered; the call is logged.
    parent->reorderChild(Node::create(), 1);
    EXPECT_TRUE(loggedSomething());
}

// --- lifecycle
// -----------------------------------------------------------------------------------------------

TEST_F(NodeTreeTest, EnteringRunsTopDownAndExitingLeavesWhileTheParentStillRuns) {
    Scene* scene = runningScene();
    auto* parent = makeAutoreleased<JournalNode>("parent", &journal);
    auto* child = makeAutoreleased<JournalNode>("child", &journal);
    parent->addChild(child);
    EXPECT_TRUE(journal.empty());  // nothing runs off-stage

    // The scene already runs, so adding the subtree enters it at once, without waiting for a
    // frame. The whole subtree gets enter before any node gets enterDone.
    scene->addChild(parent);
    EXPECT_EQ(journal, Journal({"parent:enter", "child:enter", "parent:enterDone", "child:enterDone"}));
    EXPECT_TRUE(child->parentRunningAtEnter);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());

    journal.clear();
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(journal, Journal({"parent:exitStart", "child:exitStart", "parent:exit", "child:exit"}));
    // The journal shows the parent's exit first, yet the parent still counts as running when the
    // child exits: onExit passes the call to the children before the parent's running flag falls.
    EXPECT_TRUE(child->parentRunningAtExit);
    EXPECT_FALSE(parent->isRunning());
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTreeTest, RemovalCleansUpTheWholeSubtreeOnlyWhenAsked) {
    Scene* scene = runningScene();
    struct Case {
        bool cleanup;
        Journal expected;
    };
    const Case cases[] = {
        {true, {"p:exitStart", "c:exitStart", "p:exit", "c:exit", "p:cleanup", "c:cleanup"}},
        {false, {"p:exitStart", "c:exitStart", "p:exit", "c:exit"}},
    };
    for (const Case& c : cases) {
        auto* parent = makeAutoreleased<JournalNode>("p", &journal);
        auto* child = makeAutoreleased<JournalNode>("c", &journal);
        parent->addChild(child);
        scene->addChild(parent);
        // Drops the enter steps, so the journal holds only what the removal causes. Exit comes
        // before cleanup, and in both phases the parent comes before its child.
        journal.clear();
        scene->removeChild(parent, c.cleanup);
        EXPECT_EQ(journal, c.expected) << "cleanup " << c.cleanup;
    }
}

TEST_F(NodeTreeTest, RemovingANodeThatIsNotRunningCallsNoExit) {
    Node* parent = Node::create();
    parent->addChild(makeAutoreleased<JournalNode>("c", &journal), 0, 1);
    // The parent was never attached to a scene, so there is nothing to exit, and the false
    // argument suppresses the cleanup entry as well.
    parent->removeChildByTag(1, false);
    EXPECT_TRUE(journal.empty());
}

// The child list changes while the parent is still passing onEnter along it, so the parent must
// cope with a child that disappears before its turn.
TEST_F(NodeTreeTest, ASiblingRemovedDuringEnterNeverEnters) {
    struct Remover : JournalNode {
        using JournalNode::JournalNode;
        void onEnter() override {
            JournalNode::onEnter();
            // Removes the next sibling from inside the parent's own loop over its children. The
            // form without a flag cleans up, which is the source of the victim:cleanup entry.
            getParent()->removeChildByTag(2);
        }
    };
    Scene* scene = runningScene();
    Node* parent = Node::create();
    parent->addChild(makeAutoreleased<Remover>("remover", &journal), 0, 1);
    parent->addChild(makeAutoreleased<JournalNode>("victim", &journal), 0, 2);
    scene->addChild(parent);
    // The victim is cleaned up but gets no exit, because it never entered. The remover still gets
    // its enterDone.
    EXPECT_EQ(journal, Journal({"remover:enter", "victim:cleanup", "remover:enterDone"}));
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

// --- scheduling and actions follow the running state
// ---------------------------------------------------------

TEST_F(NodeTreeTest, SchedulesAndActionsWaitUntilTheNodeEntersAndPauseWhenItLeaves) {
    Scene* scene = runningScene();
    auto* node = new TickingNode();  // outlives the frames it spends off-stage
    node->scheduleUpdate();
    node->schedule(schedule_selector(TickingNode::tick));
    auto* counter = makeAutoreleased<StepCounter>();
    // The action is accepted and counted while the node is off-stage, but it stays paused: the
    // frame below steps nothing.
    node->runAction(counter);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrame();
    EXPECT_EQ(node->updates, 0);
    EXPECT_EQ(node->ticks, 0);
    EXPECT_EQ(counter->steps, 0);

    scene->addChild(node);
    stepFrame();
    stepFrame();
    EXPECT_EQ(node->updates, 2);
    EXPECT_EQ(node->ticks, 2);
    EXPECT_EQ(counter->steps, 2);

    // Leaving without cleanup pauses the schedules and the action and keeps them registered, so
    // isScheduled() is still true and adding the node back resumes them. The counters go from 2 to
    // 3 on the next frame.
    node->removeFromParentAndCleanup(false);
    stepFrame();
    EXPECT_EQ(node->updates, 2);
    EXPECT_EQ(counter->steps, 2);
    EXPECT_TRUE(node->isScheduled(schedule_selector(TickingNode::tick)));

    scene->addChild(node);
    stepFrame();
    EXPECT_EQ(node->updates, 3);
    EXPECT_EQ(node->ticks, 3);
    EXPECT_EQ(counter->steps, 3);
    // Gives up the test's reference; the scene still holds the node.
    node->release();
}

TEST_F(NodeTreeTest, CleanupStopsActionsAndSchedulesRecursively) {
    Scene* scene = runningScene();
    Node* parent = Node::create();
    auto* child = makeAutoreleased<TickingNode>();
    parent->addChild(child);
    scene->addChild(parent);
    // No frame runs between here and the removal, so updates can only stay 0 if the cleanup really
    // unhooked the update.
    child->scheduleUpdate();
    child->schedule([](float) {}, "key", 0.5f);
    child->runAction(makeAutoreleased<StepCounter>());
    parent->runAction(makeAutoreleased<StepCounter>());

    // Keeps the child alive for the questions asked after its subtree has left the scene.
    child->retain();
    parent->removeFromParent();
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("key"));
    stepFrame();
    EXPECT_EQ(child->updates, 0);
    child->release();
}

TEST_F(NodeTreeTest, ActionsAreFoundAndStoppedByTag) {
    // The running scene is itself a Node, so it can serve as the action target.
    Node* node = runningScene();
    auto* first = makeAutoreleased<StepCounter>();
    first->setTag(5);
    auto* second = makeAutoreleased<StepCounter>();
    EXPECT_EQ(node->runAction(first), first);
    node->runAction(second);
    EXPECT_EQ(node->getActionByTag(5), first);
    // Stops the tagged action alone; second carries no such tag and keeps running.
    node->stopActionByTag(5);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(second);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // A null action is logged and handed back as null, so a caller that chains on the result must
    // check it.
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_TRUE(loggedSomething());
}

TEST_F(NodeTreeTest, ScheduleOnceRunsOnceAfterItsDelay) {
    Scene* scene = runningScene();
    auto* node = makeAutoreleased<TickingNode>();
    scene->addChild(node);
    int calls = 0;
    node->scheduleOnce([&calls](float) { ++calls; }, 0.05f, "once");
    node->scheduleOnce(schedule_selector(TickingNode::tick), 0.05f);
    // Ten frames last about 0.167 s, more than three times the 0.05 s delay, so a schedule that
    // repeated would show more than one call.
    for (int frame = 0; frame < 10; ++frame) {
        stepFrame();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->ticks, 1);
}

TEST_F(NodeTreeTest, DestroyedNodeLeavesNothingScheduledBehind) {
    Scene* scene = runningScene();
    auto* node = new TickingNode();
    scene->addChild(node);
    // From here the scene holds the only reference, so the removal below destroys the node at
    // once. The pointer must not be dereferenced after that.
    node->release();
    node->scheduleUpdate();
    node->runAction(makeAutoreleased<StepCounter>());
    scene->removeChild(node, false);  // no cleanup: only the destructor can unhook it
    stepFrame();
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(node), 0u);
}

// --- visibility listener
// -------------------------------------------------------------------------------------

namespace {

// Records each notification together with what the node reported at that moment, which shows
// whether the value was stored before or after the call.
class VisibilityRecorder : public NodeVisibleListener {
public:
    // The flag is optional; null means that nobody watches the destruction.
    explicit VisibilityRecorder(bool* destroyed = nullptr) : _destroyed(destroyed) {}
    ~VisibilityRecorder() override {
        if (_destroyed) {
            *_destroyed = true;
        }
    }
    void onVisibleChanged(Node* node, bool newVisible, bool oldVisible) override {
        calls.push_back({newVisible, oldVisible, node->isVisible()});
        lastNode = node;
    }
    struct Call {
        bool newVisible;
        bool oldVisible;
        bool storedWhenCalled;
        // Needed so that a whole vector of calls can be compared in one expectation.
        bool operator==(const Call& o) const {
            return newVisible == o.newVisible && oldVisible == o.oldVisible &&
                   storedWhenCalled == o.storedWhenCalled;
        }
    };
    std::vector<Call> calls;
    Node* lastNode = nullptr;

private:
    bool* _destroyed;
};

}  // namespace

TEST_F(NodeTreeTest, VisibilityListenerHearsEverySetAfterTheValueIsStored) {
    Node* node = Node::create();
    auto* recorder = makeAutoreleased<VisibilityRecorder>();
    node->setVisibleListener(recorder);
    node->setVisible(false);
    node->setVisible(false);
    node->setVisible(true);
    using Call = VisibilityRecorder::Call;
    // Each entry reads new, old, stored. The middle one, false to false, shows that setting the
    // same value again is reported too, and the stored value equals the new one in every call.
    EXPECT_EQ(recorder->calls,
              std::vector<Call>({{false, true, false}, {false, false, false}, {true, false, true}}));
    EXPECT_EQ(recorder->lastNode, node);
}

TEST_F(NodeTreeTest, VisibilityListenerIsRetainedAndReleasedWhenReplaced) {
    bool firstDestroyed = false;
    bool secondDestroyed = false;
    auto* node = new Node();
    auto* first = new VisibilityRecorder(&firstDestroyed);
    node->setVisibleListener(first);
    first->release();
    // After the test's release the single reference left is the node's.
    EXPECT_EQ(first->getReferenceCount(), 1u);

    auto* second = new VisibilityRecorder(&secondDestroyed);
    node->setVisibleListener(second);
    second->release();
    EXPECT_TRUE(firstDestroyed);
    EXPECT_EQ(node->getVisibleListener(), second);

    // The node holds the only reference here, so releasing the old listener before retaining the
    // new one would destroy the very object being set.
    node->setVisibleListener(second);  // setting the same one again keeps it
    EXPECT_FALSE(secondDestroyed);
    node->release();
    EXPECT_TRUE(secondDestroyed);
}

// Covers the case where the callback drops the node's reference to the listener that is still
// executing.
TEST_F(NodeTreeTest, ListenerMayRemoveItselfWhileBeingTold) {
    struct OneShot : NodeVisibleListener {
        void onVisibleChanged(Node* node, bool, bool) override {
            ++calls;
            node->setVisibleListener(nullptr);
            // The node's reference is gone by now and the test holds one, so a count of at least
            // two means that the caller holds an extra one for the duration of the call.
            probe = getReferenceCount();
        }
        int calls = 0;
        unsigned int probe = 0;
    };
    Node* node = Node::create();
    auto* listener = new OneShot();
    node->setVisibleListener(listener);
    node->setVisible(false);
    // The listener removed itself during the first change, so this one reaches nobody and calls
    // stays at 1.
    node->setVisible(true);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_GE(listener->probe, 2u);  // kept alive through its own call
    listener->release();
}

// --- colour and opacity
// --------------------------------------------------------------------------------------

namespace {

class ColorHookNode : public Node {
public:
    int hookCalls = 0;

protected:
    // Runs for changes of displayed opacity as well as of displayed colour. The tests only ask
    // that the count rises, because the number of calls per change is not part of the rule.
    void onDisplayedColorChanged() override { ++hookCalls; }
};

}  // namespace

TEST_F(NodeTreeTest, DisplayedOpacityMultipliesOnlyThroughCascadingParents) {
    struct Case {
        bool parentCascades;
        bool childCascades;
        uint8_t expectedChild;
        uint8_t expectedGrandchild;
    };
    // One cascading step gives 128 * 128 / 255 = 64, and a second gives 64 * 128 / 255 = 32. A
    // node's flag governs what it passes to its children, not what it takes from its parent: in
    // the last case the child shows its full 128 and the grandchild 64.
    const Case cases[] = {
        {false, false, 128, 128},
        {true, false, 64, 128},
        {true, true, 64, 32},
        {false, true, 128, 64},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        Node* child = Node::create();
        Node* grandchild = Node::create();
        parent->setCascadeOpacityEnabled(c.parentCascades);
        child->setCascadeOpacityEnabled(c.childCascades);
        parent->addChild(child);
        child->addChild(grandchild);
        parent->setOpacity(128);
        child->setOpacity(128);
        grandchild->setOpacity(128);
        EXPECT_EQ(parent->getDisplayedOpacity(), 128);
        EXPECT_EQ(child->getDisplayedOpacity(), c.expectedChild) << c.parentCascades << c.childCascades;
        EXPECT_EQ(grandchild->getDisplayedOpacity(), c.expectedGrandchild)
            << c.parentCascades << c.childCascades;
        // The node's own opacity is left untouched by the cascade; only the displayed value is
        // scaled.
        EXPECT_EQ(grandchild->getOpacity(), 128);
    }
}

TEST_F(NodeTreeTest, OpacityChangesReachTheSubtreeWhicheverSideChanges) {
    Node* parent = Node::create();
    auto* child = makeAutoreleased<ColorHookNode>();
    child->setOpacity(200);
    // Cascading is off by default, so even a fully transparent parent leaves the child at its own
    // 200.
    parent->setOpacity(0);
    parent->addChild(child);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);

    int hooksBefore = child->hookCalls;
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
    EXPECT_GT(child->hookCalls, hooksBefore);
    // The child's own 200 survived the displayed 0, so the displayed value can come back in full.
    // At 51 it becomes 200 * 51 / 255 = 40.
    parent->setOpacity(255);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    parent->setOpacity(51);
    EXPECT_EQ(child->getDisplayedOpacity(), 40);

    child->retain();
    // Removal ends the parent's influence, and the displayed value returns to the child's own.
    parent->removeChild(child);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    child->release();
}

TEST_F(NodeTreeTest, DisplayedColorMultipliesChannelByChannel) {
    Node* parent = Node::create();
    auto* child = makeAutoreleased<ColorHookNode>();
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 128, 0));
    child->setColor(Color3B(128, 128, 255));
    int hooksBefore = child->hookCalls;
    // Attaching applies the parent's colour at once. Per channel: 128 * 255 / 255 = 128, 128 * 128
    // / 255 = 64 and 255 * 0 / 255 = 0.
    parent->addChild(child);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 64, 0));
    EXPECT_EQ(child->getColor(), Color3B(128, 128, 255));
    EXPECT_GT(child->hookCalls, hooksBefore);

    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 255));
    // Opacity does not cascade just because colour does.
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(0);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
}
