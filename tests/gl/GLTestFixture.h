#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/image/Image.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/HeadlessGLContext.h"
#include "engine/renderer/QuadBatch.h"

namespace glanport::test {

// An off-screen colour + depth 24 + stencil 8 target, so that every test draws into a buffer it owns.
class OffscreenTarget {
public:
    OffscreenTarget(GLStateCache& stateCache, int width, int height);
    ~OffscreenTarget();
    bool isComplete() const { return _complete; }
    void bind();

private:
    GLStateCache& _stateCache;
    int _width;
    int _height;
    GLuint _framebuffer = 0;
    GLuint _color = 0;
    GLuint _depthStencil = 0;
    bool _complete = false;
};

// One headless context per test process (CTest runs each case as its own process, so cases run in
// parallel with everything else); fresh caches, batch and target per case. One design unit is one
// pixel: the projection maps kSize x kSize units onto the kSize x kSize target.
class GLTest : public ::testing::Test {
public:
    static constexpr int kSize = 64;

    static void createSharedContext();
    static void destroySharedContext();

protected:
    void SetUp() override;
    void TearDown() override;

    // Destroys the context and makes a new one, as a host does when the app's surface is lost: every
    // GL object of the old context is gone.
    void loseContext();
    // Rebuilds what the engine rebuilds after a loss, in the order the engine does.
    void recoverFromContextLoss();

    void clear(const Color4B& color);
    // Flushes the batch and reads the whole target, bottom row first.
    std::vector<uint8_t> readTarget();
    static Color4B pixelAt(const std::vector<uint8_t>& pixels, int x, int y);

    // An axis-aligned quad covering the whole texture; the colour is given straight and premultiplied here.
    static Quad rectQuad(float x, float y, float width, float height, Color4B straightColor = Color4B());
    QuadDrawState colorState();
    QuadDrawState texturedState(Texture2D* texture);
    static Image solidImage(int width, int height, const Color4B& straightColor);

    static HeadlessGLContext& context() { return *s_context; }

    std::unique_ptr<GLStateCache> _stateCache;
    std::unique_ptr<GLProgramCache> _programs;
    std::unique_ptr<QuadBatch> _batch;
    std::unique_ptr<OffscreenTarget> _target;

private:
    static void resetToGLDefaults();
    void createTargetAndProjection();
    static std::unique_ptr<HeadlessGLContext> s_context;
};

// Channel-wise comparison with a tolerance, for blending results that drivers may round either way.
::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected, int tolerance);

}  // namespace glanport::test
