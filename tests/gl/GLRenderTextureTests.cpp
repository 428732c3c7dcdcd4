/*
 * Draws into off-screen targets and checks them by reading their pixels back or by showing them in
 * a frame. The shared picture is blue with a red lower-left corner, so a flipped or shifted result
 * is noticed. Other tests follow the bytes counted for a target's colour and depth-stencil
 * storage, and what is left of it after a context loss.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RetainPtr.h"
#include "engine/image/Image.h"
#include "engine/layer/LayerColor.h"
#include "engine/rendertexture/RenderTexture.h"
#include "engine/sprite/Sprite.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

// Four bytes per pixel without row padding, top row first: in a 16 wide image, (1, 7) starts at
// byte (7 * 16 + 1) * 4 = 452. at() throws on a position past the end of the data.
Color4B imagePixel(const Image& image, int x, int yFromTop) {
    const auto& data = image.getData();
    const size_t i = (static_cast<size_t>(yFromTop) * static_cast<size_t>(image.getWidth()) + x) * 4;
    return {data.at(i), data.at(i + 1), data.at(i + 2), data.at(i + 3)};
}

class GLRenderTexture : public SceneGLTest {
protected:
    // A 16x8 target: blue everywhere, a red 4x4 square in its lower-left corner.
    RenderTexture* makeTarget() {
        RenderTexture* target = RenderTexture::create(16, 8);
        // ASSERT cannot be used in a function that returns a value, so a failure is recorded here
        // and null returned for the caller to check.
        EXPECT_NE(target, nullptr);
        if (!target) {
            return nullptr;
        }
        target->beginWithClear(0, 0, 1, 1);
        LayerColor* red = LayerColor::create(kRed, 4, 4);
        // Drawn directly, without a scene; the identity transform puts the square's corner at the
        // target's origin.
        red->visit(renderer(), AffineTransform::identity());
        // Has to follow every begin, or later drawing would still go into the target.
        target->end();
        return target;
    }
};

TEST_F(GLRenderTexture, ReadBackIsTopRowFirstAndMatchesWhatWasDrawn) {
    RenderTexture* target = makeTarget();
    ASSERT_NE(target, nullptr);
    const Image image = target->newImage();
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getWidth(), 16);
    EXPECT_EQ(image.getHeight(), 8);
    // Drawing counts y upwards and the image counts rows downwards, so the red corner at the
    // bottom is found in row 7 of 8.
    EXPECT_TRUE(colorNear(imagePixel(image, 1, 7), kRed, 0));   // bottom row
    EXPECT_TRUE(colorNear(imagePixel(image, 1, 0), kBlue, 0));  // top row
    EXPECT_TRUE(colorNear(imagePixel(image, 10, 7), kBlue, 0));
}

TEST_F(GLRenderTexture, SavedPngReadsBackAsTheSamePixels) {
    RenderTexture* target = makeTarget();
    ASSERT_NE(target, nullptr);
    const std::string path = resourceDirectory() + "/snapshot.png";
    ASSERT_TRUE(target->saveToFile(path));
    Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(path));
    // PNG is lossless, so the two pixel buffers have to be identical.
    EXPECT_EQ(loaded.getData(), target->newImage().getData());
    // The missing directories are not created; the call reports failure.
    EXPECT_FALSE(target->saveToFile(resourceDirectory() + "/no/such/dir/x.png"));
}

TEST_F(GLRenderTexture, EndPutsBackTheScreenAndItsSpriteShowsTheContentUpright) {
    Scene* scene = runNewScene();
    scene->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 64, 8));
    RenderTexture* target = makeTarget();
    ASSERT_NE(target, nullptr);
    target->setPosition(20, 20);
    scene->addChild(target);
    const std::vector<uint8_t> pixels = drawAndRead();
    // The frame went to the screen with the window's viewport: the green strip spans the window.
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 64, 8, Color4B(0, 255, 0, 255)), 0);
    // The sprite covers 20..36 by 20..28 with its red square at the bottom left. Shown upside
    // down, the red would lie at 24..28, where blue is checked below.
    EXPECT_EQ(countOtherThan(pixels, 20, 20, 24, 24, kRed), 0);
    EXPECT_EQ(countOtherThan(pixels, 24, 20, 36, 28, kBlue), 0);
    EXPECT_EQ(countOtherThan(pixels, 20, 24, 24, 28, kBlue), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 28, 64, 64, kBlack), 0);
}

TEST_F(GLRenderTexture, ClearColourStencilAndDepthTouchOnlyTheTarget) {
    Scene* scene = runNewScene();
    scene->addChild(LayerColor::create(kRed, 64, 64));
    RenderTexture* target = RenderTexture::create(8, 8);
    ASSERT_NE(target, nullptr);
    // A new target starts out transparent, before anything is drawn.
    EXPECT_TRUE(colorNear(imagePixel(target->newImage(), 3, 3), kTransparent, 0));
    target->clear(0, 0, 1, 1);
    target->clearStencil(0);
    target->clearDepth(1.0f);
    EXPECT_TRUE(colorNear(imagePixel(target->newImage(), 3, 3), kBlue, 0));
    // The red layer still fills the window, so none of the clears reached the screen.
    EXPECT_EQ(countOtherThan(drawAndRead(), 0, 0, 64, 64, kRed), 0);
}

TEST_F(GLRenderTexture, BadSizesAreRefused) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
}

TEST_F(GLRenderTexture, AfterAContextLossTheTargetWorksAgain) {
    RenderTexture* target = makeTarget();
    ASSERT_NE(target, nullptr);
    // No scene holds the target, so this reference keeps it through the loss and recovery; the
    // release at the end matches it.
    target->retain();
    loseAndRecoverContext();
    // The target comes back usable but empty: the red square is not restored.
    EXPECT_TRUE(colorNear(imagePixel(target->newImage(), 1, 7), kTransparent, 0));
    target->beginWithClear(1, 0, 0, 1);
    target->end();
    EXPECT_TRUE(colorNear(imagePixel(target->newImage(), 1, 7), kRed, 0));
    target->release();
}

// Every pixel of the target's picture that is not the given colour.
int pixelsOtherThan(const Image& image, const Color4B& color) {
    int others = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            others += colorNear(imagePixel(image, x, y), color, 0) ? 0 : 1;
        }
    }
    return others;
}

// Both the colour texture and the depth-stencil buffer take four bytes per pixel, so each adds 16
// * 8 * 4 = 512 bytes. The earlier totals are noted first because other textures may be counted
// too.
TEST_F(GLRenderTexture, ItsPixelsAndBuffersAreCountedWhileItLives) {
    GLStateCache& state = renderer().getStateCache();
    const size_t textures = state.getTextureBytes().getBytes();
    const size_t buffers = state.getRenderbufferBytes().getBytes();
    {
        const RetainPtr<RenderTexture> target(RenderTexture::create(16, 8));
        ASSERT_TRUE(target);
        EXPECT_EQ(state.getTextureBytes().getBytes(), textures + 16 * 8 * 4);
        EXPECT_EQ(state.getRenderbufferBytes().getBytes(), buffers + 16 * 8 * 4);
        // The texture cache reports the same total, including a texture that was not loaded from a
        // file.
        EXPECT_EQ(renderer().getTextureCache().getTextureBytes(), textures + 16 * 8 * 4);
        target->releaseDepthStencil();
        EXPECT_FALSE(target->hasDepthStencil());
        // Giving up depth and stencil returns their 512 bytes at once, while the target lives on.
        EXPECT_EQ(state.getRenderbufferBytes().getBytes(), buffers);
    }
    // create() leaves a reference in the autorelease pool. The target dies, and its bytes are
    // taken off, only when the pool is cleared as well.
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(state.getTextureBytes().getBytes(), textures);
    EXPECT_EQ(state.getRenderbufferBytes().getBytes(), buffers);
}

TEST_F(GLRenderTexture, APictureWithoutDepthAndStencilStillTakesColour) {
    const RetainPtr<RenderTexture> target(makeTarget());
    ASSERT_TRUE(target);
    target->releaseDepthStencil();
    EXPECT_TRUE(colorNear(imagePixel(target->newImage(), 1, 7), kRed, 0)) << "what was drawn stays";
    target->beginWithClear(0, 1, 0, 1);
    target->end();
    // All 128 pixels have to be green, so clearing works without the depth-stencil buffer too.
    EXPECT_EQ(pixelsOtherThan(target->newImage(), kGreen), 0);
}

// A snapshot keeps no copy of its pixels in memory: after a context loss it is blank (transparent) again, in
// every pixel, and stays without the depth and stencil it gave up.
TEST_F(GLRenderTexture, ASnapshotAfterAContextLossIsTransparentEverywhere) {
    const RetainPtr<RenderTexture> target(makeTarget());
    ASSERT_TRUE(target);
    target->releaseDepthStencil();
    loseAndRecoverContext();
    EXPECT_EQ(pixelsOtherThan(target->newImage(), kTransparent), 0);
    EXPECT_FALSE(target->hasDepthStencil());
    // The colour storage is made again and counted after the recovery; "at least" leaves room for
    // other textures.
    EXPECT_GE(renderer().getStateCache().getTextureBytes().getBytes(), 16u * 8u * 4u);
}

}  // namespace
