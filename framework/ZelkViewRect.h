#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"

namespace glanport {
class Node;
}

// The world rectangle that a node's area of the given size covers, for views that clip or cull by it.
// Only scales are followed, not rotation or skew: the origin is the node's (0, 0) in world space and the
// sides are the size times the product of the node's and all its ancestors' scales. A mirrored axis
// starts the rectangle at its far corner, so the rectangle always has positive sides.
class ZelkViewRect {
public:
    static glanport::Rect of(const glanport::Node* node, const glanport::Size& size);
};
