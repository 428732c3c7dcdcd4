/*
 * Draws the children behind first, without the stencil, then the first child of z 0 or above as
 * the mask, and the remaining ones clipped by it. The mask is picked in the order of the child
 * list.
 */
#include "framework/ZelkClipNode.h"

#include <vector>

#include "engine/scene/NodeCreate.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkAlphaTestSwap.h"
#include "framework/ZelkStencil.h"
#include "framework/ZelkUtil.h"

using glanport::AffineTransform;
using glanport::Node;
using glanport::Renderer;
using glanport::Sprite;

ZelkClipNode* ZelkClipNode::create() {
    return glanport::createInitialized<ZelkClipNode>();
}

void ZelkClipNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    const AffineTransform transform = worldTransformUnder(parentTransform);
    visitChildrenBehind(renderer, transform);
    ZelkStencil stencil(renderer);
    // If the stencil cannot begin, children of z 0 and above are left out; those behind are
    // already drawn.
    if (!stencil.begin_before_draw_mask()) {
        return;
    }
    Node* mask = nullptr;
    for (Node* child : getChildren()) {
        if (child->getZOrder() < 0) {
            continue;
        }
        if (!mask) {
            mask = child;
            drawMask(renderer, mask, transform);
            // Switches from marking to clipping straight after the mask, so the siblings visited
            // later in this loop are clipped.
            stencil.process_before_draw_child();
            continue;
        }
        child->visit(renderer, transform);
    }
    stencil.end();
}

void ZelkClipNode::drawMask(Renderer& renderer, Node* mask, const AffineTransform& transform) {
    std::vector<Sprite*> sprites;
    ZelkUtil::findAllChildsByClass<Sprite>(mask, sprites);
    // Lives until this function returns, so the mask must be visited before then.
    ZelkAlphaTestSwap swap(renderer, _alphaThreshold);
    for (Sprite* sprite : sprites) {
        swap.lendToStandardSprites(sprite);
    }
    mask->visit(renderer, transform);
}
