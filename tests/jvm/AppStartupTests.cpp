/*
 * Drives the installed start-up hooks as the Java host would and checks what pause, resume, frames
 * and key presses do to the engine's director. The fixture replaces the engine clock with a
 * counter moved by hand, installs the hooks, and registers a per-frame callback that records the
 * time steps. Pause, resume and keys go in through static Java calls, while frames are drawn by
 * calling the hook object directly. The director, scheduler and clock source are shared by the
 * process, so tear-down undoes what a test left in them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/app/AppController.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Ref.h"
#include "engine/base/RetainPtr.h"
#include "engine/base/Scheduler.h"
#include "engine/input/KeypadDelegate.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "entry/AppStartup.h"
#include "entry/EngineEventHooks.h"
#include "tests/jvm/harness/HostTest.h"

using glanport::Clock;
using glanport::Director;

namespace {

constexpr const char* kRenderer = "wimblet/GlanportRenderer";
constexpr int kBackKey = 4;
constexpr int kEnterKey = 66;

// Something the scheduler can call every frame.
class FrameTarget : public glanport::Ref {};

// Counts the Back presses it is given.
class BackCounter : public glanport::KeypadDelegate {
public:
    void keyBackClicked() override { ++presses; }
    int presses = 0;
};

// Hears one notification and writes down, each time, whether the frame loop was running then.
class NotificationLog : public glanport::Ref {
public:
    explicit NotificationLog(std::string name) : _name(std::move(name)) {
        // Registration uses this object's address and _name; the destructor passes the same pair,
        // so the name is kept as a member.
        glanport::NotificationCenter::getInstance()->addObserver(
            this, callfuncO_selector(NotificationLog::heard), _name, nullptr);
    }
    ~NotificationLog() override { glanport::NotificationCenter::getInstance()->removeObserver(this, _name); }
    void heard(glanport::Ref*) {
        // The loop state is sampled inside the callback because a check made after the pause or
        // resume returned could not tell whether the notification came before or after the loop
        // changed.
        loopStates.push_back(Director::getInstance()->isAnimating() ? "running" : "stopped");
    }

    std::vector<std::string> loopStates;

private:
    std::string _name;
};

// The hooks exactly as the library installs them at load, driven as the renderer's natives drive them.
class AppStartupTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The lambda captures the fixture, so TearDown has to return to the system clock before
        // the fixture is destroyed.
        Clock::setSource([this] { return _nowMicroseconds; });
        AppStartup::install();
        Director::getInstance()->getScheduler()->scheduleUpdate(
            &_frameTarget, 0, false, [this](float dt) { _frameTimes.push_back(dt); });
    }
    void TearDown() override {
        Director::getInstance()->getScheduler()->unscheduleUpdate(&_frameTarget);
        // A test may end while paused; restarting the loop keeps that state from reaching the next
        // test.
        Director::getInstance()->startAnimation();
        Clock::useSystemClock();
        HostTest::TearDown();
    }

    static void pauseThroughTheHost() { jvmtest::host::callStaticVoid(kRenderer, "onPause", "()V", {}); }
    static void resumeThroughTheHost() { jvmtest::host::callStaticVoid(kRenderer, "onResume", "()V", {}); }
    static bool keyDownThroughTheHost(int keyCode) {
        jvalue arg;
        arg.i = keyCode;
        return jvmtest::host::callStaticBoolean(kRenderer, "onKeyDown", "(I)Z", {arg});
    }

    void frameAfter(double seconds) {
        // The cast drops the fraction: a step of 1.0 / 60 moves the clock by 16666 microseconds.
        _nowMicroseconds += static_cast<int64_t>(seconds * 1e6);
        EngineEventHooks::it().drawFrame();
    }

    int64_t _nowMicroseconds = 1'000'000'000;
    FrameTarget _frameTarget;
    std::vector<float> _frameTimes;
};

}  // namespace

TEST_F(AppStartupTest, TheFirstFrameAfterResumeHasANormalTimeStepHoweverLongThePause) {
    frameAfter(0);
    frameAfter(1.0 / 60);
    pauseThroughTheHost();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    // One hour in microseconds is 3,600,000,000, more than a 32-bit int holds, hence the LL.
    _nowMicroseconds += 3600LL * 1'000'000;
    resumeThroughTheHost();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    // Steps recorded before the pause are dropped, so index 0 below is the first frame after the
    // resume.
    _frameTimes.clear();

    frameAfter(1.0 / 60);
    frameAfter(1.0 / 60);

    ASSERT_EQ(_frameTimes.size(), 2u);
    // A step that included the pause would be about 3600 seconds, so a loose upper bound is enough
    // to tell; the second frame is the one held to 1/60.
    EXPECT_LT(_frameTimes[0], 0.1f) << "the pause reached the first frame's time step";
    EXPECT_NEAR(_frameTimes[1], 1.0f / 60, 1e-4);
}

TEST_F(AppStartupTest, BackFromTheHostReachesTheFrontmostKeyHandlerAndOtherKeysAreNotUsed) {
    EXPECT_FALSE(keyDownThroughTheHost(kBackKey)) << "Back was used with nothing to take it";
    BackCounter beneath;
    BackCounter front;
    glanport::KeypadDispatcher* keys = Director::getInstance()->getKeypadDispatcher();
    keys->addDelegate(&beneath);
    // The delegate added last is the frontmost one, so the single Back press is expected here and
    // not at beneath.
    keys->addDelegate(&front);

    EXPECT_TRUE(keyDownThroughTheHost(kBackKey));
    EXPECT_FALSE(keyDownThroughTheHost(kEnterKey));

    // Both counters are locals, so they leave the dispatcher before they go out of scope.
    keys->removeDelegate(&front);
    keys->removeDelegate(&beneath);
    EXPECT_EQ(front.presses, 1);
    EXPECT_EQ(beneath.presses, 0);
}

// The host's pause and resume reach the app's own steps too: it tells its screens it went to the background
// with the frame loop stopped, and that it is back with the loop running again.
TEST_F(AppStartupTest, PauseAndResumeFromTheHostReachTheAppsOwnSteps) {
    AppController app;
    const auto background =
        glanport::RetainPtr<NotificationLog>::adopt(new NotificationLog("come_to_background"));
    const auto foreground =
        glanport::RetainPtr<NotificationLog>::adopt(new NotificationLog("come_to_foreground"));

    pauseThroughTheHost();
    EXPECT_EQ(background.get()->loopStates, std::vector<std::string>{"stopped"});
    EXPECT_TRUE(foreground.get()->loopStates.empty());

    resumeThroughTheHost();
    EXPECT_EQ(background.get()->loopStates, std::vector<std::string>{"stopped"});
    EXPECT_EQ(foreground.get()->loopStates, std::vector<std::string>{"running"});
}
