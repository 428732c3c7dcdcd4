/*
 * Creates plain layers and applies their touch and keypad switches, warning when the node or the
 * value does not fit.
 */
#include "engine/layout/LayerLoader.h"

#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutValues.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

LayerLoader* LayerLoader::create() {
    return createInitialized<LayerLoader>();
}

Node* LayerLoader::createNode(Node* /*parent*/, LayoutReader* /*reader*/) {
    return Layer::create();
}

bool LayerLoader::onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) {
    const bool touch = property.name == "touchEnabled";
    if (!touch && property.name != "keypadEnabled") {
        return false;
    }
    auto* layer = dynamic_cast<Layer*>(node);
    bool enabled = false;
    std::string error;
    // With a node that is not a layer the read is skipped and `error` stays empty, so the message
    // below picks its own reason.
    if (!layer || !LayoutValues::readBool(property.value, &enabled, &error)) {
        reader->warn("property \"" + property.name + "\" ignored: " + (layer ? error : "not a layer"));
        // The property counts as handled even though it was ignored; false is kept for names this
        // loader does not know.
        return true;
    }
    if (touch) {
        layer->setTouchEnabled(enabled);
    } else {
        layer->setKeypadEnabled(enabled);
    }
    return true;
}

}  // namespace glanport
