/*
 * Creates clip nodes for layout files, without using the parent or the reader that it is given.
 */
#include "framework/ZelkClipNodeLoader.h"

#include "engine/scene/NodeCreate.h"
#include "framework/ZelkClipNode.h"

ZelkClipNodeLoader* ZelkClipNodeLoader::create() {
    return glanport::createInitialized<ZelkClipNodeLoader>();
}

glanport::Node* ZelkClipNodeLoader::createNode(glanport::Node* /*parent*/,
                                               glanport::LayoutReader* /*reader*/) {
    return ZelkClipNode::create();
}
