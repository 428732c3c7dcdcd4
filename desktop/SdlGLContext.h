#pragma once

#include <SDL.h>

#include <string>

#include "engine/renderer/GLContextProvider.h"

// An SDL2 window with an OpenGL ES 2.0 context (RGBA8, depth 24, stencil 8, vsync). On X11 SDL offers a
// GLES context only through EGL, which is forced before the window exists. A window that cannot be made
// logs why and stays invalid.
class SdlGLContext : public glanport::GLContextProvider {
public:
    SdlGLContext(int widthInPixels, int heightInPixels, const std::string& title);
    ~SdlGLContext() override;
    SdlGLContext(const SdlGLContext&) = delete;
    SdlGLContext& operator=(const SdlGLContext&) = delete;

    bool isValid() const override { return _context != nullptr; }
    bool makeCurrent() override;
    void swapBuffers() override;
    int getWidthInPixels() const override;
    int getHeightInPixels() const override;

    // Drops the GL context and makes a new one on the same window, as a device does when it loses it.
    bool recreateContext();
    // Window coordinates to frame pixels (they differ on high-density displays).
    float pixelsPerWindowUnit() const;

private:
    bool createContext();

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _videoStarted = false;
};
