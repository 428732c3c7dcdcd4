#pragma once

#include "engine/layout/NodeLoader.h"

// "ZelkScrollView" in layout files. "contentSize" ([width, height] in points) is the view size; the
// format's "size" is the node's content size, which for a scroll view is the container's. "container"
// names a layout file read as the scrolled content. "direction", "clipsToBounds" and "bounces" are
// accepted and change nothing: the view stays vertical and clipped unless code says otherwise.
class ZelkScrollViewLoader : public glanport::NodeLoader {
public:
    static ZelkScrollViewLoader* create();

    glanport::Node* createNode(glanport::Node* parent, glanport::LayoutReader* reader) override;
    bool onHandleProperty(glanport::Node* node, const glanport::LayoutProperty& property,
                          glanport::LayoutReader* reader) override;
};
