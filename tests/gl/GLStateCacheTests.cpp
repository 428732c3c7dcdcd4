/*
 * Checks that the state cache and GL agree: what is set through the cache arrives in GL, what is
 * saved can be restored, and a repeated value is not sent again. Helpers such as stencilFromGL()
 * ask GL directly, so the cache is not used to confirm itself. Several tests change GL with raw
 * calls, which the cache does not notice until invalidate() makes it forget what it holds. The
 * last test counts when pending drawing is flushed.
 */
#include <gtest/gtest.h>

#include "tests/gl/GLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

// On an error GL writes nothing, so the zero remains and the result is still defined.
GLint glInt(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// What GL itself holds, bypassing the cache.
StencilState stencilFromGL() {
    StencilState state;
    // The stencil queries here return the front-face values; glStencilFunc() and its siblings set
    // front and back alike.
    state.testEnabled = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    state.writeMask = static_cast<GLuint>(glInt(GL_STENCIL_WRITEMASK));
    state.func = static_cast<GLenum>(glInt(GL_STENCIL_FUNC));
    state.ref = glInt(GL_STENCIL_REF);
    state.valueMask = static_cast<GLuint>(glInt(GL_STENCIL_VALUE_MASK));
    state.fail = static_cast<GLenum>(glInt(GL_STENCIL_FAIL));
    state.depthFail = static_cast<GLenum>(glInt(GL_STENCIL_PASS_DEPTH_FAIL));
    state.depthPass = static_cast<GLenum>(glInt(GL_STENCIL_PASS_DEPTH_PASS));
    return state;
}

ScissorState scissorFromGL() {
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    return {glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE, {box[0], box[1], box[2], box[3]}};
}

void applyStencil(GLStateCache& cache, const StencilState& state) {
    cache.setStencilTestEnabled(state.testEnabled);
    cache.setStencilWriteMask(state.writeMask);
    cache.setStencilFunc(state.func, state.ref, state.valueMask);
    cache.setStencilOp(state.fail, state.depthFail, state.depthPass);
}

// The state a clipper finds, and the one it switches to while drawing its mask.
const StencilState kOuter{true, 0x03, GL_EQUAL, 3, 0x03, GL_KEEP, GL_INCR, GL_KEEP};
// GL_NEVER fails every fragment, so GL_REPLACE writes the reference 4 into bit 0x04 wherever the
// mask is drawn. Apart from the enable flag and the last operation each field differs from kOuter,
// so a restore that forgot one of them would be noticed.
const StencilState kMaskDrawing{true, 0x04, GL_NEVER, 4, 0x04, GL_REPLACE, GL_KEEP, GL_KEEP};

class GLStateCacheTest : public GLTest {};

TEST_F(GLStateCacheTest, StencilSaveAndRestoreRoundTripsThroughGL) {
    applyStencil(*_stateCache, kOuter);
    const StencilState saved = _stateCache->saveStencilState();
    EXPECT_EQ(saved, kOuter);
    applyStencil(*_stateCache, kMaskDrawing);
    // Confirms that GL really left kOuter; otherwise the restore below could pass without doing
    // anything.
    EXPECT_EQ(stencilFromGL(), kMaskDrawing);
    _stateCache->restoreStencilState(saved);
    EXPECT_EQ(stencilFromGL(), kOuter);
}

TEST_F(GLStateCacheTest, SaveAfterInvalidateReadsTheStateBackFromGL) {
    // Someone outside the engine changed GL behind the cache's back.
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0x05);
    // The values differ from GL's defaults, and the two masks and the three operations differ from
    // one another, so a field that is not read, or is mixed up with another, shows.
    glStencilFunc(GL_LEQUAL, 2, 0x07);
    glStencilOp(GL_ZERO, GL_DECR, GL_INVERT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 2, 30, 40);
    glDepthMask(GL_FALSE);
    // Drops what the cache believes, so the saves below have to fetch their values from GL.
    _stateCache->invalidate();
    EXPECT_EQ(_stateCache->saveStencilState(),
              (StencilState{true, 0x05, GL_LEQUAL, 2, 0x07, GL_ZERO, GL_DECR, GL_INVERT}));
    EXPECT_EQ(_stateCache->saveScissorState(), (ScissorState{true, {1, 2, 30, 40}}));
    EXPECT_FALSE(_stateCache->getDepthMask());
}

TEST_F(GLStateCacheTest, ScissorSaveAndRestoreRoundTripsThroughGL) {
    const ScissorState outer{true, {4, 6, 20, 22}};
    _stateCache->restoreScissorState(outer);
    const ScissorState saved = _stateCache->saveScissorState();
    _stateCache->restoreScissorState({true, {10, 10, 5, 5}});
    EXPECT_EQ(scissorFromGL(), (ScissorState{true, {10, 10, 5, 5}}));
    _stateCache->restoreScissorState(saved);
    EXPECT_EQ(scissorFromGL(), outer);
    // The box must arrive even though the scissor test is switched off, because GL keeps the two
    // apart.
    _stateCache->restoreScissorState({false, {0, 0, kSize, kSize}});
    EXPECT_EQ(scissorFromGL(), (ScissorState{false, {0, 0, kSize, kSize}}));
}

TEST_F(GLStateCacheTest, DepthMaskRoundTripsThroughGL) {
    // Starts with false because GL's initial depth mask is true, so each step is a real change.
    for (bool mask : {false, true, false}) {
        _stateCache->setDepthMask(mask);
        GLboolean fromGL = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &fromGL);
        EXPECT_EQ(fromGL == GL_TRUE, mask);
        EXPECT_EQ(_stateCache->getDepthMask(), mask);
    }
}

// A redundant set must not reach GL: GL is changed behind the cache's back and the same value set again
// leaves GL as it was. After invalidate() the same set reaches GL again.
TEST_F(GLStateCacheTest, RedundantSetsAreSkippedUntilInvalidated) {
    _stateCache->setStencilTestEnabled(true);
    _stateCache->setBlendFunc(GL_ONE, GL_ONE);
    _stateCache->useProgram(_programs->getProgram(GLProgramCache::kColor)->getName());
    glDisable(GL_STENCIL_TEST);
    glBlendFunc(GL_ZERO, GL_ZERO);
    glUseProgram(0);

    _stateCache->setStencilTestEnabled(true);
    _stateCache->setBlendFunc(GL_ONE, GL_ONE);
    _stateCache->useProgram(_programs->getProgram(GLProgramCache::kColor)->getName());
    // GL still holding the raw values proves that the three repeated calls were dropped.
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(glInt(GL_BLEND_SRC_RGB), GL_ZERO);
    EXPECT_EQ(glInt(GL_CURRENT_PROGRAM), 0);

    _stateCache->invalidate();
    _stateCache->setStencilTestEnabled(true);
    _stateCache->setBlendFunc(GL_ONE, GL_ONE);
    _stateCache->useProgram(_programs->getProgram(GLProgramCache::kColor)->getName());
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(glInt(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(glInt(GL_CURRENT_PROGRAM), GLint(_programs->getProgram(GLProgramCache::kColor)->getName()));
}

TEST_F(GLStateCacheTest, TextureBindingsAreTrackedPerUnit) {
    GLuint names[2] = {};
    glGenTextures(2, names);
    _stateCache->bindTexture2D(1, names[0]);
    _stateCache->bindTexture2D(0, names[1]);
    // The raw switches look at each unit in turn and end on unit 0, the one bound last through the
    // cache, so the active unit in GL is again what it was.
    glActiveTexture(GL_TEXTURE1);
    EXPECT_EQ(glInt(GL_TEXTURE_BINDING_2D), GLint(names[0]));
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(glInt(GL_TEXTURE_BINDING_2D), GLint(names[1]));
    // Deleting a bound texture unbinds it in GL; binding 0 afterwards must not be skipped as redundant.
    _stateCache->deleteTexture(names[1]);
    // Deleting left unit 0 empty for GL and the cache alike. This raw bind puts the other texture
    // there unseen, so if it is still there after binding 0 through the cache, that call was
    // skipped.
    glBindTexture(GL_TEXTURE_2D, names[0]);
    _stateCache->bindTexture2D(0, 0);
    EXPECT_EQ(glInt(GL_TEXTURE_BINDING_2D), GLint(names[0])) << "cache should know unit 0 already holds 0";
    _stateCache->invalidate();
    _stateCache->bindTexture2D(0, 0);
    EXPECT_EQ(glInt(GL_TEXTURE_BINDING_2D), 0);
    _stateCache->deleteTexture(names[0]);
}

TEST_F(GLStateCacheTest, FlusherRunsOnlyBeforeRealChangesOfDrawAffectingState) {
    int flushes = 0;
    _stateCache->setPendingDrawingFlusher([&] { ++flushes; });
    // The first call of each pair is a change and the second is not: stencil test, scissor box and
    // depth mask make 3, and binding the framebuffer that is already bound adds none.
    _stateCache->setStencilTestEnabled(true);
    _stateCache->setStencilTestEnabled(true);
    _stateCache->setScissorBox({0, 0, 8, 8});
    _stateCache->setScissorBox({0, 0, 8, 8});
    _stateCache->setDepthMask(false);
    _stateCache->bindFramebuffer(_stateCache->getFramebuffer());
    EXPECT_EQ(flushes, 3);
    // Texture, program and blend travel with each queued quad, so they never need a flush.
    _stateCache->bindTexture2D(0, 0);
    _stateCache->setBlendFunc(GL_ONE, GL_ZERO);
    _stateCache->useProgram(0);
    EXPECT_EQ(flushes, 3);
    // The flusher refers to the local counter, so it is removed before the test returns. The
    // setter after it shows that state can change with no flusher set.
    _stateCache->setPendingDrawingFlusher(nullptr);
    _stateCache->setStencilTestEnabled(false);
}

}  // namespace
