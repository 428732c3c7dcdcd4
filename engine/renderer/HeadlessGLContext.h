#pragma once

#include <EGL/egl.h>

#include "engine/renderer/GLContextProvider.h"

namespace glanport {

// An OpenGL ES 2.0 context without any window system, for tests and headless runs. It prefers Mesa's
// surfaceless platform (no X or Wayland needed at all) and draws into a framebuffer object of its own;
// where that platform is missing it falls back to a pbuffer on the default display.
// A context that cannot be created logs why and stays invalid; the caller decides what to do.
// Destroying it leaves the process-wide EGL display initialised for whoever else uses it.
class HeadlessGLContext : public GLContextProvider {
public:
    HeadlessGLContext(int widthInPixels, int heightInPixels);
    ~HeadlessGLContext() override;
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    bool isValid() const override { return _valid; }
    bool makeCurrent() override;
    // Nothing is presented; it hands the frame to the rasteriser without waiting (read-backs wait for it).
    void swapBuffers() override;
    int getWidthInPixels() const override { return _width; }
    int getHeightInPixels() const override { return _height; }
    GLuint getDefaultFramebuffer() const override { return _framebuffer; }
    bool isSurfaceless() const { return _surface == EGL_NO_SURFACE; }

private:
    bool initSurfaceless();
    bool initPbuffer();
    bool createContext(EGLint surfaceType);
    bool createDefaultFramebuffer();
    void destroy();

    int _width;
    int _height;
    bool _valid = false;
    EGLDisplay _display = EGL_NO_DISPLAY;
    EGLConfig _config = nullptr;
    EGLContext _context = EGL_NO_CONTEXT;
    EGLSurface _surface = EGL_NO_SURFACE;
    GLuint _framebuffer = 0;
    GLuint _colorBuffer = 0;
    GLuint _depthStencilBuffer = 0;
};

}  // namespace glanport
