/*
 * Plays timelines frame by frame and compares node properties with values worked out from the
 * keyframes. Layouts are JSON texts, started by autoPlay or by a call to the manager found on the
 * root, and step then moves them on. Completion is observed through a delegate, a callback or an
 * action passed to the run call. Checks in mid-flight allow a small tolerance because many frame
 * times are added up, while values at the end of a timeline are compared more strictly.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "tests/ReadableParamName.h"
#include "tests/engine/LayoutTestSupport.h"

namespace glanport::layouttest {
namespace {

using LayoutTimelineTest = LayoutTest;

// One node whose rotation goes from 0 to 100 in a second with the given easing.
std::string rotationLayout(const std::string& easing) {
    // The easing is pasted in as JSON, so the caller supplies its own quotes or a whole object
    // with type and rate.
    return R"J({"version": 1, "root": {"class": "Node", "animations": {"spin": {"rotation": [
        {"time": 0, "value": 0, "easing": )J" +
           easing + R"J(}, {"time": 1, "value": 100}]}}},
        "timelines": [{"name": "spin", "length": 1}], "autoPlay": "spin"})J";
}

// One easing as JSON text, with the rotation expected after 15 and after 30 of the 60 frames.
struct EasingCase {
    const char* easing;
    float atQuarter;
    float atHalf;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Without
// it a failing case would be shown as raw bytes.
void PrintTo(const EasingCase& value, std::ostream* out) {
    *out << value.easing;
}

class LayoutEasingTest : public LayoutTest, public ::testing::WithParamInterface<EasingCase> {};

TEST_P(LayoutEasingTest, HitsTheCurveAtFrameTimesAndTheKeyframeAtTheEnd) {
    const EasingCase& c = GetParam();
    Node* root = loadText(rotationLayout(c.easing));
    ASSERT_NE(root, nullptr);
    // The first keyframe is already in place after loading, before any frame has run.
    EXPECT_FLOAT_EQ(root->getRotation(), 0.0f);
    step(15);
    EXPECT_NEAR(root->getRotation(), c.atQuarter, 1e-3) << c.easing;
    step(15);
    EXPECT_NEAR(root->getRotation(), c.atHalf, 1e-3) << c.easing;
    // Whatever the curve did on the way, the end must be the keyframe's own 100. This matters most
    // for "instant", which stays at 0 until then.
    step(30);
    EXPECT_FLOAT_EQ(root->getRotation(), 100.0f) << c.easing;
}

// With 100 as the full range, "in" at rate 3 gives 0.25 cubed = 1.5625 and 0.5 cubed = 12.5. "out"
// without a rate behaves as a square root, 50 and 70.7107, and "inOut" gives 0.5 x 0.5 squared =
// 12.5. The back and elastic curves leave the range, as in -8.76975 and 108.76975, so eased values
// must not be clamped between the keyframes.
INSTANTIATE_TEST_SUITE_P(Curves, LayoutEasingTest,
                         ::testing::Values(EasingCase{"\"linear\"", 25.0f, 50.0f},
                                           EasingCase{"{\"type\": \"in\", \"rate\": 3}", 1.5625f, 12.5f},
                                           EasingCase{"\"out\"", 50.0f, 70.7107f},
                                           EasingCase{"\"inOut\"", 12.5f, 50.0f},
                                           EasingCase{"\"instant\"", 0.0f, 0.0f},
                                           EasingCase{"\"backIn\"", -6.4136f, -8.76975f},
                                           EasingCase{"\"backOut\"", 81.7410f, 108.76975f},
                                           EasingCase{"\"bounceOut\"", 47.2656f, 76.5625f},
                                           EasingCase{"\"elasticOut\"", 91.1612f, 101.5625f}),
                         testsupport::ReadableParamName());

// Several properties run side by side, each with its own keyframe times and easings, so no track
// may disturb another. Frames 30, 60 and 90 fall on 0.5, 1 and 1.5 s.
TEST_F(LayoutTimelineTest, LandsExactlyOnEveryKeyframeWithAFixedFrameTime) {
    Node* root = loadText(R"J({"version": 1, "root": {"class": "Node", "animations": {"walk": {
        "position": [{"time": 0, "value": [0, 0], "easing": "inOut"}, {"time": 0.5, "value": [30, 60], "easing": "backOut"},
                     {"time": 1.5, "value": [-10, 5]}],
        "scale": [{"time": 0.25, "value": [2, 3]}, {"time": 1, "value": 1, "easing": "bounceIn"}, {"time": 1.5, "value": 4}],
        "skew": [{"time": 0, "value": [0, 0]}, {"time": 1.5, "value": [15, -15]}],
        "opacity": [{"time": 0, "value": 0}, {"time": 0.5, "value": 255}],
        "color": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [200, 100, 50]}],
        "visible": [{"time": 0, "value": true}, {"time": 1, "value": false}]}}},
        "timelines": [{"name": "walk", "length": 1.5}], "autoPlay": "walk"})J");
    ASSERT_NE(root, nullptr);
    // Before its first keyframe a property holds that keyframe's value.
    EXPECT_FLOAT_EQ(root->getScaleX(), 2.0f);
    step(30);
    EXPECT_NEAR(root->getPosition().x, 30.0f, 1e-3);
    EXPECT_NEAR(root->getPosition().y, 60.0f, 1e-3);
    // The opacity track ends here, at 0.5 s, although the timeline runs on to 1.5 s.
    EXPECT_EQ(root->getOpacity(), 255);
    EXPECT_TRUE(root->isVisible());
    step(30);
    // The keyframe at 1 s gives a single number, which must set both axes, unlike the pair [2, 3]
    // before it.
    EXPECT_NEAR(root->getScaleX(), 1.0f, 1e-3);
    EXPECT_NEAR(root->getScaleY(), 1.0f, 1e-3);
    EXPECT_EQ(root->getColor(), Color3B(200, 100, 50));
    EXPECT_FALSE(root->isVisible());
    step(30);
    EXPECT_EQ(root->getPosition(), Vec2(-10, 5));
    EXPECT_FLOAT_EQ(root->getScaleX(), 4.0f);
    EXPECT_FLOAT_EQ(root->getSkewX(), 15.0f);
    EXPECT_FLOAT_EQ(root->getSkewY(), -15.0f);
}

// Timeline a turns from 0 to 50 and hands over to b, which turns from 100 to 150, each in 30
// frames. The ranges do not overlap, so the rotation alone shows which one is running. There is no
// autoPlay, so each test starts a timeline itself.
const char* const kChainLayout = R"J({"version": 1, "root": {"class": "Node", "animations": {
        "a": {"rotation": [{"time": 0, "value": 0}, {"time": 0.5, "value": 50}]},
        "b": {"rotation": [{"time": 0, "value": 100}, {"time": 0.5, "value": 150}]}}},
        "timelines": [{"name": "a", "length": 0.5, "next": "b"}, {"name": "b", "length": 0.5}]})J";

TEST_F(LayoutTimelineTest, ChainedTimelinesFollowAndEveryCompletionIsReported) {
    Node* root = loadText(kChainLayout);
    AnimationManager* manager = managerOf(root);
    ASSERT_NE(manager, nullptr);
    RecordingDelegate delegate;
    std::vector<std::string> heard;
    manager->setDelegate(&delegate);
    manager->setSequenceCompletedCallback([&heard](const std::string& name) { heard.push_back(name); });

    EXPECT_EQ(manager->getRunningSequenceName(), "");
    // The return value is the timeline's id, and a, the first in the list, has 0.
    EXPECT_EQ(manager->runAnimationsForSequenceNamed("a"), 0);
    EXPECT_EQ(manager->getRunningSequenceName(), "a");
    step(30);
    // In one and the same frame a is reported as completed, b becomes the running timeline and b's
    // first value of 100 is applied.
    EXPECT_EQ(delegate.completed, std::vector<std::string>{"a"});
    EXPECT_EQ(manager->getRunningSequenceName(), "b");
    EXPECT_FLOAT_EQ(root->getRotation(), 100.0f);
    step(15);
    EXPECT_NEAR(root->getRotation(), 125.0f, 1e-3);
    step(15);
    EXPECT_EQ(delegate.completed, (std::vector<std::string>{"a", "b"}));
    // The delegate and the callback are told of the same completions in the same order; setting
    // one does not silence the other.
    EXPECT_EQ(heard, delegate.completed);
    EXPECT_EQ(manager->getRunningSequenceName(), "");
    EXPECT_EQ(manager->getLastCompletedSequenceName(), "b");
    EXPECT_FLOAT_EQ(root->getRotation(), 150.0f);
    // The delegate is a local of this test, while the layout stays on the stage until TearDown, so
    // the manager must let go of it first.
    manager->setDelegate(nullptr);
}

// Lengths such as 0.7, 0.45 or 2.4 s have no exact float; a keyframe or callback written at the very end
// still belongs to the timeline and is reached when it ends.
class LayoutTimelineEndTest : public LayoutTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LayoutTimelineEndTest, AKeyframeAndACallbackAtTheEndAreKept) {
    // The same text is used for the keyframe time, the timeline length and the callback time, so
    // all three are parsed from identical digits.
    const std::string length = GetParam();
    Node* root = loadText(R"J({"version": 1, "root": {"class": "Node", "animations": {"t": {"rotation": [
        {"time": 0, "value": 0}, {"time": )J" +
                          length + R"J(, "value": 90}]}}},
        "timelines": [{"name": "t", "length": )J" +
                          length + R"J(, "callbacks": [{"time": )J" + length +
                          R"J(, "name": "atTheEnd"}]}], "autoPlay": "t"})J");
    ASSERT_NE(root, nullptr);
    // A keyframe or callback judged to lie beyond the end would have left a warning here.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    // For 0.7 this is 42 + 2 = 44 frames. The two extra frames make up for the cast rounding down
    // and for small errors in the added frame times.
    step(static_cast<int>(std::stof(length) * 60.0f) + 2);
    EXPECT_FLOAT_EQ(root->getRotation(), 90.0f);
    EXPECT_EQ(owner->callbacks, std::vector<std::string>{"atTheEnd"});
}

INSTANTIATE_TEST_SUITE_P(Lengths, LayoutTimelineEndTest, ::testing::Values("0.7", "0.45", "2.4", "1"),
                         testsupport::ReadableParamName());

TEST_F(LayoutTimelineTest, StoppedOrReplacedTimelinesDoNotComplete) {
    Node* root = loadText(kChainLayout);
    AnimationManager* manager = managerOf(root);
    RecordingDelegate delegate;
    manager->setDelegate(&delegate);
    manager->runAnimationsForSequenceNamed("a");
    step(15);
    // Starting b halfway through a replaces it. After 30 more frames b has finished, and a must
    // not appear in the list.
    manager->runAnimationsForSequenceNamed("b");
    step(30);
    EXPECT_EQ(delegate.completed, std::vector<std::string>{"b"});

    manager->runAnimationsForSequenceNamed("a");
    step(15);
    // Read before the stop, so the later check also catches a stop that itself moves the node. The
    // 60 frames that follow are more than a and b together would still have needed.
    const float frozen = root->getRotation();
    manager->stopAnimations();
    EXPECT_EQ(manager->getRunningSequenceName(), "");
    step(60);
    EXPECT_FLOAT_EQ(root->getRotation(), frozen);
    EXPECT_EQ(delegate.completed, std::vector<std::string>{"b"});
    manager->setDelegate(nullptr);
}

TEST_F(LayoutTimelineTest, CompletionActionRunsOnceWhenTheTimelineHasPlayed) {
    Node* root = loadText(kChainLayout);
    AnimationManager* manager = managerOf(root);
    int completions = 0;
    Node* completedOn = nullptr;
    manager->runAnimationsForSequenceNamed("a", 0.0f, CallFuncN::create([&](Node* node) {
                                               ++completions;
                                               completedOn = node;
                                           }));
    // Timeline a lasts 30 frames, so the action must not run on the twenty-ninth but on the next
    // one.
    step(29);
    EXPECT_EQ(completions, 0);
    step(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedOn, root);
    // Long enough for b to play out as well. The action belongs to the run that was started, not
    // to the timelines that follow it.
    step(120);
    EXPECT_EQ(completions, 1);
}

// The tween time is put in front of the timeline. From 20 to b's first value of 100, half of the
// 0.5 s glide gives 60. After 30 frames the rotation is 100, and b then needs its own 30 frames to
// reach 150.
TEST_F(LayoutTimelineTest, TweenGlidesFromTheCurrentValueToTheFirstKeyframe) {
    Node* root = loadText(kChainLayout);
    AnimationManager* manager = managerOf(root);
    root->setRotation(20.0f);
    int completions = 0;
    manager->runAnimationsForSequenceNamed("b", 0.5f, CallFunc::create([&] { ++completions; }));
    // Starting with a tween must not jump to the first keyframe.
    EXPECT_FLOAT_EQ(root->getRotation(), 20.0f);
    step(15);
    EXPECT_NEAR(root->getRotation(), 60.0f, 1e-3);
    step(15);
    EXPECT_NEAR(root->getRotation(), 100.0f, 1e-3);
    step(30);
    EXPECT_FLOAT_EQ(root->getRotation(), 150.0f);
    EXPECT_EQ(completions, 1);
}

// The lookup fails before anything is stopped, so a keeps running. The caller gets kNoTimeline and
// the log names the missing timeline.
TEST_F(LayoutTimelineTest, RunningAnUnknownTimelineChangesNothing) {
    Node* root = loadText(kChainLayout);
    AnimationManager* manager = managerOf(root);
    manager->runAnimationsForSequenceNamed("a");
    EXPECT_EQ(manager->runAnimationsForSequenceNamed("nope"), Timeline::kNoTimeline);
    EXPECT_EQ(manager->getRunningSequenceName(), "a");
    EXPECT_TRUE(logged("no timeline named \"nope\""));
}

// Read without load, so the root is not on the stage yet. The 30 frames before addChild do not
// count: 15 frames afterwards give 25, the value a quarter of a second into a.
TEST_F(LayoutTimelineTest, TimelinesWaitWhileTheLayoutIsNotInARunningTree) {
    Node* root = reader->readNodeGraphFromString(kChainLayout, owner, Size(10, 10));
    AnimationManager* manager = managerOf(root);
    manager->runAnimationsForSequenceNamed("a");
    step(30);
    EXPECT_FLOAT_EQ(root->getRotation(), 0.0f);
    stage->addChild(root);
    step(15);
    EXPECT_NEAR(root->getRotation(), 25.0f, 1e-3);
}

// The manager and the test both run actions on the same node. Stopping the timelines may remove
// only the manager's own, so the counter still ticks on the next frame.
TEST_F(LayoutTimelineTest, TimelineActionsLeaveTheNodesOtherActionsAlone) {
    Node* root = loadText(kChainLayout);
    int ticks = 0;
    root->runAction(CallFunc::create([&] { ++ticks; }));
    managerOf(root)->runAnimationsForSequenceNamed("a");
    managerOf(root)->stopAnimations();
    step(1);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace glanport::layouttest
