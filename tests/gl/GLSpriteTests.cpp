/*
 * Draws sprites into a small window and checks that the right texels end up in the right pixels:
 * placement, flips, sub-rectangles, texture swaps, image density, opacity, tint, blending and
 * batching. GLSprite::SetUp() writes a four-colour picture and starts a scene, and the tests add
 * sprites to a scene, draw it and read the pixels back. Rectangles into a picture count y from its
 * top, whereas window coordinates count y from the bottom. The placement cases share one check, so
 * a case states only how it arranges the sprite and the colours it expects.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>

#include "engine/layer/LayerColor.h"
#include "engine/renderer/Texture2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

// A 4x4 picture of four 2x2 quadrants: red top-left, green top-right, blue bottom-left, yellow
// bottom-right.
Color4B quadrantColor(int x, int y) {
    // Rows count from the top of the picture: (3, 0) is green and (0, 3) is blue.
    if (y < 2) {
        return x < 2 ? kRed : kGreen;
    }
    return x < 2 ? kBlue : kYellow;
}

class GLSprite : public SceneGLTest {
protected:
    void SetUp() override {
        SceneGLTest::SetUp();
        writePng("quadrants.png", 4, 4, quadrantColor);
        _scene = runNewScene();
    }

    // A quadrant sprite scaled to 16x16 points centred on the window's middle (32, 32).
    Sprite* addQuadrantSprite() {
        // The second argument asks for premultiplied alpha. The picture is 4 points wide, so scale
        // 4 gives 16, and the centred anchor puts it at 24 to 40 on both axes.
        Sprite* sprite = Sprite::create("quadrants.png", true);
        // EXPECT is used because the ASSERT macros return from the function and compile only where
        // it returns void.
        EXPECT_NE(sprite, nullptr);
        sprite->setPosition(32, 32);
        sprite->setScale(4.0f);
        _scene->addChild(sprite);
        return sprite;
    }

    // The colours at the middle of the top-left, top-right, bottom-left and bottom-right quarters of the
    // 16x16 square around the window's middle.
    static std::vector<Color4B> quarterColors(const std::vector<uint8_t>& pixels) {
        // The top is the higher y. Pixel 28 falls between texels 0 and 1 and pixel 36 between
        // texels 2 and 3, in both cases two texels of one quadrant, so linear filtering does not
        // change the sampled colour.
        return {pixelAt(pixels, 28, 36), pixelAt(pixels, 36, 36), pixelAt(pixels, 28, 28),
                pixelAt(pixels, 36, 28)};
    }

    // A plain pointer for which this class takes no reference. The opacity test points it at a new
    // scene for each of its cases.
    Scene* _scene = nullptr;
};

struct PlacementCase {
    const char* name;
    // Whatever this does to the sprite, the picture has to end up in the same square from 24 to
    // 40, because every case is checked against the same surroundings.
    std::function<void(Sprite*)> arrange;
    std::vector<Color4B> quarters;  // top-left, top-right, bottom-left, bottom-right
};

// Keeps failure reports readable: GoogleTest would otherwise print the raw bytes of the struct,
// std::function included.
void PrintTo(const PlacementCase& value, std::ostream* out) {
    *out << value.name;
}

class GLSpritePlacement : public GLSprite, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(GLSpritePlacement, ShowsThePictureWhereTheTransformPutsIt) {
    Sprite* sprite = addQuadrantSprite();
    ASSERT_NE(sprite, nullptr);
    GetParam().arrange(sprite);
    const std::vector<uint8_t> pixels = drawAndRead();
    const std::vector<Color4B> quarters = quarterColors(pixels);
    for (size_t i = 0; i < quarters.size(); ++i) {
        EXPECT_TRUE(colorNear(quarters[i], GetParam().quarters[i], 1)) << "quarter " << i;
    }
    // Nothing outside the 16x16 square.
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 64, 23, kBlack), 0);
    // The bands stop at 23 and start at 41, one pixel clear of the square's edges at 24 and 40, so
    // rounding at a rotated or mirrored edge does not fail the test.
    EXPECT_EQ(countOtherThan(pixels, 0, 41, 64, 64, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 23, 64, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 41, 0, 64, 64, kBlack), 0);
}

// Rotation is positive clockwise: a quarter turn brings the bottom-left blue to the top left and
// the top-left red to the top right, hence blue, red, yellow, green. A negative x scale mirrors
// about the anchor and so expects the same colours as FlippedX.
INSTANTIATE_TEST_SUITE_P(
    Cases, GLSpritePlacement,
    ::testing::Values(
        PlacementCase{"CentredOnItsAnchor", [](Sprite*) {}, {kRed, kGreen, kBlue, kYellow}},
        PlacementCase{"LowerLeftAnchor",
                      [](Sprite* s) {
                          // With the anchor in the corner, position 24 plus the 16-point size
                          // gives the same 24 to 40 as the centred case.
                          s->setAnchorPoint(Vec2(0, 0));
                          s->setPosition(24, 24);
                      },
                      {kRed, kGreen, kBlue, kYellow}},
        PlacementCase{"FlippedX", [](Sprite* s) { s->setFlipX(true); }, {kGreen, kRed, kYellow, kBlue}},
        PlacementCase{"FlippedY", [](Sprite* s) { s->setFlipY(true); }, {kBlue, kYellow, kRed, kGreen}},
        PlacementCase{
            "RotatedClockwise", [](Sprite* s) { s->setRotation(90); }, {kBlue, kRed, kYellow, kGreen}},
        PlacementCase{"MirroredByNegativeScale",
                      [](Sprite* s) { s->setScaleX(-4.0f); },
                      {kGreen, kRed, kYellow, kBlue}},
        PlacementCase{"HalfSizeInADoubledParent",
                      [](Sprite* s) {
                          // Read before the sprite is taken out, since afterwards its parent is no
                          // longer the scene.
                          Node* scene = s->getParent();
                          Node* parent = Node::create();
                          parent->setScale(2.0f);
                          // Removal gives up the scene's reference; this one keeps the sprite
                          // alive until the new parent holds it.
                          s->retain();
                          s->removeFromParent();
                          parent->addChild(s);
                          s->release();
                          // The parent doubles both values: scale 2 x 2 = 4 and position 16 x 2 =
                          // 32, the same as in the plain case.
                          s->setScale(2.0f);
                          s->setPosition(16, 16);
                          scene->addChild(parent);
                      },
                      {kRed, kGreen, kBlue, kYellow}}),
    [](const ::testing::TestParamInfo<PlacementCase>& param) { return std::string(param.param.name); });

TEST_F(GLSprite, SubRectangleInPointsFromTheTopLeftShowsOnlyThatPart) {
    // x 2 and y 0 from the top left pick the green quadrant. Its 2 points at scale 4 make 8, so
    // from position 8 it fills 8 to 16.
    Sprite* sprite = Sprite::create("quadrants.png", Rect(2, 0, 2, 2), true);
    ASSERT_NE(sprite, nullptr);
    // Linear filtering would mix in the red texels beside the rectangle at its edge.
    sprite->getTexture()->setAliasTexParameters();
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(8, 8);
    sprite->setScale(4.0f);
    _scene->addChild(sprite);
    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_EQ(countOtherThan(pixels, 8, 8, 16, 16, kGreen), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 64, 8, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 16, 0, 64, 64, kBlack), 0);
}

TEST_F(GLSprite, SpriteFrameFromTheCacheShowsItsRectangle) {
    Texture2D* texture = renderer().getTextureCache().addResourceImage("quadrants.png");
    ASSERT_NE(texture, nullptr);
    // The rectangle starts two rows down from the top, which makes it the blue bottom-left
    // quadrant.
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(texture, Rect(0, 2, 2, 2)), "blue");
    Sprite* sprite = Sprite::createWithSpriteFrameName("blue");
    ASSERT_NE(sprite, nullptr);
    // This works after the sprite was made because the filter belongs to the texture, not to the
    // sprite. With linear filtering, the red and yellow neighbours would bleed into the edges.
    texture->setAliasTexParameters();
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing"), nullptr);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setScale(4.0f);
    _scene->addChild(sprite);
    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 8, 8, kBlue), 0);
    EXPECT_EQ(countOtherThan(pixels, 8, 0, 64, 64, kBlack), 0);
}

TEST_F(GLSprite, ReplacingThePictureFromAFileShowsTheWholeNewImageAndLeavesSharersAlone) {
    writeSolidPng("green.png", 2, 2, kGreen);
    Sprite* replaced = addQuadrantSprite();
    Sprite* sharer = Sprite::create("quadrants.png", true);
    ASSERT_NE(sharer, nullptr);
    sharer->setAnchorPoint(Vec2(0, 0));
    _scene->addChild(sharer);
    replaced->setTextureRect(Rect(0, 0, 2, 2));
    ASSERT_TRUE(replaced->setTextureWithFile("green.png"));
    EXPECT_EQ(replaced->getContentSize(), Size(2, 2));
    EXPECT_FALSE(replaced->setTextureWithFile("no-such-file.png"));
    const std::vector<uint8_t> pixels = drawAndRead();
    // The new image is 2 points wide, 8 at scale 4, and centred on 32 it covers 28 to 36. That it
    // is green also shows that the failed load left the last picture in place.
    EXPECT_EQ(countOtherThan(pixels, 28, 28, 36, 36, kGreen), 0);
    // (0, 3) is the top-left pixel of the unscaled 4x4 sharer, still red from the picture both
    // sprites began with.
    EXPECT_TRUE(colorNear(pixelAt(pixels, 0, 3), kRed, 0));
}

TEST_F(GLSprite, DoubleDensityArtShowsAsLargeAsSingleDensityArt) {
    // 8 pixels at a scale factor of 2 are 4 points, the same as the 4x4 single-density picture.
    writeSolidPng(std::string(kDenseDirectory) + "/dense.png", 8, 8, kGreen);
    writeSolidPng("single.png", 4, 4, kBlue);
    Sprite* dense = Sprite::create("dense.png", true);
    Sprite* single = Sprite::create("single.png", true);
    ASSERT_NE(dense, nullptr);
    ASSERT_NE(single, nullptr);
    EXPECT_FLOAT_EQ(dense->getTexture()->getScaleFactor(), 2.0f);
    EXPECT_EQ(dense->getContentSize(), single->getContentSize());
    for (Sprite* sprite : {dense, single}) {
        sprite->setAnchorPoint(Vec2(0, 0));
        _scene->addChild(sprite);
    }
    dense->setPosition(10, 10);
    single->setPosition(30, 10);
    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_EQ(countOtherThan(pixels, 10, 10, 14, 14, kGreen), 0);
    EXPECT_EQ(countOtherThan(pixels, 30, 10, 34, 14, kBlue), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 14, 64, 64, kBlack), 0);
    // The gap between the two sprites. A dense picture drawn at its full 8 pixels would reach x 18
    // and show up here.
    EXPECT_EQ(countOtherThan(pixels, 14, 0, 30, 64, kBlack), 0);
}

TEST_F(GLSprite, OpacityDimsThePictureAndCascadesOnlyWhenAsked) {
    writeSolidPng("white.png", 4, 4, Color4B(255, 255, 255, 255));
    struct Case {
        bool cascade;
        int expectedGrey;
    };
    // Over black the grey equals the effective opacity: 128 for the sprite alone, and 128 x 128 /
    // 255 = 64 once the parent's opacity is multiplied in.
    for (const Case& c : {Case{false, 128}, Case{true, 64}}) {
        SCOPED_TRACE(c.cascade ? "cascading" : "not cascading");
        // A fresh scene per case keeps the previous sprite from showing through the
        // half-transparent one.
        _scene = runNewScene();
        Node* parent = Node::create();
        parent->setCascadeOpacityEnabled(c.cascade);
        parent->setOpacity(128);
        Sprite* sprite = Sprite::create("white.png", true);
        ASSERT_NE(sprite, nullptr);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setOpacity(128);
        parent->addChild(sprite);
        _scene->addChild(parent);
        const std::vector<uint8_t> pixels = drawAndRead();
        const auto grey = static_cast<uint8_t>(c.expectedGrey);
        EXPECT_TRUE(colorNear(pixelAt(pixels, 2, 2), Color4B(grey, grey, grey, 255), 2));
    }
}

TEST_F(GLSprite, ColourTintsThePicture) {
    writeSolidPng("white.png", 4, 4, Color4B(255, 255, 255, 255));
    Sprite* sprite = Sprite::create("white.png", true);
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2(0, 0));
    // The tint multiplies each channel, and white is 255 throughout, so the tint itself should
    // come out.
    sprite->setColor(Color3B(255, 0, 128));
    _scene->addChild(sprite);
    EXPECT_TRUE(colorNear(pixelAt(drawAndRead(), 1, 1), Color4B(255, 0, 128, 255), 1));
}

// Half-transparent red over white gives the same pink whether the picture is premultiplied on upload
// (blend one, one minus source alpha) or kept straight (blend source alpha, one minus source alpha).
class GLSpriteBlending : public GLSprite, public ::testing::WithParamInterface<bool> {};

TEST_P(GLSpriteBlending, HalfTransparentPictureBlendsOverWhatIsBeneath) {
    writeSolidPng("halfred.png", 4, 4, Color4B(255, 0, 0, 128));
    _scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 64, 64));
    Sprite* sprite = Sprite::create("halfred.png", GetParam());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture()->hasPremultipliedAlpha(), GetParam());
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(4, 4);
    sprite->setOpacity(255);
    _scene->addChild(sprite);
    const std::vector<uint8_t> pixels = drawAndRead();
    // Alpha over white comes to 128 + 127 = 255 when premultiplied but to 128 x 128 / 255 + 127 =
    // 191 when straight, so it is taken out of the comparison.
    Color4B blended = pixelAt(pixels, 5, 5);
    blended.a = 255;  // destination alpha differs between the two blend functions; colour must not
    // Green and blue are the white behind times what the picture lets through: 255 x (1 - 128 /
    // 255) = 127. Red is 128 + 127 = 255.
    EXPECT_TRUE(colorNear(blended, Color4B(255, 127, 127, 255), 2));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 20, 20), Color4B(255, 255, 255, 255), 0));
}

INSTANTIATE_TEST_SUITE_P(Premultiplied, GLSpriteBlending, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "Premultiplied" : "Straight");
                         });

TEST_F(GLSprite, ManySpritesOnOneTextureAreOneDrawCallAndLookTheSameUnbatched) {
    for (int i = 0; i < 100; ++i) {
        Sprite* sprite = Sprite::create("quadrants.png", true);
        ASSERT_NE(sprite, nullptr);
        // Positions repeat after 60 sprites: sprite 60 lies on sprite 0 at (2, 2) with another
        // angle and opacity. Since the sprites are translucent and overlap, a batch that changed
        // their order would alter the pixels.
        sprite->setPosition(static_cast<float>((i * 7) % 60 + 2), static_cast<float>((i * 13) % 60 + 2));
        sprite->setRotation(static_cast<float>(i * 11));
        // Runs from 100 to 199, which fits uint8_t.
        sprite->setOpacity(static_cast<uint8_t>(100 + i));
        _scene->addChild(sprite);
    }
    const std::vector<uint8_t> batched = drawAndRead();
    EXPECT_EQ(renderer().getDrawCallCount(), 1u);
    renderer().getQuadBatch().setBatchingEnabled(false);
    const std::vector<uint8_t> unbatched = drawAndRead();
    // 100 and not 101, so the counter covers the last frame only.
    EXPECT_EQ(renderer().getDrawCallCount(), 100u);
    EXPECT_EQ(batched, unbatched);
    // Guards against two frames that are equal merely because both are empty.
    EXPECT_GT(countOtherThan(batched, 0, 0, 64, 64, kBlack), 500);
}

TEST_F(GLSprite, SpritesWithoutAPictureDrawNothingAndBadInputFailsCleanly) {
    EXPECT_EQ(Sprite::create("missing.png", true), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    // A rectangle still gives the sprite no texture, so nothing may be queued and the draw call
    // count stays at 0.
    empty->setTextureRect(Rect(0, 0, 10, 10));
    _scene->addChild(empty);
    EXPECT_EQ(countOtherThan(drawAndRead(), 0, 0, 64, 64, kBlack), 0);
    EXPECT_EQ(renderer().getDrawCallCount(), 0u);
}

}  // namespace
