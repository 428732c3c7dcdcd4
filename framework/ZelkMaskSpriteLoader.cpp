/*
 * Creates mask sprites for layout files and reads their one extra property, "useMask"; other
 * properties go on to the plain sprite loader.
 */
#include "framework/ZelkMaskSpriteLoader.h"

#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutValues.h"
#include "engine/scene/NodeCreate.h"
#include "framework/ZelkMaskSprite.h"

using glanport::LayoutProperty;
using glanport::LayoutReader;
using glanport::Node;

ZelkMaskSpriteLoader* ZelkMaskSpriteLoader::create() {
    return glanport::createInitialized<ZelkMaskSpriteLoader>();
}

Node* ZelkMaskSpriteLoader::createNode(Node* /*parent*/, LayoutReader* /*reader*/) {
    return ZelkMaskSprite::create();
}

bool ZelkMaskSpriteLoader::onHandleProperty(Node* node, const LayoutProperty& property,
                                            LayoutReader* reader) {
    if (property.name != "useMask") {
        return SpriteLoader::onHandleProperty(node, property, reader);
    }
    auto* sprite = dynamic_cast<ZelkMaskSprite*>(node);
    bool use = false;
    std::string error;
    // The null test comes first, so the value is not read for a node of another class. A failed
    // read leaves the sprite's current setting alone.
    if (!sprite || !glanport::LayoutValues::readBool(property.value, &use, &error)) {
        warnIgnored(reader, property.name, sprite ? error : "not a mask sprite");
        // True even though the value was ignored: the property belongs to this loader, and the
        // warning has already been given.
        return true;
    }
    sprite->setUseMask(use);
    return true;
}
