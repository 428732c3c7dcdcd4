/*
 * Reads the surface's pixels back, turns the rows the other way up and writes them as a PNG.
 * Either failure puts a message naming the path in `error` and returns false.
 */
#include "desktop/Screenshot.h"

#include <cstring>

#include "engine/image/Image.h"

bool Screenshot::save(const glanport::GLContextProvider& surface, const std::string& path,
                      std::string& error) {
    const int width = surface.getWidthInPixels();
    const int height = surface.getHeightInPixels();
    glBindFramebuffer(GL_FRAMEBUFFER, surface.getDefaultFramebuffer());
    std::vector<uint8_t> bottomUp = surface.readPixels(0, 0, width, height);
    if (bottomUp.empty()) {
        error = "no pixels could be read for " + path;
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4u;
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int row = 0; row < height; ++row) {
        // Row 0 of the picture comes from the last row read: with a height of 3, rows 0, 1, 2 copy
        // rows 2, 1, 0.
        std::memcpy(&topDown[static_cast<size_t>(row) * rowBytes],
                    &bottomUp[static_cast<size_t>(height - 1 - row) * rowBytes], rowBytes);
    }
    glanport::Image image;
    if (!image.initWithRGBAData(topDown.data(), width, height, false, false) ||
        !image.saveToPNG(path, false)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
