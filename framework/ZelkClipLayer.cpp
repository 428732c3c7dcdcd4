/*
 * Marks the layer's rectangle in the stencil, then draws the optional fill and the children under
 * it, all within visit().
 */
#include "framework/ZelkClipLayer.h"

#include "engine/draw/SolidQuad.h"
#include "engine/scene/NodeCreate.h"
#include "framework/ZelkStencil.h"
#include "framework/ZelkViewRect.h"

using glanport::AffineTransform;
using glanport::Rect;
using glanport::Renderer;

ZelkClipLayer* ZelkClipLayer::create() {
    return glanport::createInitialized<ZelkClipLayer>();
}

Rect ZelkClipLayer::getViewRect() const {
    return ZelkViewRect::of(this, getContentSize());
}

void ZelkClipLayer::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    ZelkStencil stencil(renderer);
    // When the stencil pass cannot begin, nothing is drawn, children included, rather than showing
    // them unclipped.
    if (!stencil.begin_before_draw_mask()) {
        return;
    }
    const AffineTransform transform = worldTransformUnder(parentTransform);
    glanport::drawSolidQuad(renderer, transform, Rect(glanport::Vec2::zero(), getContentSize()),
                            glanport::Color3B::white(), 255);
    // Ends the marking: what is drawn from here to end() is clipped by the quad above.
    stencil.process_before_draw_child();
    if (_useBackgroundColor) {
        // Names the base class because this class's own draw() is empty. The fill precedes even
        // the children with negative z, so it lies behind them all.
        LayerColor::draw(renderer, transform);
    }
    visitChildrenBehind(renderer, transform);
    visitChildrenInFront(renderer, transform);
    stencil.end();
}

void ZelkClipLayer::draw(Renderer& /*renderer*/, const AffineTransform& /*transform*/) {}
