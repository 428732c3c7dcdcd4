#pragma once

#include <GLES2/gl2.h>

#include <functional>
#include <string>

#include "engine/base/RetainPtr.h"
#include "engine/image/Image.h"
#include "engine/renderer/GLResourceListener.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Mat4.h"
#include "engine/scene/Node.h"

namespace glanport {

class Sprite;
class Texture2D;

// An off-screen target (colour RGBA8, depth 24, stencil 8) that nodes can be drawn into between begin()
// and end(), shown by a sprite child. Its size is in points; it has as many pixels per point as the
// director's content scale factor. Its colour lives only in GL (no copy in memory).
//
// After a context loss the GL objects are made again; what was drawn into them is gone (transparent).
class RenderTexture : public Node, public GLResourceListener {
public:
    // Null (logged) for a non-positive size, without a renderer, or when the target is incomplete.
    static RenderTexture* create(int width, int height);

    RenderTexture();
    bool initWithSize(int width, int height);

    // Everything drawn until end() goes into this target, with a projection of its own size. The previous
    // framebuffer, viewport and projection come back at end(). Pairs do not nest on one target.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Each clears only this target, inside or outside begin/end.
    void clear(float r, float g, float b, float a);
    void clearDepth(float depth);
    void clearStencil(int stencil);

    // Draws the node (with its own transform, under identity) into this target.
    void drawNode(Node* node);
    // Frees the depth and stencil buffer of a picture that is drawn and then only shown (a snapshot): what
    // is drawn into it afterwards has neither, so clippers in it clip nothing. Also after a context loss.
    void releaseDepthStencil();
    bool hasDepthStencil() const { return _depthStencil != 0; }

    // Shows the content upright.
    Sprite* getSprite() const { return _sprite; }
    Texture2D* getTexture() const;
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }

    // The content as an image, top row first, premultiplied. Empty when the target is unusable.
    Image newImage();
    // As PNG, replacing the file atomically. False (logged) when nothing could be read or written.
    bool saveToFile(const std::string& path);

    void onGLContextRecreated() override;

protected:
    ~RenderTexture() override;

private:
    bool createGLObjects();
    void releaseGLObjects();
    void attachDepthStencil();
    void forgetDepthStencilBytes();
    // Clears the given buffers of this target with the scissor off, so the whole target is cleared.
    void clearBuffers(GLbitfield buffers);
    // Runs the work with this target bound, binding it for the work alone when no begin() is open.
    void insideTarget(const std::function<void()>& work);

    RetainPtr<Renderer> _renderer;
    Sprite* _sprite = nullptr;  // a child
    GLuint _framebuffer = 0;
    GLuint _depthStencil = 0;
    bool _keepsDepthStencil = true;
    size_t _depthStencilBytes = 0;
    unsigned _contextGeneration = 0;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    bool _drawing = false;
    GLuint _savedFramebuffer = 0;
    PixelBox _savedViewport;
    Mat4 _savedProjection;
};

}  // namespace glanport
