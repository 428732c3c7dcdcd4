/*
 * Checks the easing curves first as plain functions of time and then as wrappers around moving,
 * scaling and sequenced actions. One table of factories and hand-worked curve values feeds both
 * the direct test and the frame-by-frame test, so a new curve needs one row to be covered by both.
 * The remaining tests look at overshoot, easing a whole sequence, reversing, cloning and bad
 * arguments. Actions run on nodes of the fixture's stage, and time passes only through runFrames,
 * so a position can be read at a known frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "tests/engine/ActionTestSupport.h"

using namespace glanport;
using glanport::testing::ActionTest;

namespace {

// Sixty of these make one second, so the frame counts below are sixtieths: 30 frames are half of a
// 1 s action.
constexpr float kFrame = 1.0f / 60.0f;

// One curve with the eased time expected at 0.25, 0.5 and 0.75 of the duration. Negative values
// and values above 1 are legal here, as the back eases leave the range on purpose.
struct EaseCase {
    const char* name;
    // Takes the inner action as an argument, so the same row can wrap a delay in one test and a
    // move in another.
    std::function<ActionEase*(ActionInterval*)> make;
    float atQuarter;
    float atHalf;
    float atThreeQuarters;
};

// Expected values worked out by hand from each curve; back eases swing by the usual 1.70158.
const std::vector<EaseCase>& easeCases() {
    // Holds factories and not finished actions: the table outlives a single test, while each
    // test's teardown clears the autorelease pool. At a quarter of the time, rate 2 gives 0.25^2 =
    // 0.0625 for EaseIn, 0.25^(1/2) = 0.5 for EaseOut and 0.5 * (2 * 0.25)^2 = 0.125 for
    // EaseInOut. EaseBackOut mirrors EaseBackIn: 1 - 0.1825903125 = 0.8174096875.
    static const std::vector<EaseCase> cases = {
        {"EaseIn rate 2", [](ActionInterval* a) { return EaseIn::create(a, 2.0f); }, 0.0625f, 0.25f, 0.5625f},
        {"EaseIn rate 3", [](ActionInterval* a) { return EaseIn::create(a, 3.0f); }, 0.015625f, 0.125f,
         0.421875f},
        {"EaseOut rate 2", [](ActionInterval* a) { return EaseOut::create(a, 2.0f); }, 0.5f, 0.70710678f,
         0.86602540f},
        {"EaseInOut rate 2", [](ActionInterval* a) { return EaseInOut::create(a, 2.0f); }, 0.125f, 0.5f,
         0.875f},
        {"EaseInOut rate 3", [](ActionInterval* a) { return EaseInOut::create(a, 3.0f); }, 0.0625f, 0.5f,
         0.9375f},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.0641365625f, -0.0876975f,
         0.1825903125f},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.8174096875f, 1.0876975f,
         1.0641365625f},
    };
    return cases;
}

}  // namespace

TEST_F(ActionTest, EveryEaseStartsAtZeroEndsAtOneAndFollowsItsCurve) {
    for (const EaseCase& c : easeCases()) {
        SCOPED_TRACE(c.name);
        // easedTime is asked directly and no frame runs, so the inner action only has to exist.
        ActionEase* ease = c.make(DelayTime::create(1.0f));
        ASSERT_NE(ease, nullptr);
        // The two ends are compared exactly, because an eased action can land on its target only
        // if the curve gives precisely 1; the points between may carry rounding.
        EXPECT_EQ(ease->easedTime(0.0f), 0.0f);
        EXPECT_EQ(ease->easedTime(1.0f), 1.0f);
        EXPECT_NEAR(ease->easedTime(0.25f), c.atQuarter, 1e-5f);
        EXPECT_NEAR(ease->easedTime(0.5f), c.atHalf, 1e-5f);
        EXPECT_NEAR(ease->easedTime(0.75f), c.atThreeQuarters, 1e-5f);
    }
}

TEST_F(ActionTest, EasedMoveFollowsTheCurveFrameByFrameAndLandsExactly) {
    for (const EaseCase& c : easeCases()) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        // 0.3 and 100.3 have no exact float form, so an end position summed up from rounded steps
        // could miss the exact comparison below.
        node->setPosition(0.3f, 10.0f);
        node->runAction(c.make(MoveTo::create(1.0f, Vec2(100.3f, 10.0f))));
        runFrames(30, kFrame);
        EXPECT_NEAR(node->getPosition().x, 0.3f + 100.0f * c.atHalf, 1e-3f);
        // Frame 59 of 60: the action must still be running, even for EaseBackOut, which has
        // already passed its target by then.
        runFrames(29, kFrame);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        runFrames(1, kFrame);
        EXPECT_EQ(node->getPosition(), Vec2(100.3f, 10.0f));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

// The delay takes 6 frames and the scaling 18, 24 in all. The loop stops at frame 23, so that the
// last frame alone has to bring the scale to exactly 1.
TEST_F(ActionTest, PopupEntranceOvershootsAndSettlesOnFullScale) {
    Node* holder = addNode();
    holder->setScale(0.0f);
    holder->runAction(
        Sequence::create(DelayTime::create(0.1f), EaseBackOut::create(ScaleTo::create(0.3f, 1.0f)), nullptr));
    float largest = 0.0f;
    for (int i = 0; i < 23; ++i) {
        runFrames(1, kFrame);
        largest = std::max(largest, holder->getScale());
    }
    // EaseBackOut peaks near 1.10 on the way from 0 to 1, so 1.05 leaves room for the peak falling
    // between two frames.
    EXPECT_GT(largest, 1.05f);
    EXPECT_EQ(holder->getNumberOfRunningActions(), 1u);
    runFrames(1, kFrame);
    EXPECT_EQ(holder->getScaleX(), 1.0f);
    EXPECT_EQ(holder->getScaleY(), 1.0f);
    EXPECT_EQ(holder->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EaseOfASequenceReshapesTheWholeSequence) {
    Node* node = addNode();
    // The ease has to bend the time of the sequence as a whole. If it eased each move by itself,
    // the first would be complete after 30 frames and x would be 10, not 5.
    node->runAction(EaseIn::create(Sequence::create(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)),
                                                    MoveBy::create(0.5f, Vec2(0.0f, 10.0f)), nullptr),
                                   2.0f));
    runFrames(30, kFrame);
    // Half the time is a quarter of the eased time: half way through the first move.
    EXPECT_NEAR(node->getPosition().x, 5.0f, 1e-3f);
    // Eased time 0.25 lies before the second move's start at 0.5, so y has not changed at all.
    EXPECT_EQ(node->getPosition().y, 0.0f);
    runFrames(30, kFrame);
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 10.0f));
}

TEST_F(ActionTest, ReversedEaseSwapsInAndOutAroundTheReversedAction) {
    // Holds actions already made, since each is used once. They stay alive through the loop
    // because the autorelease pool is not cleared before teardown.
    struct ReverseCase {
        const char* name;
        ActionEase* ease;
        std::function<bool(ActionEase*)> isExpectedKind;
    };
    const std::vector<ReverseCase> cases = {
        {"EaseIn", EaseIn::create(MoveBy::create(1.0f, Vec2(4.0f, 0.0f)), 2.0f),
         [](ActionEase* e) { return dynamic_cast<EaseOut*>(e) != nullptr; }},
        {"EaseOut", EaseOut::create(MoveBy::create(1.0f, Vec2(4.0f, 0.0f)), 2.0f),
         [](ActionEase* e) { return dynamic_cast<EaseIn*>(e) != nullptr; }},
        {"EaseInOut", EaseInOut::create(MoveBy::create(1.0f, Vec2(4.0f, 0.0f)), 2.0f),
         [](ActionEase* e) { return dynamic_cast<EaseInOut*>(e) != nullptr; }},
        {"EaseBackIn", EaseBackIn::create(MoveBy::create(1.0f, Vec2(4.0f, 0.0f))),
         [](ActionEase* e) { return dynamic_cast<EaseBackOut*>(e) != nullptr; }},
        {"EaseBackOut", EaseBackOut::create(MoveBy::create(1.0f, Vec2(4.0f, 0.0f))),
         [](ActionEase* e) { return dynamic_cast<EaseBackIn*>(e) != nullptr; }},
    };
    for (const ReverseCase& c : cases) {
        SCOPED_TRACE(c.name);
        ActionEase* reversed = c.ease->reverse();
        ASSERT_NE(reversed, nullptr);
        EXPECT_TRUE(c.isExpectedKind(reversed));
        Node* node = addNode();
        // Running both in a row shows that the inner move is reversed too, not just the curve: x
        // goes from 0 to 4 in the first second and back to 0 in the next.
        node->runAction(Sequence::create(c.ease, reversed, nullptr));
        runFrames(60, kFrame);
        EXPECT_EQ(node->getPosition(), Vec2(4.0f, 0.0f));
        runFrames(60, kFrame);
        EXPECT_EQ(node->getPosition(), Vec2::zero());
    }
    // A move to an absolute point has no reverse, so the ease around it gives null as well.
    EXPECT_EQ(EaseIn::create(MoveTo::create(1.0f, Vec2()), 2.0f)->reverse(), nullptr);
}

TEST_F(ActionTest, EaseCloneKeepsKindAndRate) {
    EaseInOut* original = EaseInOut::create(DelayTime::create(2.0f), 3.5f);
    EaseInOut* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    // The inner action must be copied along; a shared one would have two eases driving the same
    // state.
    EXPECT_NE(copy->getInnerAction(), original->getInnerAction());
    EXPECT_EQ(copy->getRate(), 3.5f);
    EXPECT_EQ(copy->getDuration(), 2.0f);
}

TEST_F(ActionTest, EaseWithoutInnerActionOrWithABadRateIsHandled) {
    EXPECT_EQ(EaseIn::create(nullptr, 2.0f), nullptr);
    EXPECT_EQ(EaseBackOut::create(nullptr), nullptr);
    EXPECT_TRUE(logged("inner action"));
    // Zero and negative rates are replaced by 1 and logged. With rate 1 the curve is a straight
    // line, t^1 = t, so 0.3 stays 0.3.
    for (float rate : {0.0f, -2.0f}) {
        EaseOut* ease = EaseOut::create(DelayTime::create(1.0f), rate);
        ASSERT_NE(ease, nullptr);
        EXPECT_EQ(ease->getRate(), 1.0f);
        EXPECT_FLOAT_EQ(ease->easedTime(0.3f), 0.3f);
    }
    EXPECT_TRUE(logged("ease rate"));
}
