#pragma once

#include <cstdint>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/renderer/BlendFunc.h"

namespace glanport {

class Renderer;

// Queues a rectangle of one colour (straight colour and opacity in, premultiplied on the vertices) in the
// space the transform maps onto the world. Colour layers and draw nodes share it.
void drawSolidQuad(Renderer& renderer, const AffineTransform& transform, const Rect& rect,
                   const Color3B& color, uint8_t opacity,
                   const BlendFunc& blend = BlendFunc::premultiplied());

}  // namespace glanport
