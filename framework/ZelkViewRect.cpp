/*
 * Combines a node's world-space origin with scales multiplied up its parent chain, then flips
 * negative axes.
 */
#include "framework/ZelkViewRect.h"

#include "engine/scene/Node.h"

using glanport::Node;
using glanport::Rect;
using glanport::Vec2;

Rect ZelkViewRect::of(const Node* node, const glanport::Size& size) {
    if (!node) {
        return Rect();
    }
    Vec2 origin = node->convertToWorldSpace(Vec2::zero());
    float scaleX = node->getScaleX();
    float scaleY = node->getScaleY();
    for (const Node* ancestor = node->getParent(); ancestor; ancestor = ancestor->getParent()) {
        scaleX *= ancestor->getScaleX();
        scaleY *= ancestor->getScaleY();
    }
    // The shift needs the still negative scale, so it precedes the sign change: x 300, width 100
    // and scale -0.5 give x 250, width 50.
    if (scaleX < 0.0f) {
        origin.x += size.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0.0f) {
        origin.y += size.height * scaleY;
        scaleY = -scaleY;
    }
    return Rect(origin.x, origin.y, size.width * scaleX, size.height * scaleY);
}
