/*
 * Answers the engine's questions about the GL context from the thread's current EGL state, the
 * recorded framebuffer and the director's view.
 */
#include "entry/HostGLContext.h"

#include <EGL/egl.h>

#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"

HostGLContext* HostGLContext::it() {
    static HostGLContext* context = new HostGLContext();
    return context;
}

void HostGLContext::captureScreenFramebuffer() {
    GLint bound = 0;
    // Whatever is bound at this moment becomes the screen, so this must run before the engine
    // binds a framebuffer of its own.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    _screenFramebuffer = static_cast<GLuint>(bound);
}

bool HostGLContext::isValid() const {
    // The current context is per thread, so another thread can get a different answer.
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

int HostGLContext::getWidthInPixels() const {
    const glanport::GLView* view = glanport::Director::getInstance()->getOpenGLView();
    // Without a view the size is 0; fractions are cut off.
    return view != nullptr ? static_cast<int>(view->getFrameSize().width) : 0;
}

int HostGLContext::getHeightInPixels() const {
    const glanport::GLView* view = glanport::Director::getInstance()->getOpenGLView();
    return view != nullptr ? static_cast<int>(view->getFrameSize().height) : 0;
}
