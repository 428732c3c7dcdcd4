/*
 * Records shapes in a list and replays them in the order they were added on every draw. Colours
 * are stored untinted and combined with the node's displayed colour and opacity only while
 * drawing, so later changes to the node also affect shapes already recorded.
 */
#include "engine/draw/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/SolidQuad.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/VertexColor.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

DrawNode* DrawNode::create() {
    return createInitialized<DrawNode>();
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The corners may come in any order: (5, 2) and (1, 6) give origin (1, 2) and size 4 by 4.
    const float left = std::min(origin.x, destination.x);
    const float bottom = std::min(origin.y, destination.y);
    Shape shape;
    shape.rect = Rect(left, bottom, std::fabs(destination.x - origin.x), std::fabs(destination.y - origin.y));
    shape.color = color;
    _shapes.push_back(shape);
}

void DrawNode::drawFullScreenQuad(const Color4F& color) {
    Shape shape;
    shape.color = color;
    shape.fullScreen = true;
    _shapes.push_back(shape);
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
    const Color3B& tint = getDisplayedColor();
    for (const Shape& shape : _shapes) {
        const Color3B color(multiplyBytes(unitToByte(shape.color.r), tint.r),
                            multiplyBytes(unitToByte(shape.color.g), tint.g),
                            multiplyBytes(unitToByte(shape.color.b), tint.b));
        const uint8_t opacity = multiplyBytes(unitToByte(shape.color.a), getDisplayedOpacity());
        if (shape.fullScreen) {
            // Neither the transform nor _blendFunc is passed on for this kind of shape.
            renderer.drawFullScreenQuad(vertexColor(color, opacity, true));
        } else {
            drawSolidQuad(renderer, transform, shape.rect, color, opacity, _blendFunc);
        }
    }
}

}  // namespace glanport
