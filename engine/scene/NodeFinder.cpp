#include "engine/scene/NodeFinder.h"

#include "engine/scene/Node.h"

namespace glanport {

Node* NodeFinder::find(Node* root, const std::string& name) {
    if (!root || !root->isVisible() || name.empty()) {
        return nullptr;
    }
    // Sorted, the children are in drawing order (as the next frame sorts them), so the last one is on top.
    root->sortAllChildren();
    const RefVector<Node*>& children = root->getChildren();
    for (size_t i = children.size(); i > 0; --i) {
        if (Node* found = find(children.at(i - 1), name)) {
            return found;
        }
    }
    return carriesName(root, name) ? root : nullptr;
}

bool NodeFinder::carriesName(const Node* node, const std::string& name) {
    return node->getMemberName() == name || node->hasTagStr(name);
}

Vec2 NodeFinder::worldCentre(const Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

}  // namespace glanport
