#include "engine/draw/SolidQuad.h"

#include "engine/renderer/Renderer.h"
#include "engine/renderer/VertexColor.h"

namespace glanport {

void drawSolidQuad(Renderer& renderer, const AffineTransform& transform, const Rect& rect,
                   const Color3B& color, uint8_t opacity, const BlendFunc& blend) {
    // Transparent full-screen layers that only catch touches are common; under the normal blends they
    // change no pixel, so they cost no fill.
    const bool invisible =
        opacity == 0 && (blend == BlendFunc::premultiplied() || blend == BlendFunc::straight());
    if (rect.size.width <= 0.0f || rect.size.height <= 0.0f || invisible) {
        return;
    }
    const Color4B vertex = vertexColor(color, opacity, blend.source == GL_ONE);
    Quad quad;
    quad.bottomLeft = {rect.getMinX(), rect.getMinY(), 0.0f, 0.0f, vertex};
    quad.bottomRight = {rect.getMaxX(), rect.getMinY(), 0.0f, 0.0f, vertex};
    quad.topLeft = {rect.getMinX(), rect.getMaxY(), 0.0f, 0.0f, vertex};
    quad.topRight = {rect.getMaxX(), rect.getMaxY(), 0.0f, 0.0f, vertex};
    QuadDrawState state;
    state.program = renderer.getColorProgram();
    state.blendSource = blend.source;
    state.blendDestination = blend.destination;
    renderer.addQuad(quad, transform, state);
}

}  // namespace glanport
