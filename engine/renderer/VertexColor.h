#pragma once

#include <cstdint>

#include "engine/base/Color.h"

namespace glanport {

// The colour a vertex carries for a node's displayed colour and opacity. Premultiplied drawing (the
// engine's normal blend) needs the colour scaled by the opacity, or a half-transparent white would add
// full white to what lies beneath.
inline Color4B vertexColor(const Color3B& color, uint8_t opacity, bool premultiplied) {
    if (!premultiplied) {
        return {color.r, color.g, color.b, opacity};
    }
    return {multiplyBytes(color.r, opacity), multiplyBytes(color.g, opacity), multiplyBytes(color.b, opacity),
            opacity};
}

}  // namespace glanport
