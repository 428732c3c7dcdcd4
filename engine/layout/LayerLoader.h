#pragma once

#include "engine/layout/NodeLoader.h"

namespace glanport {

// "Layer": a layer with the switches "touchEnabled" and "keypadEnabled" (both off unless set).
class LayerLoader : public NodeLoader {
public:
    static LayerLoader* create();

    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) override;
};

}  // namespace glanport
