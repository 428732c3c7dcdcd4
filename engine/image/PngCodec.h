#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/image/ImagePixels.h"

namespace glanport {

// PNG through libpng. Errors (corrupt chunks, truncation, absurd sizes) are logged and reported as false;
// libpng's error jumps never leave this unit.
class PngCodec {
public:
    static bool isPng(const uint8_t* data, size_t size);
    // Every PNG colour type and depth comes out as RGBA8; hasAlpha tells whether the file had any alpha.
    static bool decode(const uint8_t* data, size_t size, ImagePixels& out);
    // Straight (not premultiplied) RGBA8 in; without alpha the file is RGB.
    static bool encode(const ImagePixels& pixels, bool withAlpha, std::vector<uint8_t>& out);
};

}  // namespace glanport
