#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/scene/Node.h"

namespace glanport {

// A node that draws the shapes it was given, each time it is drawn, until clear().
class DrawNode : public Node {
public:
    static DrawNode* create();

    // The rectangle between two opposite corners, in the node's space; the colour is straight (not
    // premultiplied) and is multiplied by the node's displayed colour and opacity.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Covers the whole viewport, whatever the node's transform: the stencil clear of clippers.
    void drawFullScreenQuad(const Color4F& color);
    void clear() { _shapes.clear(); }
    size_t getShapeCount() const { return _shapes.size(); }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    struct Shape {
        Rect rect;
        Color4F color;
        bool fullScreen = false;
    };

    std::vector<Shape> _shapes;
    BlendFunc _blendFunc;
};

}  // namespace glanport
