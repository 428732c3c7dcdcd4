#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/image/ImagePixels.h"

namespace glanport {

// JPEG decoding through libjpeg-turbo, straight to RGBA8 with opaque alpha. Corrupt data and files cut
// short are logged and reported as false; the library's error exits never leave this unit.
class JpegCodec {
public:
    static bool isJpeg(const uint8_t* data, size_t size);
    static bool decode(const uint8_t* data, size_t size, ImagePixels& out);
};

}  // namespace glanport
