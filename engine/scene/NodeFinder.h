#pragma once

#include <string>

#include "engine/base/Vec2.h"

namespace glanport {

class Node;

// Finds a node by the name it carries, a string tag or the member name its layout gave it, the way a finger
// would meet it: among siblings the one drawn last (the topmost popup, the front button) is searched first.
class NodeFinder {
public:
    // The first visible node under `root` (itself included) that carries `name`; null when none does.
    static Node* find(Node* root, const std::string& name);
    static bool carriesName(const Node* node, const std::string& name);
    // The centre of the node's content box in world (design) points.
    static Vec2 worldCentre(const Node* node);
};

}  // namespace glanport
