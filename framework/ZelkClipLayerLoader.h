#pragma once

#include "engine/layout/LayerColorLoader.h"

// "ZelkClipLayer" in layout files: a colour layer, with everything "LayerColor" reads, and the check
// "useBackgroundColor" that decides whether its colour fills it behind its children.
class ZelkClipLayerLoader : public glanport::LayerColorLoader {
public:
    static ZelkClipLayerLoader* create();

    bool onHandleProperty(glanport::Node* node, const glanport::LayoutProperty& property,
                          glanport::LayoutReader* reader) override;

protected:
    glanport::LayerColor* createLayer() override;
};
