/*
 * Creates clip layers for layout files and handles one property itself, leaving other names to the
 * colour-layer loader.
 */
#include "framework/ZelkClipLayerLoader.h"

#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutValues.h"
#include "engine/scene/NodeCreate.h"
#include "framework/ZelkClipLayer.h"

using glanport::LayoutProperty;
using glanport::LayoutReader;
using glanport::Node;

ZelkClipLayerLoader* ZelkClipLayerLoader::create() {
    return glanport::createInitialized<ZelkClipLayerLoader>();
}

glanport::LayerColor* ZelkClipLayerLoader::createLayer() {
    return ZelkClipLayer::create();
}

bool ZelkClipLayerLoader::onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) {
    if (property.name != "useBackgroundColor") {
        return LayerColorLoader::onHandleProperty(node, property, reader);
    }
    auto* layer = dynamic_cast<ZelkClipLayer*>(node);
    bool use = false;
    std::string error;
    // The node's type is tested first, so the value is not parsed for a wrong node and the warning
    // names the type instead.
    if (!layer || !glanport::LayoutValues::readBool(property.value, &use, &error)) {
        warnIgnored(reader, property.name, layer ? error : "not a clip layer");
        // The name belongs to this loader, so a bad value is reported and still answered with
        // true; the layer keeps its earlier setting.
        return true;
    }
    layer->setUseBackgroundColor(use);
    return true;
}
