/*
 * Brings up SDL video, a window and an OpenGL ES context in that order, each needing the one
 * before. A failure is logged and ends the construction early with _context null, which is what
 * isValid() reports. The destructor undoes in reverse order only what was reached, and
 * recreateContext() replaces the context while the window stays.
 */
#include "desktop/SdlGLContext.h"

#include "base/Log.h"

namespace {

constexpr const char* kTag = "Window";

}  // namespace

SdlGLContext::SdlGLContext(int widthInPixels, int heightInPixels, const std::string& title) {
    // The hints come before video starts, because SDL consults them while setting up video and GL.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // Touch screens report fingers themselves; mouse events made up from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        glanport::log(glanport::LogPriority::Error, kTag, "no video: %s", SDL_GetError());
        return;
    }
    // SDL counts subsystem starts, so the destructor may quit video only if this start succeeded.
    _videoStarted = true;
    // SDL chooses the window's pixel format from these attributes, so they have to be set before
    // the window is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, widthInPixels,
                               heightInPixels, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!_window) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot open a %dx%d window: %s", widthInPixels,
                      heightInPixels, SDL_GetError());
        return;
    }
    createContext();
}

SdlGLContext::~SdlGLContext() {
    if (_context) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window) {
        SDL_DestroyWindow(_window);
    }
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlGLContext::createContext() {
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        glanport::log(glanport::LogPriority::Error, kTag, "no OpenGL ES 2.0 context: %s", SDL_GetError());
        return false;
    }
    // Missing vsync is not a failure: the context is usable, so this still returns true.
    if (SDL_GL_SetSwapInterval(1) != 0) {
        glanport::log(glanport::LogPriority::Info, kTag, "no vsync (%s); frames are paced by the clock",
                      SDL_GetError());
    }
    return true;
}

// Textures, buffers and shaders belong to the old context and go with it, so the caller has to
// create them again. If the new context fails, the object becomes invalid but keeps its window.
bool SdlGLContext::recreateContext() {
    if (!_window) {
        return false;
    }
    if (_context) {
        // Unbound first, so the context is not current when it is deleted.
        SDL_GL_MakeCurrent(_window, nullptr);
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
    }
    return createContext();
}

bool SdlGLContext::makeCurrent() {
    return _context && SDL_GL_MakeCurrent(_window, _context) == 0;
}

void SdlGLContext::swapBuffers() {
    if (_context) {
        SDL_GL_SwapWindow(_window);
    }
}

int SdlGLContext::getWidthInPixels() const {
    int width = 0;
    if (_window) {
        // The drawable size is in real pixels, which the window size need not be. Without a window
        // the result stays 0.
        SDL_GL_GetDrawableSize(_window, &width, nullptr);
    }
    return width;
}

int SdlGLContext::getHeightInPixels() const {
    int height = 0;
    if (_window) {
        SDL_GL_GetDrawableSize(_window, nullptr, &height);
    }
    return height;
}

float SdlGLContext::pixelsPerWindowUnit() const {
    int windowWidth = 0;
    if (!_window) {
        return 1.0f;
    }
    SDL_GetWindowSize(_window, &windowWidth, nullptr);
    // A drawable 1600 pixels wide in a window 800 units wide gives 2.0; a width of 0 falls back to
    // 1 rather than dividing by zero.
    return windowWidth > 0 ? static_cast<float>(getWidthInPixels()) / static_cast<float>(windowWidth) : 1.0f;
}
