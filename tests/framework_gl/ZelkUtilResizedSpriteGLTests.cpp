/*
 * Checks ZelkUtil::newResizedSprite, which draws a sprite's picture at a given size into a new
 * sprite owned by the caller. The source is a small picture, red above and green below, so a
 * result that is flipped, turned or wrongly scaled shows in the pixels read back. Other tests
 * cover who owns the result, that the source is left as it was, and the refused arguments. The
 * fixture collects log lines for the whole test, so that refusals can be recognised by their text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/layer/LayerColor.h"
#include "engine/renderer/Texture2D.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkUtil.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

class ResizedSpriteGL : public SceneGLTest {
protected:
    void SetUp() override {
        SceneGLTest::SetUp();
        // The sink captures the fixture, so TearDown has to take it away before the fixture is
        // destroyed. Lines of every priority are kept.
        setLogSink([this](LogPriority, const std::string& tag, const std::string& message) {
            logs.push_back(tag + ": " + message);
        });
    }
    void TearDown() override {
        setLogSink(nullptr);
        SceneGLTest::TearDown();
    }

    // 16x16, the top half red and the bottom half green, sampled without smoothing so that the stretched
    // halves keep a sharp border.
    Sprite* twoColourSprite() {
        // The PNG's rows count from the top, so y below 8 is the upper half.
        const std::string path =
            writePng("halves.png", 16, 16, [](int, int y) { return y < 8 ? kRed : kGreen; });
        Sprite* sprite = Sprite::create(path);
        // An assertion that returns cannot be used in a function with a result, so a failure is
        // only recorded here, and the callers stop on the null they get.
        EXPECT_NE(sprite, nullptr);
        if (sprite != nullptr) {
            sprite->getTexture()->setAliasTexParameters();
        }
        return sprite;
    }

    // Shows the sprite at the window's lower-left corner and hands the caller's reference to the scene.
    std::vector<uint8_t> showOwned(Scene* scene, Sprite* owned) {
        // The scene must take its reference before the caller's is given up, or the sprite would
        // be destroyed in between. Afterwards the scene alone keeps it alive, and the caller must
        // not release it again.
        owned->setAnchorPoint(Vec2::zero());
        scene->addChild(owned);
        owned->release();
        return drawAndRead();
    }

    // Searches all lines since SetUp, as nothing empties the list between calls. A text must
    // therefore be particular to the call it is meant to prove.
    bool logged(const std::string& text) const {
        for (const std::string& line : logs) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> logs;
};

// The 16 x 16 picture grows four times in width and twice in height, so each half becomes 16 rows
// tall.
TEST_F(ResizedSpriteGL, StretchedPictureStandsUprightWithEachColourInItsHalf) {
    Scene* scene = runNewScene();
    Sprite* source = twoColourSprite();
    ASSERT_NE(source, nullptr);
    Sprite* resized = ZelkUtil::newResizedSprite(source, 64, 32);
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(resized->getContentSize(), Size(64, 32));
    const std::vector<uint8_t> pixels = showOwned(scene, resized);
    // Screen rows count from the bottom: green below, red above, nothing over the resized sprite.
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 64, 16, kGreen), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 16, 64, 32, kRed), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 32, 64, 64, kBlack), 0);
}

TEST_F(ResizedSpriteGL, CallerOwnsTheOnlyReference) {
    Sprite* source = twoColourSprite();
    ASSERT_NE(source, nullptr);
    Sprite* resized = ZelkUtil::newResizedSprite(source, 8, 8);
    ASSERT_NE(resized, nullptr);
    // Nothing pending in the autorelease pool either: a frame later the count is still the caller's one.
    stepFrame();
    EXPECT_EQ(resized->getReferenceCount(), 1u);
    resized->release();
}

TEST_F(ResizedSpriteGL, SourceSpriteKeepsItsPlaceScaleAndParent) {
    Scene* scene = runNewScene();
    Sprite* source = twoColourSprite();
    ASSERT_NE(source, nullptr);
    Node* parent = Node::create();
    scene->addChild(parent);
    parent->addChild(source);
    // None of these is a default value, so a property that is reset instead of restored shows up.
    // Both scales are exact in binary, which allows comparing them for equality.
    source->setPosition(40, 44);
    source->setScaleX(0.5f);
    source->setScaleY(0.25f);
    source->setRotation(90);
    source->setVisible(false);
    Sprite* resized = ZelkUtil::newResizedSprite(source, 32, 16);
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(source->getPosition(), Vec2(40, 44));
    EXPECT_EQ(source->getScaleX(), 0.5f);
    EXPECT_EQ(source->getScaleY(), 0.25f);
    EXPECT_EQ(source->getRotation(), 90.0f);
    EXPECT_FALSE(source->isVisible());
    EXPECT_EQ(source->getParent(), parent);
    // The source must be neither taken out of its parent nor added a second time.
    EXPECT_EQ(parent->getChildren().size(), 1u);
    // Neither its transform nor its being hidden on screen shapes the picture.
    const std::vector<uint8_t> pixels = showOwned(scene, resized);
    // Were the source's quarter turn carried into the picture, the border between the colours
    // would run upright instead of across. Since the source is hidden, what is read back is the
    // resized sprite alone.
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 32, 8, kGreen), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 8, 32, 16, kRed), 0);
}

TEST_F(ResizedSpriteGL, ResizedSpriteOutlivesItsSource) {
    Scene* scene = runNewScene();
    Sprite* source = twoColourSprite();
    ASSERT_NE(source, nullptr);
    Sprite* resized = ZelkUtil::newResizedSprite(source, 16, 16);
    ASSERT_NE(resized, nullptr);
    // The source was never added to a scene, so dropping the cache's textures and emptying the
    // pool leaves nothing holding it or its picture. The resized sprite must carry pixels of its
    // own.
    renderer().getTextureCache().removeAllTextures();
    stepFrame();  // the source's last reference goes with the autorelease pool
    const std::vector<uint8_t> pixels = showOwned(scene, resized);
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 16, 8, kGreen), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 8, 16, 16, kRed), 0);
}

TEST_F(ResizedSpriteGL, SpriteWithoutPictureGivesATransparentSprite) {
    Scene* scene = runNewScene();
    // The blue square is drawn first, beneath the result. On the bare black background a
    // transparent sprite and an opaque black one would look the same.
    scene->addChild(LayerColor::create(kBlue, 16, 16));
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    Sprite* resized = ZelkUtil::newResizedSprite(empty, 16, 16);
    ASSERT_NE(resized, nullptr);
    EXPECT_TRUE(logged("shows no picture"));
    const std::vector<uint8_t> pixels = showOwned(scene, resized);
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 16, 16, kBlue), 0);
}

TEST_F(ResizedSpriteGL, NullSpriteAndNonPositiveSizesGiveNullAndALogLine) {
    Sprite* source = twoColourSprite();
    ASSERT_NE(source, nullptr);
    // Each refused call returns null, so there is nothing to release. The messages name the sizes,
    // "0x8" and "8x-3", which ties each one to its own call although the log keeps growing.
    EXPECT_EQ(ZelkUtil::newResizedSprite(nullptr, 8, 8), nullptr);
    EXPECT_TRUE(logged("newResizedSprite: null sprite"));
    EXPECT_EQ(ZelkUtil::newResizedSprite(source, 0, 8), nullptr);
    EXPECT_TRUE(logged("size 0x8 refused"));
    EXPECT_EQ(ZelkUtil::newResizedSprite(source, 8, -3), nullptr);
    EXPECT_TRUE(logged("size 8x-3 refused"));
}

}  // namespace
