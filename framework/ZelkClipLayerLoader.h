#pragma once

#include "engine/layout/LayerLoader.h"

// "ZelkClipLayer" in layout files: a layer with the check "useBackgroundColor"; its colour and opacity
// are the common node properties.
class ZelkClipLayerLoader : public glanport::LayerLoader {
public:
    static ZelkClipLayerLoader* create();

    glanport::Node* createNode(glanport::Node* parent, glanport::LayoutReader* reader) override;
    bool onHandleProperty(glanport::Node* node, const glanport::LayoutProperty& property,
                          glanport::LayoutReader* reader) override;
};
