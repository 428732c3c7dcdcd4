/*
 * Owns a framebuffer whose colour goes to a texture shown by a child sprite, and redirects the
 * renderer into it. begin() saves the framebuffer, viewport and projection and end() puts them
 * back; the clears and drawNode() go through insideTarget(), which opens such a pair only when
 * none is open. createGLObjects() serves both the first build and the rebuild after a context
 * loss, while the context generation tells releaseGLObjects() whether the names it holds may still
 * be deleted. Drawing is queued, so the code flushes before it reads pixels, clears or leaves the
 * target.
 */
#include "engine/rendertexture/RenderTexture.h"

#include <GLES2/gl2ext.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeCreate.h"
#include "engine/sprite/Sprite.h"

namespace glanport {

namespace {

constexpr const char* kTag = "RenderTexture";

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return createInitializedWith<RenderTexture>(
        [&](RenderTexture* target) { return target->initWithSize(width, height); });
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    releaseGLObjects();
    if (_renderer) {
        _renderer->removeResourceListener(this);
    }
}

// The size is in points and the GL objects are in rounded pixels: 101 points at scale 1.5 give
// 151.5, so 152 pixels. The content size keeps the unrounded points.
bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init()) {
        return false;
    }
    if (width <= 0 || height <= 0) {
        log(LogPriority::Error, kTag, "create: size %dx%d refused", width, height);
        return false;
    }
    _renderer.reset(Director::getInstance()->getRenderer());
    if (!_renderer) {
        log(LogPriority::Error, kTag, "create: no renderer yet");
        return false;
    }
    const float scale = Director::getInstance()->getContentScaleFactor();
    _pixelsWide = static_cast<int>(std::lround(static_cast<float>(width) * scale));
    _pixelsHigh = static_cast<int>(std::lround(static_cast<float>(height) * scale));
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    if (!createGLObjects()) {
        return false;
    }
    // Joined last, so a target that failed to build is not registered for rebuilding.
    _renderer->addResourceListener(this);
    return true;
}

// Leaves the previously bound framebuffer bound, whether it succeeds or fails. On a rebuild the
// sprite stays and only its texture changes, so pointers from getSprite() remain good while those
// from getTexture() do not.
bool RenderTexture::createGLObjects() {
    GLStateCache& state = _renderer->getStateCache();
    const float scale = Director::getInstance()->getContentScaleFactor();
    // Blank, with no copy in memory: the clear below makes it transparent, now and after a context loss.
    Texture2D* texture = Texture2D::createBlank(state, _pixelsWide, _pixelsHigh, scale);
    if (!texture) {
        return false;
    }
    if (!_sprite) {
        _sprite = Sprite::createWithTexture(texture);
        // GL rows run bottom to top, pictures top to bottom.
        _sprite->setFlipY(true);
        _sprite->setAnchorPoint(Vec2::zero());
        addChild(_sprite);
    } else {
        _sprite->setTexture(texture);
    }

    const GLuint previous = state.getFramebuffer();
    // Recorded before the names are made, because the failure path below calls releaseGLObjects(),
    // which deletes only names of the recorded generation.
    _contextGeneration = state.getContextGeneration();
    glGenFramebuffers(1, &_framebuffer);
    state.bindFramebuffer(_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    if (_keepsDepthStencil) {
        attachDepthStencil();
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Restored before the status is judged, so that an incomplete target is not left bound.
    state.bindFramebuffer(previous);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log(LogPriority::Error, kTag, "the %dx%d target is incomplete (0x%x)", _pixelsWide, _pixelsHigh,
            status);
        releaseGLObjects();
        return false;
    }
    clear(0, 0, 0, 0);
    return true;
}

// May run repeatedly: the names are zeroed at the end, and GL ignores the name 0 when deleting.
void RenderTexture::releaseGLObjects() {
    // Names from a lost context may stand for someone else's objects in the new one.
    if (_renderer && _contextGeneration == _renderer->getStateCache().getContextGeneration()) {
        GLStateCache& state = _renderer->getStateCache();
        // Deleting the bound framebuffer would make GL fall back to framebuffer 0 without going
        // through the state cache, so the screen is bound first.
        if (_framebuffer != 0 && state.getFramebuffer() == _framebuffer) {
            state.bindFramebuffer(_renderer->getScreenFramebuffer());
        }
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_depthStencil);
    }
    // Outside the generation check, since the byte count must drop even when the buffer went with
    // its context.
    forgetDepthStencilBytes();
    _framebuffer = 0;
    _depthStencil = 0;
}

// Call with this target's framebuffer bound.
void RenderTexture::attachDepthStencil() {
    glGenRenderbuffers(1, &_depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, _pixelsWide, _pixelsHigh);
    // ES 2.0 has no combined attachment point, so the one packed buffer is attached twice.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
    // 24 depth bits and 8 stencil bits make 4 bytes a pixel: 256x128 counts as 131072 bytes.
    _depthStencilBytes = static_cast<size_t>(_pixelsWide) * static_cast<size_t>(_pixelsHigh) * 4u;
    _renderer->getStateCache().getRenderbufferBytes().add(_depthStencilBytes);
}

void RenderTexture::forgetDepthStencilBytes() {
    if (_renderer) {
        _renderer->getStateCache().getRenderbufferBytes().remove(_depthStencilBytes);
    }
    // Zeroed so that a second call does not subtract the same bytes again.
    _depthStencilBytes = 0;
}

void RenderTexture::releaseDepthStencil() {
    // Set ahead of the early returns, so that even when there is nothing to free now, a later
    // createGLObjects() makes no buffer.
    _keepsDepthStencil = false;
    if (_depthStencil == 0 || _framebuffer == 0) {
        return;
    }
    GLStateCache& state = _renderer->getStateCache();
    if (_contextGeneration != state.getContextGeneration()) {
        // Its buffer went with a lost context; the new objects are made without one.
        return;
    }
    // Quads still queued for this target may need its stencil.
    state.flushPendingDrawing();
    const GLuint previous = state.getFramebuffer();
    state.bindFramebuffer(_framebuffer);
    // Deleting a renderbuffer detaches it only from the framebuffer bound at that moment, and by
    // then the previous one is bound again. So it is detached by hand here first.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    state.bindFramebuffer(previous);
    glDeleteRenderbuffers(1, &_depthStencil);
    _depthStencil = 0;
    forgetDepthStencilBytes();
}

Texture2D* RenderTexture::getTexture() const {
    return _sprite ? _sprite->getTexture() : nullptr;
}

// When refused, it leaves _drawing and the saved state as they were; a second begin() therefore
// cannot overwrite what end() must restore.
void RenderTexture::begin() {
    if (_drawing) {
        log(LogPriority::Warn, kTag, "begin: already drawing into this target");
        return;
    }
    if (_framebuffer == 0) {
        log(LogPriority::Error, kTag, "begin: the target is unusable");
        return;
    }
    GLStateCache& state = _renderer->getStateCache();
    _savedFramebuffer = state.getFramebuffer();
    _savedViewport = state.getViewport();
    _savedProjection = _renderer->getProjection();
    state.bindFramebuffer(_framebuffer);
    state.setViewport({0, 0, _pixelsWide, _pixelsHigh});
    const Size& size = getContentSize();
    // The projection is in points and the viewport in pixels: with 100 points at scale 2, x = 50
    // lands on pixel 100 of 200.
    _renderer->setProjection(Mat4::orthographic(0.0f, size.width, 0.0f, size.height, -1024.0f, 1024.0f));
    _drawing = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    if (!_drawing) {
        log(LogPriority::Warn, kTag, "end without begin");
        return;
    }
    // Must come before the restores, or quads still queued would be drawn with the outer
    // framebuffer and projection.
    _renderer->flush();
    GLStateCache& state = _renderer->getStateCache();
    state.bindFramebuffer(_savedFramebuffer);
    state.setViewport(_savedViewport);
    _renderer->setProjection(_savedProjection);
    _drawing = false;
}

// Needs the target bound, which insideTarget() sees to. glClear obeys the scissor, the depth mask
// and the stencil write mask, so all three are opened for the call and then put back; with depth
// writes off, for instance, a depth clear would change nothing.
void RenderTexture::clearBuffers(GLbitfield buffers) {
    GLStateCache& state = _renderer->getStateCache();
    // Drawing queued before the clear has to reach the target before it, or it would appear on top
    // of the cleared content.
    state.flushPendingDrawing();
    const ScissorState scissor = state.saveScissorState();
    const bool depthWrites = state.getDepthMask();
    const StencilState stencil = state.saveStencilState();
    state.setScissorTestEnabled(false);
    state.setDepthMask(true);
    state.setStencilWriteMask(~0u);
    glClear(buffers);
    state.restoreStencilState(stencil);
    state.setDepthMask(depthWrites);
    state.restoreScissorState(scissor);
}

// The state on entry decides who closes the pair: inside an open begin() the work runs directly
// and the pair stays open for the caller.
void RenderTexture::insideTarget(const std::function<void()>& work) {
    const bool wasDrawing = _drawing;
    if (!wasDrawing) {
        begin();
    }
    // False when begin() refused an unusable target; running the work then would hit whatever
    // framebuffer is bound.
    if (_drawing) {
        work();
    }
    if (!wasDrawing) {
        end();
    }
}

void RenderTexture::clear(float r, float g, float b, float a) {
    insideTarget([&] {
        glClearColor(r, g, b, a);
        clearBuffers(GL_COLOR_BUFFER_BIT);
    });
}

void RenderTexture::clearDepth(float depth) {
    insideTarget([&] {
        glClearDepthf(depth);
        clearBuffers(GL_DEPTH_BUFFER_BIT);
    });
}

// GL keeps only the low bits that fit the 8-bit buffer, so 300 clears to 44.
void RenderTexture::clearStencil(int stencil) {
    insideTarget([&] {
        glClearStencil(stencil);
        clearBuffers(GL_STENCIL_BUFFER_BIT);
    });
}

// Outside begin() each call binds, flushes and restores by itself; several nodes share one such
// round when wrapped in begin() and end().
void RenderTexture::drawNode(Node* node) {
    if (node) {
        insideTarget([&] { node->visit(*_renderer, AffineTransform::identity()); });
    }
}

// Works inside or outside begin(), because it binds the target itself and then restores the
// previous framebuffer.
Image RenderTexture::newImage() {
    Image image;
    if (_framebuffer == 0) {
        log(LogPriority::Error, kTag, "newImage: the target is unusable");
        return image;
    }
    GLStateCache& state = _renderer->getStateCache();
    state.flushPendingDrawing();
    const GLuint previous = state.getFramebuffer();
    state.bindFramebuffer(_framebuffer);
    const size_t rowBytes = static_cast<size_t>(_pixelsWide) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(_pixelsHigh));
    // Rows must be packed tightly to fit the vector: at 3 pixels wide a row is 12 bytes, which an
    // alignment of 8 would pad to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _pixelsWide, _pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    state.bindFramebuffer(previous);
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int row = 0; row < _pixelsHigh; ++row) {
        // Turns the rows over: with 3 rows, output rows 0, 1 and 2 come from GL rows 2, 1 and 0.
        std::memcpy(topDown.data() + static_cast<size_t>(row) * rowBytes,
                    bottomUp.data() + static_cast<size_t>(_pixelsHigh - 1 - row) * rowBytes, rowBytes);
    }
    image.initWithRGBAData(topDown.data(), _pixelsWide, _pixelsHigh, true, true);
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) {
    const Image image = newImage();
    if (!image.isValid()) {
        return false;
    }
    if (!image.saveToPNG(path)) {
        log(LogPriority::Error, kTag, "saveToFile: cannot write '%s'", path.c_str());
        return false;
    }
    return true;
}

void RenderTexture::onGLContextRecreated() {
    // Must precede the rebuild. If the loss came between begin() and end(), the clear in
    // createGLObjects() would otherwise take the target as bound and clear another framebuffer.
    _drawing = false;
    releaseGLObjects();
    if (!createGLObjects()) {
        log(LogPriority::Error, kTag, "could not be made again after the context loss");
    }
}

}  // namespace glanport
