/*
 * Creates colour-filled layers and handles their "blendFunc", leaving the other properties to
 * LayerLoader.
 */
#include "engine/layout/LayerColorLoader.h"

#include "engine/layer/LayerColor.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

LayerColorLoader* LayerColorLoader::create() {
    return createInitialized<LayerColorLoader>();
}

Node* LayerColorLoader::createNode(Node* /*parent*/, LayoutReader* /*reader*/) {
    // Virtual, so a subclass's own layer passes through the same defaults below; a null layer is
    // returned as it is.
    LayerColor* layer = createLayer();
    if (layer) {
        // The documented defaults of every node, white and opaque, rather than the class's transparent black.
        layer->setColor(Color3B::white());
        layer->setOpacity(255);
    }
    return layer;
}

LayerColor* LayerColorLoader::createLayer() {
    return LayerColor::create();
}

bool LayerColorLoader::onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) {
    if (property.name != "blendFunc") {
        return LayerLoader::onHandleProperty(node, property, reader);
    }
    auto* layer = dynamic_cast<LayerColor*>(node);
    BlendFunc blend;
    if (!layer) {
        warnIgnored(reader, property.name, "not a colour layer");
    } else if (readBlendFuncOf(property.properties, reader, &blend)) {
        layer->setBlendFunc(blend);
    }
    // True even when nothing was applied: the name is known here, so it must not be reported as
    // unhandled.
    return true;
}

}  // namespace glanport
