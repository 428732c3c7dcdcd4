#pragma once

#include <vector>

#include "engine/base/RetainPtr.h"

namespace glanport {
class GLProgram;
class Renderer;
class Sprite;
}  // namespace glanport

// Lends sprites the alpha-test shader while a mask is drawn, so that only their opaque pixels mark the
// stencil, and gives every sprite its own shader and threshold back when it goes out of scope. Quads
// already queued keep the shader they were queued with, so the swap may end before the batch is drawn.
class ZelkAlphaTestSwap {
public:
    ZelkAlphaTestSwap(glanport::Renderer& renderer, float alphaThreshold);
    ~ZelkAlphaTestSwap();
    ZelkAlphaTestSwap(const ZelkAlphaTestSwap&) = delete;
    ZelkAlphaTestSwap& operator=(const ZelkAlphaTestSwap&) = delete;

    void lendTo(glanport::Sprite* sprite);
    // Sprites drawn with a shader of their own keep it.
    void lendToStandardSprites(glanport::Sprite* sprite);

private:
    struct Saved {
        glanport::Sprite* sprite;
        glanport::RetainPtr<glanport::GLProgram> program;  // held while lent out
        float threshold;
    };

    glanport::Renderer& _renderer;
    glanport::GLProgram* _alphaTest;
    float _alphaThreshold;
    std::vector<Saved> _saved;
};
