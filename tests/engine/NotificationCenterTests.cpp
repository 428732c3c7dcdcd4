/*
 * Drives the one shared notification centre and checks who gets called, in what order and with
 * which object. Observers append a short entry per call to a journal owned by the fixture, so a
 * missing, extra or misplaced call shows up in a single comparison. Tests that change
 * registrations in the middle of a post do so through a hook on the observer. The centre outlives
 * each test, so the fixture empties it before and after every one and captures its log lines in
 * between.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "tests/ReadableParamName.h"

using namespace glanport;

namespace {

using Journal = std::vector<std::string>;

// Carries the starting reference of a new Ref, so it is given back with release() and not deleted.
// The journal is borrowed and has to outlive the calls.
class Observer : public Ref {
public:
    Observer(std::string name, Journal* journal) : _name(std::move(name)), _journal(journal) {}

    // Optional; it runs after the journal entry is written, so a hook that removes its own
    // observer still leaves a trace of the call.
    std::function<void(Ref*)> onNotified;

    void notified(Ref* object) {
        _journal->push_back(_name + (object ? ":object" : ":null"));
        if (onNotified) {
            onNotified(object);
        }
    }
    // A second selector with its own journal suffix, which lets a test tell which of two
    // registrations was kept.
    void other(Ref*) { _journal->push_back(_name + ":other"); }

private:
    std::string _name;
    Journal* _journal;
};

class Payload : public Ref {};

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The centre is a singleton, so registrations left by an earlier test in the same process
        // would otherwise receive this test's posts.
        center()->resetForTests();
        setLogSink([this](LogPriority, const std::string&, const std::string& message) {
            _logLines.push_back(message);
        });
    }
    void TearDown() override {
        center()->resetForTests();
        // The installed sink captures this, so it must be replaced before the fixture is
        // destroyed.
        setLogSink({});
    }
    static NotificationCenter* center() { return NotificationCenter::getInstance(); }
    // The returned pointer is borrowed. The deleter calls release() to drop the creation
    // reference, and it runs when the fixture's members are destroyed, after TearDown has already
    // emptied the centre.
    Observer* observer(const std::string& name) {
        _observers.emplace_back(new Observer(name, &_journal), [](Observer* o) { o->release(); });
        return _observers.back().get();
    }
    // A null sender registers without a filter; any other sender limits the calls to posts of that
    // object.
    void observe(Observer* o, const std::string& name, Ref* sender = nullptr) {
        center()->addObserver(o, callfuncO_selector(Observer::notified), name, sender);
    }

    Journal _journal;
    std::vector<std::string> _logLines;
    std::vector<std::unique_ptr<Observer, void (*)(Observer*)>> _observers;
};

TEST_F(NotificationCenterTest, ObserversOfTheNameAreCalledInRegistrationOrder) {
    Observer* a = observer("a");
    Observer* b = observer("b");
    Observer* c = observer("c");
    // Registered in the order b, a although created as a, b, so an order based on creation or name
    // would fail. The third observer listens to another name and must stay out of the journal.
    observe(b, "come_to_background");
    observe(a, "come_to_background");
    observe(c, "come_to_foreground");
    center()->postNotification("come_to_background");
    EXPECT_EQ(_journal, (Journal{"b:null", "a:null"}));
}

struct FilterCase {
    const char* name;
    bool filterOnPayload;  // else no filter
    // Used as an index into the posted array of the test, so it must stay within 0 to 2.
    int posted;            // 0 nothing, 1 the payload, 2 another object
    Journal expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class NotificationFilterTest : public NotificationCenterTest,
                               public ::testing::WithParamInterface<FilterCase> {};

TEST_P(NotificationFilterTest, ASenderFilterAdmitsOnlyPostsOfThatObject) {
    const FilterCase& c = GetParam();
    Payload payload;
    Payload another;
    // For "filter, another object" the registration holds &payload while index 2 posts &another,
    // so the journal stays empty. With a filter set, a post without an object is no match either.
    observe(observer("o"), "event", c.filterOnPayload ? &payload : nullptr);
    Ref* posted[] = {nullptr, &payload, &another};
    center()->postNotification("event", posted[c.posted]);
    EXPECT_EQ(_journal, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Filters, NotificationFilterTest,
                         ::testing::Values(FilterCase{"no filter, no object", false, 0, {"o:null"}},
                                           FilterCase{"no filter, an object", false, 1, {"o:object"}},
                                           FilterCase{"filter, its object", true, 1, {"o:object"}},
                                           FilterCase{"filter, another object", true, 2, {}},
                                           FilterCase{"filter, no object", true, 0, {}}),
                         testsupport::ReadableParamName());

TEST_F(NotificationCenterTest, TheObserverReceivesThePostedObjectItself) {
    Payload payload;
    Ref* received = nullptr;
    Observer* o = observer("o");
    // The journal only tells null from non-null, so the hook keeps the pointer itself to compare
    // identity.
    o->onNotified = [&received](Ref* object) { received = object; };
    observe(o, "event");
    center()->postNotification("event", &payload);
    EXPECT_EQ(received, &payload);
}

struct RemovalCase {
    const char* name;
    // Called by observer "a" during the post; it receives the centre and observers a, b, c.
    std::function<void(NotificationCenter*, Observer*, Observer*, Observer*)> duringPost;
    // The second journal shows what remains registered, the first how the running post reacted to
    // the removal.
    Journal expectedFirstPost;
    Journal expectedSecondPost;
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class NotificationRemovalTest : public NotificationCenterTest,
                                public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(NotificationRemovalTest, RemovalDuringAPostTakesEffectAtOnce) {
    const RemovalCase& c = GetParam();
    Observer* a = observer("a");
    Observer* b = observer("b");
    Observer* z = observer("z");
    observe(z, "event");  // registered before a: already called when a acts
    observe(a, "event");
    observe(b, "event");
    // The hook runs in both posts, but the removal may happen only in the first, so that the
    // second post shows nothing but its lasting effect.
    bool acted = false;
    a->onNotified = [&](Ref*) {
        if (!acted) {
            acted = true;
            // The last argument is z, the observer registered first.
            c.duringPost(center(), a, b, z);
        }
    };
    center()->postNotification("event");
    EXPECT_EQ(_journal, c.expectedFirstPost);
    _journal.clear();
    center()->postNotification("event");
    EXPECT_EQ(_journal, c.expectedSecondPost);
}

// Registration order is z, a, b. When a removes b, b has not had its turn, so both posts give z,
// a. When a removes z, z was already called, so it appears in the first journal and is gone from
// the second.
INSTANTIATE_TEST_SUITE_P(Removals, NotificationRemovalTest,
                         ::testing::Values(RemovalCase{"itself",
                                                       [](NotificationCenter* nc, Observer* a, Observer*,
                                                          Observer*) { nc->removeObserver(a, "event"); },
                                                       {"z:null", "a:null", "b:null"},
                                                       {"z:null", "b:null"}},
                                           RemovalCase{"a later observer",
                                                       [](NotificationCenter* nc, Observer*, Observer* b,
                                                          Observer*) { nc->removeObserver(b, "event"); },
                                                       {"z:null", "a:null"},
                                                       {"z:null", "a:null"}},
                                           RemovalCase{"an earlier observer",
                                                       [](NotificationCenter* nc, Observer*, Observer*,
                                                          Observer* z) { nc->removeAllObservers(z); },
                                                       {"z:null", "a:null", "b:null"},
                                                       {"a:null", "b:null"}},
                                           RemovalCase{"everyone",
                                                       [](NotificationCenter* nc, Observer* a, Observer* b,
                                                          Observer* z) {
                                                           // The running observer goes first, then one still
                                                           // waiting, then one already called. The post must
                                                           // cope with losing its whole list and end after a.
                                                           nc->removeAllObservers(a);
                                                           nc->removeAllObservers(b);
                                                           nc->removeAllObservers(z);
                                                       },
                                                       {"z:null", "a:null"},
                                                       {}}),
                         testsupport::ReadableParamName());

TEST_F(NotificationCenterTest, AnObserverAddedDuringAPostIsFirstCalledByTheNextPost) {
    Observer* a = observer("a");
    Observer* late = observer("late");
    // The second post runs this hook again. By then late is registered, and the repeated
    // registration is ignored, so it is called once and not twice.
    a->onNotified = [&](Ref*) { observe(late, "event"); };
    observe(a, "event");
    center()->postNotification("event");
    EXPECT_EQ(_journal, (Journal{"a:null"}));
    _journal.clear();
    center()->postNotification("event");
    EXPECT_EQ(_journal, (Journal{"a:null", "late:null"}));
}

TEST_F(NotificationCenterTest, ADuplicateRegistrationIsIgnoredWithALogLine) {
    Observer* a = observer("a");
    observe(a, "event");
    // Same target, name and sender but another selector. The selector is not part of what makes a
    // registration a duplicate, so the count stays at 1.
    center()->addObserver(a, callfuncO_selector(Observer::other), "event", nullptr);
    EXPECT_EQ(center()->getObserverCount(), 1u);
    ASSERT_FALSE(_logLines.empty());
    EXPECT_NE(_logLines.back().find("already observes"), std::string::npos);
    center()->postNotification("event");
    EXPECT_EQ(_journal, (Journal{"a:null"})) << "the first selector stays";
}

TEST_F(NotificationCenterTest, RemoveObserverRemovesOnlyThatNameAndRemoveAllCountsWhatItRemoved) {
    Observer* a = observer("a");
    Observer* b = observer("b");
    observe(a, "one");
    observe(a, "two");
    observe(a, "three");
    observe(b, "one");
    center()->removeObserver(a, "two");
    EXPECT_FALSE(center()->isObserved(a, "two"));
    EXPECT_TRUE(center()->isObserved(a, "one"));
    // Of the three names, "two" is already gone, so two registrations are left to remove; a
    // repeated call finds none and returns 0.
    EXPECT_EQ(center()->removeAllObservers(a), 2);
    EXPECT_EQ(center()->removeAllObservers(a), 0);
    // Both observers listened to "one", so the single entry proves that removing a left b's
    // registration alone.
    center()->postNotification("one");
    EXPECT_EQ(_journal, (Journal{"b:null"}));
}

TEST_F(NotificationCenterTest, NullTargetOrSelectorIsRejectedAndUnknownNamesPostToNobody) {
    center()->addObserver(nullptr, callfuncO_selector(Observer::notified), "event", nullptr);
    center()->addObserver(observer("a"), nullptr, "event", nullptr);
    EXPECT_EQ(center()->getObserverCount(), 0u);
    // One line per rejected registration. This is checked before the calls below, so anything they
    // might log does not count.
    EXPECT_EQ(_logLines.size(), 2u);
    center()->postNotification("nobody_listens");
    // A null target is accepted here and changes nothing.
    center()->removeObserver(nullptr, "event");
    EXPECT_TRUE(_journal.empty());
}

TEST_F(NotificationCenterTest, ATargetWhoseLastReferenceGoesDuringItsCallStaysAliveUntilTheCallReturns) {
    // An observer that removes itself and lets go of its own last reference (a scene leaving the tree).
    struct Leaving : Observer {
        using Observer::Observer;
        // Writes through the pointer, so it has to be set before the last release.
        ~Leaving() override { *destroyed = true; }
        bool* destroyed = nullptr;
    };
    bool destroyed = false;
    bool aliveAtEndOfCall = false;
    // Created directly and not through observer(), because the fixture would hold on to the
    // reference that the hook has to give up.
    auto* leaving = new Leaving("leaving", &_journal);
    leaving->destroyed = &destroyed;
    leaving->onNotified = [&](Ref*) {
        center()->removeAllObservers(leaving);
        // Drops the creation reference while the object's own onNotified is still running. Without
        // a reference held for the duration of the call, this would destroy the function and its
        // captures under the running code.
        leaving->release();
        aliveAtEndOfCall = !destroyed;
    };
    observe(leaving, "event");
    center()->postNotification("event");
    EXPECT_TRUE(aliveAtEndOfCall);
    // Once the post has returned, nothing may keep the target alive any longer.
    EXPECT_TRUE(destroyed);
}

}  // namespace
