/*
 * Creates an OpenGL ES 2.0 context that needs no window, trying two routes in order: a surfaceless
 * display that draws into a framebuffer object, then a pbuffer on the default display. Both routes
 * share createContext and fill the same members. A route that fails puts display, context and
 * surface back to their empty values, so the next one starts afresh. On the pbuffer route
 * _framebuffer stays 0, which is the surface's own framebuffer. After successful construction the
 * context is current on the constructing thread.
 */
#include "engine/renderer/HeadlessGLContext.h"

#include <EGL/eglext.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "base/Log.h"

namespace glanport {

namespace {

const char* const kTag = "GL";

// Matches whole words in a space-separated list, since strstr alone also hits longer names.
// Looking for "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image", the first hit is followed by
// '_' and rejected; the search resumes one character on and accepts the second. A null list, which
// eglQueryString returns on failure, counts as having no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) {
        return false;
    }
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name)) {
        // The test for the list start comes first so that p[-1] is read only when a character
        // precedes p.
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == '\0' || p[length] == ' ';
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

EGLDisplay openSurfacelessDisplay() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_EXT_platform_base") ||
        !hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        return EGL_NO_DISPLAY;
    }
    // eglGetProcAddress may return a non-null pointer even for a function the implementation
    // lacks, so the extension checks above decide and the null check only adds to them.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        return EGL_NO_DISPLAY;
    }
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

HeadlessGLContext::HeadlessGLContext(int widthInPixels, int heightInPixels)
    : _width(widthInPixels), _height(heightInPixels) {
    // Returning here leaves _display at EGL_NO_DISPLAY, so the destructor has nothing to undo.
    if (_width <= 0 || _height <= 0) {
        log(LogPriority::Error, kTag, "headless context: invalid size %dx%d", _width, _height);
        return;
    }
    // The short-circuit matters: the pbuffer route runs only after the surfaceless one has failed
    // and cleaned up.
    _valid = initSurfaceless() || initPbuffer();
    if (!_valid) {
        log(LogPriority::Error, kTag, "headless context: no OpenGL ES 2.0 context could be created");
    }
}

HeadlessGLContext::~HeadlessGLContext() {
    destroy();
}

bool HeadlessGLContext::initSurfaceless() {
    _display = openSurfacelessDisplay();
    if (_display == EGL_NO_DISPLAY || !eglInitialize(_display, nullptr, nullptr)) {
        log(LogPriority::Info, kTag, "headless context: surfaceless platform unavailable");
        // destroy() takes any other value to mean an initialised display, so a handle that failed
        // to initialise must not stay here.
        _display = EGL_NO_DISPLAY;
        return false;
    }
    // This is a display extension, unlike the client ones checked earlier, so it can be queried
    // only once eglInitialize has succeeded.
    if (!hasExtension(eglQueryString(_display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        log(LogPriority::Info, kTag,
            "headless context: display cannot make a context current without a surface");
        destroy();
        return false;
    }
    // No surface means no bits to ask for: the framebuffer object below provides colour, depth and stencil.
    if (!createContext(0) || !eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context) ||
        !createDefaultFramebuffer()) {
        destroy();
        return false;
    }
    return true;
}

bool HeadlessGLContext::initPbuffer() {
    _display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (_display == EGL_NO_DISPLAY || !eglInitialize(_display, nullptr, nullptr)) {
        log(LogPriority::Error, kTag, "headless context: default display unavailable (EGL error 0x%x)",
            eglGetError());
        _display = EGL_NO_DISPLAY;
        return false;
    }
    if (!createContext(EGL_PBUFFER_BIT)) {
        destroy();
        return false;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, _width, EGL_HEIGHT, _height, EGL_NONE};
    _surface = eglCreatePbufferSurface(_display, _config, surfaceAttributes);
    // GL sets the viewport to the surface size when a context is first made current, so this route
    // needs no glViewport call.
    if (_surface == EGL_NO_SURFACE || !eglMakeCurrent(_display, _surface, _surface, _context)) {
        log(LogPriority::Error, kTag, "headless context: pbuffer %dx%d failed (EGL error 0x%x)", _width,
            _height, eglGetError());
        destroy();
        return false;
    }
    return true;
}

// Picks a config and creates the context for either route. surfaceType is a bit mask the config
// must support, so 0 accepts a config whatever surfaces it offers. On failure it leaves the
// cleanup to the caller.
bool HeadlessGLContext::createContext(EGLint surfaceType) {
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, surfaceType, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,     8,           EGL_GREEN_SIZE,      8,
                                       EGL_BLUE_SIZE,    8,           EGL_ALPHA_SIZE,      8,
                                       EGL_DEPTH_SIZE,   24,          EGL_STENCIL_SIZE,    8,
                                       EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig succeeds even when no config matches, hence the separate count test.
    // eglBindAPI must precede eglCreateContext, which creates a context for the API bound on the
    // current thread.
    if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(_display, configAttributes, &_config, 1, &count) ||
        count < 1) {
        log(LogPriority::Error, kTag, "headless context: no RGBA8/depth 24/stencil 8 config (EGL error 0x%x)",
            eglGetError());
        return false;
    }
    // Without this attribute EGL would create an OpenGL ES 1.x context.
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    _context = eglCreateContext(_display, _config, EGL_NO_CONTEXT, contextAttributes);
    if (_context == EGL_NO_CONTEXT) {
        log(LogPriority::Error, kTag, "headless context: eglCreateContext failed (EGL error 0x%x)",
            eglGetError());
        return false;
    }
    return true;
}

// Builds the render target that stands in for a window's framebuffer and leaves it bound. The
// caller must have made the context current, and destroys everything if this returns false.
bool HeadlessGLContext::createDefaultFramebuffer() {
    glGenRenderbuffers(1, &_colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, _width, _height);
    glGenRenderbuffers(1, &_depthStencilBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthStencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, _width, _height);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
    // ES 2.0 has no combined depth-stencil attachment point, so the one packed buffer is attached
    // at both.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencilBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencilBuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log(LogPriority::Error, kTag, "headless context: framebuffer incomplete (0x%x)", status);
        return false;
    }
    // A context first made current without a surface starts with an empty viewport, so it has to
    // be set by hand.
    glViewport(0, 0, _width, _height);
    return true;
}

bool HeadlessGLContext::makeCurrent() {
    if (!_valid) {
        return false;
    }
    if (!eglMakeCurrent(_display, _surface, _surface, _context)) {
        log(LogPriority::Error, kTag, "headless context: eglMakeCurrent failed (EGL error 0x%x)",
            eglGetError());
        return false;
    }
    // The framebuffer binding is part of the context's state and may have changed since, so the
    // surfaceless route binds its own target again.
    if (_framebuffer != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    }
    return true;
}

void HeadlessGLContext::swapBuffers() {
    // There is nothing to show, so nothing to wait for: the frame is handed to the rasteriser and the next
    // one may start. Whoever reads pixels (a screenshot, a test) waits for them in glReadPixels.
    if (_valid) {
        glFlush();
    }
}

// Undoes whatever part of the setup was reached, so failed routes and the destructor can share it.
// Ending with _display at EGL_NO_DISPLAY makes a second call return at once.
void HeadlessGLContext::destroy() {
    if (_display == EGL_NO_DISPLAY) {
        return;
    }
    // GL names can be deleted only while their context is current. Names still 0 are ignored by
    // the glDelete calls, which covers the pbuffer route and a half-finished setup.
    if (_context != EGL_NO_CONTEXT && eglMakeCurrent(_display, _surface, _surface, _context)) {
        // Objects die with the context anyway; deleting them first keeps a shared display tidy.
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_colorBuffer);
        glDeleteRenderbuffers(1, &_depthStencilBuffer);
    }
    // EGL puts off destroying a context or surface that is still current, so both are unbound
    // first.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_surface != EGL_NO_SURFACE) {
        eglDestroySurface(_display, _surface);
    }
    if (_context != EGL_NO_CONTEXT) {
        eglDestroyContext(_display, _context);
    }
    // The display stays initialised: it is one handle for the whole process, which other users (a window
    // on the same platform) may hold too, and terminating it also unloads the driver only for the next
    // context to load it again.
    _framebuffer = _colorBuffer = _depthStencilBuffer = 0;
    _surface = EGL_NO_SURFACE;
    _context = EGL_NO_CONTEXT;
    _display = EGL_NO_DISPLAY;
    _valid = false;
}

}  // namespace glanport
