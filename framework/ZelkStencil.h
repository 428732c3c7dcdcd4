#pragma once

#include <GLES2/gl2.h>

#include "engine/renderer/GLStateCache.h"

namespace glanport {
class Renderer;
}

// One nesting level of stencil clipping, made on the stack by a clipper for one drawing pass. Each level
// owns one bit of the 8-bit stencil buffer; children are drawn only where their own level's bit and every
// enclosing level's bit are set, so nested clippers intersect. All GL state goes through the renderer's
// state cache, which draws the queued quads before any stencil or depth change reaches GL.
//
// Usage: begin_before_draw_mask(); draw the mask shape; process_before_draw_child(); draw the children;
// end(). When begin fails, nothing was changed and the clipped content must not be drawn.
class ZelkStencil {
public:
    static constexpr int kMaxLayers = 8;

    // The level being drawn now; -1 while no clipper draws.
    static int g_currentLayer;

    explicit ZelkStencil(glanport::Renderer& renderer) : _renderer(renderer) {}
    // A clipper that returns between begin and end still leaves the state as it found it.
    ~ZelkStencil();
    ZelkStencil(const ZelkStencil&) = delete;
    ZelkStencil& operator=(const ZelkStencil&) = delete;

    // False when all eight levels are in use.
    bool begin_before_draw_mask();
    void process_before_draw_child();
    void end();
    // A white quad over the whole viewport whatever the transforms; under the mask state it clears this
    // level's bit everywhere.
    void drawFullScreenQuadClearStencil();

private:
    glanport::Renderer& _renderer;
    GLuint _layerBit = 0;
    GLuint _lowerMask = 0;
    GLuint _fullMask = 0;
    glanport::StencilState _savedStencil;
    bool _savedDepthMask = true;
    bool _began = false;

    static bool s_warnedOnce;
};
