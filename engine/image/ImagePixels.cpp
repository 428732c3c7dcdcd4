/*
 * Bounds image dimensions before the codecs commit memory to them.
 */
#include "engine/image/ImagePixels.h"

#include "base/Log.h"

namespace glanport {

bool ImagePixels::acceptableSize(uint64_t width, uint64_t height, const char* format) {
    if (width == 0 || height == 0) {
        log(LogPriority::Error, "Image", "%s image rejected: empty size %llux%llu", format,
            static_cast<unsigned long long>(width), static_cast<unsigned long long>(height));
        return false;
    }
    // Sides are tested first, so the product stays at or below 8192 * 8192 * 4 and can't overflow;
    // 8192x2048 is exactly 64 MiB and passes, 8192x2049 fails.
    if (width > kMaxSide || height > kMaxSide || width * height * 4 > kMaxBytes) {
        log(LogPriority::Error, "Image", "%s image rejected: %llux%llu exceeds %u pixels a side or %llu MiB",
            format, static_cast<unsigned long long>(width), static_cast<unsigned long long>(height), kMaxSide,
            static_cast<unsigned long long>(kMaxBytes >> 20));
        return false;
    }
    return true;
}

}  // namespace glanport
