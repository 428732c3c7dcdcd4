/*
 * Calls the hooks that the entry code registers with ApplicationFactory and checks their effect on
 * a running scene. One test loses the context and lets the hooks bring the picture back, one sends
 * a notification through its hook, and one purges the director's caches. SetUp installs the hooks
 * after the scene fixture is ready, so the tests reach them through the factory and not by direct
 * engine calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/NotificationCenter.h"
#include "engine/label/Label.h"
#include "engine/layer/LayerColor.h"
#include "engine/renderer/Texture2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "entry/ApplicationFactory.h"
#include "entry/RendererContextHooks.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

// The context-loss hooks as the start-up installs them when the library is loaded.
class GLEngineHooks : public SceneGLTest {
protected:
    void SetUp() override {
        SceneGLTest::SetUp();
        installRendererContextHooks(ApplicationFactory::it());
    }
};

TEST_F(GLEngineHooks, TheEntrysContextLostHooksRestoreThePicture) {
    writeSolidPng("pic.png", 8, 8, Color4B(200, 100, 0, 255));
    Scene* scene = runNewScene();
    Sprite* sprite = Sprite::create("pic.png", true);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(16, 16);
    scene->addChild(sprite);
    // The sprite brings a texture from a file and the label one made from text, so the comparison
    // covers both kinds.
    Label* label = Label::create("A", "", 20);
    ASSERT_NE(label, nullptr);
    label->setPosition(40, 40);
    scene->addChild(label);
    const std::vector<uint8_t> before = drawAndRead();

    loseContext();
    // A new context has to be current and known to the renderer before the hooks run, since
    // reloading creates GL objects.
    ASSERT_TRUE(context().makeCurrent());
    renderer().setContextProvider(&context());
    ApplicationFactory::ContextLostHooks& hooks = ApplicationFactory::it().contextLost();
    ASSERT_TRUE(hooks.reloadGLResources && hooks.postNotification && hooks.restoreGLDefaults);
    // Resources come back first and the default GL state is set after them; the next frame must
    // then match the old one byte for byte.
    hooks.reloadGLResources();
    hooks.restoreGLDefaults();
    EXPECT_EQ(drawAndRead(), before);
}

TEST_F(GLEngineHooks, TheEntrysNotificationHookPostsTheEngineNotification) {
    struct Observer : Ref {
        void onForeground(Ref*) { ++calls; }
        int calls = 0;
    } observer;
    NotificationCenter::getInstance()->addObserver(&observer, callfuncO_selector(Observer::onForeground),
                                                   "event_come_to_foreground", nullptr);
    ApplicationFactory::it().contextLost().postNotification("event_come_to_foreground");
    // The observer lives on the stack, so it is removed before the function ends and the centre is
    // left with no pointer to it.
    NotificationCenter::getInstance()->removeObserver(&observer, "event_come_to_foreground");
    EXPECT_EQ(observer.calls, 1);
}

TEST_F(GLEngineHooks, PurgingTheDirectorsCachesDropsOnlyUnusedFramesAndTextures) {
    writeSolidPng("kept.png", 4, 4, Color4B(255, 0, 0, 255));
    writeSolidPng("dropped.png", 4, 4, Color4B(0, 255, 0, 255));
    Scene* scene = runNewScene();
    scene->addChild(Sprite::create("kept.png", true));
    Texture2D* dropped = renderer().getTextureCache().addResourceImage("dropped.png");
    ASSERT_NE(dropped, nullptr);
    // From here the frame holds the texture and the frame cache holds the frame, while kept.png is
    // held by the sprite in the scene.
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(dropped), "dropped");
    stepFrame();  // the frame's temporaries are gone; only the caches and the scene hold anything
    ASSERT_EQ(renderer().getTextureCache().getTextureCount(), 2u);

    // Frames have to be purged before textures. As long as the unused frame exists its texture
    // counts as used, and dropped.png would survive the purge.
    director()->purgeCachedData();
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    EXPECT_EQ(renderer().getTextureCache().getTextureCount(), 1u);
    EXPECT_EQ(renderer().getTextureCache().getTextureForKey(resourceDirectory() + "/dropped.png"), nullptr);
}

}  // namespace
