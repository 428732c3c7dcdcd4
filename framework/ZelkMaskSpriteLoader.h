#pragma once

#include "engine/layout/SpriteLoader.h"

// "ZelkMaskSprite" in layout files: a sprite, with everything "Sprite" reads (its picture is the mask), and
// the check "useMask" that decides whether points outside the sprite count as clipped.
class ZelkMaskSpriteLoader : public glanport::SpriteLoader {
public:
    static ZelkMaskSpriteLoader* create();

    glanport::Node* createNode(glanport::Node* parent, glanport::LayoutReader* reader) override;
    bool onHandleProperty(glanport::Node* node, const glanport::LayoutProperty& property,
                          glanport::LayoutReader* reader) override;
};
