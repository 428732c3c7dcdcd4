#pragma once

#include <GLES2/gl2.h>

#include <array>
#include <functional>

#include "engine/renderer/GLMemoryCounter.h"

namespace glanport {

// Everything a clipper must put back exactly as it found it.
struct StencilState {
    bool testEnabled = false;
    GLuint writeMask = ~0u;
    GLenum func = GL_ALWAYS;
    GLint ref = 0;
    GLuint valueMask = ~0u;
    GLenum fail = GL_KEEP;
    GLenum depthFail = GL_KEEP;
    GLenum depthPass = GL_KEEP;

    bool operator==(const StencilState& o) const {
        return testEnabled == o.testEnabled && writeMask == o.writeMask && func == o.func && ref == o.ref &&
               valueMask == o.valueMask && fail == o.fail && depthFail == o.depthFail &&
               depthPass == o.depthPass;
    }
};

// A box in framebuffer pixels, as glScissor and glViewport take it.
struct PixelBox {
    GLint x = 0;
    GLint y = 0;
    GLsizei width = 0;
    GLsizei height = 0;

    bool operator==(const PixelBox& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

struct ScissorState {
    bool enabled = false;
    PixelBox box;

    bool operator==(const ScissorState& o) const { return enabled == o.enabled && box == o.box; }
};

// The engine's mirror of the GL state it changes, so that redundant calls never reach the driver.
//
// Two kinds of state are kept apart. Texture, program and blend are applied by whoever draws, right
// before drawing, so changing them never disturbs drawing already queued. Stencil, scissor, depth
// writes, viewport and framebuffer apply to everything drawn after them, including quads still waiting
// in the batch; before such a change really reaches GL the pending-drawing flusher runs, so queued quads
// are drawn under the state they were queued under.
//
// Every value starts unknown: the first set always calls GL, and a save() of an unknown value reads it
// back from GL. invalidate() returns to that state.
class GLStateCache {
public:
    static constexpr GLuint kTextureUnits = 8;

    GLStateCache() = default;
    GLStateCache(const GLStateCache&) = delete;
    GLStateCache& operator=(const GLStateCache&) = delete;

    // Forgets every cached value, for when code outside the cache may have changed GL state.
    void invalidate();
    // The context died and a new one replaces it: besides forgetting the state, GL object names taken
    // before now belong to the dead context and must never be deleted in the new one (they may name
    // someone else's object there). Objects compare generations to tell.
    void onContextLost();
    unsigned getContextGeneration() const { return _contextGeneration; }

    // The quad batch registers here; anyone who draws or clears outside the batch calls
    // flushPendingDrawing() first.
    void setPendingDrawingFlusher(std::function<void()> flusher) { _flusher = std::move(flusher); }
    void flushPendingDrawing();

    void bindTexture2D(GLuint unit, GLuint texture);
    // Deleting a bound texture rebinds 0 in GL; the cache follows.
    void deleteTexture(GLuint texture);
    void useProgram(GLuint program);
    void deleteProgram(GLuint program);
    void setBlendEnabled(bool enabled);
    void setBlendFunc(GLenum source, GLenum destination);

    void setDepthMask(bool writeEnabled);
    bool getDepthMask();

    void setStencilTestEnabled(bool enabled);
    void setStencilWriteMask(GLuint mask);
    void setStencilFunc(GLenum func, GLint ref, GLuint valueMask);
    void setStencilOp(GLenum fail, GLenum depthFail, GLenum depthPass);
    StencilState saveStencilState();
    void restoreStencilState(const StencilState& state);

    void setScissorTestEnabled(bool enabled);
    void setScissorBox(const PixelBox& box);
    ScissorState saveScissorState();
    void restoreScissorState(const ScissorState& state);

    void bindFramebuffer(GLuint framebuffer);
    GLuint getFramebuffer();
    void setViewport(const PixelBox& box);
    PixelBox getViewport();

    // What the engine's textures and render buffers in this context hold: every texture and render target
    // counts itself here while it has pixels (the one object they all share), whether a cache keeps it or
    // not.
    GLMemoryCounter& getTextureBytes() { return _textureBytes; }
    GLMemoryCounter& getRenderbufferBytes() { return _renderbufferBytes; }

private:
    template <class T>
    struct Cached {
        T value{};
        bool known = false;

        bool holds(const T& v) const { return known && value == v; }
        void set(const T& v) {
            value = v;
            known = true;
        }
    };

    struct StencilFunc {
        GLenum func;
        GLint ref;
        GLuint valueMask;
        bool operator==(const StencilFunc& o) const {
            return func == o.func && ref == o.ref && valueMask == o.valueMask;
        }
    };
    struct StencilOps {
        GLenum fail;
        GLenum depthFail;
        GLenum depthPass;
        bool operator==(const StencilOps& o) const {
            return fail == o.fail && depthFail == o.depthFail && depthPass == o.depthPass;
        }
    };
    struct BlendFunc {
        GLenum source;
        GLenum destination;
        bool operator==(const BlendFunc& o) const {
            return source == o.source && destination == o.destination;
        }
    };

    // Applies a change that affects queued drawing: flushes it first, and only when the value changes.
    template <class T, class Apply>
    void setDrawAffecting(Cached<T>& slot, const T& value, Apply apply);
    template <class T, class Query>
    const T& knownValue(Cached<T>& slot, Query query);

    std::function<void()> _flusher;
    bool _flushing = false;
    unsigned _contextGeneration = 0;

    // What GL holds, as far as the cache knows; a fresh Mirror knows nothing.
    struct Mirror {
        Cached<GLuint> activeUnit;
        std::array<Cached<GLuint>, kTextureUnits> textures;
        Cached<GLuint> program;
        Cached<bool> blendEnabled;
        Cached<BlendFunc> blendFunc;
        Cached<bool> depthMask;
        Cached<bool> stencilTest;
        Cached<GLuint> stencilWriteMask;
        Cached<StencilFunc> stencilFunc;
        Cached<StencilOps> stencilOps;
        Cached<bool> scissorTest;
        Cached<PixelBox> scissorBox;
        Cached<GLuint> framebuffer;
        Cached<PixelBox> viewport;
    };
    Mirror _gl;
    GLMemoryCounter _textureBytes;
    GLMemoryCounter _renderbufferBytes;
};

}  // namespace glanport
