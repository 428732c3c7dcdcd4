/*
 * Takes layouts from text to pixels. Each test writes a layout file into the resource directory,
 * reads it through ZelkUtil::loadLayout or a ZelkScene, puts the result on the running scene and
 * compares the drawn frame with rectangles of expected colours. The rectangles are left, bottom,
 * right and top in window pixels, with the right and top edges excluded, and y counts upwards.
 * Where the whole window is checked, the strips around the clipped area catch what leaks out and
 * the area itself catches what is clipped too much.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "framework/ZelkClipLayer.h"
#include "framework/ZelkClipNode.h"
#include "framework/ZelkMaskSprite.h"
#include "framework/ZelkScene.h"
#include "framework/ZelkScrollView.h"
#include "framework/ZelkStencil.h"
#include "framework/ZelkUtil.h"
#include "tests/engine/LayoutFormatExamples.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;
using glanport::layouttest::layoutFormatExample;

namespace {

// Framework layouts read through the shared loader library and drawn for real; layout files are written
// into the test's resource directory.
class ZelkLayoutClassesGL : public SceneGLTest {
protected:
    // Runs after each test, so a clipper that begins a stencil level without ending it fails the
    // test that drew it. The check does not stop the function, so the base fixture is torn down in
    // either case.
    void TearDown() override {
        EXPECT_EQ(ZelkStencil::g_currentLayer, -1) << "every clipper ended its level";
        SceneGLTest::TearDown();
    }

    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the caller goes on to load it. A file of the same name is replaced.
    void writeLayout(const std::string& name, const std::string& text) {
        std::ofstream(resourceDirectory() + "/" + name) << text;
    }
};

// The square's corner lands at 16 - 16 = 0 in the window, so unclipped it would cover all 64 x 64
// pixels. Black outside 16..48 can therefore come only from the scene's clipping.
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
    // The bottom and top strips run the full width and the left and right ones fill in between, so
    // together with the green square they cover each window pixel once.
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 64, 16, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 48, 64, 64, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 16, 16, 48, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 48, 16, 64, 48, kBlack), 0);
}

// A 32 x 16 mask opaque in its left half, centred on (32, 32), in front of a green child as large as the
// window: only the left half shows green, nothing of the mask's own red picture is seen.
TEST_F(ZelkLayoutClassesGL, AMaskSpriteFromALayoutHasItsPictureAndBlendAndClipsToIt) {
    // Centred on (32, 32), the mask covers x 16..48 and y 24..40, and its opaque half x 16..32.
    // The child's position counts from the mask's lower-left corner, so (-16, -24) puts it at 16 -
    // 16 = 0 and 24 - 24 = 0, the window's own corner.
    writePng("mask.png", 32, 16, [](int x, int) { return x < 16 ? Color4B(255, 0, 0, 255) : kTransparent; });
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
    // The cast gives null both when no child has the tag and when the layout built another class,
    // so the one assertion below covers both.
    auto* mask = dynamic_cast<ZelkMaskSprite*>(root->getChildByTag(1));
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(mask->getTexture(), nullptr) << "the picture was read";
    EXPECT_EQ(mask->getContentSize(), Size(32, 16));
    EXPECT_EQ(mask->getBlendFunc(), BlendFunc::additive());
    EXPECT_TRUE(mask->getUseMask());
    runNewScene()->addChild(root);

    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_EQ(countOtherThan(pixels, 16, 24, 32, 40, kGreen), 0);
    // This strip includes x 32..48, the mask's transparent half: the child lies there too and must
    // be held back by the picture's alpha, not just by its rectangle.
    EXPECT_EQ(countOtherThan(pixels, 32, 0, 64, 64, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 16, 64, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 16, 0, 32, 24, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 16, 40, 32, 64, kBlack), 0);
}

// The layer covers 8..24 in both directions. Its child starts at 8 + 8 = 16 and would reach x 56,
// but only the part up to 24 may show, over the lower right quarter of the blue fill.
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

// The guide's example of the framework's classes, read by a command scene filling the window.
TEST_F(ZelkLayoutClassesGL, TheGuidesExampleOfTheFrameworkClassesReadsAndDrawsAsDescribed) {
    // Both files must be in place before the scene is created, because the list in clippers.ccbi
    // takes its content from words.ccbi. A missing example text ends the test here instead of
    // failing later as a load error.
    for (const char* name : {"clippers.ccbi", "words.ccbi"}) {
        const std::string text = layoutFormatExample(name);
        ASSERT_FALSE(text.empty()) << name;
        writeLayout(name, text);
    }
    // Opaque inside a circle touching the picture's edges, clear in its corners.
    writePng("round.png", 16, 16, [](int x, int y) {
        // Distances are taken from pixel centres to the picture's centre, against a squared radius
        // of 64. Pixel (0, 0) gives 7.5² + 7.5² = 112.5 and is clear; pixel (0, 7) gives 56.25 +
        // 0.25 = 56.5 and is opaque.
        const float dx = x + 0.5f - 8, dy = y + 0.5f - 8;
        return dx * dx + dy * dy <= 64 ? Color4B(255, 0, 0, 255) : kTransparent;
    });
    std::vector<std::string> warnings;
    // The sink holds a reference to a local vector, so it is taken away straight after the load,
    // before any assertion can leave the function. Messages below Warn are let through without
    // failing the test.
    setLogSink([&warnings](LogPriority priority, const std::string& tag, const std::string& message) {
        if (priority >= LogPriority::Warn) {
            warnings.push_back(tag + ": " + message);
        }
    });
    ZelkScene* scene = ZelkScene::create("clippers.ccbi", 0);
    setLogSink(nullptr);
    ASSERT_NE(scene, nullptr);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    director()->runWithScene(scene);

    auto* frame = dynamic_cast<ZelkClipLayer*>(ZelkUtil::findFirstChildByTag(scene, "frame", false));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->getUseBackgroundColor());
    auto* list = dynamic_cast<ZelkScrollView*>(ZelkUtil::findFirstChildByTag(scene, "list", false));
    ASSERT_NE(list, nullptr);
    // The view is what shows and the content what can be scrolled: a 16-point window onto 48
    // points of height.
    EXPECT_EQ(list->getViewSize(), Size(16, 16));
    EXPECT_EQ(list->getContentSize(), Size(16, 48)) << "the container is words.ccbi";
    auto* peephole = dynamic_cast<ZelkMaskSprite*>(ZelkUtil::findFirstChildByTag(scene, "peephole", false));
    ASSERT_NE(peephole, nullptr);
    EXPECT_NE(peephole->getTexture(), nullptr);
    EXPECT_TRUE(peephole->getUseMask());
    auto* stamp = dynamic_cast<ZelkClipNode*>(ZelkUtil::findFirstChildByTag(scene, "stamp", false));
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->getChildrenCount(), 2u);

    // The frame covers [8, 56); the peephole [12, 28) in both directions, the stamp [36, 52) x [12, 28)
    // and the list [36, 52) x [36, 52).
    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 64, 8, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 56, 0, 64, 64, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 8, 36, 28, 52, kBlue), 0);
    // The samples keep clear of the circle's edge pixels. Its centre is (20, 20) and its radius 8:
    // the farthest corner of 17..23 is about 4.2 away, while the nearest point of the 12..14
    // corner square is about 8.5 away and so outside.
    EXPECT_EQ(countOtherThan(pixels, 17, 17, 23, 23, kGreen), 0) << "inside the peephole's circle";
    EXPECT_EQ(countOtherThan(pixels, 12, 12, 14, 14, kBlue), 0) << "a corner outside the circle";
    EXPECT_EQ(countOtherThan(pixels, 41, 17, 47, 23, Color4B(255, 255, 0, 255)), 0) << "inside the stamp";
    EXPECT_EQ(countOtherThan(pixels, 50, 26, 52, 28, kBlue), 0) << "the stamp's corner";
    EXPECT_EQ(countOtherThan(pixels, 36, 36, 52, 52, Color4B(255, 0, 255, 255)), 0) << "the list's view";
}

}  // namespace
