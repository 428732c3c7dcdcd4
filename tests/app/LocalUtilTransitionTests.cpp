/*
 * Checks the default scene transition: it wraps the next scene in a cross-fade that becomes the
 * running scene at the next step, with the loading indicator up meanwhile. A null scene has to
 * leave everything as it was.
 */
#include <gtest/gtest.h>

#include "Classes/app/LocalUtil.h"
#include "engine/scene/Director.h"
#include "framework/ZelkTransition_CrossFade.h"
#include "tests/framework/ZelkSceneTestSupport.h"

using glanport::Director;
using namespace zelktest;

namespace {

class LocalUtilTransition : public ZelkSceneTest {
protected:
    // Hides the indicator while the scene it may hang on still exists, then lets the base clean
    // up.
    void TearDown() override {
        LocalUtil::hideLoading();
        ZelkSceneTest::TearDown();
    }
};

TEST_F(LocalUtilTransition, TheDefaultTransitionCrossFadesIntoTheScene) {
    run(RecordingScene::create());
    RecordingScene* next = RecordingScene::create();
    LocalUtil::replaceSceneByDefaultTransition(0.3f, next);
    EXPECT_TRUE(LocalUtil::isNowLoading());
    step();
    auto* transition = dynamic_cast<ZelkTransition_CrossFade*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(transition, nullptr);
    // The running scene is the transition itself; the requested scene is reached through it as the
    // incoming one.
    EXPECT_EQ(transition->getInScene(), next);
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.3f);
}

TEST_F(LocalUtilTransition, ANullSceneChangesNothing) {
    RecordingScene* scene = run(RecordingScene::create());
    LocalUtil::replaceSceneByDefaultTransition(0.3f, nullptr);
    step();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
    // The null check has to come before the indicator is shown, or it would stay up with no scene
    // change to end it.
    EXPECT_FALSE(LocalUtil::isNowLoading());
}

}  // namespace
