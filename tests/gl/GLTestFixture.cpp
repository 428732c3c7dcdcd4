/*
 * Gives each GL test a clean drawing setup on top of one headless context that the whole process
 * shares. A googletest environment makes the context before the first case and drops it after the
 * last. SetUp returns raw GL state to defaults, then builds the state cache, the programs, the
 * batch and the off-screen target, and TearDown takes them apart with the state cache last, since
 * the others were built on it. Tests queue quads made by the helpers, read the target back as
 * bytes and compare pixels within a tolerance.
 */
#include "tests/gl/GLTestFixture.h"

#include <GLES2/gl2ext.h>

#include <cstdlib>

#include "engine/base/AutoreleasePool.h"

namespace glanport::test {

std::unique_ptr<HeadlessGLContext> GLTest::s_context;

namespace {

// Creates the context before the first case and destroys it after the last, inside main, not during
// static destruction when the driver may already be gone.
class HeadlessContextEnvironment : public ::testing::Environment {
public:
    void SetUp() override { GLTest::createSharedContext(); }
    void TearDown() override { GLTest::destroySharedContext(); }
};

// Registration has to happen before the tests are run, so it is done by initialising this constant
// at load time. Googletest takes ownership of the environment and deletes it, so nothing here may.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new HeadlessContextEnvironment);

}  // namespace

// Binds the framebuffer through the state cache, so the cache's record agrees with GL, and leaves
// it bound afterwards. Renderbuffer bindings go straight to GL. The caller must check
// isComplete(), as an incomplete framebuffer is only recorded, not reported.
OffscreenTarget::OffscreenTarget(GLStateCache& stateCache, int width, int height)
    : _stateCache(stateCache), _width(width), _height(height) {
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glGenRenderbuffers(1, &_depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glGenFramebuffers(1, &_framebuffer);
    _stateCache.bindFramebuffer(_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    // OpenGL ES 2.0 has no combined depth-stencil attachment point, so the one packed renderbuffer
    // is attached twice.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
    _complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

OffscreenTarget::~OffscreenTarget() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_color);
    glDeleteRenderbuffers(1, &_depthStencil);
}

void OffscreenTarget::bind() {
    _stateCache.bindFramebuffer(_framebuffer);
    _stateCache.setViewport({0, 0, _width, _height});
}

void GLTest::createSharedContext() {
    s_context = std::make_unique<HeadlessGLContext>(kSize, kSize);
}

void GLTest::destroySharedContext() {
    s_context.reset();
}

// The raw GL reset bypasses any state cache, so it runs before the new cache exists. The cache in
// turn precedes the programs and the batch, which take it by reference. A failed assertion here
// makes googletest skip the test body but still run TearDown, where resetting an empty pointer
// does nothing.
void GLTest::SetUp() {
    ASSERT_TRUE(s_context && s_context->isValid()) << "no headless OpenGL ES 2.0 context";
    ASSERT_TRUE(s_context->makeCurrent());
    resetToGLDefaults();
    _stateCache = std::make_unique<GLStateCache>();
    _programs = std::make_unique<GLProgramCache>(*_stateCache);
    ASSERT_TRUE(_programs->loadDefaultPrograms());
    _batch = std::make_unique<QuadBatch>(*_stateCache);
    createTargetAndProjection();
}

void GLTest::resetToGLDefaults() {
    // The context outlives each case; whatever one case switched on must not clip the next one's drawing.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(~0u);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GLTest::createTargetAndProjection() {
    _target = std::make_unique<OffscreenTarget>(*_stateCache, kSize, kSize);
    ASSERT_TRUE(_target->isComplete());
    _target->bind();
    _batch->setProjection(Mat4::orthographic(0, kSize, 0, kSize, -1024, 1024));
}

// The target keeps a reference to the state cache, so the cache goes last. Clearing the pool
// before that lets autoreleased objects die while the cache still exists.
void GLTest::TearDown() {
    _batch.reset();
    _target.reset();
    _programs.reset();
    AutoreleasePool::getInstance()->clear();
    _stateCache.reset();
}

void GLTest::loseContext() {
    // The dead context takes the target with it; only the engine-side objects survive.
    _target.reset();
    // Resetting first destroys the old context before the new one is built. Assignment alone would
    // construct the replacement while the old one was still alive.
    s_context.reset();
    s_context = std::make_unique<HeadlessGLContext>(kSize, kSize);
    ASSERT_TRUE(s_context->isValid());
}

// The state cache is told of the loss before anything is reloaded, so no reload relies on bindings
// remembered from the old context. The target comes last because its constructor already binds
// through the cache.
void GLTest::recoverFromContextLoss() {
    _stateCache->onContextLost();
    ASSERT_TRUE(_programs->reloadAll());
    ASSERT_TRUE(_batch->reload());
    createTargetAndProjection();
}

void GLTest::clear(const Color4B& color) {
    // Quads still pending must reach the target before the clear, or they would be drawn over it
    // later.
    _stateCache->flushPendingDrawing();
    glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

std::vector<uint8_t> GLTest::readTarget() {
    _batch->flush();
    return s_context->readPixels(0, 0, kSize, kSize);
}

Color4B GLTest::pixelAt(const std::vector<uint8_t>& pixels, int x, int y) {
    // Four bytes per pixel, rows of kSize: (3, 2) starts at (2 * 64 + 3) * 4 = 524. An index past
    // the end makes at() throw instead of reading stray memory.
    const size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
    return {pixels.at(i), pixels.at(i + 1), pixels.at(i + 2), pixels.at(i + 3)};
}

Quad GLTest::rectQuad(float x, float y, float width, float height, Color4B straightColor) {
    // Adding 127 rounds to the nearest value: 101 at alpha 128 is 12928 / 255 = 50.7 and gives 51,
    // where plain integer division would give 50.
    const auto premultiply = [&](uint8_t c) {
        return static_cast<uint8_t>((static_cast<unsigned>(c) * straightColor.a + 127u) / 255u);
    };
    const Color4B color(premultiply(straightColor.r), premultiply(straightColor.g),
                        premultiply(straightColor.b), straightColor.a);
    Quad quad;
    // Texture rows are stored top row first, so v = 0 is the picture's top edge.
    quad.bottomLeft = {x, y, 0.0f, 1.0f, color};
    quad.bottomRight = {x + width, y, 1.0f, 1.0f, color};
    quad.topLeft = {x, y + height, 0.0f, 0.0f, color};
    quad.topRight = {x + width, y + height, 1.0f, 0.0f, color};
    return quad;
}

QuadDrawState GLTest::colorState() {
    QuadDrawState state;
    state.program = _programs->getProgram(GLProgramCache::kColor);
    return state;
}

QuadDrawState GLTest::texturedState(Texture2D* texture) {
    QuadDrawState state;
    state.texture = texture;
    state.program = _programs->getProgram(GLProgramCache::kTexturedColor);
    return state;
}

Image GLTest::solidImage(int width, int height, const Color4B& straightColor) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), {straightColor.r, straightColor.g, straightColor.b, straightColor.a});
    }
    Image image;
    image.initWithRGBAData(rgba.data(), width, height, straightColor.a != 255, false);
    return image;
}

::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected, int tolerance) {
    // The byte channels are promoted to int before subtracting, so 3 - 5 is -2 and does not wrap.
    const int deltas[4] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b,
                           actual.a - expected.a};
    for (int delta : deltas) {
        // A difference equal to the tolerance still passes: with 1, 127 matches 128 but 126 does
        // not.
        if (std::abs(delta) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
                   << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
                   << int(expected.b) << ", " << int(expected.a) << ") within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace glanport::test
