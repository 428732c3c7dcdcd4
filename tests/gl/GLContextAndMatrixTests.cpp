/*
 * Covers three separate subjects: a headless context that cannot be created, the matrix arithmetic
 * behind 2D projection and the model-view stack, and reading pixels straight after a present. The
 * first two need no fixture, and captureLog gathers the messages they expect. The present test
 * draws through the GL fixture, but into the context's default framebuffer.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/renderer/MatrixStack.h"
#include "tests/gl/GLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

// Runs the action with a sink that collects messages, then removes it. The sink refers to the
// local vector, so it must be gone before this function returns, and the action has to return
// normally for that to happen.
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
    // Constructed inside the captured action because the message comes from the constructor. The
    // object still exists afterwards, and its calls must fail quietly: false from makeCurrent, an
    // empty vector from readPixels.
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
    // 512 is half of 1024 and lands on 0; 192 is a quarter of 768 and lands on 2 * 0.25 - 1 =
    // -0.5.
    EXPECT_TRUE(projection.transformPoint({512, 192}).fuzzyEquals({0, -0.5f}, 1e-6f));
}

TEST(Mat4Test, ProductAppliesTheRightHandMatrixFirst) {
    // Point (1, 1) is first scaled to (2, 3) and then moved to (12, 3). In the other order it is
    // moved to (11, 1) and then scaled to (22, 3).
    const Mat4 scaleThenMove = Mat4::translation(10, 0, 0) * Mat4::scale(2, 3, 1);
    EXPECT_EQ(scaleThenMove.transformPoint({1, 1}), Vec2(12, 3));
    const Mat4 moveThenScale = Mat4::scale(2, 3, 1) * Mat4::translation(10, 0, 0);
    EXPECT_EQ(moveThenScale.transformPoint({1, 1}), Vec2(22, 3));
}

TEST(Mat4Test, AffineTransformLiftsUnchanged) {
    // Off-diagonal entries of opposite sign and two different offsets are chosen so that a swapped
    // pair of elements in the lifted matrix would show.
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
    // The new matrix is multiplied on the right, so points meet the scale first: (1, 1) becomes
    // (2, 2) and then (7, 2). The pop must bring back the plain translation, which gives (6, 1).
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
    // The stack starts with one matrix and never gives it up, so a refused pop leaves the depth at
    // 1. The zero width is refused too, and the projection set before it stays in force.
    EXPECT_EQ(stack.getModelViewDepth(), 1u);
    EXPECT_EQ(stack.getProjection(), projection);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_TRUE(stack.getModelViewProjection().transformPoint({100, 50}).fuzzyEquals({1, 1}, 1e-6f));
}

}  // namespace

class HeadlessPresent : public GLTest {};

// The headless present hands the frame to the rasteriser without waiting for it; a read right after it (a
// screenshot, a test) must still see the whole frame, its last quad included.
TEST_F(HeadlessPresent, PixelsReadRightAfterThePresentShowTheFinishedFrame) {
    const Color4B layers[] = {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255)};
    const Color4B marker(255, 255, 255, 255);
    // The present works on the context's own framebuffer, so the quads have to go there and not to
    // the target the fixture normally draws into.
    _stateCache->bindFramebuffer(context().getDefaultFramebuffer());
    clear(Color4B(0, 0, 0, 255));
    // Layers enough that the rasteriser still has work when the present returns.
    constexpr int kLayers = 300;
    for (int layer = 0; layer < kLayers; ++layer) {
        _batch->addQuad(rectQuad(0, 0, kSize, kSize, layers[layer % 3]), colorState());
    }
    // Queued last and only 4 x 4 pixels, so it is the first thing missing if the read does not
    // wait for the whole frame.
    _batch->addQuad(rectQuad(8, 8, 4, 4, marker), colorState());
    _batch->flush();
    context().swapBuffers();

    const std::vector<uint8_t> pixels = context().readPixels(0, 0, kSize, kSize);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize * 4));
    // The last full-size layer has index 299, and 299 % 3 = 2, so blue must cover both corners.
    EXPECT_TRUE(colorNear(pixelAt(pixels, 0, 0), layers[(kLayers - 1) % 3], 0));
    EXPECT_TRUE(colorNear(pixelAt(pixels, kSize - 1, kSize - 1), layers[(kLayers - 1) % 3], 0));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 9, 9), marker, 0));
}
