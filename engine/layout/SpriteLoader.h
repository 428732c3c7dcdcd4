#pragma once

#include "engine/layout/NodeLoader.h"

namespace glanport {

class Sprite;

// "Sprite": a picture from a file ("picture") or from the sprite frame cache ("spriteFrame"), with
// "blendFunc", "flipX" and "flipY". The picture gives the sprite its size.
class SpriteLoader : public NodeLoader {
public:
    static SpriteLoader* create();

    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) override;
    // The picture is set before the blend function, since a new texture resets the blend function, and
    // whatever order the document lists them in.
    Node* finishNode(Node* node, const Json::Value& properties, Node* parent, const Size& parentSize,
                     LayoutReader* reader) override;

private:
    static void applyPicture(Sprite* sprite, const Json::Value& properties, LayoutReader* reader);
};

}  // namespace glanport
