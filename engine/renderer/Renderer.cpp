/*
 * Draws one frame of the running scene and keeps the GL objects behind it usable across a context
 * loss. attachToDirector() hooks drawFrame() into the director; each frame clears, lets the
 * underlay draw, sets viewport and projection, visits the scene and flushes the batch. Nodes hand
 * in quads during the visit, and these reach GL when the batch flushes, so code here that calls GL
 * directly first draws what is queued. The state cache is shared by programs, textures and batch.
 * After a loss, reloadAfterContextLoss() must run with the new context current before drawing
 * resumes.
 */
#include "engine/renderer/Renderer.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLContextProvider.h"
#include "engine/renderer/GLResourceListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace glanport {

namespace {

constexpr const char* kTag = "Renderer";

// Starts from a copy, so texture coordinates and colour pass through and just the position is
// mapped.
QuadVertex transformed(const QuadVertex& vertex, const AffineTransform& transform) {
    QuadVertex out = vertex;
    const Vec2 p = transform.apply(Vec2(vertex.x, vertex.y));
    out.x = p.x;
    out.y = p.y;
    return out;
}

}  // namespace

Renderer* Renderer::create(GLContextProvider* provider) {
    if (!provider || !provider->isValid()) {
        log(LogPriority::Error, kTag, "create: no valid GL context");
        return nullptr;
    }
    auto* renderer = new Renderer(provider);
    if (!renderer->init()) {
        renderer->release();
        return nullptr;
    }
    renderer->autorelease();
    return renderer;
}

// Members are built in declaration order, so _stateCache exists before the programs, textures and
// batch that take a reference to it, and is destroyed after them. Keep it declared first.
Renderer::Renderer(GLContextProvider* provider)
    : _provider(provider), _programs(_stateCache), _textures(_stateCache), _batch(_stateCache) {}

Renderer::~Renderer() {
    if (!_listeners.empty()) {
        log(LogPriority::Warn, kTag, "destroyed while %zu GL objects still depend on it", _listeners.size());
    }
}

bool Renderer::init() {
    if (!_programs.loadDefaultPrograms()) {
        return false;
    }
    // Both outputs are written even when nothing was found; a caller may use them only after a
    // true result.
    _textures.setPathResolver([](const std::string& name, std::string& fullPath, float& scaleFactor) {
        const ResolvedPath resolved = FileUtils::getInstance()->resolvePath(name);
        fullPath = resolved.path;
        scaleFactor = resolved.scaleFactor;
        return resolved.found();
    });
    restoreGLDefaults();
    return true;
}

// Just swaps the pointer. The GL objects are rebuilt by reloadAfterContextLoss(), which has to be
// called separately.
void Renderer::setContextProvider(GLContextProvider* provider) {
    if (!provider) {
        log(LogPriority::Error, kTag, "setContextProvider: null provider ignored");
        return;
    }
    _provider = provider;
}

void Renderer::attachToDirector() {
    Director* director = Director::getInstance();
    director->setRenderer(this);
    // The hook asks the director for its renderer on each call instead of capturing this, so a
    // renderer set later is the one that draws, and none at all is simply skipped.
    director->setDrawHook([director] {
        if (Renderer* renderer = director->getRenderer()) {
            renderer->drawFrame(director->getRunningScene(), director->getOpenGLView());
        }
    });
    // Sprite frames hold their textures, so they go first or those textures would still count as used.
    director->addPurgeCachedDataCallback([] { SpriteFrameCache::getInstance()->removeUnusedSpriteFrames(); });
    director->addPurgeCachedDataCallback([director] {
        if (Renderer* renderer = director->getRenderer()) {
            renderer->getTextureCache().removeUnusedTextures();
        }
    });
}

// The counter is reset before anything can flush, so quads left over from before the frame count
// towards this one.
void Renderer::drawFrame(Node* scene, GLView* view) {
    _batch.resetDrawCallCount();
    _stateCache.bindFramebuffer(getScreenFramebuffer());
    clearScreen();
    drawUnderlay();
    applyViewport(view);
    // Without a view one design point is one surface pixel, matching the full-surface viewport
    // that applyViewport() sets in that case.
    const Size designSize = view ? view->getDesignResolutionSize()
                                 : Size(static_cast<float>(_provider->getWidthInPixels()),
                                        static_cast<float>(_provider->getHeightInPixels()));
    // An orthographic matrix divides by width and height, so an empty size keeps the previous
    // projection.
    if (designSize.width > 0.0f && designSize.height > 0.0f) {
        _batch.setProjection(
            Mat4::orthographic(0.0f, designSize.width, 0.0f, designSize.height, -1024.0f, 1024.0f));
    }
    if (scene) {
        scene->visit(*this, AffineTransform::identity());
    }
    _batch.flush();
}

void Renderer::clearScreen() {
    // Quads queued before the frame would otherwise land on top of the cleared picture. The state
    // changes below flush only when they change something, which at most frames they do not.
    _stateCache.flushPendingDrawing();
    // The letter-box bars are cleared too, so the clear ignores the viewport and must ignore the scissor.
    _stateCache.setScissorTestEnabled(false);
    // glClear obeys the depth and stencil write masks; a mask left closed by a node would keep old
    // values in those buffers.
    _stateCache.setDepthMask(true);
    _stateCache.setStencilWriteMask(~0u);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::drawUnderlay() {
    if (!_underlay) {
        return;
    }
    _stateCache.flushPendingDrawing();
    if (_underlay()) {
        // Nothing the underlay left may be assumed: the scene starts from the state a frame starts in.
        _stateCache.invalidate();
        // These calls must follow invalidate(): a cache still trusting its old values could take
        // them for no change. When the underlay answers false none of this runs, so it must then
        // have left GL state as it was.
        _stateCache.bindFramebuffer(getScreenFramebuffer());
        _stateCache.setScissorTestEnabled(false);
        _stateCache.setStencilTestEnabled(false);
        _stateCache.setDepthMask(true);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        restoreGLDefaults();
    }
}

// designRectToPixels() reads the viewport set here back from the state cache, so scissor boxes
// follow the same whole-pixel placement.
void Renderer::applyViewport(GLView* view) {
    if (!view || view->getResolutionPolicy() == ResolutionPolicy::Unset) {
        _stateCache.setViewport({0, 0, _provider->getWidthInPixels(), _provider->getHeightInPixels()});
        return;
    }
    const Rect& viewport = view->getViewportRect();
    _stateCache.setViewport({static_cast<GLint>(viewport.origin.x), static_cast<GLint>(viewport.origin.y),
                             static_cast<GLsizei>(viewport.size.width),
                             static_cast<GLsizei>(viewport.size.height)});
}

// For example, a 480x320 design on viewport {0, 40, 960, 640} has p00 = 2/480 and p03 = -1, giving
// scale 480 * 2/480 = 2 and origin (0, 40). A rectangle at (10, 20) sized 100x50 then becomes {20,
// 80, 200, 100}.
PixelBox Renderer::designRectToPixels(const Rect& designRect) {
    // Where the current projection and viewport put world points: on the screen the design-to-frame scale
    // and the letter-box offset, inside a render texture that texture's own mapping. An orthographic
    // projection maps x to p00 * x + p03 in clip space, which the viewport spreads over its pixels.
    const Mat4& projection = getProjection();
    const PixelBox viewport = _stateCache.getViewport();
    const float halfWidth = static_cast<float>(viewport.width) * 0.5f;
    const float halfHeight = static_cast<float>(viewport.height) * 0.5f;
    const Vec2 origin(static_cast<float>(viewport.x) + (projection.at(0, 3) + 1.0f) * halfWidth,
                      static_cast<float>(viewport.y) + (projection.at(1, 3) + 1.0f) * halfHeight);
    return designRectToPixels(designRect, projection.at(0, 0) * halfWidth, projection.at(1, 1) * halfHeight,
                              origin);
}

PixelBox Renderer::designRectToPixels(const Rect& designRect, float scaleX, float scaleY,
                                      const Vec2& viewportOrigin) {
    // At scale 1.5 and origin 0, the spans 1..2 and 2..3 have edges 1.5, 3 and 4.5, rounded to 2,
    // 3 and 5. The boxes are 1 and 2 pixels wide but meet at 3, with no gap or overlap.
    const auto pixel = [](float value) { return static_cast<GLint>(std::lround(value)); };
    const GLint left = pixel(viewportOrigin.x + designRect.getMinX() * scaleX);
    const GLint bottom = pixel(viewportOrigin.y + designRect.getMinY() * scaleY);
    const GLint right = pixel(viewportOrigin.x + designRect.getMaxX() * scaleX);
    const GLint top = pixel(viewportOrigin.y + designRect.getMaxY() * scaleY);
    // glScissor rejects negative sizes, so edges in reverse order give an empty box.
    return {left, bottom, std::max(right - left, 0), std::max(top - bottom, 0)};
}

// Corners are mapped on the CPU, so quads of differently placed nodes can share one projection and
// one draw call.
void Renderer::addQuad(const Quad& quad, const AffineTransform& transform, const QuadDrawState& state) {
    Quad world;
    world.bottomLeft = transformed(quad.bottomLeft, transform);
    world.bottomRight = transformed(quad.bottomRight, transform);
    world.topLeft = transformed(quad.topLeft, transform);
    world.topRight = transformed(quad.topRight, transform);
    _batch.addQuad(world, state);
}

void Renderer::drawFullScreenQuad(const Color4B& color) {
    // Must be a copy: getProjection() returns a reference to the batch's own matrix, which the
    // next line overwrites with identity.
    const Mat4 projection = _batch.getProjection();
    _batch.setProjection(Mat4::identity());
    Quad quad;
    quad.bottomLeft = {-1.0f, -1.0f, 0.0f, 0.0f, color};
    quad.bottomRight = {1.0f, -1.0f, 0.0f, 0.0f, color};
    quad.topLeft = {-1.0f, 1.0f, 0.0f, 0.0f, color};
    quad.topRight = {1.0f, 1.0f, 0.0f, 0.0f, color};
    QuadDrawState state;
    state.program = getColorProgram();
    _batch.addQuad(quad, state);
    // Putting the old projection back flushes the solid quad while identity still applies. If the
    // old one was identity too, nothing changes and the quad stays queued until the next flush.
    _batch.setProjection(projection);
}

GLProgram* Renderer::getTexturedProgram() const {
    return _programs.getProgram(GLProgramCache::kTexturedColor);
}

GLProgram* Renderer::getColorProgram() const {
    return _programs.getProgram(GLProgramCache::kColor);
}

GLuint Renderer::getScreenFramebuffer() const {
    return _provider->getDefaultFramebuffer();
}

// Duplicates are ignored, so a listener is told once per context loss and one removal is enough.
// The pointer is not owned: a listener must remove itself before it dies.
void Renderer::addResourceListener(GLResourceListener* listener) {
    if (listener && std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) {
        _listeners.push_back(listener);
    }
}

void Renderer::removeResourceListener(GLResourceListener* listener) {
    _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
}

bool Renderer::reloadAfterContextLoss() {
    log(LogPriority::Info, kTag, "reloading GL resources after a context loss");
    // Comes first so that the rebuild steps below forget names of the lost context instead of
    // deleting them in the new one.
    _stateCache.onContextLost();
    bool complete = _programs.reloadAll();
    // The call stands left of && so that it runs even when an earlier step failed; the same holds
    // for the textures below.
    complete = _batch.reload() && complete;
    complete = _textures.reloadAllTextures() && complete;
    // A listener may drop others while it rebuilds (a label re-rendering may free a sprite).
    const std::vector<GLResourceListener*> listeners = _listeners;
    // The loop walks the copy but looks each pointer up in the live list before calling it, since
    // a listener removed meanwhile may already be destroyed. Listeners added during the loop are
    // not called.
    for (GLResourceListener* listener : listeners) {
        if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end()) {
            listener->onGLContextRecreated();
        }
    }
    restoreGLDefaults();
    if (!complete) {
        log(LogPriority::Error, kTag, "some GL resources could not be rebuilt after the context loss");
    }
    return complete;
}

void Renderer::restoreGLDefaults() {
    // The glDisable calls bypass the state cache and so would not draw the queue themselves; it
    // has to go out first, under the settings it was queued under.
    _stateCache.flushPendingDrawing();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    _stateCache.setBlendEnabled(true);
}

}  // namespace glanport
