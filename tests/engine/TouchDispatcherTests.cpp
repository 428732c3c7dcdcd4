/*
 * Feeds finger events, identified by id, into a TouchDispatcher and checks which delegates hear
 * them, in what order, and how long delegates and touches are kept alive. Delegates write their
 * calls into one journal owned by the fixture, so comparing a single list checks routing and order
 * together. The began phase offers a touch by priority, and the answer of a delegate decides
 * whether it gets the later phases of that finger. Hooks on the delegates add or remove delegates,
 * cancel touches or release the dispatcher from inside a dispatch, to pin down what such a change
 * does to the calls still to come.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/TouchDispatcher.h"
#include "tests/ReadableParamName.h"

using namespace glanport;

namespace {

using Journal = std::vector<std::string>;

// A delegate shaped like a layer (a Ref that is also a touch delegate) that writes every call it gets
// into a shared journal as "name:phase:id".
class RecordingDelegate : public Ref, public TouchDelegate {
public:
    // The journal is borrowed and must outlive the delegate. The flag is optional and lets a test
    // see the destruction after the object is gone.
    RecordingDelegate(std::string name, Journal* journal, bool* destroyed = nullptr)
        : _name(std::move(name)), _journal(journal), _destroyed(destroyed) {}
    // The hook runs before the flag is set and while the members still exist, so it can call back
    // into the dispatcher with this delegate's address.
    ~RecordingDelegate() override {
        if (onDestroyed) {
            onDestroyed();
        }
        if (_destroyed) {
            *_destroyed = true;
        }
    }

    // Claims each touch unless a test replaces it, so a delegate without further setup hears the
    // later phases too.
    std::function<bool(Touch*)> claims = [](Touch*) { return true; };
    std::function<void(Touch*)> onBegan;
    std::function<void(Touch*)> onMoved;
    std::function<void()> onDestroyed;

    // The claim is worked out after the hook, from a member of this object. The dispatcher
    // therefore has to keep the delegate alive until the call returns, even when the hook
    // unregisters it.
    bool touchBegan(Touch* touch, Event*) override {
        record("began", touch);
        if (onBegan) {
            onBegan(touch);
        }
        return claims(touch);
    }
    void touchMoved(Touch* touch, Event*) override {
        record("moved", touch);
        if (onMoved) {
            onMoved(touch);
        }
    }
    void touchEnded(Touch* touch, Event*) override { record("ended", touch); }
    void touchCancelled(Touch* touch, Event*) override { record("cancelled", touch); }

private:
    void record(const char* phase, Touch* touch) {
        _journal->push_back(_name + ":" + phase + ":" + std::to_string(touch->getID()));
    }

    std::string _name;
    Journal* _journal;
    bool* _destroyed;
};

// A delegate that is not reference counted, as a plain C++ object could register itself.
class PlainDelegate : public TouchDelegate {
public:
    explicit PlainDelegate(Journal* journal) : _journal(journal) {}
    bool touchBegan(Touch* touch, Event*) override {
        _journal->push_back("plain:began:" + std::to_string(touch->getID()));
        return true;
    }

private:
    Journal* _journal;
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dispatcher = new TouchDispatcher();
        setLogSink([this](LogPriority, const std::string& tag, const std::string& message) {
            _logLines.push_back(tag + ": " + message);
        });
    }
    // The dispatcher goes first and drops its references, then the fixture drops its own, which
    // destroys the delegates. The pool is emptied so that nothing autoreleased carries over into
    // the next test. The sink is detached last, so lines logged during these releases still reach
    // a living fixture.
    void TearDown() override {
        if (_dispatcher) {
            _dispatcher->release();
        }
        for (RecordingDelegate* delegate : _owned) {
            delegate->release();
        }
        AutoreleasePool::getInstance()->clear();
        setLogSink({});
    }

    // The test keeps one reference; the dispatcher adds its own while the delegate is registered.
    RecordingDelegate* makeDelegate(const std::string& name) {
        auto* delegate = new RecordingDelegate(name, &_journal);
        _owned.push_back(delegate);
        return delegate;
    }
    // The returned pointer is borrowed: the fixture releases it in TearDown, so a test must not
    // release it.
    RecordingDelegate* addDelegate(const std::string& name, int priority, bool swallows = false) {
        RecordingDelegate* delegate = makeDelegate(name);
        _dispatcher->addTargetedDelegate(delegate, priority, swallows);
        return delegate;
    }
    bool logged(const std::string& fragment) const {
        for (const std::string& line : _logLines) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Null once a test has released the dispatcher itself, which TearDown checks for.
    TouchDispatcher* _dispatcher = nullptr;
    Journal _journal;
    std::vector<std::string> _logLines;
    // Holds one reference per entry, on top of the one the dispatcher takes while the delegate is
    // registered.
    std::vector<RecordingDelegate*> _owned;
};

struct PriorityCase {
    std::vector<int> priorities;  // of delegates "0", "1", "2" ... in order of registration
    std::vector<std::string> expectedOrder;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter,
// which it would otherwise show as raw bytes.
void PrintTo(const PriorityCase& c, std::ostream* os) {
    *os << "priorities";
    for (int priority : c.priorities) {
        *os << " " << priority;
    }
}

class TouchDispatcherPriorityTest : public TouchDispatcherTest,
                                    public ::testing::WithParamInterface<PriorityCase> {};

// Delegates are named after their position in the registration order, so "2" is the third one
// registered. Nobody swallows here, so the touch reaches the whole list and the journal shows its
// order.
TEST_P(TouchDispatcherPriorityTest, LowerNumberFirstAndEqualPrioritiesInRegistrationOrder) {
    const PriorityCase& c = GetParam();
    for (size_t i = 0; i < c.priorities.size(); ++i) {
        addDelegate(std::to_string(i), c.priorities[i]);
    }
    _dispatcher->touchesBegan(7, 10, 10);
    Journal expected;
    for (const std::string& name : c.expectedOrder) {
        expected.push_back(name + ":began:7");
    }
    EXPECT_EQ(_journal, expected);
}

// With {1, -1, 1} delegate "1" comes first, then "0" and "2", which tie at 1 and keep their
// registration order. INT_MIN and INT_MAX mean that priorities must be compared and not
// subtracted, since a difference such as 5 - INT_MIN overflows an int.
INSTANTIATE_TEST_SUITE_P(Orders, TouchDispatcherPriorityTest,
                         ::testing::Values(PriorityCase{{0, 0, 0}, {"0", "1", "2"}},
                                           PriorityCase{{2, 1, 0}, {"2", "1", "0"}},
                                           PriorityCase{{1, -1, 1}, {"1", "0", "2"}},
                                           PriorityCase{{5, 5, INT_MIN}, {"2", "0", "1"}},
                                           PriorityCase{{INT_MAX, 0, 3, 0}, {"1", "3", "2", "0"}}),
                         testsupport::ReadableParamName());

TEST_F(TouchDispatcherTest, SetPriorityReordersAndEqualPrioritiesFallBackToRegistrationOrder) {
    RecordingDelegate* a = addDelegate("a", 0);
    addDelegate("b", 1);
    // Moves a from 0 to 2, behind b at 1.
    _dispatcher->setPriority(2, a);
    _dispatcher->touchesBegan(1, 0, 0);
    EXPECT_EQ(_journal, (Journal{"b:began:1", "a:began:1"}));

    _journal.clear();
    // Now both have priority 1. The tie goes to a because it was registered first, although it
    // came to this priority later than b.
    _dispatcher->setPriority(1, a);
    _dispatcher->touchesBegan(2, 0, 0);
    EXPECT_EQ(_journal, (Journal{"a:began:2", "b:began:2"}));
}

// Setting a priority must not register the delegate as a side effect, hence the check that the
// count stays at 1.
TEST_F(TouchDispatcherTest, SetPriorityOfAnUnknownDelegateLogsAndChangesNothing) {
    addDelegate("a", 0);
    RecordingDelegate* stranger = makeDelegate("stranger");
    _dispatcher->setPriority(-5, stranger);
    EXPECT_TRUE(logged("not registered"));
    EXPECT_FALSE(_dispatcher->isDelegateRegistered(stranger));
    EXPECT_EQ(_dispatcher->getDelegateCount(), 1u);
}

struct SwallowCase {
    const char* name;
    bool firstSwallows;
    bool firstClaims;
    Journal expected;  // a full began/moved/ended round of finger 1
};

void PrintTo(const SwallowCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchDispatcherSwallowTest : public TouchDispatcherTest,
                                   public ::testing::WithParamInterface<SwallowCase> {};

// The second delegate claims whatever it is offered, so its absence from the journal means that
// the touch was hidden from it.
TEST_P(TouchDispatcherSwallowTest, SwallowingClaimHidesTheTouchFromLaterDelegates) {
    const SwallowCase& c = GetParam();
    RecordingDelegate* first = addDelegate("first", 0, c.firstSwallows);
    first->claims = [&c](Touch*) { return c.firstClaims; };
    addDelegate("second", 1);
    _dispatcher->touchesBegan(1, 5, 5);
    _dispatcher->touchesMoved(1, 6, 6);
    _dispatcher->touchesEnded(1, 6, 6);
    EXPECT_EQ(_journal, c.expected) << c.name;
}

// Hiding a touch takes both flags. A swallower that refuses hears only the began phase and the
// touch passes on to the second delegate. A claimer that does not swallow shares the later phases
// with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchDispatcherSwallowTest,
    ::testing::Values(
        SwallowCase{"swallows and claims", true, true, {"first:began:1", "first:moved:1", "first:ended:1"}},
        SwallowCase{"swallows but refuses",
                    true,
                    false,
                    {"first:began:1", "second:began:1", "second:moved:1", "second:ended:1"}},
        SwallowCase{"claims without swallowing",
                    false,
                    true,
                    {"first:began:1", "second:began:1", "first:moved:1", "second:moved:1", "first:ended:1",
                     "second:ended:1"}}),
    testsupport::ReadableParamName());

// Swallowing is settled in the began phase. Here early claims the touch before the swallower gets
// it, and the new priority then puts the swallower in front. That changes the order of the ended
// calls but must not cut early off, or it would wait for an end that never comes.
TEST_F(TouchDispatcherTest, EveryClaimerHearsTheEndEvenAfterASwallowerIsMovedAheadOfIt) {
    addDelegate("early", 0);
    RecordingDelegate* swallower = addDelegate("swallower", 1, true);
    _dispatcher->touchesBegan(1, 0, 0);
    _dispatcher->setPriority(-1, swallower);
    _journal.clear();
    _dispatcher->touchesEnded(1, 0, 0);
    EXPECT_EQ(_journal, (Journal{"swallower:ended:1", "early:ended:1"}));
}

// A refusal holds for one touch only: the refuser hears nothing more of finger 1 but is asked
// again when finger 2 begins.
TEST_F(TouchDispatcherTest, OnlyClaimersReceiveMovedEndedAndCancelled) {
    RecordingDelegate* refuser = addDelegate("refuser", 0);
    refuser->claims = [](Touch*) { return false; };
    addDelegate("claimer", 1);
    _dispatcher->touchesBegan(1, 0, 0);
    _dispatcher->touchesMoved(1, 1, 1);
    _dispatcher->touchesEnded(1, 1, 1);
    _dispatcher->touchesBegan(2, 0, 0);
    _dispatcher->touchesCancelled(2, 0, 0);
    EXPECT_EQ(_journal, (Journal{"refuser:began:1", "claimer:began:1", "claimer:moved:1", "claimer:ended:1",
                                 "refuser:began:2", "claimer:began:2", "claimer:cancelled:2"}));
}

// Both delegates have the same priority and are offered both fingers, and each claims one of them.
// The touches of one call are handled in the order passed in, so the move that lists finger 2
// first reaches right before left.
TEST_F(TouchDispatcherTest, EachFingerGoesToTheDelegatesThatClaimedThatFinger) {
    RecordingDelegate* left = addDelegate("left", 0);
    left->claims = [](Touch* t) { return t->getID() == 1; };
    RecordingDelegate* right = addDelegate("right", 0);
    right->claims = [](Touch* t) { return t->getID() == 2; };

    _dispatcher->touchesBegan({{1, 10, 10}, {2, 90, 10}});
    _journal.clear();
    _dispatcher->touchesMoved({{2, 91, 11}, {1, 11, 11}});
    _dispatcher->touchesEnded(1, 11, 11);
    // Lifting finger 1 must leave finger 2 active and still tied to its claimer.
    EXPECT_EQ(_dispatcher->getActiveTouchCount(), 1u);
    _dispatcher->touchesMoved(2, 92, 12);
    _dispatcher->touchesEnded(2, 92, 12);
    EXPECT_EQ(_journal,
              (Journal{"right:moved:2", "left:moved:1", "left:ended:1", "right:moved:2", "right:ended:2"}));
    EXPECT_EQ(_dispatcher->getActiveTouchCount(), 0u);
}

TEST_F(TouchDispatcherTest, AFingerIdThatBeginsAgainCancelsTheStaleTouchFirst) {
    addDelegate("a", 0);
    _dispatcher->touchesBegan(3, 0, 0);
    Touch* stale = _dispatcher->getActiveTouch(3);
    // Keeps the old touch alive for the checks below. Without this reference the new touch could
    // be created at the same address, and comparing the pointers would prove nothing.
    stale->retain();
    _dispatcher->touchesBegan(3, 50, 50);
    // The claimer is told that the first touch was cancelled before it hears of the second, so it
    // does not see two begins in a row for one finger.
    EXPECT_EQ(_journal, (Journal{"a:began:3", "a:cancelled:3", "a:began:3"}));
    Touch* fresh = _dispatcher->getActiveTouch(3);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, stale);
    EXPECT_EQ(fresh->getStartLocationInView(), Vec2(50, 50));
    EXPECT_EQ(stale->getReferenceCount(), 1u) << "the dispatcher must have let go of the stale touch";
    EXPECT_EQ(_dispatcher->getActiveTouchCount(), 1u);
    stale->release();
}

// None of the three phases creates a touch for an unknown finger, and only the log shows that the
// events came in.
TEST_F(TouchDispatcherTest, EventsForAFingerThatIsNotDownAreIgnoredWithADebugLine) {
    addDelegate("a", 0);
    _dispatcher->touchesMoved(9, 1, 1);
    _dispatcher->touchesEnded(9, 1, 1);
    _dispatcher->touchesCancelled(9, 1, 1);
    EXPECT_TRUE(_journal.empty());
    EXPECT_TRUE(logged("touch 9 is not active"));
    EXPECT_EQ(_dispatcher->getActiveTouchCount(), 0u);
}

// The delegate takes a reference to the touch in the began phase. Once the touch has ended, a
// count of 1 means that this reference is the last one and the dispatcher has dropped its own.
TEST_F(TouchDispatcherTest, EndedTouchesAreReleased) {
    RecordingDelegate* a = addDelegate("a", 0);
    Touch* kept = nullptr;
    a->onBegan = [&kept](Touch* t) {
        kept = t;
        kept->retain();
    };
    _dispatcher->touchesBegan(1, 0, 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(_dispatcher->getActiveTouch(1), kept);
    _dispatcher->touchesEnded(1, 0, 0);
    EXPECT_EQ(_dispatcher->getActiveTouch(1), nullptr);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
}

// The hook removes the delegate, yet touchBegan still returns true afterwards. That late claim
// must not count, since the delegate is no longer registered, and the removal must not make the
// walk skip the next one.
TEST_F(TouchDispatcherTest, ADelegateRemovingItselfInBeganGetsNoLaterPhasesAndOthersStillGetTheTouch) {
    RecordingDelegate* self = addDelegate("self", 0);
    self->onBegan = [this, self](Touch*) { _dispatcher->removeDelegate(self); };
    addDelegate("next", 1);
    _dispatcher->touchesBegan(1, 0, 0);
    _dispatcher->touchesMoved(1, 1, 1);
    _dispatcher->touchesEnded(1, 1, 1);
    EXPECT_EQ(_journal, (Journal{"self:began:1", "next:began:1", "next:moved:1", "next:ended:1"}));
    EXPECT_FALSE(_dispatcher->isDelegateRegistered(self));
}

// The victim has claimed the finger, so it would be next in line for the moved phase, but it is
// removed before its turn. The last delegate must still be reached past the gap.
TEST_F(TouchDispatcherTest, ADelegateRemovedByAnEarlierOneIsNotCalledLaterInTheSameDispatch) {
    RecordingDelegate* remover = addDelegate("remover", 0);
    RecordingDelegate* victim = addDelegate("victim", 1);
    addDelegate("last", 2);
    remover->onMoved = [this, victim](Touch*) { _dispatcher->removeDelegate(victim); };
    _dispatcher->touchesBegan(1, 0, 0);
    _journal.clear();
    _dispatcher->touchesMoved(1, 1, 1);
    _dispatcher->touchesEnded(1, 1, 1);
    EXPECT_EQ(_journal, (Journal{"remover:moved:1", "last:moved:1", "remover:ended:1", "last:ended:1"}));
}

// The removed delegate sits before the one being called, so the rest of the list moves up while
// the walk is under way. The later delegate must still be called exactly once for the move, and
// early gets no ended call although it had claimed the touch.
TEST_F(TouchDispatcherTest, RemovingAnEarlierDelegateMidDispatchStopsItsLaterPhases) {
    RecordingDelegate* early = addDelegate("early", 0);
    RecordingDelegate* late = addDelegate("late", 1);
    late->onMoved = [this, early](Touch*) { _dispatcher->removeDelegate(early); };
    _dispatcher->touchesBegan(1, 0, 0);
    _journal.clear();
    _dispatcher->touchesMoved(1, 1, 1);
    _dispatcher->touchesEnded(1, 1, 1);
    EXPECT_EQ(_journal, (Journal{"early:moved:1", "late:moved:1", "late:ended:1"}));
}

// The second delegate is cut off in the same began phase, before it has been offered the touch at
// all.
TEST_F(TouchDispatcherTest, RemoveAllDelegatesMidDispatchStopsTheRestOfTheDispatch) {
    RecordingDelegate* first = addDelegate("first", 0);
    addDelegate("second", 1);
    first->onBegan = [this](Touch*) { _dispatcher->removeAllDelegates(); };
    _dispatcher->touchesBegan(1, 0, 0);
    EXPECT_EQ(_journal, (Journal{"first:began:1"}));
    EXPECT_EQ(_dispatcher->getDelegateCount(), 0u);
}

TEST_F(TouchDispatcherTest, ADelegateWhoseLastReferenceIsTheDispatcherSurvivesRemovingItselfMidCall) {
    bool destroyed = false;
    // The count goes from 1 to 2 with the registration and back to 1 with the release below, so
    // the dispatcher's reference is the last one when the hook removes the delegate. The object
    // must still outlast its running call, because touchBegan reads a member after the hook.
    auto* self = new RecordingDelegate("self", &_journal, &destroyed);
    _dispatcher->addTargetedDelegate(self, 0, false);
    self->release();  // now only the dispatcher holds it
    bool aliveAfterRemoval = false;
    self->onBegan = [&](Touch*) {
        _dispatcher->removeDelegate(self);
        aliveAfterRemoval = !destroyed;
    };
    // Like a layer, it unregisters once more on its way out; that must find the dispatcher consistent.
    self->onDestroyed = [this, self] { _dispatcher->removeDelegate(self); };
    _dispatcher->touchesBegan(1, 0, 0);
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(destroyed) << "released once the dispatch let go of it";
    // The finger is still down but has no claimer left, so its end must reach nobody, least of all
    // the destroyed delegate.
    _dispatcher->touchesEnded(1, 0, 0);
    EXPECT_EQ(_journal, (Journal{"self:began:1"}));
}

// This delegate is not a Ref, so the dispatcher cannot keep it alive by retaining it. Once it is
// removed the pointer may dangle at once, and the rest of the dispatch must not use it even though
// its turn was still to come.
TEST_F(TouchDispatcherTest, APlainDelegateRemovedAndDestroyedMidDispatchIsNeverCalled) {
    RecordingDelegate* killer = addDelegate("killer", 0);
    auto* plain = new PlainDelegate(&_journal);
    _dispatcher->addTargetedDelegate(plain, 1, false);
    // Captures the pointer by reference, so the null set here shows in the last check that the
    // hook ran.
    killer->onBegan = [this, &plain](Touch*) {
        _dispatcher->removeDelegate(plain);
        delete plain;
        plain = nullptr;
    };
    _dispatcher->touchesBegan(1, 0, 0);
    EXPECT_EQ(_journal, (Journal{"killer:began:1"}));
    EXPECT_EQ(plain, nullptr);
}

// The addition waits for the next call and not just for the next touch: finger 2 arrives in the
// same call as finger 1 and is not offered to the new delegate. For finger 3 it is registered, and
// its priority of -1 puts it ahead of the adder.
TEST_F(TouchDispatcherTest, ADelegateAddedDuringADispatchIsServedFromTheNextCallOn) {
    RecordingDelegate* adder = addDelegate("adder", 0);
    RecordingDelegate* added = makeDelegate("added");
    adder->onBegan = [this, added](Touch*) {
        // The hook runs for each of the three fingers, so without this check it would register the
        // delegate again.
        if (!_dispatcher->isDelegateRegistered(added)) {
            _dispatcher->addTargetedDelegate(added, -1, false);
        }
    };
    _dispatcher->touchesBegan({{1, 0, 0}, {2, 0, 0}});  // one call: the addition waits for the next
    _dispatcher->touchesBegan(3, 0, 0);
    EXPECT_EQ(_journal, (Journal{"adder:began:1", "adder:began:2", "added:began:3", "adder:began:3"}));
    _journal.clear();
    _dispatcher->touchesEnded({{1, 0, 0}, {3, 0, 0}});
    EXPECT_EQ(_journal, (Journal{"adder:ended:1", "added:ended:3", "adder:ended:3"}))
        << "the late delegate never claimed finger 1";
}

// The second registration asks for priority 0 and no swallowing, and neither is taken over. With
// priority 0 delegate a would come before b, but it stays behind at 5. The reference count must
// not grow either, since a single removal would then leave one reference over.
TEST_F(TouchDispatcherTest, RegisteringTwiceLogsAndKeepsTheFirstRegistration) {
    RecordingDelegate* a = addDelegate("a", 5, true);
    addDelegate("b", 3);
    unsigned int countWhileRegistered = a->getReferenceCount();
    _dispatcher->addTargetedDelegate(a, 0, false);
    EXPECT_TRUE(logged("already registered"));
    EXPECT_EQ(_dispatcher->getDelegateCount(), 2u);
    EXPECT_EQ(a->getReferenceCount(), countWhileRegistered);
    _dispatcher->touchesBegan(1, 0, 0);
    EXPECT_EQ(_journal, (Journal{"b:began:1", "a:began:1"})) << "priority 5 kept";
}

TEST_F(TouchDispatcherTest, NullDelegateIsRejectedWithALogLine) {
    _dispatcher->addTargetedDelegate(nullptr, 0, false);
    EXPECT_TRUE(logged("null delegate"));
    EXPECT_EQ(_dispatcher->getDelegateCount(), 0u);
    // Removing null or giving it a priority only has to return.
    _dispatcher->removeDelegate(nullptr);
    _dispatcher->setPriority(1, nullptr);
}

// The count goes 1, 2, 1, 2, 1. Removing one delegate and removing the whole list must each give
// back exactly the one reference taken by the registration.
TEST_F(TouchDispatcherTest, RefDelegatesAreRetainedExactlyWhileRegistered) {
    RecordingDelegate* a = makeDelegate("a");
    EXPECT_EQ(a->getReferenceCount(), 1u);
    _dispatcher->addTargetedDelegate(a, 0, false);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    _dispatcher->removeDelegate(a);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    _dispatcher->addTargetedDelegate(a, 0, false);
    _dispatcher->removeAllDelegates();
    EXPECT_EQ(a->getReferenceCount(), 1u);
}

// Finger 1 lifts while dispatching is off. The delegate is not told, but the touch is dropped, so
// it does not stay active for good. Finger 2, which begins in that time, is not tracked at all,
// and finger 4 is served normally once dispatching is on again.
TEST_F(TouchDispatcherTest, DispatchOffDropsEventsButStillForgetsFingersThatLift) {
    addDelegate("a", 0);
    _dispatcher->touchesBegan(1, 0, 0);
    _dispatcher->setDispatchEvents(false);
    EXPECT_FALSE(_dispatcher->isDispatchEvents());
    _dispatcher->touchesMoved(1, 1, 1);
    _dispatcher->touchesEnded(1, 1, 1);
    _dispatcher->touchesBegan(2, 0, 0);
    EXPECT_EQ(_dispatcher->getActiveTouchCount(), 0u);
    _dispatcher->setDispatchEvents(true);
    _dispatcher->touchesBegan(4, 0, 0);
    EXPECT_EQ(_journal, (Journal{"a:began:1", "a:began:4"}));
}

// The cancel arrives before the first delegate has returned its claim, so there is no claimer to
// notify. The claim it returns afterwards belongs to a touch that is already gone and must not
// bring it back, which is why the later end adds nothing to the journal.
TEST_F(TouchDispatcherTest, AFingerEndedFromInsideItsOwnBeganReachesNoFurtherDelegates) {
    RecordingDelegate* first = addDelegate("first", 0);
    addDelegate("second", 1);
    first->onBegan = [this](Touch* t) { _dispatcher->touchesCancelled(t->getID(), 0, 0); };
    _dispatcher->touchesBegan(1, 0, 0);
    EXPECT_EQ(_journal, (Journal{"first:began:1"})) << "not yet claimed, so no one is told of the cancel";
    EXPECT_EQ(_dispatcher->getActiveTouchCount(), 0u);
    _dispatcher->touchesEnded(1, 0, 0);
    EXPECT_EQ(_journal.size(), 1u);
}

// The hook drops the last reference to the dispatcher while its own method is running. The object
// has to last until that dispatch is over, so the second delegate is still called, and only then
// are the delegates released.
TEST_F(TouchDispatcherTest, ADispatcherReleasedByItsOwnDelegateFinishesTheDispatchSafely) {
    RecordingDelegate* first = addDelegate("first", 0);
    addDelegate("second", 1);
    first->onBegan = [this](Touch*) {
        _dispatcher->release();
        // Tells TearDown that there is no dispatcher left to release.
        _dispatcher = nullptr;
    };
    TouchDispatcher* dispatcher = _dispatcher;
    dispatcher->touchesBegan(1, 0, 0);
    EXPECT_EQ(_journal, (Journal{"first:began:1", "second:began:1"}));
    EXPECT_EQ(first->getReferenceCount(), 1u) << "the destroyed dispatcher released its delegates";
}

}  // namespace
