/*
 * Pairs a texture with the rectangle of it to show, and refuses a null texture.
 */
#include "engine/sprite/SpriteFrame.h"

#include "base/Log.h"
#include "engine/renderer/Texture2D.h"

namespace glanport {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    if (!texture) {
        log(LogPriority::Error, "SpriteFrame", "create: null texture");
        return nullptr;
    }
    const Size whole = texture->getContentSize();
    // A zero size selects the whole picture and drops the given origin: a 100 by 50 point texture
    // gives (0, 0, 100, 50).
    auto* frame = new SpriteFrame(texture, rect.size == Size::zero() ? Rect(Vec2::zero(), whole) : rect);
    frame->autorelease();
    return frame;
}

SpriteFrame::SpriteFrame(Texture2D* texture, const Rect& rect) : _texture(texture), _rect(rect) {}

SpriteFrame::~SpriteFrame() {}

}  // namespace glanport
