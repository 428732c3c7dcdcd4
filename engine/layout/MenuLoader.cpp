/*
 * Makes menus and handles their "enabled" property, leaving the other properties to the layer
 * loader.
 */
#include "engine/layout/MenuLoader.h"

#include "engine/layout/LayoutValues.h"
#include "engine/menu/Menu.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

MenuLoader* MenuLoader::create() {
    return createInitialized<MenuLoader>();
}

Node* MenuLoader::createNode(Node* /*parent*/, LayoutReader* /*reader*/) {
    return Menu::create();
}

bool MenuLoader::onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) {
    if (property.name != "enabled") {
        // The base must be called by name here; without this call the layer's own properties would
        // no longer be handled for menus.
        return LayerLoader::onHandleProperty(node, property, reader);
    }
    auto* menu = dynamic_cast<Menu*>(node);
    bool enabled = true;
    std::string error;
    if (!menu || !LayoutValues::readBool(property.value, &enabled, &error)) {
        warnIgnored(reader, property.name, menu ? error : "not a menu");
    } else {
        menu->setEnabled(enabled);
    }
    // Claimed even when refused, so one bad value gives one warning.
    return true;
}

}  // namespace glanport
