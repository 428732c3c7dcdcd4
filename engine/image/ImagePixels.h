#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glanport {

// Decoded pixels as every codec hands them over: RGBA8 rows, top row first, tightly packed.
struct ImagePixels {
    // Anything larger is a corrupt header or a hostile file, not a picture for a phone's GPU.
    static constexpr uint32_t kMaxSide = 16384;
    static constexpr uint64_t kMaxBytes = 256ull * 1024 * 1024;

    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgba;

    // Logs under the given format name and answers false for sizes no decoder should allocate.
    static bool acceptableSize(uint64_t width, uint64_t height, const char* format);
};

}  // namespace glanport
