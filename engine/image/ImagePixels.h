#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glanport {

// Decoded pixels as every codec hands them over: RGBA8 rows, top row first, tightly packed.
struct ImagePixels {
    // Anything larger is a corrupt header or a hostile file, not a picture for a phone's GPU: the largest
    // picture of the app is a high-resolution strip of a few thousand pixels. A few hundred bytes of
    // compressed data can declare far more, so the limit stops the allocation and the work it would cost.
    static constexpr uint32_t kMaxSide = 8192;
    static constexpr uint64_t kMaxBytes = 64ull * 1024 * 1024;

    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgba;

    // Logs under the given format name and answers false for sizes no decoder should allocate.
    static bool acceptableSize(uint64_t width, uint64_t height, const char* format);
};

}  // namespace glanport
