#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/ZelkClipLayer.h"
#include "framework/ZelkMaskSprite.h"
#include "framework/ZelkScene.h"
#include "framework/ZelkStencil.h"
#include "framework/ZelkUtil.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

constexpr Color4B kGreen(0, 255, 0, 255);
constexpr Color4B kBlack(0, 0, 0, 255);
constexpr Color4B kBlue(0, 0, 255, 255);
constexpr Color4B kClear(0, 0, 0, 0);

// Framework layouts read through the shared loader library and drawn for real; layout files are written
// into the test's resource directory.
class ZelkLayoutClassesGL : public SceneGLTest {
protected:
    void TearDown() override {
        EXPECT_EQ(ZelkStencil::g_currentLayer, -1) << "every clipper ended its level";
        SceneGLTest::TearDown();
    }

    void writeLayout(const std::string& name, const std::string& text) {
        std::ofstream(resourceDirectory() + "/" + name) << text;
    }
};

TEST_F(ZelkLayoutClassesGL, ASceneDrawsItsLayoutOnlyInsideItself) {
    // A 64-point square placed 16 points down and left of a 32-point scene overflows it on every side.
    writeLayout("overflow.ccbi", R"({ "version": 1, "root": { "class": "Node", "children": [
        { "class": "LayerColor", "properties": { "size": [64, 64], "position": [-16, -16], "color": [0, 255, 0] } }
    ] } })");
    Scene* stage = runNewScene();
    ZelkScene* scene = ZelkScene::create();
    ASSERT_NE(scene, nullptr);
    scene->setContentSize(Size(32, 32));
    scene->setPosition(16, 16);
    ASSERT_TRUE(scene->setMainLayoutFile("overflow.ccbi", 0));
    stage->addChild(scene);

    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_EQ(countOtherThan(pixels, 16, 16, 48, 48, kGreen), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 64, 16, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 48, 64, 64, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 16, 16, 48, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 48, 16, 64, 48, kBlack), 0);
}

// A 32 x 16 mask opaque in its left half, centred on (32, 32), in front of a green child as large as the
// window: only the left half shows green, nothing of the mask's own red picture is seen.
TEST_F(ZelkLayoutClassesGL, AMaskSpriteFromALayoutHasItsPictureAndBlendAndClipsToIt) {
    writePng("mask.png", 32, 16, [](int x, int) { return x < 16 ? Color4B(255, 0, 0, 255) : kClear; });
    writeLayout("masked.ccbi", R"({ "version": 1, "root": { "class": "Node", "children": [
        { "class": "ZelkMaskSprite",
          "properties": { "tag": 1, "picture": "mask.png", "blendFunc": "additive", "useMask": true,
                          "position": [32, 32] },
          "children": [
            { "class": "LayerColor",
              "properties": { "size": [64, 64], "position": [-16, -24], "color": [0, 255, 0] } } ] }
    ] } })");
    Node* root = ZelkUtil::loadLayout("masked.ccbi", nullptr, Size(64, 64));
    ASSERT_NE(root, nullptr);
    auto* mask = dynamic_cast<ZelkMaskSprite*>(root->getChildByTag(1));
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(mask->getTexture(), nullptr) << "the picture was read";
    EXPECT_EQ(mask->getContentSize(), Size(32, 16));
    EXPECT_EQ(mask->getBlendFunc(), BlendFunc::additive());
    EXPECT_TRUE(mask->getUseMask());
    runNewScene()->addChild(root);

    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_EQ(countOtherThan(pixels, 16, 24, 32, 40, kGreen), 0);
    EXPECT_EQ(countOtherThan(pixels, 32, 0, 64, 64, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 16, 64, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 16, 0, 32, 24, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 16, 40, 32, 64, kBlack), 0);
}

TEST_F(ZelkLayoutClassesGL, AClipLayerFromALayoutFillsWithItsColourAndClipsItsChildren) {
    writeLayout("layer.ccbi", R"({ "version": 1, "root": { "class": "Node", "children": [
        { "class": "ZelkClipLayer",
          "properties": { "tag": 1, "size": [16, 16], "position": [8, 8], "color": [0, 0, 255],
                          "useBackgroundColor": true, "blendFunc": "straight" },
          "children": [
            { "class": "LayerColor",
              "properties": { "size": [40, 8], "position": [8, 0], "color": [0, 255, 0] } } ] }
    ] } })");
    Node* root = ZelkUtil::loadLayout("layer.ccbi", nullptr, Size(64, 64));
    ASSERT_NE(root, nullptr);
    auto* layer = dynamic_cast<ZelkClipLayer*>(root->getChildByTag(1));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getBlendFunc(), BlendFunc::straight());
    runNewScene()->addChild(root);

    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_EQ(countOtherThan(pixels, 8, 16, 24, 24, kBlue), 0) << "the fill, where the child is not";
    EXPECT_EQ(countOtherThan(pixels, 8, 8, 16, 16, kBlue), 0);
    EXPECT_EQ(countOtherThan(pixels, 16, 8, 24, 16, kGreen), 0) << "the child, inside the layer";
    EXPECT_EQ(countOtherThan(pixels, 24, 0, 64, 64, kBlack), 0) << "nothing of the child outside";
}

}  // namespace
