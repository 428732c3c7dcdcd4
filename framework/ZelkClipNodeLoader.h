#pragma once

#include "engine/layout/NodeLoader.h"

// "ZelkClipNode" in layout files; it has no properties of its own.
class ZelkClipNodeLoader : public glanport::NodeLoader {
public:
    static ZelkClipNodeLoader* create();

    glanport::Node* createNode(glanport::Node* parent, glanport::LayoutReader* reader) override;
};
