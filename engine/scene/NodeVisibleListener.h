#pragma once

#include "engine/base/Ref.h"

namespace glanport {

class Node;

// Told every time a node's visibility is set, even to the value it already had, so that the listener
// itself decides which changes matter (a sub-layout restarts its timeline only on hidden -> shown).
class NodeVisibleListener : public Ref {
public:
    virtual void onVisibleChanged(Node* node, bool newVisible, bool oldVisible) = 0;

protected:
    NodeVisibleListener() = default;
};

}  // namespace glanport
