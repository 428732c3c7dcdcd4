/*
 * Creates ColorNode objects through the same createInitialized template as DrawNode.
 */
#include "engine/draw/ColorNode.h"

#include "engine/scene/NodeCreate.h"

namespace glanport {

ColorNode* ColorNode::create() {
    return createInitialized<ColorNode>();
}

}  // namespace glanport
