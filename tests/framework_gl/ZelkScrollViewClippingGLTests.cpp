/*
 * Checks that a scroll view confines its content to its own rectangle, alone, nested in another
 * view, and when the scene is drawn into a texture instead of onto the screen. The content is a
 * red square that would fill the window, so each red pixel outside the expected rectangle is a
 * clipping error. Nodes added after a view show whether its clip has ended by the time they are
 * drawn.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/layer/LayerColor.h"
#include "engine/rendertexture/RenderTexture.h"
#include "engine/scene/GLView.h"
#include "framework/ZelkScrollView.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

// A scroll view whose content, a red square as large as the window, overflows it on every side.
ZelkScrollView* overflowingView(float x, float y, float width, float height) {
    // The offset undoes the view's position: with the view at (16, 8) the content moves by (-16,
    // -8), so its corner falls on the parent's origin and it covers the whole window when the
    // parent sits there. The caller still has to add the view to a parent.
    ZelkScrollView* view = ZelkScrollView::create(Size(width, height), nullptr);
    view->setContentSize(Size(GLTest::kSize, GLTest::kSize));
    view->setPosition(x, y);
    LayerColor* content = LayerColor::create(kRed, GLTest::kSize, GLTest::kSize);
    view->addChild(content);
    view->setContentOffset(Vec2(-x, -y), false);
    return view;
}

using ScrollViewClippingGL = SceneGLTest;

TEST_F(ScrollViewClippingGL, ContentShowsOnlyInsideTheViewAndWhatFollowsIsNotClipped) {
    Scene* scene = runNewScene();
    scene->addChild(overflowingView(16, 8, 32, 24));
    // Added after the view, so drawn after it, and placed outside the view's 16..48 x 8..32. A
    // clip left in force would hide it.
    LayerColor* after = LayerColor::create(kGreen, 8, 8);
    after->setPosition(56, 56);
    scene->addChild(after);
    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_EQ(countOtherThan(pixels, 16, 8, 48, 32, kRed), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 16, 56, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 48, 0, 56, 64, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 16, 32, 48, 56, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 56, 56, 64, 64, kGreen), 0);
}

// The outer view spans x 0..40 and the inner one 16..48, so red may show only in 16..40. The inner
// view must narrow the clip in force, not replace it, or columns 40..48 would turn red. The green
// square lies outside both views and shows only once both clips have ended.
TEST_F(ScrollViewClippingGL, ANestedViewDrawsOnlyWhereBothViewsOverlap) {
    Scene* scene = runNewScene();
    ZelkScrollView* outer = ZelkScrollView::create(Size(40, 64), nullptr);
    outer->setContentSize(Size(40, 64));
    scene->addChild(outer);
    ZelkScrollView* inner = overflowingView(16, 16, 32, 32);
    outer->addChild(inner);
    LayerColor* after = LayerColor::create(kGreen, 8, 8);
    after->setPosition(56, 0);
    scene->addChild(after);
    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_EQ(countOtherThan(pixels, 16, 16, 40, 48, kRed), 0);
    EXPECT_EQ(countOtherThan(pixels, 40, 16, 56, 48, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 0, 16, 64, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 56, 0, 64, 8, kGreen), 0);
}

// The inner view starts at x 40, past the outer view's right edge at 24, so the two share no area.
// An empty overlap has to mean that nothing is drawn, not that there is no clipping.
TEST_F(ScrollViewClippingGL, AViewScrolledOutOfItsEnclosingViewDrawsNothing) {
    Scene* scene = runNewScene();
    ZelkScrollView* outer = ZelkScrollView::create(Size(24, 64), nullptr);
    outer->setDirection(ZelkScrollView::kHorizontal);
    outer->setContentSize(Size(200, 64));
    scene->addChild(outer);
    outer->addChild(overflowingView(40, 16, 16, 16));
    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_EQ(countOtherThan(pixels, 0, 0, GLTest::kSize, GLTest::kSize, kBlack), 0);
}

// A picture of a scene (as the cross-fade takes one) holds the scene in its own pixels: a scroll view clips
// in the picture's mapping, whatever the screen's letter-boxing or stretch.
struct ScreenMapping {
    // Serves both as the printed form of the parameter and as the suffix of the test's name, so it
    // must be unique among the values and made of letters, digits or underscores.
    const char* name;
    float frameWidth;
    float frameHeight;
    ResolutionPolicy policy;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside ScreenMapping;
// otherwise a failure would print the struct's raw bytes.
void PrintTo(const ScreenMapping& mapping, std::ostream* out) {
    *out << mapping.name;
}

class ScrollViewPictureGL : public SceneGLTest, public ::testing::WithParamInterface<ScreenMapping> {};

TEST_P(ScrollViewPictureGL, ClipsInThePicturesOwnPixels) {
    GLView* view = director()->getOpenGLView();
    // The mapping is set before the scene is made and a frame is stepped, so the screen's own
    // scaling is in use when the picture is taken.
    view->setFrameSize(GetParam().frameWidth, GetParam().frameHeight);
    view->setDesignResolutionSize(kSize, kSize, GetParam().policy);
    Scene* scene = runNewScene();
    scene->addChild(overflowingView(16, 8, 32, 24));
    stepFrame();

    RenderTexture* picture = RenderTexture::create(kSize, kSize);
    ASSERT_NE(picture, nullptr);
    // Gives the pixels that the clip leaves untouched a known colour that is not red.
    picture->clear(0, 0, 0, 1);
    picture->drawNode(scene);
    const Image image = picture->newImage();
    ASSERT_EQ(image.getWidth(), kSize);

    // newImage is top row first; the view covers x 16..48 and y 8..32 from the bottom.
    const auto red = [&](int x, int yFromBottom) {
        // Turns a row counted from the bottom into one counted from the top, at four bytes a
        // pixel: y 8 becomes row 63 - 8 = 55.
        const uint8_t* pixel = image.getData().data() + ((kSize - 1 - yFromBottom) * kSize + x) * 4;
        return pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0;
    };
    // The first and last pixels inside the view are red, and the checks below take the first pixel
    // beyond each side, so a clip that is off by one pixel fails.
    EXPECT_TRUE(red(16, 8) && red(47, 31) && red(32, 20));
    EXPECT_FALSE(red(15, 20)) << "content left of the view";
    EXPECT_FALSE(red(48, 20)) << "content right of the view";
    EXPECT_FALSE(red(32, 7)) << "content below the view";
    EXPECT_FALSE(red(32, 32)) << "content above the view";
}

// Both screens differ from the 64 x 64 picture: the first leaves a bar of 8 on either side, the
// second scales by 2 across and 0.75 up. The view's left edge at 16 would fall on 24 or 32 if the
// screen's mapping were used in the picture.
INSTANTIATE_TEST_SUITE_P(Screens, ScrollViewPictureGL,
                         ::testing::Values(ScreenMapping{"LetterBoxed", 80, 64, ResolutionPolicy::ShowAll},
                                           ScreenMapping{"Stretched", 128, 48, ResolutionPolicy::ExactFit}),
                         [](const ::testing::TestParamInfo<ScreenMapping>& mapping) {
                             return std::string(mapping.param.name);
                         });

}  // namespace
