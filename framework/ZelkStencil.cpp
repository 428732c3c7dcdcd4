/*
 * Gives each nested clipper its own stencil bit and limits its children to the area where all the
 * open levels overlap. The level counter is shared by all instances, so clippers must end in the
 * reverse order of their beginning.
 */
#include "framework/ZelkStencil.h"

#include "base/Log.h"
#include "engine/renderer/Renderer.h"

namespace {

constexpr const char* kLogTag = "ZelkStencil";

}  // namespace

int ZelkStencil::g_currentLayer = -1;
bool ZelkStencil::s_warnedOnce = false;

ZelkStencil::~ZelkStencil() {
    if (_began) {
        end();
    }
}

// With two clippers open, g_currentLayer goes from 1 to 2, giving bit 4, lower mask 3 and full
// mask 7.
bool ZelkStencil::begin_before_draw_mask() {
    if (_began) {
        glanport::log(glanport::LogPriority::Warn, kLogTag, "begin while already begun ignored");
        return false;
    }
    if (g_currentLayer + 1 >= kMaxLayers) {
        // Clippers begin again on each drawing pass; one warning per process keeps the log
        // readable.
        if (!s_warnedOnce) {
            s_warnedOnce = true;
            glanport::log(glanport::LogPriority::Warn, kLogTag,
                          "more than %d nested clippers: the deeper ones draw none of their content",
                          kMaxLayers);
        }
        return false;
    }
    ++g_currentLayer;
    _layerBit = 1u << g_currentLayer;
    _lowerMask = _layerBit - 1;
    _fullMask = _layerBit | _lowerMask;

    glanport::GLStateCache& state = _renderer.getStateCache();
    _savedStencil = state.saveStencilState();
    _savedDepthMask = state.getDepthMask();
    state.setStencilTestEnabled(true);
    state.setStencilWriteMask(_layerBit);
    // The mask only shapes the stencil; it must not leave depth behind for what follows.
    state.setDepthMask(false);
    // GL_NEVER fails every fragment, so the quad's GL_ZERO wipes this level's bit, which an
    // earlier clipper at the same depth may have left set. The write mask protects the outer
    // levels' bits.
    state.setStencilFunc(GL_NEVER, static_cast<GLint>(_layerBit), _layerBit);
    state.setStencilOp(GL_ZERO, GL_KEEP, GL_KEEP);
    drawFullScreenQuadClearStencil();
    // Every fragment still fails the test, so the mask marks the stencil without reaching the colour buffer.
    state.setStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    _began = true;
    return true;
}

void ZelkStencil::process_before_draw_child() {
    if (!_began) {
        return;
    }
    glanport::GLStateCache& state = _renderer.getStateCache();
    state.setDepthMask(_savedDepthMask);
    // At the third level only pixels whose low three bits equal 7 pass.
    state.setStencilFunc(GL_EQUAL, static_cast<GLint>(_fullMask), _fullMask);
    state.setStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void ZelkStencil::end() {
    if (!_began) {
        return;
    }
    glanport::GLStateCache& state = _renderer.getStateCache();
    state.restoreStencilState(_savedStencil);
    state.setDepthMask(_savedDepthMask);
    --g_currentLayer;
    _began = false;
}

void ZelkStencil::drawFullScreenQuadClearStencil() {
    _renderer.drawFullScreenQuad(glanport::Color4B(255, 255, 255, 255));
}
