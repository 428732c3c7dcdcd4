#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RetainPtr.h"

namespace glanport {

class Texture2D;

// A named piece of a texture: the rectangle (in points, origin at the picture's top-left corner) that a
// sprite shows.
class SpriteFrame : public Ref {
public:
    // Null (logged) without a texture. An empty rectangle stands for the whole texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect = Rect::zero());
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }

private:
    SpriteFrame(Texture2D* texture, const Rect& rect);

    RetainPtr<Texture2D> _texture;
    Rect _rect;
};

}  // namespace glanport
