#include <gtest/gtest.h>

#include <vector>

#include "engine/layer/LayerColor.h"
#include "framework/ZelkScrollView.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

// A scroll view whose content, a red square as large as the window, overflows it on every side.
ZelkScrollView* overflowingView(float x, float y, float width, float height) {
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

}  // namespace
