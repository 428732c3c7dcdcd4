#include "engine/renderer/GLContextProvider.h"

#include "base/Log.h"

namespace glanport {

std::vector<uint8_t> GLContextProvider::readPixels(int x, int y, int width, int height) const {
    if (!isValid() || width <= 0 || height <= 0) {
        log(LogPriority::Warn, "GL", "readPixels: nothing to read (%dx%d, context %s)", width, height,
            isValid() ? "valid" : "invalid");
        return {};
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    // Rows of RGBA8 are always 4-byte aligned, but the alignment is global state someone may have changed.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace glanport
