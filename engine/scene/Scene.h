#pragma once

#include "engine/scene/Node.h"

namespace glanport {

// The root of what the director shows: it covers the window, and its position places its lower-left
// corner, so its own space is the design space.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace glanport
