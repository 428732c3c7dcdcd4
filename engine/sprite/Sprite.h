#pragma once

#include <string>

#include "engine/base/RetainPtr.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/QuadBatch.h"
#include "engine/scene/Node.h"

namespace glanport {

class GLProgram;
class SpriteFrame;
class Texture2D;

// A node that shows a rectangle of a texture. Texture rectangles are in points, with the origin at the
// picture's top-left corner; the content size is the rectangle's size, so art of any density shows at
// its size in points. The colour and opacity the node displays tint the picture.
//
// Premultiplied textures blend with (one, one minus source alpha) and carry premultiplied vertex
// colours; straight ones blend with (source alpha, one minus source alpha).
class Sprite : public Node {
public:
    using Node::setPosition;

    static Sprite* create();
    // Files are found through FileUtils, so the resolution directories and their scale factors apply.
    // The app passes premultiplied = true: the picture is premultiplied on upload.
    static Sprite* create(const std::string& file, bool premultiplied = true);
    static Sprite* create(const std::string& file, const Rect& rect, bool premultiplied = true);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    bool init() override;
    // An empty rectangle shows the whole texture. A null texture makes an empty sprite that draws nothing.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithFile(const std::string& file, const Rect& rect, bool premultiplied);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    // Keeps the texture rectangle, except that a sprite without one shows the whole new texture.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _rect; }
    void setSpriteFrame(SpriteFrame* frame);
    // Replaces the picture with another image file: the sprite shows that file's (cached) texture, whole.
    // The texture the sprite showed before is left alone, since other sprites may share it. False (logged,
    // picture unchanged) when the file cannot be loaded.
    bool setTextureWithFile(const std::string& file, bool premultiplied = true);

    void setFlipX(bool flip);
    bool isFlipX() const { return _flipX; }
    void setFlipY(bool flip);
    bool isFlipY() const { return _flipY; }

    // Set from the texture when it changes; set it afterwards to override.
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // Retained. Null means the renderer's textured-colour program.
    void setShaderProgram(GLProgram* program);
    GLProgram* getShaderProgram() const { return _program; }
    // Read only by the alpha-test program.
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    // The sprite's quad in its own space, with the displayed colour.
    Quad makeQuad() const;

protected:
    ~Sprite() override;

private:
    void updateBlendFuncFromTexture();

    RetainPtr<Texture2D> _texture;
    RetainPtr<GLProgram> _program;
    Rect _rect;
    bool _flipX = false;
    bool _flipY = false;
    BlendFunc _blendFunc;
    float _alphaThreshold = 0.0f;
};

}  // namespace glanport
