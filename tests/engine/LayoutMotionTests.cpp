/*
 * Plays the timeline of a motion layout on a node from outside that layout, and checks how its
 * values combine with the node's own and which code a refusal returns. The fixture sets up the
 * target on the stage, readMotion hands back the manager of a layout stripped of its children,
 * setSpecialTarget starts the timeline on the target and step moves time on.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "tests/ReadableParamName.h"
#include "tests/engine/LayoutTestSupport.h"

namespace glanport::layouttest {
namespace {

class LayoutMotionTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        target = Node::create();
        // None of these are default values, so a motion that ignored the target's own state would
        // end up somewhere else.
        target->setPosition(100, 200);
        target->setScale(0.5f);
        target->setRotation(10);
        target->setOpacity(200);
        stage->addChild(target);
    }

    // Read the way the motion command does: read, stopped, children removed.
    AnimationManager* readMotion(const std::string& file) {
        Node* motion = reader->readNodeGraphFromFile(file, owner, Size(100, 100));
        AnimationManager* manager = managerOf(motion);
        manager->stopAnimations();
        motion->removeAllChildren();
        // Nothing here retains the manager, so setSpecialTarget has to be called before the
        // autorelease pool is cleared.
        return manager;
    }

    Node* target = nullptr;
};

TEST_F(LayoutMotionTest, PlaysTheMotionOnTheTargetRelativeToItsOwnValues) {
    AnimationManager* manager = readMotion("motion_jump.ccbi");
    EXPECT_EQ(manager->setSpecialTarget(target, "jump"), 0);
    // The motion layout itself goes away; the motion keeps playing.
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(target->getPosition(), Vec2(100, 200));
    step(30);
    // Half-way, y is 40 above the target's own 200, the scale is twice its own 0.5, and the
    // rotation of 55 lies midway between the starting 10 and the final 100.
    EXPECT_NEAR(target->getPosition().y, 240.0f, 1e-3);
    EXPECT_NEAR(target->getScaleX(), 1.0f, 1e-3);
    EXPECT_NEAR(target->getRotation(), 55.0f, 1e-3);
    step(30);
    // Position and scale come back to the target's own values, while rotation and opacity stay
    // where the motion left them.
    EXPECT_EQ(target->getPosition(), Vec2(100, 200));
    EXPECT_FLOAT_EQ(target->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(target->getRotation(), 100.0f);
    EXPECT_EQ(target->getOpacity(), 100);
    step(60);
    EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
}

TEST_F(LayoutMotionTest, AnEmptyNamePlaysTheDefaultTimeline) {
    AnimationManager* manager = readMotion("motion_jump.ccbi");
    // The returned value is the id of the timeline that was started, which shows that "jump" was
    // picked.
    EXPECT_EQ(manager->setSpecialTarget(target, ""), manager->getSequenceId("jump"));
    step(30);
    EXPECT_NEAR(target->getPosition().y, 240.0f, 1e-3);
}

struct MotionFailureCase {
    const char* file;
    const char* timeline;
    // -1 means that no timeline was found and -2 that the layout does not have exactly one child.
    // The timeline is looked up first: motion_two.ccbi gives -1 for an empty name and reaches -2
    // only with "go".
    int result;
    const char* logFragment;
};

void PrintTo(const MotionFailureCase& value, std::ostream* out) {
    *out << value.file;
}

class LayoutMotionFailureTest : public LayoutMotionTest,
                                public ::testing::WithParamInterface<MotionFailureCase> {};

TEST_P(LayoutMotionFailureTest, ReportsAndLeavesTheTargetUntouched) {
    const MotionFailureCase& c = GetParam();
    AnimationManager* manager = readMotion(c.file);
    EXPECT_EQ(manager->setSpecialTarget(target, c.timeline), c.result);
    EXPECT_TRUE(logged(c.logFragment));
    // Time has to pass before the target is compared, or a motion started by mistake would not
    // have moved it yet.
    step(30);
    EXPECT_EQ(target->getPosition(), Vec2(100, 200));
    EXPECT_FLOAT_EQ(target->getRotation(), 10.0f);
    EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LayoutMotionFailureTest,
    ::testing::Values(
        MotionFailureCase{"motion_jump.ccbi", "missing", -1, "motion has no timeline \"missing\""},
        MotionFailureCase{"motion_two.ccbi", "", -1, "motion has no timeline"},
        MotionFailureCase{"motion_two.ccbi", "go", -2, "a motion layout must have exactly one child"},
        MotionFailureCase{"all_properties.ccbi", "x", -1, "motion has no timeline"}),
    testsupport::ReadableParamName());

TEST_F(LayoutMotionTest, ALayoutWithoutAnimatedNodesIsNoMotion) {
    files["still.ccbi"] =
        R"J({"version": 1, "root": {"class": "Node"}, "timelines": [{"name": "t", "length": 1}]})J";
    AnimationManager* manager = readMotion("still.ccbi");
    // The timeline exists, so the lookup succeeds, but no node has keyframes to play. The same
    // code is expected for a null target.
    EXPECT_EQ(manager->setSpecialTarget(target, "t"), AnimationManager::kMotionOtherThanOneNode);
    EXPECT_EQ(manager->setSpecialTarget(nullptr, "t"), AnimationManager::kMotionOtherThanOneNode);
}

}  // namespace
}  // namespace glanport::layouttest
