/*
 * Creates the element that holds a sub-layout's settings during reading.
 */
#include "engine/layout/SubLayoutNode.h"

#include "engine/scene/NodeCreate.h"

namespace glanport {

SubLayoutNode* SubLayoutNode::create() {
    return createInitialized<SubLayoutNode>();
}

}  // namespace glanport
