#pragma once

#include "engine/scene/Node.h"

namespace glanport {

// The base of nodes that exist to carry a colour and an opacity for their children (with cascading on)
// and of wrappers that draw their children in a special way. Every node already has colour and opacity;
// this class gives such nodes a type of their own that class searches can find.
class ColorNode : public Node {
public:
    static ColorNode* create();
};

}  // namespace glanport
