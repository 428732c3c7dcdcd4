#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/ZelkScene.h"
#include "framework/ZelkStencil.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

constexpr Color4B kGreen(0, 255, 0, 255);
constexpr Color4B kBlack(0, 0, 0, 255);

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

}  // namespace
