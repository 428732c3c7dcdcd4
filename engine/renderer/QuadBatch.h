#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <vector>

#include "engine/base/Color.h"
#include "engine/renderer/Mat4.h"

namespace glanport {

class GLProgram;
class GLStateCache;
class Texture2D;

struct QuadVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    // Premultiplied by its own alpha, to match premultiplied textures and the (one, 1 - alpha) blend.
    Color4B color;
};

// Corners in the order the index pattern expects: two triangles (bl, br, tl) and (tr, tl, br).
struct Quad {
    QuadVertex bottomLeft;
    QuadVertex bottomRight;
    QuadVertex topLeft;
    QuadVertex topRight;
};

// What a quad is drawn with. Quads in a row with equal states become one draw call.
struct QuadDrawState {
    // Null for the colour-only program.
    Texture2D* texture = nullptr;
    GLProgram* program = nullptr;
    GLenum blendSource = GL_ONE;
    GLenum blendDestination = GL_ONE_MINUS_SRC_ALPHA;
    // Read only by the alpha-test program; it is part of the state because quads queued with one
    // threshold must not be drawn with another.
    float alphaThreshold = 0.0f;

    bool operator==(const QuadDrawState& o) const {
        return texture == o.texture && program == o.program && blendSource == o.blendSource &&
               blendDestination == o.blendDestination && alphaThreshold == o.alphaThreshold;
    }
    bool operator!=(const QuadDrawState& o) const { return !(*this == o); }
};

// Collects quads in world coordinates and draws each run of equal draw states with one glDrawElements.
//
// Texture, program, blend and threshold travel with each quad and are applied at flush, so changing them
// elsewhere never disturbs queued quads. Stencil, scissor, depth writes, viewport and framebuffer are not
// recorded per quad: the batch registers itself as the state cache's pending-drawing flusher, so a real
// change of any of them draws the queue first, under the state it was queued under. Code that draws or
// clears by itself calls GLStateCache::flushPendingDrawing() before it does.
class QuadBatch {
public:
    // 16-bit indices reach 65535; four vertices per quad leave room for 16383 quads per call.
    static constexpr size_t kMaxQuadsPerDraw = 16383;

    explicit QuadBatch(GLStateCache& stateCache);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Quads without a program are refused with a log line.
    void addQuad(const Quad& quad, const QuadDrawState& state);
    void flush();

    // The projection every queued quad is drawn with; a different one flushes first.
    void setProjection(const Mat4& projection);
    const Mat4& getProjection() const { return _projection; }

    // With batching off every quad is its own draw call: the reference picture batching must match.
    void setBatchingEnabled(bool enabled);
    bool isBatchingEnabled() const { return _batchingEnabled; }

    // Draw calls since the last reset; the director resets it each frame.
    unsigned getDrawCallCount() const { return _drawCalls; }
    void resetDrawCallCount() { _drawCalls = 0; }

    // After a context loss (GLStateCache::onContextLost() first, so the dead buffers are only forgotten):
    // drops the queue and makes new buffers.
    bool reload();

private:
    struct Run {
        QuadDrawState state;
        size_t firstQuad;
        size_t quadCount;
    };

    bool createBuffers();
    void releaseBuffers();
    void applyState(const QuadDrawState& state);
    void drawRun(const Run& run);
    void releaseRunReferences();

    GLStateCache& _stateCache;
    std::vector<Quad> _quads;
    // Each run holds a reference on its texture and program, so a sprite dropped mid-frame cannot take
    // them away before the queue is drawn.
    std::vector<Run> _runs;
    Mat4 _projection;
    bool _batchingEnabled = true;
    unsigned _drawCalls = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    unsigned _contextGeneration = 0;
};

}  // namespace glanport
