#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"

namespace glanport {

// Rendered text: one coverage byte per pixel, rows top to bottom, no padding between rows.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;

    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t at(int x, int y) const { return alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
    // Straight (not premultiplied) RGBA in the given colour, for texture uploads that want four channels.
    std::vector<uint8_t> toRgba(const Color3B& color = Color3B::white()) const;
};

}  // namespace glanport
