/*
 * Follows a cross-fade frame by frame, from a red scene to a green one. The fixture runs and draws
 * the old scene, then hands the director the transition, and each test steps the frames itself.
 * The first frame enters the transition and destroys the old scene, the second draws the new scene
 * for the first time, and later ones blend the pictures until the new scene runs alone. A flag set
 * by the old scene's destructor and a probe node in the new scene record the order of these
 * events.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/rendertexture/RenderTexture.h"
#include "engine/scene/NodeCreate.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkTransition_CrossFade.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

// The tests divide this by kFrame to get the number of frames to step.
constexpr float kDuration = 1.0f;

// Tells when it is destroyed.
class WatchedScene : public Scene {
public:
    // The flag belongs to the caller and must outlive the scene, since the destructor writes to
    // it.
    explicit WatchedScene(bool* destroyed) : _destroyed(destroyed) {}
    ~WatchedScene() override { *_destroyed = true; }

private:
    bool* _destroyed;
};

// Records, the first time it is drawn, what the texture cache and the old scene looked like.
class FirstDrawProbe : public Node {
public:
    // The flag is kept as a pointer so that draw sees its value at that moment, not the one at
    // construction. The renderer is held by reference and must outlive the probe.
    FirstDrawProbe(Renderer& renderer, std::string oldTexture, const bool* oldSceneDestroyed)
        : _renderer(renderer), _oldTexture(std::move(oldTexture)), _oldSceneDestroyed(oldSceneDestroyed) {}
    void draw(Renderer&, const AffineTransform&) override {
        // Later draws must not overwrite the record: by then the old scene may have gone anyway,
        // which would hide that it was still there at the first draw.
        if (!drawn) {
            drawn = true;
            oldTextureCachedAtFirstDraw =
                _renderer.getTextureCache().getTextureForKey(_oldTexture) != nullptr;
            oldSceneDestroyedAtFirstDraw = *_oldSceneDestroyed;
        }
    }
    bool drawn = false;
    // Both records start at the value that fails the test, so they pass only if a draw has really
    // set them.
    bool oldTextureCachedAtFirstDraw = true;
    bool oldSceneDestroyedAtFirstDraw = false;

private:
    Renderer& _renderer;
    std::string _oldTexture;
    const bool* _oldSceneDestroyed;
};

// A window-sized picture of one colour.
Sprite* fullWindowSprite(const std::string& file) {
    // With the anchor at its lower-left corner the sprite covers the window from the origin
    // without being positioned. A picture that cannot be loaded gives null.
    Sprite* sprite = Sprite::create(file);
    if (sprite) {
        sprite->setAnchorPoint(Vec2::zero());
    }
    return sprite;
}

// What the screen shows where the outgoing picture (straight alpha blending) lies at opacity `opacity`
// over the incoming one (added onto the cleared screen), both opaque: the picture's colour is already
// scaled by the opacity, and the blend scales it once more.
Color4B blended(const Color4B& out, const Color4B& in, uint8_t opacity) {
    // For red over green at opacity 128, o is about 0.502: red becomes 255 x 0.252 = 64 and green
    // 255 x 0.498 = 127. The added half rounds to nearest, as the cast alone would cut off. The
    // two weights never sum to more than 1, so a channel cannot overflow.
    const float o = static_cast<float>(opacity) / 255.0f;
    const auto channel = [o](uint8_t outChannel, uint8_t inChannel) {
        const float value =
            static_cast<float>(outChannel) * o * o + static_cast<float>(inChannel) * (1.0f - o);
        return static_cast<uint8_t>(value + 0.5f);
    };
    return Color4B(channel(out.r, in.r), channel(out.g, in.g), channel(out.b, in.b), 255);
}

// The channels are widened to int before the subtraction, so a negative difference is right. Alpha
// is not compared.
bool rgbNear(const Color4B& actual, const Color4B& expected, int tolerance) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

class CrossFadeGL : public SceneGLTest {
protected:
    void SetUp() override {
        SceneGLTest::SetUp();
        // The returned path is also the key under which the texture cache is asked for the old
        // picture.
        _oldPath = writeSolidPng("old.png", kSize, kSize, kRed);
        writeSolidPng("new.png", kSize, kSize, kGreen);
        // The old scene's picture lives only in the old scene.
        _oldScene = new WatchedScene(&_oldDestroyed);
        // After autorelease the fixture holds no reference of its own, unlike with the new scene
        // and the transition below. A retain here would keep the old scene alive and its flag
        // unset.
        _oldScene->init();
        _oldScene->autorelease();
        _oldScene->addChild(fullWindowSprite("old.png"));
        director()->runWithScene(_oldScene);
        stepFrame();
        // Shows that the old picture was cached to begin with; without this, finding it gone later
        // would prove nothing.
        ASSERT_NE(renderer().getTextureCache().getTextureForKey(_oldPath), nullptr);

        _newScene = Scene::create();
        _newScene->addChild(fullWindowSprite("new.png"));
        _probe = new FirstDrawProbe(renderer(), _oldPath, &_oldDestroyed);
        _probe->init();
        _probe->autorelease();
        _newScene->addChild(_probe);
        _transition = ZelkTransition_CrossFade::create(kDuration, _newScene);
        ASSERT_NE(_transition, nullptr);
        // Kept for inspection after the director lets it go.
        _transition->retain();
        _newScene->retain();
        director()->replaceScene(_transition);
    }
    void TearDown() override {
        if (_transition) {
            _transition->release();
        }
        if (_newScene) {
            _newScene->release();
        }
        SceneGLTest::TearDown();
    }

    // The picture of the outgoing scene: the layer's child drawn on top.
    RenderTexture* outgoingPicture() const {
        Node* layer = _transition->getChildByTag(ZelkTransition_CrossFade::kLayerTag);
        RenderTexture* top = nullptr;
        for (Node* child : layer ? layer->getChildren() : RefVector<Node*>()) {
            auto* picture = dynamic_cast<RenderTexture*>(child);
            if (picture && (!top || picture->getZOrder() > top->getZOrder())) {
                top = picture;
            }
        }
        return top;
    }

    std::string _oldPath;
    bool _oldDestroyed = false;
    WatchedScene* _oldScene = nullptr;
    Scene* _newScene = nullptr;
    FirstDrawProbe* _probe = nullptr;
    ZelkTransition_CrossFade* _transition = nullptr;
};

TEST_F(CrossFadeGL, TheOldSceneAndItsTexturesAreGoneBeforeTheNewSceneIsFirstDrawn) {
    stepFrame();
    EXPECT_EQ(director()->getRunningScene(), _transition);
    EXPECT_TRUE(_oldDestroyed) << "the old scene is released as soon as the transition has entered";
    // Together with the next step this fixes the order: the old scene goes in one frame and the
    // new one is drawn in the next, so the two events cannot share a frame.
    EXPECT_FALSE(_probe->drawn) << "the incoming picture comes a frame later";
    stepFrame();
    ASSERT_TRUE(_probe->drawn);
    EXPECT_TRUE(_probe->oldSceneDestroyedAtFirstDraw);
    EXPECT_FALSE(_probe->oldTextureCachedAtFirstDraw);
}

TEST_F(CrossFadeGL, HalfwayBothPicturesAreBlended) {
    const int halfway = static_cast<int>(kDuration / kFrame / 2.0f);
    for (int frame = 0; frame < halfway; ++frame) {
        stepFrame();
    }
    RenderTexture* outgoing = outgoingPicture();
    ASSERT_NE(outgoing, nullptr);
    const uint8_t opacity = outgoing->getSprite()->getDisplayedOpacity();
    // The range around the middle value is wide because the fade does not start on the first
    // frame, so half the frames are not exactly half the opacity.
    EXPECT_GT(opacity, 100);
    EXPECT_LT(opacity, 155);
    const std::vector<uint8_t> pixels = drawAndRead();
    // The opacity read before the frame was stepped once more.
    const uint8_t drawnOpacity = outgoing->getSprite()->getDisplayedOpacity();
    const Color4B expected = blended(kRed, kGreen, drawnOpacity);
    // Two opposite corners and the centre, so a picture that is shifted or does not fill the
    // window is noticed.
    for (const Vec2& p : {Vec2(0, 0), Vec2(32, 32), Vec2(63, 63)}) {
        const Color4B actual = pixelAt(pixels, static_cast<int>(p.x), static_cast<int>(p.y));
        // The tolerance takes up rounding to 8-bit channels. The casts to int make the message
        // show numbers, since a uint8_t would print as a character.
        EXPECT_TRUE(rgbNear(actual, expected, 3))
            << "at " << p.x << "," << p.y << ": " << int(actual.r) << "," << int(actual.g) << ","
            << int(actual.b) << " expected " << int(expected.r) << "," << int(expected.g) << ","
            << int(expected.b);
    }
}

TEST_F(CrossFadeGL, AtTheEndTheNewSceneRunsAndShows) {
    // The extra frames cover those spent entering the transition and taking the pictures, and a
    // fraction lost in the cast.
    const int frames = static_cast<int>(kDuration / kFrame) + 3;
    for (int frame = 0; frame < frames; ++frame) {
        stepFrame();
    }
    EXPECT_EQ(director()->getRunningScene(), _newScene);
    EXPECT_TRUE(_newScene->isRunning());
    EXPECT_TRUE(_newScene->isVisible());
    EXPECT_TRUE(_oldDestroyed);
    EXPECT_EQ(_transition->getChildByTag(ZelkTransition_CrossFade::kLayerTag), nullptr);
    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_EQ(countOtherThan(pixels, 0, 0, kSize, kSize, kGreen), 0);
}

// The fade's worst moment holds the two scenes' art and one window-sized picture, and no picture keeps the
// depth and stencil it was drawn with.
TEST_F(CrossFadeGL, AtItsPeakTheFadeHoldsBothScenesArtAndOnePictureWithoutDepthOrStencil) {
    GLStateCache& state = renderer().getStateCache();
    // Both sprites were loaded in SetUp, so the starting count already includes the new scene's
    // art: 2 x 64 x 64 x 4 = 32768 bytes.
    const size_t bothScenesArt = state.getTextureBytes().getBytes();
    const size_t buffers = state.getRenderbufferBytes().getBytes();
    const size_t picture = static_cast<size_t>(kSize) * kSize * 4;
    ASSERT_EQ(bothScenesArt, 2 * picture) << "each scene's art is one window-sized picture";
    // Peaks reached while the fixture was set up must not count towards the fade.
    state.getTextureBytes().resetPeak();
    state.getRenderbufferBytes().resetPeak();
    for (int frame = 0; frame < 3; ++frame) {
        stepFrame();
    }
    ASSERT_TRUE(_probe->drawn) << "both pictures are taken by now";
    // The limit is three window-sized pictures, 49152 bytes. The old art, the new art and the
    // outgoing picture reach it; the incoming picture then fits only because the old art has been
    // freed. Keeping the old art would make four.
    EXPECT_LE(state.getTextureBytes().getPeakBytes(), bothScenesArt + picture);
    EXPECT_EQ(state.getRenderbufferBytes().getBytes(), buffers);
    // Allows four bytes a pixel for one window-sized buffer, 16384 in all; two pictures holding
    // theirs at once would exceed it.
    EXPECT_LE(state.getRenderbufferBytes().getPeakBytes(), buffers + picture)
        << "one picture at a time has a depth and stencil buffer, while it is drawn";
}

}  // namespace
