#pragma once

#include "engine/renderer/GLContextProvider.h"

// The GL context the host made current on its renderer thread before it called nativeInit: the library draws
// into it and the host presents it. The host owns the context, so making current and presenting are the
// host's business; the screen is the framebuffer the host had bound when the library took over (0 on a
// device's window surface, an object of the launcher's own on an off-screen surface).
class HostGLContext : public glanport::GLContextProvider {
public:
    static HostGLContext* it();

    // Reads the host's bound framebuffer as the screen; again after the host made a new context.
    void captureScreenFramebuffer();

    bool isValid() const override;
    bool makeCurrent() override { return isValid(); }
    void swapBuffers() override {}
    int getWidthInPixels() const override;
    int getHeightInPixels() const override;
    GLuint getDefaultFramebuffer() const override { return _screenFramebuffer; }

private:
    HostGLContext() = default;
    GLuint _screenFramebuffer = 0;
};
