/*
 * Renders real frames and reads a pixel back to check that a popup and the loading indicator
 * darken the scene behind them. Each test starts from a fully white scene, adds its overlay, steps
 * some frames and compares the colour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Classes/app/LocalUtil.h"
#include "Classes/app/PopupLoading.h"
#include "engine/layer/LayerColor.h"
#include "engine/scene/NodeCreate.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

constexpr Color4B kWhite(255, 255, 255, 255);

// Popups and the loading indicator dim what lies behind them with black at half opacity: over white the
// screen reads about 127 (255 * (1 - 128/255)).
class PopupDimGL : public SceneGLTest {
protected:
    // Draws one frame before returning, so the scene is running by the time the overlay is added.
    Scene* whiteScene() {
        Scene* scene = runNewScene();
        scene->addChild(LayerColor::create(kWhite, kSize, kSize));
        stepFrame();
        return scene;
    }

    // Reads the pixel a quarter of the way in on both axes, not the middle one.
    Color4B centreAfter(int frames) {
        for (int i = 0; i < frames; ++i) {
            stepFrame();
        }
        return pixelAt(drawAndRead(), kSize / 4, kSize / 4);
    }
};

}  // namespace

TEST_F(PopupDimGL, APopupDimsTheSceneBehindIt) {
    Scene* scene = whiteScene();
    LocalUtil::showPopup(scene, Node::create(), false);

    // The popup dims gradually, so it gets 60 frames to reach its final opacity; the indicator
    // test gets by with two.
    const Color4B behind = centreAfter(60);

    EXPECT_NEAR(behind.r, 127, 2);
    // Equal channels show that the dimming is neutral and adds no tint.
    EXPECT_EQ(behind.r, behind.g);
    EXPECT_EQ(behind.g, behind.b);
}

TEST_F(PopupDimGL, TheLoadingIndicatorDimsTheSceneBehindIt) {
    Scene* scene = whiteScene();
    scene->addChild(PopupLoading::create());

    const Color4B behind = centreAfter(2);

    EXPECT_NEAR(behind.r, 127, 2);
    EXPECT_EQ(behind.g, behind.b);
}
