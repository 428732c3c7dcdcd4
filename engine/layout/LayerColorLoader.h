#pragma once

#include "engine/layout/LayerLoader.h"

namespace glanport {

class LayerColor;

// "LayerColor": a layer filled with the node's "color" at its "opacity" (white and opaque unless set),
// as big as the window unless "size" says otherwise; "blendFunc" besides the layer's switches.
class LayerColorLoader : public LayerLoader {
public:
    static LayerColorLoader* create();

    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) override;

protected:
    // The layer createNode() gives the format's defaults; loaders of colour-layer subclasses make theirs
    // here and so keep those defaults.
    virtual LayerColor* createLayer();
};

}  // namespace glanport
