/*
 * Queues quads in CPU memory and draws them in the order they were added, joining neighbours with
 * equal state into one run. addQuad fills _quads and _runs; flush uploads all the quads at once,
 * draws run by run and empties both lists. The constructor registers flush with the state cache,
 * so queued quads can be drawn before a state change that would affect them. Each run holds
 * references to its program and texture until the queue is emptied.
 */
#include "engine/renderer/QuadBatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Texture2D.h"

namespace glanport {

namespace {

const char* const kTag = "GL";

// Each quad becomes two triangles sharing the edge between corners 1 and 2: the first gives
// 0,1,2,3,2,1 and the second 4,5,6,7,6,5. Indices are 16-bit, so kMaxQuadsPerDraw can be at most
// 16384, whose last index is 65535.
std::vector<GLushort> makeQuadIndices() {
    std::vector<GLushort> indices;
    indices.reserve(QuadBatch::kMaxQuadsPerDraw * 6);
    for (size_t quad = 0; quad < QuadBatch::kMaxQuadsPerDraw; ++quad) {
        const auto first = static_cast<GLushort>(quad * 4);
        const GLushort corners[6] = {first,
                                     static_cast<GLushort>(first + 1),
                                     static_cast<GLushort>(first + 2),
                                     static_cast<GLushort>(first + 3),
                                     static_cast<GLushort>(first + 2),
                                     static_cast<GLushort>(first + 1)};
        indices.insert(indices.end(), corners, corners + 6);
    }
    return indices;
}

// While a buffer is bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as
// a byte offset into that buffer.
const void* byteOffset(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}

}  // namespace

QuadBatch::QuadBatch(GLStateCache& stateCache) : _stateCache(stateCache) {
    _stateCache.setPendingDrawingFlusher([this] { flush(); });
    createBuffers();
}

QuadBatch::~QuadBatch() {
    // The flusher captures this, so it must be removed before the batch goes away. Quads still
    // queued are discarded, not drawn.
    _stateCache.setPendingDrawingFlusher(nullptr);
    releaseRunReferences();
    releaseBuffers();
}

bool QuadBatch::createBuffers() {
    const std::vector<GLushort> indices = makeQuadIndices();
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    // Recorded before the error check, so that releaseBuffers() on the failure path sees a
    // matching generation and deletes the new names.
    _contextGeneration = _stateCache.getContextGeneration();
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR || _vertexBuffer == 0 || _indexBuffer == 0) {
        log(LogPriority::Error, kTag, "QuadBatch: buffers could not be created (GL error 0x%x)", error);
        releaseBuffers();
        return false;
    }
    return true;
}

void QuadBatch::releaseBuffers() {
    // Names from a lost context may already stand for other objects in the new one.
    if (_contextGeneration == _stateCache.getContextGeneration()) {
        glDeleteBuffers(1, &_vertexBuffer);
        glDeleteBuffers(1, &_indexBuffer);
    }
    _vertexBuffer = _indexBuffer = 0;
}

// Drops queued quads and makes new buffers. After a context loss the generations differ, so the
// old names are merely forgotten; otherwise they are deleted first.
bool QuadBatch::reload() {
    _quads.clear();
    releaseRunReferences();
    releaseBuffers();
    return createBuffers();
}

void QuadBatch::addQuad(const Quad& quad, const QuadDrawState& state) {
    if (!state.program) {
        log(LogPriority::Error, kTag, "QuadBatch: quad without a program ignored");
        return;
    }
    // Only the last run is compared, which keeps the drawing order: states A, A, B, A give three
    // runs, starting at quads 0, 2 and 3.
    if (_runs.empty() || _runs.back().state != state) {
        // The caller may let go of its texture or program before the flush, so the run keeps its
        // own references, given back in releaseRunReferences().
        if (state.texture) {
            state.texture->retain();
        }
        state.program->retain();
        _runs.push_back({state, _quads.size(), 0});
    }
    _quads.push_back(quad);
    ++_runs.back().quadCount;
    if (!_batchingEnabled) {
        flush();
    }
}

void QuadBatch::setProjection(const Mat4& projection) {
    if (projection == _projection) {
        return;
    }
    // applyState() reads _projection at draw time, so quads queued under the old one must be drawn
    // before it is replaced.
    flush();
    _projection = projection;
}

void QuadBatch::setBatchingEnabled(bool enabled) {
    flush();
    _batchingEnabled = enabled;
}

void QuadBatch::flush() {
    if (_quads.empty()) {
        return;
    }
    // Without buffers the queue is still emptied below, so it cannot grow from frame to frame.
    if (_vertexBuffer == 0) {
        log(LogPriority::Error, kTag, "QuadBatch: %zu quads dropped, no buffers", _quads.size());
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
        // Respecifying the whole store lets the driver hand out fresh memory instead of waiting
        // for draws that still read the old contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_quads.size() * sizeof(Quad)), _quads.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
        glEnableVertexAttribArray(GLProgram::kAttributePosition);
        glEnableVertexAttribArray(GLProgram::kAttributeTexCoord);
        glEnableVertexAttribArray(GLProgram::kAttributeColor);
        for (const Run& run : _runs) {
            drawRun(run);
        }
    }
    _quads.clear();
    releaseRunReferences();
}

void QuadBatch::applyState(const QuadDrawState& state) {
    _stateCache.bindTexture2D(0, state.texture ? state.texture->getName() : 0);
    // Uniforms belong to the program in use, so use() has to come before the setters.
    state.program->use();
    state.program->setMVPMatrix(_projection);
    state.program->setAlphaThreshold(state.alphaThreshold);
    _stateCache.setBlendEnabled(true);
    _stateCache.setBlendFunc(state.blendSource, state.blendDestination);
}

void QuadBatch::drawRun(const Run& run) {
    // Only this run's quads are skipped; the other runs still draw.
    if (!run.state.program->isValid()) {
        return;
    }
    applyState(run.state);
    // GLES2 has no base vertex, so each call points the attributes at its first quad and reuses the
    // indices from zero.
    for (size_t done = 0; done < run.quadCount; done += kMaxQuadsPerDraw) {
        const size_t count = std::min(kMaxQuadsPerDraw, run.quadCount - done);
        const size_t firstVertexByte = (run.firstQuad + done) * sizeof(Quad);
        const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
        glVertexAttribPointer(GLProgram::kAttributePosition, 2, GL_FLOAT, GL_FALSE, stride,
                              byteOffset(firstVertexByte + offsetof(QuadVertex, x)));
        glVertexAttribPointer(GLProgram::kAttributeTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              byteOffset(firstVertexByte + offsetof(QuadVertex, u)));
        // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(GLProgram::kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              byteOffset(firstVertexByte + offsetof(QuadVertex, color)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
        ++_drawCalls;
    }
}

void QuadBatch::releaseRunReferences() {
    // A texture or program freed here only deletes its GL object, never queues drawing, so the runs can be
    // released in place and keep their storage for the next flush.
    for (Run& run : _runs) {
        if (run.state.texture) {
            run.state.texture->release();
        }
        run.state.program->release();
    }
    _runs.clear();
}

}  // namespace glanport
