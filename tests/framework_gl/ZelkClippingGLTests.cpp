/*
 * Draws small scenes through a real renderer into a 64 by 64 window and reads the pixels back to
 * check clip layers, mask sprites, clip nodes and scroll views. Content larger than its clipper is
 * painted in a solid colour, so a wrong pixel in a rectangle shows either a leak or a hole. The
 * wrapper that skips panels outside the window is checked with a draw counter, and the clipping
 * query is asked directly without drawing. Clippers share one nesting level in ZelkStencil, which
 * must be back at -1 when a test ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/layer/LayerColor.h"
#include "engine/scene/NodeCreate.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkClipLayer.h"
#include "framework/ZelkClipNode.h"
#include "framework/ZelkMaskSprite.h"
#include "framework/ZelkOnlyInScreenDrawNode.h"
#include "framework/ZelkScrollView.h"
#include "framework/ZelkStencil.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

// The position is relative to the parent, so nested layers add up: a layer at 16 inside one at 8
// starts at 24 in the window.
ZelkClipLayer* clipLayer(float x, float y, float width, float height) {
    ZelkClipLayer* layer = ZelkClipLayer::create();
    layer->setContentSize(Size(width, height));
    layer->setPosition(x, y);
    return layer;
}

// A layer of the given colour covering the whole window, wherever its parent sits in the window.
LayerColor* windowFill(Node* parent, const Color4B& color) {
    LayerColor* fill = LayerColor::create(color, GLTest::kSize, GLTest::kSize);
    // Turning the window's origin into the parent's space cancels the offsets of the ancestors:
    // under a parent at (16, 16) the fill goes to (-16, -16). The parent must already be placed in
    // its tree, because the fill does not follow later moves.
    fill->setPosition(parent->convertToNodeSpace(Vec2::zero()));
    parent->addChild(fill);
    return fill;
}

// Counts how often it is drawn.
class DrawProbe : public Node {
public:
    // Paints nothing; a count of zero means that the walk over the tree never reached this node.
    void draw(Renderer&, const AffineTransform&) override { ++draws; }
    int draws = 0;
};

class ClippingGL : public SceneGLTest {
protected:
    void TearDown() override {
        // A level left open would carry over into the next test, since the counter is static, and
        // clippers there would start too deep.
        EXPECT_EQ(ZelkStencil::g_currentLayer, -1) << "every clipper ended its level";
        SceneGLTest::TearDown();
    }
};

TEST_F(ClippingGL, TwoNestedClipLayersDrawTheirChildrenOnlyWhereBothOverlap) {
    // The outer layer covers 8 to 40 and the inner one 24 to 56 on both axes, leaving 24 to 40 in
    // common. The rectangles below are left, bottom, right, top, with the right and top edges
    // excluded.
    Scene* scene = runNewScene();
    ZelkClipLayer* outer = clipLayer(8, 8, 32, 32);
    scene->addChild(outer);
    ZelkClipLayer* inner = clipLayer(16, 16, 32, 32);
    outer->addChild(inner);
    windowFill(inner, kGreen);
    // Drawn after both, unclipped.
    LayerColor* after = LayerColor::create(kBlue, 8, 8);
    // Lies outside both layers, so it shows only if clipping has ended by the time it is drawn.
    after->setPosition(56, 56);
    scene->addChild(after);

    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_EQ(countOtherThan(pixels, 24, 24, 40, 40, kGreen), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 64, 24, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 24, 24, 56, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 40, 24, 64, 56, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 56, 56, 64, 64, kBlue), 0);
}

TEST_F(ClippingGL, TheBackgroundColourFillsOnlyALayerThatAsksForIt) {
    for (bool useBackground : {false, true}) {
        Scene* scene = runNewScene();
        ZelkClipLayer* layer = clipLayer(8, 8, 16, 16);
        // Colour and opacity are set in both rounds, so only the background switch can account for
        // a difference.
        layer->setColor(Color3B(255, 0, 0));
        layer->setOpacity(255);
        layer->setUseBackgroundColor(useBackground);
        scene->addChild(layer);
        LayerColor* child = LayerColor::create(kGreen, 64, 8);
        // The child spans the window's width from 0 to 64 but only the lower half of the layer, y
        // 8 to 16. The upper half shows the background alone, and the part beyond x 24 tests the
        // clipping.
        child->setPosition(-8, 0);
        layer->addChild(child);
        const std::vector<uint8_t> pixels = drawAndRead();
        EXPECT_EQ(countOtherThan(pixels, 8, 8, 24, 16, kGreen), 0) << useBackground;
        EXPECT_EQ(countOtherThan(pixels, 8, 16, 24, 24, useBackground ? kRed : kBlack), 0) << useBackground;
        EXPECT_EQ(countOtherThan(pixels, 24, 0, 64, 64, kBlack), 0) << useBackground;
    }
}

TEST_F(ClippingGL, ARoundMaskSpriteShowsItsChildrenInsideTheCircleAndNothingOfItself) {
    constexpr int kSide = 32;
    constexpr float kRadius = 16.0f;
    // Adding 0.5 measures from pixel centres, which keeps the circle symmetric. The disc is blue
    // and the children are green, so a blue pixel in the result can only be the mask's own
    // picture.
    writePng("round.png", kSide, kSide, [](int x, int y) {
        const float dx = static_cast<float>(x) + 0.5f - kRadius;
        const float dy = static_cast<float>(y) + 0.5f - kRadius;
        return std::sqrt(dx * dx + dy * dy) <= kRadius ? kBlue : Color4B(0, 0, 0, 0);
    });
    Scene* scene = runNewScene();
    ZelkMaskSprite* mask = ZelkMaskSprite::create("round.png");
    ASSERT_NE(mask, nullptr);
    // Makes the position the lower left corner, which puts the circle's centre at 16 + 16 = 32 in
    // the window.
    mask->setAnchorPoint(Vec2::zero());
    mask->setPosition(16, 16);
    scene->addChild(mask);
    windowFill(mask, kGreen);

    const std::vector<uint8_t> pixels = drawAndRead();
    int blue = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - 32.0f;
            const float dy = static_cast<float>(y) + 0.5f - 32.0f;
            const float distance = std::sqrt(dx * dx + dy * dy);
            const Color4B pixel = pixelAt(pixels, x, y);
            blue += pixel == kBlue ? 1 : 0;
            // One pixel of slack at the rim, where texture filtering decides.
            if (distance < kRadius - 1.0f) {
                EXPECT_EQ(pixel, kGreen) << x << "," << y;
            } else if (distance > kRadius + 1.0f) {
                EXPECT_EQ(pixel, kBlack) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(blue, 0) << "the mask's own picture must never show";
}

TEST_F(ClippingGL, AClipNodeLetsChildrenThroughWhereItsMaskIsMoreOpaqueThanTheThreshold) {
    // Left half opaque, right half at alpha 100 (0.39).
    writePng("half.png", 32, 16, [](int x, int) { return x < 16 ? kBlue : Color4B(0, 0, 255, 100); });
    struct Case {
        float threshold;
        bool rightHalfShows;
    };
    // The alpha of 100 / 255, about 0.39, lies between the two thresholds: at 0 both halves let
    // the green through, at 0.5 only the opaque one does.
    for (const Case& c : {Case{0.0f, true}, Case{0.5f, false}}) {
        Scene* scene = runNewScene();
        ZelkClipNode* clip = ZelkClipNode::create();
        clip->setAlphaThreshold(c.threshold);
        clip->setPosition(16, 16);
        scene->addChild(clip);
        LayerColor* behind = LayerColor::create(kRed, 8, 8);
        // Cancels the clip node's own position, so the red square lands at the window's origin,
        // away from the mask at 16 to 48. It can show there only if it is not clipped.
        behind->setPosition(-16, -16);
        clip->addChild(behind, -1);
        Sprite* maskPicture = Sprite::create("half.png");
        ASSERT_NE(maskPicture, nullptr);
        maskPicture->setAnchorPoint(Vec2::zero());
        // Added as an ordinary child ahead of the green content. The green covers the whole
        // window, so the shape in which it appears is the shape of the mask.
        clip->addChild(maskPicture);
        windowFill(clip, kGreen);

        const std::vector<uint8_t> pixels = drawAndRead();
        EXPECT_EQ(countOtherThan(pixels, 16, 16, 32, 32, kGreen), 0) << c.threshold;
        EXPECT_EQ(countOtherThan(pixels, 32, 16, 48, 32, c.rightHalfShows ? kGreen : kBlack), 0)
            << c.threshold;
        EXPECT_EQ(countOtherThan(pixels, 0, 0, 8, 8, kRed), 0) << "negative z is drawn unclipped";
        EXPECT_EQ(countOtherThan(pixels, 8, 32, 64, 64, kBlack), 0) << c.threshold;
        EXPECT_EQ(maskPicture->getShaderProgram(), nullptr) << "the mask gets its own shader back";
    }
}

// Nine clip layers, each 3 points inside the one around it, each holding a window-sized layer of its
// own colour: ring k shows colour k, and the ninth layer's colour shows nowhere.
TEST_F(ClippingGL, EightNestedClippersWorkAndANinthDrawsNoneOfItsContent) {
    constexpr int kLevels = 9;
    constexpr int kInset = 3;
    // Each level gets its own colour without overflowing a byte: level 0 is (20, 255), level 7 is
    // (160, 115) and level 8 is (180, 95) in red and green.
    const auto colourOf = [](int level) {
        return Color4B(static_cast<uint8_t>(20 * (level + 1)), static_cast<uint8_t>(255 - 20 * level), 0,
                       255);
    };
    Scene* scene = runNewScene();
    Node* parent = scene;
    for (int level = 0; level < kLevels; ++level) {
        // Insets add up on both sides: level 0 is 58 wide and starts at 3, level 7 is 16 wide and
        // starts at 24, and level 8 is 10 wide and starts at 27.
        const float side = static_cast<float>(kSize - 2 * kInset * (level + 1));
        ZelkClipLayer* layer = clipLayer(kInset, kInset, side, side);
        parent->addChild(layer);
        windowFill(layer, colourOf(level));
        parent = layer;
    }
    // A clipper after the failed one still clips.
    ZelkClipLayer* sibling = clipLayer(0, 0, 2, 2);
    scene->addChild(sibling);
    windowFill(sibling, kBlue);

    const std::vector<uint8_t> pixels = drawAndRead();
    for (int level = 0; level < kLevels - 1; ++level) {
        const int edge = kInset * (level + 1);
        // Samples the ring's lower left corner and its last column on the right. For level 0 these
        // are x 3 and x 60, as the layer spans 3 to 61. A ring shifted by one pixel would fail.
        EXPECT_EQ(pixelAt(pixels, edge, edge), colourOf(level)) << level;
        EXPECT_EQ(pixelAt(pixels, kSize - 1 - edge, kSize / 2), colourOf(level)) << level;
    }
    const int ninthEdge = kInset * kLevels;
    // The ninth layer's square, 27 to 37, must still show the eighth colour. Its own colour there
    // would mean that it drew without a level, and black that it damaged the content beneath.
    EXPECT_EQ(countOtherThan(pixels, ninthEdge, ninthEdge, kSize - ninthEdge, kSize - ninthEdge,
                             colourOf(kLevels - 2)),
              0);
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 2, 2, kBlue), 0);
    // The one-pixel column between the sibling and the first ring stays black, so the sibling's
    // fill did not spread.
    EXPECT_EQ(countOtherThan(pixels, 2, 0, 3, 64, kBlack), 0);
}

TEST_F(ClippingGL, AScrollViewInsideAClipLayerDrawsOnlyInsideBoth) {
    Scene* scene = runNewScene();
    ZelkClipLayer* layer = clipLayer(8, 8, 32, 32);
    scene->addChild(layer);
    // The scroll view clips by itself. It sits at 8 + 16 = 24 and reaches to 56, while the layer
    // ends at 40, so red may show only from 24 to 40.
    ZelkScrollView* view = ZelkScrollView::create(Size(32, 32), nullptr);
    view->setContentSize(Size(kSize, kSize));
    view->setPosition(16, 16);
    layer->addChild(view);
    view->addChild(LayerColor::create(kRed, kSize, kSize));
    LayerColor* after = LayerColor::create(kGreen, 8, 8);
    // Outside the layer and the view, so it appears only if both have put the drawing state back.
    after->setPosition(56, 0);
    scene->addChild(after);

    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_EQ(countOtherThan(pixels, 24, 24, 40, 40, kRed), 0);
    EXPECT_EQ(countOtherThan(pixels, 40, 8, 56, 64, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 40, 40, 64, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 24, 40, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 56, 0, 64, 8, kGreen), 0);
}

TEST_F(ClippingGL, AWrappedPanelIsDrawnOnlyWhileItOverlapsTheWindow) {
    struct Case {
        const char* what;
        Vec2 position;
        float scale;
        bool drawn;
    };
    const Case cases[] = {
        {"inside", Vec2(10, 10), 1.0f, true},
        {"one pixel in from the right", Vec2(63, 10), 1.0f, true},
        {"right of the window", Vec2(65, 10), 1.0f, false},
        {"left of it", Vec2(-11, 10), 1.0f, false},
        {"above it", Vec2(10, 65), 1.0f, false},
        {"reaching back in through its scale", Vec2(-21, 10), 2.1f, true},
    };
    // Unscaled, the last panel would end at -21 + 10 = -11, out of sight. Scaled by 2.1 it is 21
    // wide and reaches 0, the window's edge, so a check that ignored the scale would skip it.
    for (const Case& c : cases) {
        Scene* scene = runNewScene();
        auto* probe = createInitialized<DrawProbe>();
        probe->setContentSize(Size(10, 10));
        probe->setPosition(c.position);
        probe->setScale(c.scale);
        // Must come after position and scale are set: the wrapper takes the position over and
        // leaves the panel at the origin with scale 1. Otherwise both would be applied twice.
        ZelkOnlyInScreenDrawNode* wrapper = ZelkOnlyInScreenDrawNode::create(probe);
        ASSERT_NE(wrapper, nullptr);
        scene->addChild(wrapper);
        EXPECT_EQ(wrapper->getPosition(), c.position) << c.what;
        EXPECT_EQ(probe->getPosition(), Vec2::zero()) << c.what;
        EXPECT_EQ(probe->getScaleX(), 1.0f) << c.what;
        stepFrame();
        EXPECT_EQ(probe->draws, c.drawn ? 1 : 0) << c.what;
    }
}

TEST_F(ClippingGL, TheClippingQueryHidesPointsOutsideAClipper) {
    Scene* scene = runNewScene();
    ZelkClipLayer* layer = clipLayer(8, 8, 16, 16);
    scene->addChild(layer);
    ZelkMaskSprite* plainSprite = ZelkMaskSprite::create();
    // Smaller than the 16-point layer, and placed at its origin, so a point has the same
    // coordinates in both. (10, 10) is outside the sprite but inside the layer, and (20, 2) is
    // outside both.
    plainSprite->setContentSize(Size(4, 4));
    layer->addChild(plainSprite);
    struct Case {
        const char* what;
        bool useMask;
        Vec2 point;  // in the sprite's space
        bool clipped;
    };
    const Case cases[] = {
        {"inside both", false, Vec2(2, 2), false},
        {"outside the sprite without its mask", false, Vec2(10, 10), false},
        {"outside the sprite with its mask", true, Vec2(10, 10), true},
        {"outside the clip layer", false, Vec2(20, 2), true},
    };
    for (const Case& c : cases) {
        // With the mask off the sprite clips nothing itself, yet the layer above it still counts,
        // as the last case shows.
        plainSprite->setUseMask(c.useMask);
        EXPECT_EQ(plainSprite->checkClipped(c.point), c.clipped) << c.what;
    }
}

}  // namespace
