#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "entry/AppStartup.h"
#include "entry/EngineEventHooks.h"
#include "tests/jvm/harness/HostTest.h"

using glanport::Clock;
using glanport::Director;

namespace {

// Something the scheduler can call every frame.
class FrameTarget : public glanport::Ref {};

// The hooks exactly as the library installs them at load, driven as the renderer's natives drive them.
class AppStartupTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Clock::setSource([this] { return _nowMicroseconds; });
        AppStartup::install();
        Director::getInstance()->getScheduler()->scheduleUpdate(
            &_frameTarget, 0, false, [this](float dt) { _frameTimes.push_back(dt); });
    }
    void TearDown() override {
        Director::getInstance()->getScheduler()->unscheduleUpdate(&_frameTarget);
        Director::getInstance()->startAnimation();
        Clock::useSystemClock();
        HostTest::TearDown();
    }

    void frameAfter(double seconds) {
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
    EngineEventHooks::it().pause();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    _nowMicroseconds += 3600LL * 1'000'000;
    EngineEventHooks::it().resume();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    _frameTimes.clear();

    frameAfter(1.0 / 60);
    frameAfter(1.0 / 60);

    ASSERT_EQ(_frameTimes.size(), 2u);
    EXPECT_LT(_frameTimes[0], 0.1f) << "the pause reached the first frame's time step";
    EXPECT_NEAR(_frameTimes[1], 1.0f / 60, 1e-4);
}
