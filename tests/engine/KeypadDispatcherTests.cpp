/*
 * Checks that KeypadDispatcher treats its delegates as a stack: a key goes to the one added last,
 * and removing it exposes the one below. Recording delegates write each call to a journal, which
 * the tests compare with the expected order. Several tests change the stack from inside a
 * callback, while a key is being dispatched. Others look at reference counts and destruction to
 * see when the dispatcher holds a delegate.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/KeypadDispatcher.h"

using namespace glanport;

namespace {

using Journal = std::vector<std::string>;

// The journal is borrowed and must outlive the delegate. The optional destroyed flag is set by the
// destructor, so it has to live just as long.
class RecordingKeypad : public Ref, public KeypadDelegate {
public:
    RecordingKeypad(std::string name, Journal* journal, bool* destroyed = nullptr)
        : _name(std::move(name)), _journal(journal), _destroyed(destroyed) {}
    ~RecordingKeypad() override {
        if (_destroyed) {
            *_destroyed = true;
        }
    }

    std::function<void()> onBack;

    void keyBackClicked() override {
        // The entry is written before onBack runs, because onBack may unregister this very object.
        _journal->push_back(_name + ":back");
        if (onBack) {
            onBack();
        }
    }
    void keyMenuClicked() override { _journal->push_back(_name + ":menu"); }

private:
    std::string _name;
    Journal* _journal;
    bool* _destroyed;
};

class KeypadDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dispatcher = new KeypadDispatcher();
        setLogSink([this](LogPriority, const std::string&, const std::string& message) {
            _logLines.push_back(message);
        });
    }
    void TearDown() override {
        // Releasing the dispatcher first lets go of the delegates still registered; the fixture
        // then gives up its own references in _owned.
        _dispatcher->release();
        for (RecordingKeypad* delegate : _owned) {
            delegate->release();
        }
        AutoreleasePool::getInstance()->clear();
        // The sink captures this and must not outlast the fixture.
        setLogSink({});
    }
    // The fixture keeps the reference from new in addition to the one the dispatcher takes, so the
    // returned pointer stays valid after the delegate is removed.
    RecordingKeypad* addDelegate(const std::string& name) {
        auto* delegate = new RecordingKeypad(name, &_journal);
        _owned.push_back(delegate);
        _dispatcher->addDelegate(delegate);
        return delegate;
    }

    KeypadDispatcher* _dispatcher = nullptr;
    Journal _journal;
    std::vector<std::string> _logLines;
    std::vector<RecordingKeypad*> _owned;
};

TEST_F(KeypadDispatcherTest, EachKeyGoesOnlyToTheMostRecentlyAddedDelegate) {
    addDelegate("scene");
    addDelegate("popup");
    EXPECT_TRUE(_dispatcher->dispatchKeypadMSG(KeypadMSGType::BackClicked));
    EXPECT_TRUE(_dispatcher->dispatchKeypadMSG(KeypadMSGType::MenuClicked));
    EXPECT_EQ(_journal, (Journal{"popup:back", "popup:menu"}));
}

TEST_F(KeypadDispatcherTest, WithNoDelegateNothingHandlesTheKey) {
    EXPECT_FALSE(_dispatcher->dispatchKeypadMSG(KeypadMSGType::BackClicked));
    RecordingKeypad* only = addDelegate("only");
    _dispatcher->removeDelegate(only);
    EXPECT_FALSE(_dispatcher->dispatchKeypadMSG(KeypadMSGType::BackClicked));
    EXPECT_TRUE(_journal.empty());
}

TEST_F(KeypadDispatcherTest, RemovingTheTopHandsTheNextPressToTheOneBelow) {
    RecordingKeypad* scene = addDelegate("scene");
    RecordingKeypad* popup = addDelegate("popup");
    // The first press removes popup while its own callback is running; the second must then reach
    // scene.
    popup->onBack = [this, popup] { _dispatcher->removeDelegate(popup); };  // a popup closing on Back
    _dispatcher->dispatchKeypadMSG(KeypadMSGType::BackClicked);
    _dispatcher->dispatchKeypadMSG(KeypadMSGType::BackClicked);
    EXPECT_EQ(_journal, (Journal{"popup:back", "scene:back"}));
    EXPECT_TRUE(_dispatcher->isDelegateRegistered(scene));
    EXPECT_FALSE(_dispatcher->isDelegateRegistered(popup));
}

TEST_F(KeypadDispatcherTest, ADelegateAddedDuringAPressReceivesOnlyTheNextPress) {
    RecordingKeypad* scene = addDelegate("scene");
    // Created by hand because addDelegate would register it at once, and here that has to wait for
    // the callback.
    auto* popup = new RecordingKeypad("popup", &_journal);
    _owned.push_back(popup);
    scene->onBack = [this, popup] { _dispatcher->addDelegate(popup); };
    _dispatcher->dispatchKeypadMSG(KeypadMSGType::BackClicked);
    _dispatcher->dispatchKeypadMSG(KeypadMSGType::BackClicked);
    EXPECT_EQ(_journal, (Journal{"scene:back", "popup:back"}));
}

TEST_F(KeypadDispatcherTest, ADelegateHeldOnlyByTheDispatcherSurvivesRemovingItselfInItsCall) {
    bool destroyed = false;
    auto* popup = new RecordingKeypad("popup", &_journal, &destroyed);
    _dispatcher->addDelegate(popup);
    // From here on the dispatcher has the only reference. The popup stays out of _owned, as
    // TearDown would release it a second time.
    popup->release();
    bool aliveAfterRemoval = false;
    popup->onBack = [&] {
        _dispatcher->removeDelegate(popup);
        // Read while keyBackClicked is still running: removal must not destroy the object whose
        // method is on the call stack.
        aliveAfterRemoval = !destroyed;
    };
    EXPECT_TRUE(_dispatcher->dispatchKeypadMSG(KeypadMSGType::BackClicked));
    EXPECT_TRUE(aliveAfterRemoval);
    // The delegate must be gone once dispatching returns, before TearDown clears the autorelease
    // pool.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(_dispatcher->getDelegateCount(), 0u);
}

TEST_F(KeypadDispatcherTest, RegisteringTwiceLogsAndKeepsTheOriginalPlaceInTheStack) {
    RecordingKeypad* scene = addDelegate("scene");
    addDelegate("popup");
    // The count is compared with itself rather than a fixed number: a second registration must not
    // retain again, or one removal would leave a reference behind.
    unsigned int countWhileRegistered = scene->getReferenceCount();
    _dispatcher->addDelegate(scene);
    EXPECT_EQ(scene->getReferenceCount(), countWhileRegistered);
    EXPECT_EQ(_dispatcher->getDelegateCount(), 2u);
    ASSERT_FALSE(_logLines.empty());
    EXPECT_NE(_logLines.back().find("already registered"), std::string::npos);
    // scene lies below popup and was just added again; the key going to popup shows that it did
    // not move up.
    _dispatcher->dispatchKeypadMSG(KeypadMSGType::BackClicked);
    EXPECT_EQ(_journal, (Journal{"popup:back"}));
}

TEST_F(KeypadDispatcherTest, ReRegisteringAfterRemovalPutsTheDelegateOnTop) {
    RecordingKeypad* scene = addDelegate("scene");
    addDelegate("popup");
    // The stack goes from scene, popup to popup alone and then popup, scene, so unlike a repeated
    // add, removing first does change the place.
    _dispatcher->removeDelegate(scene);
    _dispatcher->addDelegate(scene);
    _dispatcher->dispatchKeypadMSG(KeypadMSGType::BackClicked);
    EXPECT_EQ(_journal, (Journal{"scene:back"}));
}

TEST_F(KeypadDispatcherTest, RefDelegatesAreRetainedExactlyWhileRegistered) {
    RecordingKeypad* scene = addDelegate("scene");
    // One reference from new and one held by the dispatcher; removal drops only the second.
    EXPECT_EQ(scene->getReferenceCount(), 2u);
    _dispatcher->removeAllDelegates();
    EXPECT_EQ(scene->getReferenceCount(), 1u);
    // A null delegate is ignored and takes no place in the stack.
    _dispatcher->addDelegate(nullptr);
    EXPECT_EQ(_dispatcher->getDelegateCount(), 0u);
}

}  // namespace
