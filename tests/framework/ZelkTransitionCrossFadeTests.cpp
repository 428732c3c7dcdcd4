/*
 * Checks a cross-fade scene transition where no renderer exists: it must still hand over to the
 * incoming scene, let go of the outgoing one, and refuse to be created for a null or running
 * scene.
 */
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/ZelkTransition_CrossFade.h"
#include "tests/framework/ZelkSceneTestSupport.h"

using glanport::Director;
using glanport::Scene;
using namespace zelktest;

namespace {

using CrossFadeWithoutPictures = ZelkSceneTest;

// Without a renderer no picture can be taken: the change must still end on the incoming scene, at once.
TEST_F(CrossFadeWithoutPictures, TheChangeStillEndsOnTheIncomingScene) {
    Scene* old = run(Scene::create());
    // Keeps the old scene readable after the director drops it; a count of exactly 1 later shows
    // that nothing else held on.
    old->retain();
    Scene* next = Scene::create();
    // The duration is long on purpose: arriving after so few steps shows that the fade was
    // skipped, not played.
    ZelkTransition_CrossFade* transition = ZelkTransition_CrossFade::create(10.0f, next);
    ASSERT_NE(transition, nullptr);
    Director::getInstance()->replaceScene(transition);

    step();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), transition);
    EXPECT_FALSE(old->isRunning());
    EXPECT_EQ(old->getReferenceCount(), 1u) << "only the test still holds the old scene";
    step(2);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_TRUE(next->isVisible());
    old->release();
}

TEST_F(CrossFadeWithoutPictures, CreationRefusesANullOrRunningScene) {
    Scene* running = run(Scene::create());
    EXPECT_EQ(ZelkTransition_CrossFade::create(0.3f, nullptr), nullptr);
    EXPECT_EQ(ZelkTransition_CrossFade::create(0.3f, running), nullptr);
}

}  // namespace
