#pragma once

#include "engine/layout/NodeLoader.h"

// "ZelkMaskSprite" in layout files: the check "useMask" decides whether points outside the sprite count
// as clipped.
class ZelkMaskSpriteLoader : public glanport::NodeLoader {
public:
    static ZelkMaskSpriteLoader* create();

    glanport::Node* createNode(glanport::Node* parent, glanport::LayoutReader* reader) override;
    bool onHandleProperty(glanport::Node* node, const glanport::LayoutProperty& property,
                          glanport::LayoutReader* reader) override;
};
