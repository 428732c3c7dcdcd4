#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/QuadBatch.h"
#include "engine/renderer/TextureCache.h"

namespace glanport {

class GLContextProvider;
class GLResourceListener;
class GLView;
class Node;

// The drawing side of one GL context: its state cache, programs, textures and quad batch, and the frame
// that draws the running scene with them. Nodes queue world-space quads here while they are visited; the
// batch turns runs of equal state into single draw calls.
//
// The renderer must outlive every texture and node that draws through it; the director holds it for the
// life of the process.
class Renderer : public Ref {
public:
    // The provider is not owned and must stay alive; its context must be current. Null (logged) when the
    // built-in programs or the batch cannot be made.
    static Renderer* create(GLContextProvider* provider);
    ~Renderer() override;

    GLStateCache& getStateCache() { return _stateCache; }
    GLProgramCache& getProgramCache() { return _programs; }
    TextureCache& getTextureCache() { return _textures; }
    QuadBatch& getQuadBatch() { return _batch; }
    GLContextProvider* getContextProvider() const { return _provider; }
    // For hosts that hand over a new provider object with the new context after a loss.
    void setContextProvider(GLContextProvider* provider);

    // Becomes the director's renderer: draws its running scene each frame and drops unused textures and
    // sprite frames when the director purges its caches.
    void attachToDirector();

    // One frame into the screen framebuffer: clear, the view's viewport, the design-size projection, the
    // scene's visit, and the batch flushed. Without a view the whole surface is the design area.
    void drawFrame(Node* scene, GLView* view);
    void setClearColor(const Color4F& color) { _clearColor = color; }
    // A host's own picture under the scene (a video or a camera preview behind the app's controls, as a
    // phone lays its media views under a translucent GL surface): called every frame right after the
    // clear, with the screen framebuffer bound, before the viewport is set and the scene drawn. It may
    // change any GL state; it answers true when it did, and the renderer then forgets what it knew.
    void setUnderlay(std::function<bool()> drawUnderlay) { _underlay = std::move(drawUnderlay); }
    // Draw calls of the last frame drawn (or since it, when drawing happened outside a frame).
    unsigned getDrawCallCount() const { return _batch.getDrawCallCount(); }

    // Queues a quad whose corners are already in world space.
    void addQuad(const Quad& quad, const QuadDrawState& state) { _batch.addQuad(quad, state); }
    // Maps a quad's corners through the transform and queues it.
    void addQuad(const Quad& quad, const AffineTransform& transform, const QuadDrawState& state);
    void flush() { _batch.flush(); }
    void setProjection(const Mat4& projection) { _batch.setProjection(projection); }
    const Mat4& getProjection() const { return _batch.getProjection(); }
    // A solid quad from (-1, -1) to (1, 1) with identity projection: it covers the whole viewport whatever
    // the transforms are. Stencil clippers use it to clear their bit.
    void drawFullScreenQuad(const Color4B& color);

    // The programs for what nodes draw; null only when the built-in programs failed to build.
    GLProgram* getTexturedProgram() const;
    GLProgram* getColorProgram() const;

    // The framebuffer that stands for the screen.
    GLuint getScreenFramebuffer() const;
    // A rectangle of world points to pixels of the current target (for scissor boxes): the screen under its
    // view, or a render texture being drawn into.
    PixelBox designRectToPixels(const Rect& designRect);
    // The same for a given view placement. Each edge is rounded to the nearest pixel (not the origin and
    // size truncated), so rectangles that share an edge share it in pixels too and fractional or negative
    // coordinates never shift a box by a pixel.
    static PixelBox designRectToPixels(const Rect& designRect, float scaleX, float scaleY,
                                       const Vec2& viewportOrigin);

    // Objects holding GL objects of their own register while they live.
    void addResourceListener(GLResourceListener* listener);
    void removeResourceListener(GLResourceListener* listener);

    // After the context was lost and a new one is current: forgets the GL state, rebuilds programs, the
    // batch, every cached texture and every listener's objects. False (logged) when anything could not be
    // rebuilt; what could be rebuilt is usable.
    bool reloadAfterContextLoss();
    // The fixed GL settings the engine draws under (no depth test, no culling, blending on).
    void restoreGLDefaults();

private:
    explicit Renderer(GLContextProvider* provider);
    bool init();
    void applyViewport(GLView* view);
    void clearScreen();
    void drawUnderlay();

    GLContextProvider* _provider;
    GLStateCache _stateCache;
    GLProgramCache _programs;
    TextureCache _textures;
    QuadBatch _batch;
    Color4F _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::function<bool()> _underlay;
    // Frame pixels per design point and where the design area starts, from the last frame's view.
    std::vector<GLResourceListener*> _listeners;
};

}  // namespace glanport
