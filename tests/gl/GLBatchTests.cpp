/*
 * Checks when queued quads share a draw call and when the queue has to be cut, using two kinds of
 * evidence: the batch's draw-call counter and the pixels read back. A typical test clears the
 * target, queues quads with addQuad, and calls readTarget, after which the queue has been drawn
 * and the counter is final. State changes made between two quads, such as scissor, stencil or
 * projection, must draw what is already queued first. The last tests cover what the queue owns and
 * what it turns away.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Texture2D.h"
#include "tests/gl/GLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

const Color4B kBlack(0, 0, 0, 255);

class GLBatch : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the lines below would go on with a fixture that is not ready.
        if (HasFatalFailure()) {
            return;
        }
        // Both textures are translucent (alpha 200 and 120), so where quads overlap the result
        // depends on which was drawn first.
        _red =
            Texture2D::createWithImage(*_stateCache, solidImage(2, 2, Color4B(255, 0, 0, 200)), 1.0f, true);
        _blue =
            Texture2D::createWithImage(*_stateCache, solidImage(2, 2, Color4B(0, 0, 255, 120)), 1.0f, true);
        ASSERT_NE(_red, nullptr);
        ASSERT_NE(_blue, nullptr);
    }

    // An 8 x 8 grid of overlapping quads, so that drawing order shows in the picture.
    void drawGrid(bool alternateTextures) {
        clear(kBlack);
        _batch->resetDrawCallCount();
        // Quad i sits at column i % 8 and row i / 8 in steps of 7 units but is 12 wide, so
        // neighbours overlap by 5. Quad 9, for example, starts at (7, 7), and the last one ends at
        // 49 + 12 = 61, inside the 64-pixel target.
        for (int i = 0; i < kQuads; ++i) {
            // The condition groups as (alternateTextures && i % 2 == 1), so odd quads turn blue
            // only when alternating. Two quads in a row then never share a texture, which leaves
            // nothing to merge.
            Texture2D* texture = alternateTextures && i % 2 == 1 ? _blue : _red;
            _batch->addQuad(rectQuad(float(i % 8) * 7, float(i / 8) * 7, 12, 12, Color4B(255, 255, 255, 230)),
                            texturedState(texture));
        }
    }

    static constexpr int kQuads = 64;
    Texture2D* _red = nullptr;
    Texture2D* _blue = nullptr;
};

TEST_F(GLBatch, QuadsSharingATextureAreOneDrawCall) {
    drawGrid(false);
    const auto picture = readTarget();
    EXPECT_EQ(_batch->getDrawCallCount(), 1u);
    EXPECT_NE(pixelAt(picture, 3, 3).r, 0);
}

TEST_F(GLBatch, AlternatingTexturesAreOneDrawCallEach) {
    drawGrid(true);
    readTarget();
    EXPECT_EQ(_batch->getDrawCallCount(), unsigned(kQuads));
}

// Batching may change the number of calls but not the picture, so the two reads are compared byte
// for byte.
TEST_F(GLBatch, PictureIsTheSameWithBatchingOnAndOff) {
    for (bool alternate : {false, true}) {
        _batch->setBatchingEnabled(true);
        drawGrid(alternate);
        const auto batched = readTarget();
        _batch->setBatchingEnabled(false);
        drawGrid(alternate);
        const auto separate = readTarget();
        // drawGrid resets the counter, so this counts the second grid alone: 64 calls even when
        // all the quads share one texture.
        EXPECT_EQ(_batch->getDrawCallCount(), unsigned(kQuads));
        EXPECT_EQ(batched, separate) << (alternate ? "alternating textures" : "one texture");
    }
}

TEST_F(GLBatch, ARunLongerThanSixteenBitIndicesReachIsSplit) {
    clear(kBlack);
    _batch->resetDrawCallCount();
    // Five quads more than one call can take, so the expected split is a full first call and a
    // second one with 5 quads.
    const size_t quads = QuadBatch::kMaxQuadsPerDraw + 5;
    for (size_t i = 0; i < quads; ++i) {
        // The last quads land in the second call; they alone paint the right half.
        const bool tail = i >= QuadBatch::kMaxQuadsPerDraw;
        _batch->addQuad(rectQuad(tail ? 32.0f : 0.0f, 0, 32, kSize, Color4B(0, 255, 0, 255)), colorState());
    }
    const auto picture = readTarget();
    // The count shows that the split happened, and the two pixels show that both parts were drawn:
    // x = 10 is painted by the first call, x = 50 by the tail alone.
    EXPECT_EQ(_batch->getDrawCallCount(), 2u);
    EXPECT_TRUE(colorNear(pixelAt(picture, 10, 10), Color4B(0, 255, 0, 255), 0));
    EXPECT_TRUE(colorNear(pixelAt(picture, 50, 10), Color4B(0, 255, 0, 255), 0));
}

TEST_F(GLBatch, ScissorChangeDrawsQueuedQuadsUnderTheOldState) {
    clear(kBlack);
    _batch->addQuad(rectQuad(0, 0, kSize, kSize, Color4B(255, 0, 0, 255)), colorState());
    // The red quad is still queued here. Changing the scissor state has to draw it first, or it
    // would be cut to the 16 x 16 box and (40, 40) would stay black.
    _stateCache->setScissorBox({0, 0, 16, 16});
    _stateCache->setScissorTestEnabled(true);
    _batch->addQuad(rectQuad(0, 0, kSize, kSize, Color4B(0, 255, 0, 255)), colorState());
    const auto picture = readTarget();
    _stateCache->setScissorTestEnabled(false);
    EXPECT_TRUE(colorNear(pixelAt(picture, 40, 40), Color4B(255, 0, 0, 255), 0)) << "queued quad was clipped";
    EXPECT_TRUE(colorNear(pixelAt(picture, 8, 8), Color4B(0, 255, 0, 255), 0));
}

TEST_F(GLBatch, StencilChangeDrawsQueuedQuadsUnderTheOldState) {
    clear(kBlack);
    _batch->addQuad(rectQuad(0, 0, kSize, kSize, Color4B(255, 0, 0, 255)), colorState());
    // The stencil buffer was cleared to 0, so EQUAL 1 rejects everything drawn from here on.
    _stateCache->setStencilTestEnabled(true);
    _stateCache->setStencilFunc(GL_EQUAL, 1, 0xFF);
    _batch->addQuad(rectQuad(0, 0, kSize, kSize, Color4B(0, 255, 0, 255)), colorState());
    const auto picture = readTarget();
    _stateCache->setStencilTestEnabled(false);
    // Red here proves two things at once: the first quad was drawn before the stencil test came
    // on, and the green one was rejected by it.
    EXPECT_TRUE(colorNear(pixelAt(picture, 40, 40), Color4B(255, 0, 0, 255), 0));
}

TEST_F(GLBatch, ProjectionChangeFlushesAndAppliesToLaterQuadsOnly) {
    clear(kBlack);
    _batch->resetDrawCallCount();
    _batch->addQuad(rectQuad(0, 0, 32, 32, Color4B(255, 0, 0, 255)), colorState());
    // Half the units: the same 32-unit quad now covers the whole target.
    _batch->setProjection(Mat4::orthographic(0, kSize / 2.0f, 0, kSize / 2.0f, -1024, 1024));
    // Read before the next quad is added and before readTarget, so this one call can only come
    // from setProjection itself.
    EXPECT_EQ(_batch->getDrawCallCount(), 1u);
    // With 32 units across 64 pixels, this quad covers pixels 32 to 63 in both directions and
    // reaches (50, 50). Under the old projection it would have stopped at 31.
    _batch->addQuad(rectQuad(16, 16, 16, 16, Color4B(0, 0, 255, 255)), colorState());
    const auto picture = readTarget();
    EXPECT_TRUE(colorNear(pixelAt(picture, 10, 10), Color4B(255, 0, 0, 255), 0));
    EXPECT_TRUE(colorNear(pixelAt(picture, 50, 50), Color4B(0, 0, 255, 255), 0));
}

TEST_F(GLBatch, QueuedQuadKeepsItsTextureAliveUntilDrawn) {
    Texture2D* texture =
        Texture2D::createWithImage(*_stateCache, solidImage(2, 2, Color4B(0, 255, 0, 255)), 1.0f, true);
    ASSERT_NE(texture, nullptr);
    // A reference of the test's own, so that the pool's can be dropped first and this one after
    // it. From then on the queued quad alone keeps the texture, and the pointer is not used again.
    texture->retain();
    clear(kBlack);
    _batch->addQuad(rectQuad(0, 0, kSize, kSize), texturedState(texture));
    // The frame's pool drains and the last owner lets go while the quad still waits in the queue.
    AutoreleasePool::getInstance()->clear();
    texture->release();
    EXPECT_TRUE(colorNear(pixelAt(readTarget(), 30, 30), Color4B(0, 255, 0, 255), 0));
}

TEST_F(GLBatch, QuadWithoutProgramIsRefusedWithALogLine) {
    std::vector<std::string> lines;
    // The sink writes to the local vector by reference, so it is taken out again before the
    // assertions, one of which can leave the function early.
    setLogSink(
        [&](LogPriority, const std::string&, const std::string& message) { lines.push_back(message); });
    _batch->resetDrawCallCount();
    _batch->addQuad(rectQuad(0, 0, 8, 8), QuadDrawState{});
    // Flushing makes sure that a quad which had been queued after all would show up in the count.
    _batch->flush();
    setLogSink(nullptr);
    EXPECT_EQ(_batch->getDrawCallCount(), 0u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("without a program"), std::string::npos);
}

}  // namespace
