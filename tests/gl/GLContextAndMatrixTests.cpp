#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/renderer/MatrixStack.h"
#include "tests/gl/GLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

std::vector<std::string> captureLog(const std::function<void()>& action) {
    std::vector<std::string> lines;
    setLogSink(
        [&](LogPriority, const std::string&, const std::string& message) { lines.push_back(message); });
    action();
    setLogSink(nullptr);
    return lines;
}

TEST(HeadlessGLContextCreation, ImpossibleSizeGivesAnInvalidContextAndALogLine) {
    std::unique_ptr<HeadlessGLContext> context;
    const auto lines = captureLog([&] { context = std::make_unique<HeadlessGLContext>(0, 16); });
    EXPECT_FALSE(context->isValid());
    EXPECT_FALSE(context->makeCurrent());
    EXPECT_TRUE(context->readPixels(0, 0, 1, 1).empty());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("invalid size 0x16"), std::string::npos) << lines[0];
}

TEST(Mat4Test, OrthographicMapsTheDesignRectangleOntoClipSpace) {
    const Mat4 projection = Mat4::orthographic(0, 1024, 0, 768, -1024, 1024);
    EXPECT_TRUE(projection.transformPoint({0, 0}).fuzzyEquals({-1, -1}, 1e-6f));
    EXPECT_TRUE(projection.transformPoint({1024, 768}).fuzzyEquals({1, 1}, 1e-6f));
    EXPECT_TRUE(projection.transformPoint({512, 192}).fuzzyEquals({0, -0.5f}, 1e-6f));
}

TEST(Mat4Test, ProductAppliesTheRightHandMatrixFirst) {
    const Mat4 scaleThenMove = Mat4::translation(10, 0, 0) * Mat4::scale(2, 3, 1);
    EXPECT_EQ(scaleThenMove.transformPoint({1, 1}), Vec2(12, 3));
    const Mat4 moveThenScale = Mat4::scale(2, 3, 1) * Mat4::translation(10, 0, 0);
    EXPECT_EQ(moveThenScale.transformPoint({1, 1}), Vec2(22, 3));
}

TEST(Mat4Test, AffineTransformLiftsUnchanged) {
    const AffineTransform affine = AffineTransform{0, 1, -1, 0, 5, 7}.scaled(2, 2);
    const Mat4 lifted = Mat4::fromAffine(affine);
    for (const Vec2& p : {Vec2(0, 0), Vec2(1, 0), Vec2(3, -2)}) {
        EXPECT_EQ(lifted.transformPoint(p), affine.apply(p));
    }
}

TEST(MatrixStackTest, PushPopAndMultiplyWorkOnTheTopMatrix) {
    MatrixStack stack;
    stack.loadModelView(Mat4::translation(5, 0, 0));
    stack.pushModelView();
    stack.multiplyModelView(Mat4::scale(2, 2, 1));
    EXPECT_EQ(stack.getModelView().transformPoint({1, 1}), Vec2(7, 2));
    EXPECT_EQ(stack.getModelViewDepth(), 2u);
    stack.popModelView();
    EXPECT_EQ(stack.getModelView().transformPoint({1, 1}), Vec2(6, 1));
}

TEST(MatrixStackTest, PopWithoutPushAndEmptyProjectionAreRefusedWithLogLines) {
    MatrixStack stack;
    stack.setOrthographicProjection2D(Size(100, 50));
    const Mat4 projection = stack.getProjection();
    const auto lines = captureLog([&] {
        stack.popModelView();
        stack.setOrthographicProjection2D(Size(0, 50));
    });
    EXPECT_EQ(stack.getModelViewDepth(), 1u);
    EXPECT_EQ(stack.getProjection(), projection);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_TRUE(stack.getModelViewProjection().transformPoint({100, 50}).fuzzyEquals({1, 1}, 1e-6f));
}

}  // namespace
