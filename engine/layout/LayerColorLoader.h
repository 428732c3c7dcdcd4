#pragma once

#include "engine/layout/LayerLoader.h"

namespace glanport {

// "LayerColor": a layer filled with the node's "color" at its "opacity" (white and opaque unless set),
// as big as the window unless "size" says otherwise; "blendFunc" besides the layer's switches.
class LayerColorLoader : public LayerLoader {
public:
    static LayerColorLoader* create();

    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) override;
};

}  // namespace glanport
