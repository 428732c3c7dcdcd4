#include <gtest/gtest.h>

#include <vector>

#include "engine/draw/SolidQuad.h"
#include "engine/layer/LayerColor.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/NodeCreate.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

// Wraps its children's drawing in a scissor box of its own rectangle, as scroll views do.
class ScissorClip : public Node {
public:
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override {
        if (!isVisible()) {
            return;
        }
        GLStateCache& state = renderer.getStateCache();
        const AffineTransform transform = worldTransformUnder(parentTransform);
        const ScissorState saved = state.saveScissorState();
        state.setScissorTestEnabled(true);
        state.setScissorBox(
            renderer.designRectToPixels(transform.apply(Rect(Vec2::zero(), getContentSize()))));
        visitChildrenBehind(renderer, transform);
        draw(renderer, transform);
        visitChildrenInFront(renderer, transform);
        state.restoreScissorState(saved);
    }
};

// Clips its children to its own rectangle through the stencil buffer, as the clippers do: the bit is
// cleared with a full-screen quad, the mask sets it, the children draw where it is set.
class StencilClip : public Node {
public:
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override {
        if (!isVisible()) {
            return;
        }
        GLStateCache& state = renderer.getStateCache();
        const AffineTransform transform = worldTransformUnder(parentTransform);
        const StencilState saved = state.saveStencilState();
        const bool depthWrites = state.getDepthMask();
        state.setStencilTestEnabled(true);
        state.setStencilWriteMask(1);
        state.setDepthMask(false);
        state.setStencilFunc(GL_NEVER, 1, 1);
        state.setStencilOp(GL_ZERO, GL_KEEP, GL_KEEP);
        renderer.drawFullScreenQuad(Color4B(255, 255, 255, 255));
        state.setStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
        drawSolidQuad(renderer, transform, Rect(Vec2::zero(), getContentSize()), Color3B::white(), 255);
        state.setDepthMask(depthWrites);
        state.setStencilFunc(GL_EQUAL, 1, 1);
        state.setStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        visitChildrenBehind(renderer, transform);
        visitChildrenInFront(renderer, transform);
        state.restoreStencilState(saved);
    }
};

// Reads the real GL state (not the cache's idea of it) when it is drawn.
class StateProbe : public Node {
public:
    void draw(Renderer& renderer, const AffineTransform&) override {
        renderer.flush();
        GLStateCache& state = renderer.getStateCache();
        state.invalidate();
        stencil = state.saveStencilState();
        scissor = state.saveScissorState();
    }
    StencilState stencil;
    ScissorState scissor;
};

template <class Clip>
class GLClipState : public SceneGLTest {
protected:
    // A red background, the clip at (16, 16) sized 16x16 holding a full-window green layer, and after it
    // a green 8x8 square at the lower left that must not be clipped.
    std::vector<uint8_t> drawClippedScene() {
        Scene* scene = runNewScene();
        scene->addChild(LayerColor::create(kRed, 64, 64));
        _before = createInitialized<StateProbe>();
        scene->addChild(_before);
        Clip* clip = new Clip();
        clip->init();
        clip->autorelease();
        clip->setContentSize(Size(16, 16));
        clip->setPosition(16, 16);
        LayerColor* inside = LayerColor::create(kGreen, 64, 64);
        inside->setPosition(-16, -16);
        clip->addChild(inside);
        scene->addChild(clip);
        scene->addChild(LayerColor::create(kGreen, 8, 8));
        _after = createInitialized<StateProbe>();
        scene->addChild(_after);
        return drawAndRead();
    }

    StateProbe* _before = nullptr;
    StateProbe* _after = nullptr;
};

using ClipKinds = ::testing::Types<ScissorClip, StencilClip>;

// The default names, given explicitly: the variadic macro needs an argument for its last parameter.
TYPED_TEST_SUITE(GLClipState, ClipKinds, ::testing::internal::DefaultNameGenerator);

TYPED_TEST(GLClipState, ChildrenShowOnlyInsideTheClipAndDrawingAfterItIsUnclipped) {
    const std::vector<uint8_t> pixels = this->drawClippedScene();
    EXPECT_EQ(SceneGLTest::countOtherThan(pixels, 16, 16, 32, 32, kGreen), 0);
    EXPECT_EQ(SceneGLTest::countOtherThan(pixels, 0, 0, 8, 8, kGreen), 0);
    EXPECT_EQ(SceneGLTest::countOtherThan(pixels, 33, 0, 64, 64, kRed), 0);
    EXPECT_EQ(SceneGLTest::countOtherThan(pixels, 8, 33, 64, 64, kRed), 0);
}

TYPED_TEST(GLClipState, TheStateBeforeTheClipIsTheStateAfterIt) {
    this->drawClippedScene();
    EXPECT_TRUE(this->_after->stencil == this->_before->stencil);
    EXPECT_TRUE(this->_after->scissor == this->_before->scissor);
    EXPECT_FALSE(this->_after->stencil.testEnabled);
    EXPECT_FALSE(this->_after->scissor.enabled);
}

}  // namespace
