/*
 * Draws a sprite's picture into the stencil and then draws its front children through it. The
 * factories differ only in where the picture comes from; null textures and frames are logged and
 * refused before a sprite is made. The work happens in visit, whose stencil steps must keep their
 * order: begin, mask picture, switch to children, children, end.
 */
#include "framework/ZelkMaskSprite.h"

#include "base/Log.h"
#include "engine/scene/NodeCreate.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "framework/ZelkAlphaTestSwap.h"
#include "framework/ZelkStencil.h"

using glanport::AffineTransform;
using glanport::Rect;
using glanport::Renderer;

namespace {

constexpr const char* kLogTag = "ZelkMaskSprite";

}  // namespace

// Read as the starting value of _useStencilMask whenever a mask sprite is constructed, so a change
// affects only sprites made afterwards.
bool ZelkMaskSprite::g_UseStencilByDefault = true;

ZelkMaskSprite* ZelkMaskSprite::create() {
    return glanport::createInitialized<ZelkMaskSprite>();
}

ZelkMaskSprite* ZelkMaskSprite::create(const std::string& file) {
    return create(file, Rect::zero());
}

ZelkMaskSprite* ZelkMaskSprite::create(const std::string& file, const Rect& rect) {
    return glanport::createInitializedWith<ZelkMaskSprite>(
        [&](ZelkMaskSprite* sprite) { return sprite->initWithFile(file, rect, true); });
}

ZelkMaskSprite* ZelkMaskSprite::createWithTexture(glanport::Texture2D* texture) {
    return createWithTexture(texture, Rect::zero());
}

ZelkMaskSprite* ZelkMaskSprite::createWithTexture(glanport::Texture2D* texture, const Rect& rect) {
    if (!texture) {
        glanport::log(glanport::LogPriority::Error, kLogTag, "createWithTexture: null texture");
        return nullptr;
    }
    return glanport::createInitializedWith<ZelkMaskSprite>(
        [&](ZelkMaskSprite* sprite) { return sprite->initWithTexture(texture, rect); });
}

ZelkMaskSprite* ZelkMaskSprite::createWithSpriteFrame(glanport::SpriteFrame* frame) {
    if (!frame) {
        glanport::log(glanport::LogPriority::Error, kLogTag, "createWithSpriteFrame: null frame");
        return nullptr;
    }
    return glanport::createInitializedWith<ZelkMaskSprite>(
        [&](ZelkMaskSprite* sprite) { return sprite->initWithSpriteFrame(frame); });
}

ZelkMaskSprite* ZelkMaskSprite::createWithSpriteFrameName(const std::string& name) {
    // The frame must already be in the shared cache; this lookup is by name, and a miss is logged
    // and gives null.
    glanport::SpriteFrame* frame = glanport::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        glanport::log(glanport::LogPriority::Error, kLogTag, "no sprite frame named '%s'", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

void ZelkMaskSprite::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    const AffineTransform transform = worldTransformUnder(parentTransform);
    // These children are drawn before the stencil begins, which is why the mask does not cut them.
    visitChildrenBehind(renderer, transform);
    ZelkStencil stencil(renderer);
    // When the stencil cannot begin, the children in front are left out rather than drawn
    // unclipped; those behind have been drawn already.
    if (!stencil.begin_before_draw_mask()) {
        return;
    }
    drawMaskPicture(renderer, transform);
    // Must come after the mask picture and before the front children, since it ends the mask phase
    // and starts the clipped one.
    stencil.process_before_draw_child();
    visitChildrenInFront(renderer, transform);
    stencil.end();
}

void ZelkMaskSprite::drawMaskPicture(Renderer& renderer, const AffineTransform& transform) {
    // The swap is a local object, so it spans just this one draw and is gone before visit goes on
    // to the children. The threshold of 0 matches the rule that any alpha above 0 counts as
    // opaque.
    ZelkAlphaTestSwap swap(renderer, 0.0f);
    swap.lendTo(this);
    draw(renderer, transform);
}
