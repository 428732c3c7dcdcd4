#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

namespace glanport {

// What the engine needs from whoever owns the GL context: the desktop window, a headless surface, or the
// host's surface on a device. The engine never creates or destroys contexts itself.
class GLContextProvider {
public:
    virtual ~GLContextProvider() = default;

    virtual bool isValid() const = 0;
    virtual bool makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    virtual int getWidthInPixels() const = 0;
    virtual int getHeightInPixels() const = 0;
    // The framebuffer that stands for the screen. A windowed context draws to 0; a surfaceless one to an
    // object of its own, which render targets must bind back to when they finish.
    virtual GLuint getDefaultFramebuffer() const { return 0; }

    // RGBA8 rows of the currently bound framebuffer, bottom row first as GL returns them. Empty when the
    // rectangle is empty or the provider is not valid.
    std::vector<uint8_t> readPixels(int x, int y, int width, int height) const;
};

}  // namespace glanport
