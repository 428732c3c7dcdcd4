#pragma once

#include "engine/layout/LayerLoader.h"

namespace glanport {

// "Menu": a layer that hands touches to its menu items; touch is on unless "touchEnabled" is false, and
// "enabled" false keeps every item from being activated.
class MenuLoader : public LayerLoader {
public:
    static MenuLoader* create();

    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) override;
};

}  // namespace glanport
