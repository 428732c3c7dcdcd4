/*
 * Pins down how actions behave when time is stepped by hand: end values, the frame on which
 * something happens, and who holds an action at what moment. Nodes from the fixture's stage are
 * given actions, runFrames advances the manager, and the tests then read node properties, recorded
 * calls and the number of running actions. Many compare floats exactly, because an action must set
 * its end value and not merely come near it. Later tests change the manager from inside a
 * call-back, destroy nodes while their actions run, and check reversing and cloning. The repeat
 * actions share one table-driven test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/actions/ActionTween.h"
#include "engine/actions/ActionTweenDelegate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TargetedAction.h"
#include "tests/ReadableParamName.h"
#include "tests/engine/ActionTestSupport.h"

using namespace glanport;
using glanport::testing::ActionTest;

namespace {

// A 1 s action ends on frame 60 of this length and a 0.1 s delay on frame 6, which the expected
// frame numbers rely on.
constexpr float kFrame = 1.0f / 60.0f;

// Appends its name to a shared record; the action tests' selector target.
class Recorder : public Ref {
public:
    // Only borrows the record, so the vector has to outlive every call made through this object.
    explicit Recorder(std::vector<std::string>* record) : _record(record) {}
    void plain() { _record->push_back("plain"); }
    // Writes down whether an argument arrived at all, so a call-back run with a null node shows up
    // as a different entry.
    void withNode(Node* node) { _record->push_back(node ? "node" : "no node"); }
    void withObject(Ref* object) { _record->push_back(object ? "object" : "no object"); }

private:
    std::vector<std::string>* _record;
};

// A tween passes its values to its target through the delegate interface, so the target must be a
// node and a delegate at once.
class TweenNode : public Node, public ActionTweenDelegate {
public:
    // Keeps every value and not just the latest, so a test can count the calls as well as read the
    // last one.
    void updateTweenAction(float value, const std::string& key) override { values[key].push_back(value); }
    std::map<std::string, std::vector<float>> values;
};

// One row of the end-value test: prepare sets the start state of a fresh node, make builds the
// action, and expectEnd checks the node after the last frame.
struct EndValueCase {
    const char* name;
    std::function<void(Node*)> prepare;
    std::function<FiniteTimeAction*()> make;
    std::function<void(Node*)> expectEnd;
};

}  // namespace

// --- interval actions at exact frame boundaries --------------------------------------------------------

TEST_F(ActionTest, IntervalActionsReachTheirEndValuesExactlyOnTheLastFrame) {
    // Most numbers here, such as 0.1, 0.7 and 1.7, have no exact float form, so a result gathered
    // from 60 small steps would differ in the last bits. Relative actions are expected at start
    // plus or times the amount, written as the same float arithmetic.
    const std::vector<EndValueCase> cases = {
        {"MoveTo", [](Node* n) { n->setPosition(0.1f, 0.7f); },
         [] { return MoveTo::create(1.0f, Vec2(0.3f, 123.456f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.3f, 123.456f)); }},
        {"MoveBy", [](Node* n) { n->setPosition(0.1f, 5.0f); },
         [] { return MoveBy::create(1.0f, Vec2(0.2f, -7.3f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f + 0.2f, 5.0f + -7.3f)); }},
        {"ScaleTo uniform", [](Node* n) { n->setScale(0.3f); }, [] { return ScaleTo::create(1.0f, 1.7f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 1.7f);
             EXPECT_EQ(n->getScaleY(), 1.7f);
         }},
        {"ScaleTo x/y", [](Node*) {}, [] { return ScaleTo::create(1.0f, 2.0f, 0.1f); },
         [](Node* n) {
             // The node starts at its default scale, and the two axes go to different ends, so
             // swapped or shared factors would show.
             EXPECT_EQ(n->getScaleX(), 2.0f);
             EXPECT_EQ(n->getScaleY(), 0.1f);
         }},
        {"ScaleBy", [](Node* n) { n->setScale(0.5f); }, [] { return ScaleBy::create(1.0f, 3.0f, 0.3f); },
         [](Node* n) {
             // The factor multiplies the start scale: 0.5 * 3 = 1.5 across and 0.5 * 0.3 = 0.15
             // down.
             EXPECT_EQ(n->getScaleX(), 0.5f * 3.0f);
             EXPECT_EQ(n->getScaleY(), 0.5f * 0.3f);
         }},
        {"FadeTo", [](Node* n) { n->setOpacity(10); }, [] { return FadeTo::create(1.0f, 200); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 200); }},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1.0f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", [](Node*) {}, [] { return FadeOut::create(1.0f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
    };
    for (const EndValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        c.prepare(node);
        node->runAction(c.make());
        // One frame short of the full second: the action must still count as running here and be
        // gone after the next frame.
        runFrames(59, kFrame);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "finished a frame early";
        runFrames(1, kFrame);
        c.expectEnd(node);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "not removed when done";
    }
}

TEST_F(ActionTest, FrameTimesThatSumToAHairUnderTheDurationStillEndOnTime) {
    // Three float frames of 0.1 s add up to slightly less than 0.3f.
    Node* node = addNode();
    // A list of frames and not a flag, so a second call or a call on the wrong frame fails the
    // comparison.
    std::vector<int> calledAt;
    node->runAction(MoveTo::create(0.3f, Vec2(3.0f, 0.0f)));
    // The second delay starts from the moment the first one ends. If the tiny shortfall of the
    // first three frames were carried on, the sequence would not be over on frame 6.
    node->runAction(Sequence::create(DelayTime::create(0.3f),
                                     CallFunc::create([&] { calledAt.push_back(frame); }),
                                     DelayTime::create(0.3f), nullptr));
    runFrames(3, 0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(3.0f, 0.0f));
    EXPECT_EQ(calledAt, (std::vector<int>{3}));
    // The move is finished and removed; the one still running is the sequence, now in its second
    // delay.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(3, 0.1f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, MoveByIsHalfwayAtHalfTime) {
    Node* node = addNode();
    node->setPosition(10.0f, 20.0f);
    node->runAction(MoveBy::create(1.0f, Vec2(100.0f, -40.0f)));
    runFrames(30, kFrame);
    // Half of (100, -40) is (50, -20), which added to the start (10, 20) gives (60, 0).
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(60.0f, 0.0f), 1e-3f));
}

TEST_F(ActionTest, FadeRoundsToTheNearestOpacity) {
    Node* node = addNode();
    node->setOpacity(0);
    node->runAction(FadeTo::create(1.0f, 255));
    // A single frame of half the duration puts the fade at 255 * 0.5; cutting off the fraction
    // would leave 127.
    runFrames(1, 0.5f);
    EXPECT_EQ(node->getOpacity(), 128);  // 127.5 rounds up
}

TEST_F(ActionTest, ZeroDurationIntervalJumpsToItsEndOnTheFirstStep) {
    Node* node = addNode();
    node->runAction(MoveTo::create(0.0f, Vec2(5.0f, 6.0f)));
    node->runAction(ScaleTo::create(0.0f, 2.0f));
    // With a step of 0 s on a duration of 0 s, elapsed time over duration would be 0 / 0, so the
    // end must be reached without relying on that quotient.
    runFrames(1, 0.0f);
    EXPECT_EQ(node->getPosition(), Vec2(5.0f, 6.0f));
    EXPECT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, NegativeDurationIsLoggedAndTakenAsZero) {
    // A bad duration still gives a usable action, which callers can run without a null check; the
    // log tells of the mistake.
    MoveTo* move = MoveTo::create(-1.0f, Vec2(1.0f, 1.0f));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->getDuration(), 0.0f);
    EXPECT_TRUE(logged("duration"));
}

// --- sequences --------------------------------------------------------------------------------------

TEST_F(ActionTest, SequenceRunsEveryInstantActionOnceWhenOneFrameSpansThemAll) {
    Node* node = addNode();
    std::string calls;
    // The letter is captured by value, as the parameter is gone by the time the action runs; the
    // string is captured by reference and outlives the frames.
    auto call = [&calls](char c) { return CallFunc::create([&calls, c] { calls += c; }); };
    node->runAction(Sequence::create(call('a'), DelayTime::create(0.1f), call('b'), DelayTime::create(0.1f),
                                     call('c'), nullptr));
    // The whole sequence lasts 0.2 s, so one frame of 1 s jumps over all of it. Each call must
    // still happen, in order and once.
    runFrames(1, 1.0f);
    EXPECT_EQ(calls, "abc");
    // More frames after the end show that nothing is called a second time.
    runFrames(3, 1.0f);
    EXPECT_EQ(calls, "abc");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceRunsInstantActionsOnTheFrameTheirTimeIsReached) {
    Node* node = addNode();
    // Keeps the latest frame for each letter, so a repeated call would overwrite the right number
    // with a later one.
    std::map<char, int> calledAt;
    auto call = [&](char c) { return CallFunc::create([&, c] { calledAt[c] = frame; }); };
    node->runAction(Sequence::create(
        {call('a'), DelayTime::create(0.1f), call('b'), call('c'), DelayTime::create(0.1f), call('d')}));
    // 0.1 s is 6 frames: a runs on frame 1, b and c together on frame 6, and d on frame 12. The
    // 13th frame would reveal a late or repeated call.
    runFrames(13, kFrame);
    EXPECT_EQ(calledAt, (std::map<char, int>{{'a', 1}, {'b', 6}, {'c', 6}, {'d', 12}}));
}

TEST_F(ActionTest, SequenceOfMovesEndsExactlyEvenInOneBigFrame) {
    // The step sizes range from many frames per move to one frame that is longer than the whole
    // sequence.
    for (float dt : {kFrame, 0.3f, 10.0f}) {
        SCOPED_TRACE(dt);
        Node* node = addNode();
        node->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(0.1f, 0.2f)),
                                         MoveBy::create(0.5f, Vec2(0.7f, 0.3f)), nullptr));
        // Rounds 1 / dt and adds one frame, which covers the 1 s sequence each time: 61 frames of
        // 1/60 s, 4 of 0.3 s and 1 of 10 s.
        runFrames(static_cast<int>(1.0f / dt + 0.5f) + 1, dt);
        // The relative move has to start where the absolute one ends, even if both happen in one
        // frame. Were the first not finished before the second took its start, the sum would be
        // off.
        EXPECT_EQ(node->getPosition(), Vec2(0.1f + 0.7f, 0.2f + 0.3f));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, SequenceFromAVectorAndFromTwoActionsBehaveAlike) {
    Node* a = addNode();
    Node* b = addNode();
    std::vector<FiniteTimeAction*> list = {MoveBy::create(0.5f, Vec2(1.0f, 0.0f)),
                                           MoveBy::create(0.5f, Vec2(0.0f, 1.0f))};
    a->runAction(Sequence::create(list));
    b->runAction(Sequence::createWithTwoActions(MoveBy::create(0.5f, Vec2(1.0f, 0.0f)),
                                                MoveBy::create(0.5f, Vec2(0.0f, 1.0f))));
    // Exactly at the border between the two moves: the first is complete and the second has not
    // yet shifted y.
    runFrames(30, kFrame);
    EXPECT_EQ(a->getPosition(), Vec2(1.0f, 0.0f));
    EXPECT_EQ(b->getPosition(), Vec2(1.0f, 0.0f));
    runFrames(30, kFrame);
    EXPECT_EQ(a->getPosition(), Vec2(1.0f, 1.0f));
    EXPECT_EQ(b->getPosition(), Vec2(1.0f, 1.0f));
}

TEST_F(ActionTest, SequenceSkipsANullInTheMiddleAndRefusesAnEmptyList) {
    std::string calls;
    // The null in the middle carries the action type and is dropped with a log entry, while the
    // plain nullptr at the end closes the list. Stopping at the first null would lose the second
    // call.
    Sequence* sequence =
        Sequence::create(CallFunc::create([&] { calls += 'a'; }), static_cast<FiniteTimeAction*>(nullptr),
                         CallFunc::create([&] { calls += 'b'; }), nullptr);
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->getActions().size(), 2u);
    EXPECT_TRUE(logged("null action"));
    addNode()->runAction(sequence);
    runFrames(1, kFrame);
    EXPECT_EQ(calls, "ab");

    // Nothing is left to run once the nulls are gone, so the result is null and not an empty
    // sequence.
    EXPECT_EQ(Sequence::create(static_cast<FiniteTimeAction*>(nullptr), nullptr), nullptr);
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
}

// --- spawns -----------------------------------------------------------------------------------------

TEST_F(ActionTest, SpawnRunsActionsOfDifferentDurationsSideBySide) {
    Node* node = addNode();
    node->setOpacity(0);
    int calls = 0;
    // Three lengths side by side: the call is instant, the move takes 30 frames and the fade 60.
    node->runAction(Spawn::create(MoveTo::create(0.5f, Vec2(50.0f, 0.0f)), FadeTo::create(1.0f, 200),
                                  CallFunc::create([&] { ++calls; }), nullptr));
    runFrames(1, kFrame);
    EXPECT_EQ(calls, 1);
    runFrames(29, kFrame);
    EXPECT_EQ(node->getPosition(), Vec2(50.0f, 0.0f));
    // Half of the way from 0 to 200; the margin of 1 allows for float time rounded to a whole
    // opacity.
    EXPECT_NEAR(node->getOpacity(), 100, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(30, kFrame);
    EXPECT_EQ(node->getOpacity(), 200);
    // The call was over on frame 1 and must not run again while the spawn goes on for the fade.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestAction) {
    // The longest stands in the middle, so taking the first or the last duration would fail.
    Spawn* spawn = Spawn::create({DelayTime::create(0.2f), DelayTime::create(0.7f), DelayTime::create(0.4f)});
    ASSERT_NE(spawn, nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.7f);
}

// --- repeats ----------------------------------------------------------------------------------------

// What a repeat has done after some frames: calls of its counter, the node's x, the actions still running.
// A field left at its "unchecked" value is not compared.
struct RepeatPhase {
    int frames;
    float dt;
    // The counter is not reset between phases, so this is the total since the test began.
    int calls = -1;
    // NAN marks "unchecked" because 0 and negative numbers are possible positions. It does not
    // equal even itself, so the test asks isnan.
    float x = NAN;
    int running = -1;
    // Runs the case's action on the node once more before these frames (the same action object).
    bool startAgain = false;
    // How far x may be from the expected value (0: exactly).
    float tolerance = 0.0f;
};

// A repeat to build and the phases to play on it, in order and on the same node. The counter
// passed to make belongs to the test body and lives as long as the actions run.
struct RepeatCase {
    const char* name;
    std::function<Action*(int* calls)> make;
    std::vector<RepeatPhase> phases;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes, so it must stay in the same namespace as RepeatCase.
void PrintTo(const RepeatCase& repeat, std::ostream* out) {
    *out << repeat.name;
}

// The call comes before the wait, so the counter goes up at the start of a repetition: after n
// full repetitions it stands at n, and n + 1 once the next has begun.
Sequence* callThenWait(int* calls, float seconds) {
    return Sequence::create(CallFunc::create([calls] { ++*calls; }), DelayTime::create(seconds), nullptr);
}

// Joins the stage and frame stepping of ActionTest with a table row, as TEST_P needs both in one
// fixture.
class RepeatTable : public ActionTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatTable, PlaysEveryRepetitionEachTimeItIsStarted) {
    int calls = 0;
    Action* action = GetParam().make(&calls);
    ASSERT_NE(action, nullptr);
    // The manager lets go of an action when it is done, but a later phase may start the same
    // object again, so the test holds its own reference until the end.
    action->retain();
    Node* node = addNode();
    node->runAction(action);
    for (size_t i = 0; i < GetParam().phases.size(); ++i) {
        const RepeatPhase& phase = GetParam().phases[i];
        SCOPED_TRACE("phase " + std::to_string(i));
        if (phase.startAgain) {
            // The earlier run has to be over by now, since an action that is still running is
            // refused.
            node->runAction(action);
        }
        runFrames(phase.frames, phase.dt);
        if (phase.calls >= 0) {
            EXPECT_EQ(calls, phase.calls);
        }
        if (!std::isnan(phase.x)) {
            EXPECT_NEAR(node->getPosition().x, phase.x, phase.tolerance);
        }
        if (phase.running >= 0) {
            EXPECT_EQ(node->getNumberOfRunningActions(), static_cast<unsigned>(phase.running));
        }
    }
    action->release();
}

// Phase values stand in field order: frames, dt, calls, x, running, startAgain, tolerance. In the
// second row, three frames of 0.25 s make 0.75 s, one and a half moves of 10, so x is 15. Four
// more reach 1.75 s, still running, and the eighth ends the fourth move at x = 40. An instant
// action inside RepeatForever runs once per frame, however long the frame, as it has no duration
// to use the time up.
const RepeatCase kRepeatCases[] = {
    {"instant actions once per repetition in one big frame",
     [](int* calls) { return Repeat::create(callThenWait(calls, 0.25f), 3); },
     {{1, 1.0f, 3}, {2, 1.0f, 3, NAN, 0}}},
    {"a repeated move adds up exactly and counts its frames",
     [](int*) { return Repeat::create(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)), 4); },
     {{3, 0.25f, -1, 15.0f}, {4, 0.25f, -1, NAN, 1}, {1, 0.25f, -1, 40.0f, 0}}},
    {"an instant action the given number of times at once",
     [](int* calls) { return Repeat::create(CallFunc::create([calls] { ++*calls; }), 5); },
     {{1, kFrame, 5}}},
    {"forever runs every repetition a frame spans and never ends",
     [](int* calls) {
         // The first frame of 1 s holds four repetitions of 0.25 s. Six short frames add only 0.1
         // s, so the count stays at 4; nine more complete the next 0.25 s and make it 5.
         return RepeatForever::create(
             Sequence::create(DelayTime::create(0.25f), CallFunc::create([calls] { ++*calls; }), nullptr));
     },
     {{1, 1.0f, 4}, {6, kFrame, 4}, {9, kFrame, 5, NAN, 1}}},
    {"forever of an instant action once per frame",
     [](int* calls) { return RepeatForever::create(CallFunc::create([calls] { ++*calls; })); },
     {{3, 5.0f, 3}}},
    {"forever of a move keeps going smoothly",
     [](int*) { return RepeatForever::create(MoveBy::create(1.0f, Vec2(6.0f, 0.0f))); },
     {{150, kFrame, -1, 15.0f, -1, false, 1e-3f}}},
    // Started again by its parent: each start plays all the repetitions, not what was left of them.
    {"a repeat inside forever",
     [](int* calls) {
         // An outer round lasts 15 frames. In 40 frames rounds start at 0, 0.25 and 0.5 s, each
         // with two calls: 3 * 2 = 6. A repeat that kept its old count would add nothing after the
         // first round.
         return RepeatForever::create(Sequence::create(
             Repeat::create(CallFunc::create([calls] { ++*calls; }), 2), DelayTime::create(0.25f), nullptr));
     },
     {{40, kFrame, 6}}},
    {"a repeat inside a repeat",
     [](int* calls) {
         // Each outer round takes 2 * 0.1 + 0.1 = 0.3 s, so three take 0.9 s, or 54 frames. After
         // 60 everything is over, with 3 * 2 = 6 calls.
         return Repeat::create(
             Sequence::create(Repeat::create(callThenWait(calls, 0.1f), 2), DelayTime::create(0.1f), nullptr),
             3);
     },
     {{60, kFrame, 6, NAN, 0}}},
    {"a repeat run a second time",
     [](int* calls) { return Repeat::create(callThenWait(calls, 0.1f), 3); },
     {{30, kFrame, 3, NAN, 0}, {30, kFrame, 6, NAN, 0, true}}},
};

// Runs the test body once for each row with a new fixture, so counters, nodes and log lines do not
// carry over from one case to the next.
INSTANTIATE_TEST_SUITE_P(Repeats, RepeatTable, ::testing::ValuesIn(kRepeatCases),
                         testsupport::ReadableParamName());

// --- instant node actions -----------------------------------------------------------------------------

TEST_F(ActionTest, HideAndShowSwitchVisibilityAtTheirTime) {
    Node* node = addNode();
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.5f), Show::create(), nullptr));
    // Hide is instant and acts on frame 1; Show waits for the 0.5 s delay and acts on frame 30,
    // the last of the 29 that follow.
    runFrames(1, kFrame);
    EXPECT_FALSE(node->isVisible());
    runFrames(29, kFrame);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, RemoveSelfWithCleanupTakesTheNodeOutAndStopsItsOtherActions) {
    Node* node = addNode();
    // Removal drops the stage's reference, so the test keeps one of its own to be able to look at
    // the node afterwards.
    node->retain();
    int later = 0;
    // The bystander: a long move that the cleanup has to stop although it is not part of the
    // removing sequence.
    node->runAction(MoveBy::create(10.0f, Vec2(100.0f, 0.0f)));
    // The call after RemoveSelf must be cut off, since the cleanup also stops the very sequence
    // that is being stepped.
    node->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(),
                                     CallFunc::create([&] { ++later; }), nullptr));
    runFrames(30, kFrame);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(stage->getChildrenCount(), 0u);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Ten more frames must leave the position alone; a move still registered would carry it on.
    const Vec2 stopped = node->getPosition();
    runFrames(10, kFrame);
    EXPECT_EQ(node->getPosition(), stopped);
    node->release();
}

TEST_F(ActionTest, RemoveSelfWithoutCleanupKeepsTheNodesActions) {
    Node* node = addNode();
    node->retain();
    node->runAction(MoveBy::create(10.0f, Vec2(100.0f, 0.0f)));
    // With false the node leaves its parent but its actions stay registered, so the one counted
    // below is the 10 s move.
    node->runAction(RemoveSelf::create(false));
    runFrames(1, kFrame);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->release();
}

TEST_F(ActionTest, RemoveSelfOfANodeOnlyItsParentHeldDestroysItSafely) {
    Node* node = addNode();
    int later = 0;
    // Two actions on one node both remove it, one from a spawn and one from a sequence. The first
    // to run destroys the node while its actions are being stepped, and no call that follows may
    // happen.
    node->runAction(Spawn::create(RemoveSelf::create(), CallFunc::create([&] { ++later; }), nullptr));
    node->runAction(Sequence::create(RemoveSelf::create(), CallFunc::create([&] { ++later; }), nullptr));
    AutoreleasePool::getInstance()->clear();  // the stage is now the node's only owner
    // After the first frame the node pointer is dangling, so the checks below use only the stage
    // and the counter.
    runFrames(3, kFrame);
    EXPECT_EQ(stage->getChildrenCount(), 0u);
    EXPECT_EQ(later, 0);
}

// --- call-backs ---------------------------------------------------------------------------------------

TEST_F(ActionTest, CallBacksOfEveryFormRunWithTheirArguments) {
    std::vector<std::string> record;
    // Made with new and not autoreleased, so the test owns one reference and has to give it back
    // at the end.
    auto* recorder = new Recorder(&record);
    auto* object = new Recorder(&record);
    Node* node = addNode();
    Node* seen = nullptr;
    // Call-backs by selector and by lambda, with no argument, with the node and with an object.
    // All are instant, so a single frame runs the whole chain and the record shows their order.
    node->runAction(Sequence::create(
        CallFunc::create(recorder, callfunc_selector(Recorder::plain)),
        CallFuncN::create(recorder, callfuncN_selector(Recorder::withNode)),
        CallFuncO::create(recorder, callfuncO_selector(Recorder::withObject), object),
        CallFunc::create([&] { record.push_back("lambda"); }), CallFuncN::create([&](Node* n) {
            seen = n;
            record.push_back("lambda node");
        }),
        nullptr));
    runFrames(1, kFrame);
    EXPECT_EQ(record, (std::vector<std::string>{"plain", "node", "object", "lambda", "lambda node"}));
    // The lambda must be given the node that runs the action, not merely some non-null node.
    EXPECT_EQ(seen, node);
    recorder->release();
    object->release();
}

TEST_F(ActionTest, CallBackActionsRetainTheirSelectorTargetAndObject) {
    std::vector<std::string> record;
    auto* recorder = new Recorder(&record);
    auto* object = new Recorder(&record);
    CallFuncO* call = CallFuncO::create(recorder, callfuncO_selector(Recorder::withObject), object);
    call->retain();
    // One reference is the test's and one the action's, for the target as well as for the object.
    EXPECT_EQ(recorder->getReferenceCount(), 2u);
    EXPECT_EQ(object->getReferenceCount(), 2u);
    // From here on the action alone keeps both recorders alive; without its references the call
    // below would work on freed memory.
    recorder->release();
    object->release();
    call->execute();
    EXPECT_EQ(record, (std::vector<std::string>{"object"}));
    call->release();
    // The pool holds the action's last reference. Clearing it here lets the action and both
    // recorders go while the record still exists.
    AutoreleasePool::getInstance()->clear();
}

TEST_F(ActionTest, CallBackWithoutTargetOrFunctionIsRefused) {
    EXPECT_EQ(CallFunc::create(nullptr, callfunc_selector(Recorder::plain)), nullptr);
    // An empty std::function would throw when called, so it is turned down at creation and not in
    // the middle of a frame.
    EXPECT_EQ(CallFunc::create(std::function<void()>()), nullptr);
    EXPECT_EQ(CallFuncN::create(std::function<void(Node*)>()), nullptr);
    EXPECT_TRUE(logged("CallFunc"));
}

// --- targeted actions and tweens ----------------------------------------------------------------------

TEST_F(ActionTest, TargetedActionDrivesAnotherNodeInStepWithTheSequence) {
    Node* runner = addNode();
    Node* other = addNode();
    runner->runAction(Sequence::create(DelayTime::create(0.5f),
                                       TargetedAction::create(other, MoveTo::create(0.5f, Vec2(8.0f, 9.0f))),
                                       nullptr));
    // 45 frames are 0.75 s: the 0.5 s delay has passed and the move is halfway, at (4, 4.5). The
    // runner, which owns the sequence, must not move itself.
    runFrames(45, kFrame);
    EXPECT_TRUE(other->getPosition().fuzzyEquals(Vec2(4.0f, 4.5f), 1e-3f));
    EXPECT_EQ(runner->getPosition(), Vec2::zero());
    runFrames(15, kFrame);
    EXPECT_EQ(other->getPosition(), Vec2(8.0f, 9.0f));
    EXPECT_EQ(runner->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TweenHandsTheKeyedValueToTheDelegateFromStartToEnd) {
    auto* node = new TweenNode();
    // Made with new, so init has to be called by hand before the node is used.
    node->init();
    stage->addChild(node);
    // The stage holds the node now; giving up the test's reference leaves the stage as its owner
    // until teardown.
    node->release();
    node->runAction(ActionTween::create(1.0f, "zoomScale", 0.5f, 2.0f));
    runFrames(30, kFrame);
    // One value per frame and none on starting. This is an ASSERT because back() on an empty
    // vector would be undefined.
    ASSERT_EQ(node->values["zoomScale"].size(), 30u);
    // Halfway from 0.5 to 2.0 is 0.5 + 1.5 * 0.5 = 1.25.
    EXPECT_NEAR(node->values["zoomScale"].back(), 1.25f, 1e-4f);
    runFrames(30, kFrame);
    EXPECT_EQ(node->values["zoomScale"].back(), 2.0f);
    EXPECT_EQ(node->values.size(), 1u);

    // The reverse swaps the two ends and runs from 2.0 down to 0.5, so the last value handed over
    // is the original start.
    node->runAction(ActionTween::create(1.0f, "zoomScale", 0.5f, 2.0f)->reverse());
    runFrames(60, kFrame);
    EXPECT_EQ(node->values["zoomScale"].back(), 0.5f);
}

TEST_F(ActionTest, TweenOnANodeThatIsNoDelegateIsLoggedAndHarmless) {
    Node* node = addNode();
    node->runAction(ActionTween::create(0.5f, "width", 0.0f, 1.0f));
    // The complaint comes when the action is started, before any frame has run.
    EXPECT_TRUE(logged("no tween delegate"));
    // The tween lasts 30 frames; 40 show that it still runs out and is removed although nobody
    // takes its values.
    runFrames(40, kFrame);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// --- the action manager -------------------------------------------------------------------------------

TEST_F(ActionTest, ActionsOfANodeRunInOrderOfAddition) {
    Node* node = addNode();
    std::string calls;
    // Wrapped in a std::string because looping over the bare literal would also visit its closing
    // zero character.
    for (char c : std::string("xyz")) {
        node->runAction(CallFunc::create([&calls, c] { calls += c; }));
    }
    runFrames(1, kFrame);
    EXPECT_EQ(calls, "xyz");
}

TEST_F(ActionTest, StoppingAllActionsFromACallBackEndsTheFrameForThatNode) {
    Node* node = addNode();
    std::string calls;
    // Stopping everything from inside a step must end the rest of this sequence and also the
    // node's other action, which was due in the same frame.
    node->runAction(Sequence::create(CallFunc::create([&] {
                                         calls += 'a';
                                         node->stopAllActions();
                                     }),
                                     CallFunc::create([&] { calls += 'b'; }), nullptr));
    node->runAction(CallFunc::create([&] { calls += 'c'; }));
    // The second frame catches an action that was only postponed and not stopped.
    runFrames(2, kFrame);
    EXPECT_EQ(calls, "a");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StoppingTheRunningActionFromItsOwnCallBackIsSafe) {
    Node* node = addNode();
    std::string calls;
    // Declared before the lambda, which captures it by reference: runAction returns the pointer
    // only after the call-back is built, and the call-back reads it when the first frame runs.
    Action* sequence = nullptr;
    sequence = node->runAction(Sequence::create(CallFunc::create([&] {
                                                    calls += 'a';
                                                    node->stopAction(sequence);
                                                }),
                                                CallFunc::create([&] { calls += 'b'; }), nullptr));
    node->runAction(CallFunc::create([&] { calls += 'c'; }));
    runFrames(2, kFrame);
    // Only the sequence was stopped, so b is lost, while the node's next action still has its turn
    // in that frame.
    EXPECT_EQ(calls, "ac");
}

TEST_F(ActionTest, CallBackMayStopAnotherNodesActionsAndTheWholeManager) {
    Node* first = addNode();
    Node* second = addNode();
    int secondCalls = 0;
    // The first node got its action first and is stepped first, so its call-back can still cancel
    // what the second would do later in the same frame.
    first->runAction(CallFunc::create([&] { second->stopAllActions(); }));
    second->runAction(CallFunc::create([&] { ++secondCalls; }));
    runFrames(1, kFrame);
    EXPECT_EQ(secondCalls, 0);

    // Empties the manager while it is in the middle of its own update, which must not go on to
    // actions that are no longer there.
    first->runAction(CallFunc::create([] { manager()->removeAllActions(); }));
    second->runAction(CallFunc::create([&] { ++secondCalls; }));
    runFrames(1, kFrame);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionAddedDuringAFrameFirstStepsOnTheNextFrame) {
    Node* node = addNode();
    std::vector<int> laterAt;
    node->runAction(
        CallFunc::create([&] { node->runAction(CallFunc::create([&] { laterAt.push_back(frame); })); }));
    runFrames(1, kFrame);
    // The inner action was added during frame 1. It must wait for frame 2, or an action that adds
    // another could keep a single frame going without end.
    EXPECT_TRUE(laterAt.empty());
    runFrames(1, kFrame);
    EXPECT_EQ(laterAt, (std::vector<int>{2}));
}

TEST_F(ActionTest, PausedTargetDoesNotAdvance) {
    // A node outside the stage is not running, so its actions are held but do not advance.
    Node* offStage = Node::create();
    offStage->runAction(MoveBy::create(1.0f, Vec2(10.0f, 0.0f)));
    runFrames(30, kFrame);
    EXPECT_EQ(offStage->getPosition(), Vec2::zero());
    stage->addChild(offStage);
    runFrames(30, kFrame);
    // Only the 30 frames since joining the stage count: 0.5 s of a 1 s move by 10 gives 5.
    EXPECT_FLOAT_EQ(offStage->getPosition().x, 5.0f);
    offStage->pauseSchedulerAndActions();
    EXPECT_TRUE(manager()->isTargetPaused(offStage));
    runFrames(30, kFrame);
    EXPECT_FLOAT_EQ(offStage->getPosition().x, 5.0f);
    offStage->resumeSchedulerAndActions();
    runFrames(30, kFrame);
    // 90 frames have passed since the node joined the stage but 30 of them while it was paused,
    // which leaves the 60 the move needs.
    EXPECT_EQ(offStage->getPosition(), Vec2(10.0f, 0.0f));
}

TEST_F(ActionTest, TagsFindAndRemoveActions) {
    Node* node = addNode();
    Action* move = MoveBy::create(1.0f, Vec2(1.0f, 0.0f));
    move->setTag(7);
    node->runAction(move);
    // A second action without this tag, which has to survive the removal by tag below.
    node->runAction(DelayTime::create(1.0f));
    EXPECT_EQ(node->getActionByTag(7), move);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Asking for the invalid tag is refused and logged, even though the node still has a running
    // action.
    EXPECT_EQ(manager()->getActionByTag(Action::kInvalidTag, node), nullptr);
    EXPECT_TRUE(logged("invalid tag"));
}

TEST_F(ActionTest, ManagerHoldsARunningActionAndLetsGoWhenItIsDone) {
    Node* node = addNode();
    Action* move = MoveBy::create(0.5f, Vec2(1.0f, 0.0f));
    move->retain();
    node->runAction(move);
    // Drops the pool's references, so that the count below is exactly the test's and the
    // manager's.
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(move->getReferenceCount(), 2u);
    runFrames(30, kFrame);
    EXPECT_EQ(move->getReferenceCount(), 1u);
    // A finished action must not keep pointing at its node, which may be destroyed before the
    // action is.
    EXPECT_EQ(move->getTarget(), nullptr);
    move->release();
}

TEST_F(ActionTest, RunningTheSameActionTwiceIsRefusedButAFinishedOneMayRunAgain) {
    Node* node = addNode();
    Action* move = MoveBy::create(0.5f, Vec2(1.0f, 0.0f));
    node->runAction(move);
    // Refused and logged. Registered twice, the same object would be stepped twice in each frame.
    node->runAction(move);
    EXPECT_TRUE(logged("already running"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Taken while the action still runs, because the manager lets go of it when it finishes and
    // the test wants to start it again.
    move->retain();
    runFrames(30, kFrame);
    node->runAction(move);
    runFrames(30, kFrame);
    // Each run moves by 1 from wherever the node then stands, so two runs end at 2.
    EXPECT_EQ(node->getPosition(), Vec2(2.0f, 0.0f));
    move->release();
}

TEST_F(ActionTest, DestroyedNodeTakesItsActionsAlong) {
    Node* node = Node::create();
    node->retain();
    node->runAction(MoveBy::create(1.0f, Vec2(1.0f, 0.0f)));
    // The action is registered although the node is off the stage and therefore paused, so there
    // is an entry that has to disappear with the node.
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 1u);
    node->release();
    // The pool has the last reference left by Node::create, so the node is destroyed here and not
    // at the release above.
    AutoreleasePool::getInstance()->clear();
    // Only the address is used from here on: the entry must be gone, or the next frames would step a
    // move on freed memory (which the sanitizer build reports).
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 0u);
    runFrames(2, kFrame);
}

// --- clone and reverse --------------------------------------------------------------------------------

TEST_F(ActionTest, ReversedSequenceOfRelativeActionsReturnsToTheStart) {
    Node* node = addNode();
    node->setPosition(3.0f, 4.0f);
    node->setScale(2.0f);
    Sequence* there = Sequence::create(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)), ScaleBy::create(0.5f, 2.0f),
                                       MoveBy::create(0.5f, Vec2(0.0f, 5.0f)), nullptr);
    // The forward part takes three times 0.5 s, or 90 frames, and its reverse as many. The reverse
    // undoes the steps in opposite order, with the scaling by 2 undone by a scaling by one half.
    node->runAction(Sequence::create(there, there->reverse(), nullptr));
    runFrames(90, kFrame);
    // From (3, 4) by (10, 0) and (0, 5) to (13, 9), while the scale doubles from 2 to 4.
    EXPECT_EQ(node->getPosition(), Vec2(13.0f, 9.0f));
    EXPECT_EQ(node->getScale(), 4.0f);
    runFrames(90, kFrame);
    EXPECT_EQ(node->getPosition(), Vec2(3.0f, 4.0f));
    EXPECT_EQ(node->getScale(), 2.0f);
}

TEST_F(ActionTest, ReverseOfAbsoluteActionsIsNullAndLogged) {
    // An action with an absolute end does not say where it started, so there is nothing to reverse
    // to.
    EXPECT_EQ(MoveTo::create(1.0f, Vec2())->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1.0f, 2.0f)->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1.0f, 3)->reverse(), nullptr);
    // One child that cannot be reversed makes the whole sequence irreversible, even though the
    // delay beside it could be.
    EXPECT_EQ(Sequence::create(DelayTime::create(1.0f), MoveTo::create(1.0f, Vec2()), nullptr)->reverse(),
              nullptr);
    // Undoing a scale by 0 would need the factor 1 / 0, so this relative action is refused as
    // well.
    EXPECT_EQ(ScaleBy::create(1.0f, 0.0f)->reverse(), nullptr);
    EXPECT_TRUE(logged("cannot be reversed"));
}

TEST_F(ActionTest, ReverseOfFadesAndVisibilitySwapsThem) {
    // reverse() returns a base type, so the casts check which class was really made.
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1.0f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1.0f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Show*>(Hide::create()->reverse()), nullptr);
}

TEST_F(ActionTest, CloneRunsIndependentlyOfItsOriginal) {
    Node* a = addNode();
    Node* b = addNode();
    int calls = 0;
    Repeat* original = Repeat::create(Sequence::create(MoveBy::create(0.25f, Vec2(1.0f, 0.0f)),
                                                       CallFunc::create([&] { ++calls; }), nullptr),
                                      2);
    a->runAction(original);
    runFrames(15, kFrame);
    // Cloned when the original has finished one of its two repetitions. The copy has to start from
    // nothing and play both.
    b->runAction(original->clone());
    // The original needs 15 more frames and the clone 30, so both are done by now.
    runFrames(30, kFrame);
    EXPECT_EQ(a->getPosition(), Vec2(2.0f, 0.0f));
    EXPECT_EQ(b->getPosition(), Vec2(2.0f, 0.0f));
    // Two calls from each action: the copied lambda still refers to the same counter.
    EXPECT_EQ(calls, 4);
}
