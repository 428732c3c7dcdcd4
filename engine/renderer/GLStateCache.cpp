/*
 * Mirrors GL state so that calls which would change nothing are skipped. A mirrored value is known
 * or unknown: setters call GL when it is unknown or different, and getters ask GL once and
 * remember the answer. Changes to depth mask, stencil, scissor, framebuffer and viewport first run
 * the flusher, so that drawing queued earlier still gets the old state. Code that changes this
 * state by calling GL directly must call invalidate afterwards, or a needed call may be skipped.
 */
#include "engine/renderer/GLStateCache.h"

#include "base/Log.h"

namespace glanport {

namespace {

GLint queryInt(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// GL returns masks as signed integers; an all-ones mask read as -1 becomes 0xFFFFFFFF again
// through the cast.
GLuint queryMask(GLenum name) {
    return static_cast<GLuint>(queryInt(name));
}

GLenum queryEnum(GLenum name) {
    return static_cast<GLenum>(queryInt(name));
}

PixelBox queryBox(GLenum name) {
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(name, box);
    return {box[0], box[1], box[2], box[3]};
}

void enableCapability(GLenum capability, bool enabled) {
    if (enabled) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

}  // namespace

// Only forgets what was recorded; GL itself is not touched.
void GLStateCache::invalidate() {
    _gl = Mirror{};
}

void GLStateCache::onContextLost() {
    invalidate();
    // Objects made earlier carry the old number, which is how GLProgram knows not to delete its
    // name in the new context.
    ++_contextGeneration;
}

void GLStateCache::flushPendingDrawing() {
    // The flusher draws through this cache; a nested request while it runs has nothing left to flush.
    if (!_flusher || _flushing) {
        return;
    }
    _flushing = true;
    _flusher();
    _flushing = false;
}

template <class T, class Apply>
void GLStateCache::setDrawAffecting(Cached<T>& slot, const T& value, Apply apply) {
    if (slot.holds(value)) {
        return;
    }
    // The flush comes before both the record and the GL call. The flusher may change this same
    // slot while it draws, so the new value is recorded and applied after it without another
    // check.
    flushPendingDrawing();
    slot.set(value);
    apply();
}

// The reference points into the mirror and changes with later setters, so the callers here copy
// from it at once.
template <class T, class Query>
const T& GLStateCache::knownValue(Cached<T>& slot, Query query) {
    if (!slot.known) {
        slot.set(query());
    }
    return slot.value;
}

void GLStateCache::bindTexture2D(GLuint unit, GLuint texture) {
    if (unit >= kTextureUnits) {
        log(LogPriority::Error, "GL", "GLStateCache: texture unit %u out of range", unit);
        return;
    }
    Cached<GLuint>& slot = _gl.textures[unit];
    // Nothing is sent in this case, not even the unit switch, so another unit may be active after
    // the call.
    if (slot.holds(texture)) {
        return;
    }
    if (!_gl.activeUnit.holds(unit)) {
        _gl.activeUnit.set(unit);
        glActiveTexture(GL_TEXTURE0 + unit);
    }
    slot.set(texture);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void GLStateCache::deleteTexture(GLuint texture) {
    if (texture == 0) {
        return;
    }
    glDeleteTextures(1, &texture);
    // Deleting a bound texture makes GL bind 0 in its place. The mirror has to follow, or a new
    // texture given the same name would be taken as already bound.
    for (Cached<GLuint>& slot : _gl.textures) {
        if (slot.holds(texture)) {
            slot.set(0);
        }
    }
}

void GLStateCache::useProgram(GLuint program) {
    if (_gl.program.holds(program)) {
        return;
    }
    _gl.program.set(program);
    glUseProgram(program);
}

void GLStateCache::deleteProgram(GLuint program) {
    if (program == 0) {
        return;
    }
    glDeleteProgram(program);
    // A deleted program stays in use until another is; its name may then be reused, so stop trusting it.
    if (_gl.program.holds(program)) {
        _gl.program.known = false;
    }
}

// Blend, texture and program changes do not run the flusher, so queued drawing that depends on
// them has to be sent first.
void GLStateCache::setBlendEnabled(bool enabled) {
    if (_gl.blendEnabled.holds(enabled)) {
        return;
    }
    _gl.blendEnabled.set(enabled);
    enableCapability(GL_BLEND, enabled);
}

void GLStateCache::setBlendFunc(GLenum source, GLenum destination) {
    const BlendFunc value{source, destination};
    if (_gl.blendFunc.holds(value)) {
        return;
    }
    _gl.blendFunc.set(value);
    glBlendFunc(source, destination);
}

void GLStateCache::setDepthMask(bool writeEnabled) {
    // Capturing by reference is enough, because setDrawAffecting calls the lambda before it
    // returns and keeps no copy.
    setDrawAffecting(_gl.depthMask, writeEnabled, [&] { glDepthMask(writeEnabled ? GL_TRUE : GL_FALSE); });
}

bool GLStateCache::getDepthMask() {
    return knownValue(_gl.depthMask, [] {
        GLboolean mask = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        return mask == GL_TRUE;
    });
}

void GLStateCache::setStencilTestEnabled(bool enabled) {
    setDrawAffecting(_gl.stencilTest, enabled, [&] { enableCapability(GL_STENCIL_TEST, enabled); });
}

// The write mask limits glClear on the stencil buffer as well as drawing.
void GLStateCache::setStencilWriteMask(GLuint mask) {
    setDrawAffecting(_gl.stencilWriteMask, mask, [&] { glStencilMask(mask); });
}

void GLStateCache::setStencilFunc(GLenum func, GLint ref, GLuint valueMask) {
    // The three values share one slot, so changing ref alone from 1 to 2 flushes and sends all
    // three.
    setDrawAffecting(_gl.stencilFunc, StencilFunc{func, ref, valueMask},
                     [&] { glStencilFunc(func, ref, valueMask); });
}

void GLStateCache::setStencilOp(GLenum fail, GLenum depthFail, GLenum depthPass) {
    setDrawAffecting(_gl.stencilOps, StencilOps{fail, depthFail, depthPass},
                     [&] { glStencilOp(fail, depthFail, depthPass); });
}

// Returns a copy that later setters do not alter, for restoreStencilState to put back. Reading
// changes nothing, so no flush is needed.
StencilState GLStateCache::saveStencilState() {
    StencilState state;
    state.testEnabled = knownValue(_gl.stencilTest, [] { return glIsEnabled(GL_STENCIL_TEST) == GL_TRUE; });
    state.writeMask = knownValue(_gl.stencilWriteMask, [] { return queryMask(GL_STENCIL_WRITEMASK); });
    // These queries report the front face; it speaks for both, as the setters here give both faces
    // the same values.
    const StencilFunc& func = knownValue(_gl.stencilFunc, [] {
        return StencilFunc{queryEnum(GL_STENCIL_FUNC), queryInt(GL_STENCIL_REF),
                           queryMask(GL_STENCIL_VALUE_MASK)};
    });
    state.func = func.func;
    state.ref = func.ref;
    state.valueMask = func.valueMask;
    const StencilOps& ops = knownValue(_gl.stencilOps, [] {
        return StencilOps{queryEnum(GL_STENCIL_FAIL), queryEnum(GL_STENCIL_PASS_DEPTH_FAIL),
                          queryEnum(GL_STENCIL_PASS_DEPTH_PASS)};
    });
    state.fail = ops.fail;
    state.depthFail = ops.depthFail;
    state.depthPass = ops.depthPass;
    return state;
}

// Each setter compares first, so parts that did not change cost no flush and no GL call.
void GLStateCache::restoreStencilState(const StencilState& state) {
    setStencilTestEnabled(state.testEnabled);
    setStencilWriteMask(state.writeMask);
    setStencilFunc(state.func, state.ref, state.valueMask);
    setStencilOp(state.fail, state.depthFail, state.depthPass);
}

void GLStateCache::setScissorTestEnabled(bool enabled) {
    setDrawAffecting(_gl.scissorTest, enabled, [&] { enableCapability(GL_SCISSOR_TEST, enabled); });
}

// Width and height must not be negative: GL rejects such a box and keeps its old one, while the
// mirror would already hold the new.
void GLStateCache::setScissorBox(const PixelBox& box) {
    setDrawAffecting(_gl.scissorBox, box, [&] { glScissor(box.x, box.y, box.width, box.height); });
}

ScissorState GLStateCache::saveScissorState() {
    ScissorState state;
    state.enabled = knownValue(_gl.scissorTest, [] { return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE; });
    state.box = knownValue(_gl.scissorBox, [] { return queryBox(GL_SCISSOR_BOX); });
    return state;
}

void GLStateCache::restoreScissorState(const ScissorState& state) {
    // The box is put back even when the test ends up off, since later code may enable the test and
    // rely on it.
    setScissorBox(state.box);
    setScissorTestEnabled(state.enabled);
}

// Queued drawing is flushed into the old target before the switch. The viewport is not part of a
// framebuffer, so a caller changing targets sets it separately.
void GLStateCache::bindFramebuffer(GLuint framebuffer) {
    setDrawAffecting(_gl.framebuffer, framebuffer, [&] { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer); });
}

GLuint GLStateCache::getFramebuffer() {
    // Asked of GL rather than assumed to be 0, because a surfaceless context draws to an object of
    // its own.
    return knownValue(_gl.framebuffer, [] { return static_cast<GLuint>(queryInt(GL_FRAMEBUFFER_BINDING)); });
}

void GLStateCache::setViewport(const PixelBox& box) {
    setDrawAffecting(_gl.viewport, box, [&] { glViewport(box.x, box.y, box.width, box.height); });
}

PixelBox GLStateCache::getViewport() {
    return knownValue(_gl.viewport, [] { return queryBox(GL_VIEWPORT); });
}

}  // namespace glanport
