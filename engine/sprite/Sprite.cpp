/*
 * Turns a texture and a rectangle of it into at most one tinted quad per draw. The create
 * functions end in initWithTexture(), which sets the texture before the rectangle, and later
 * picture changes pass through the same two setters. setTexture() also picks the blend function
 * when the texture changes, and setTextureRect() keeps the content size equal to the rectangle's.
 * draw() then hands the renderer makeQuad()'s corners with the texture, program, blend and alpha
 * threshold.
 */
#include "engine/sprite/Sprite.h"

#include <utility>

#include "base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/VertexColor.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeCreate.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace glanport {

namespace {

constexpr const char* kTag = "Sprite";

Texture2D* loadTexture(const std::string& file, bool premultiplied) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer) {
        log(LogPriority::Error, kTag, "cannot load '%s' before the renderer exists", file.c_str());
        return nullptr;
    }
    return renderer->getTextureCache().addResourceImage(file, premultiplied);
}

}  // namespace

Sprite* Sprite::create() {
    return createInitialized<Sprite>();
}

Sprite* Sprite::create(const std::string& file, bool premultiplied) {
    return create(file, Rect::zero(), premultiplied);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect, bool premultiplied) {
    return createInitializedWith<Sprite>(
        [&](Sprite* sprite) { return sprite->initWithFile(file, rect, premultiplied); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWithTexture(texture, Rect::zero());
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    // Refused here, although initWithTexture() itself takes null and makes an empty sprite.
    if (!texture) {
        log(LogPriority::Error, kTag, "createWithTexture: null texture");
        return nullptr;
    }
    return createInitializedWith<Sprite>(
        [&](Sprite* sprite) { return sprite->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log(LogPriority::Error, kTag, "createWithSpriteFrame: null frame");
        return nullptr;
    }
    return createInitializedWith<Sprite>([&](Sprite* sprite) { return sprite->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log(LogPriority::Error, kTag, "no sprite frame named '%s'", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite::Sprite() = default;

Sprite::~Sprite() {}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect::zero());
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTexture(texture);
    // Replaces the whole-texture rectangle that setTexture() gives a sprite without one. For a 200
    // by 100 point texture and a 50 by 40 rectangle the content size ends at 50 by 40.
    if (texture && rect.size != Size::zero()) {
        setTextureRect(rect);
    }
    return true;
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect, bool premultiplied) {
    Texture2D* texture = loadTexture(file, premultiplied);
    // A failed load has to stop here, since initWithTexture() would accept the null texture and
    // report success.
    return texture && initWithTexture(texture, rect);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    return frame && initWithTexture(frame->getTexture(), frame->getRect());
}

void Sprite::setTexture(Texture2D* texture) {
    // Setting the same texture again keeps a blend function chosen by the caller; a different
    // texture overwrites it.
    if (texture == _texture) {
        return;
    }
    _texture.reset(texture);
    updateBlendFuncFromTexture();
    if (_texture && _rect.size == Size::zero()) {
        setTextureRect(Rect(Vec2::zero(), _texture->getContentSize()));
    }
}

void Sprite::updateBlendFuncFromTexture() {
    _blendFunc =
        (!_texture || _texture->hasPremultipliedAlpha()) ? BlendFunc::premultiplied() : BlendFunc::straight();
}

void Sprite::setTextureRect(const Rect& rect) {
    _rect = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log(LogPriority::Warn, kTag, "setSpriteFrame: null frame ignored");
        return;
    }
    // Between frames of the same texture this returns early, and the rectangle alone changes.
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect());
}

bool Sprite::setTextureWithFile(const std::string& file, bool premultiplied) {
    Texture2D* texture = loadTexture(file, premultiplied);
    if (!texture) {
        return false;
    }
    setTexture(texture);
    // setTexture() keeps an existing rectangle, so without this a 64 by 64 sprite given a 128 by
    // 32 picture would still use its 64 by 64 rectangle.
    setTextureRect(Rect(Vec2::zero(), texture->getContentSize()));
    return true;
}

void Sprite::setFlipX(bool flip) {
    _flipX = flip;
}

void Sprite::setFlipY(bool flip) {
    _flipY = flip;
}

void Sprite::setShaderProgram(GLProgram* program) {
    _program.reset(program);
}

// Needs a texture, which draw() checks for first. The scale factor turns points into pixels, and
// dividing by the texture's pixel size gives fractions of it. With scale 2, a 256 by 128 pixel
// texture and a 32 by 16 rectangle at (16, 8), left is 32 / 256 = 0.125, right 96 / 256 = 0.375,
// top 16 / 128 = 0.125 and bottom 48 / 128 = 0.375.
Quad Sprite::makeQuad() const {
    const float scale = _texture->getScaleFactor();
    const float pixelsWide = static_cast<float>(_texture->getPixelsWide());
    const float pixelsHigh = static_cast<float>(_texture->getPixelsHigh());
    float left = _rect.origin.x * scale / pixelsWide;
    float right = (_rect.origin.x + _rect.size.width) * scale / pixelsWide;
    // Texture rows are stored top row first, so v grows downwards like the rectangle's y.
    float top = _rect.origin.y * scale / pixelsHigh;
    float bottom = (_rect.origin.y + _rect.size.height) * scale / pixelsHigh;
    // Flipping swaps texture coordinates and leaves the corners alone, so the sprite's place and
    // content size do not change.
    if (_flipX) {
        std::swap(left, right);
    }
    if (_flipY) {
        std::swap(top, bottom);
    }
    const Color4B color =
        vertexColor(getDisplayedColor(), getDisplayedOpacity(), _texture->hasPremultipliedAlpha());
    const float width = _rect.size.width;
    const float height = _rect.size.height;
    Quad quad;
    quad.bottomLeft = {0.0f, 0.0f, left, bottom, color};
    quad.bottomRight = {width, 0.0f, right, bottom, color};
    quad.topLeft = {0.0f, height, left, top, color};
    quad.topRight = {width, height, right, top, color};
    return quad;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    // makeQuad() reads the texture unchecked, so a null one must stop here; an empty or negative
    // rectangle has no area to show.
    if (!_texture || _texture->getName() == 0 || _rect.size.width <= 0.0f || _rect.size.height <= 0.0f) {
        return;
    }
    QuadDrawState state;
    state.texture = _texture;
    state.program = _program ? _program : renderer.getTexturedProgram();
    state.blendSource = _blendFunc.source;
    state.blendDestination = _blendFunc.destination;
    state.alphaThreshold = _alphaThreshold;
    renderer.addQuad(makeQuad(), transform, state);
}

}  // namespace glanport
