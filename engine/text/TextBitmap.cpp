/*
 * Expands coverage to four bytes per pixel, with coverage as alpha: colour (10, 20, 30) at
 * coverage 128 gives 10, 20, 30, 128.
 */
#include "engine/text/TextBitmap.h"

namespace glanport {

std::vector<uint8_t> TextBitmap::toRgba(const Color3B& color) const {
    std::vector<uint8_t> rgba;
    rgba.reserve(alpha.size() * 4);
    for (uint8_t coverage : alpha) {
        rgba.push_back(color.r);
        rgba.push_back(color.g);
        rgba.push_back(color.b);
        rgba.push_back(coverage);
    }
    return rgba;
}

}  // namespace glanport
