/*
 * Puts a wrapper in a node's place and skips drawing the whole subtree while the wrapper's
 * rectangle misses the window. Initialization moves the node's placement to the wrapper, and each
 * visit then tests the wrapper, not the node. Code that moves or resizes the content afterwards
 * must therefore do so on the wrapper for the test to follow.
 */
#include "framework/ZelkOnlyInScreenDrawNode.h"

#include "base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeCreate.h"
#include "framework/ZelkViewRect.h"

using glanport::Node;
using glanport::Rect;
using glanport::Vec2;

namespace {

constexpr const char* kLogTag = "ZelkOnlyInScreenDrawNode";

}  // namespace

ZelkOnlyInScreenDrawNode* ZelkOnlyInScreenDrawNode::create(Node* node) {
    return glanport::createInitializedWith<ZelkOnlyInScreenDrawNode>(
        [node](ZelkOnlyInScreenDrawNode* wrapper) { return wrapper->initWithNode(node); });
}

bool ZelkOnlyInScreenDrawNode::initWithNode(Node* node) {
    if (!ColorNode::init()) {
        return false;
    }
    if (!node || node->getParent()) {
        glanport::log(glanport::LogPriority::Error, kLogTag, "create: %s",
                      node ? "the node already has a parent" : "null node");
        return false;
    }
    // The node's values have to be copied before they are reset below. A node at (100, 50) with
    // scale 0.5 gives the wrapper that position and scale and itself becomes (0, 0) with scale 1,
    // so it appears where it was and is not scaled twice.
    setPosition(node->getPosition());
    setScaleX(node->getScaleX());
    setScaleY(node->getScaleY());
    setAnchorPoint(node->getAnchorPoint());
    ignoreAnchorPointForPosition(node->isIgnoreAnchorPointForPosition());
    setContentSize(node->getContentSize());
    node->setPosition(Vec2::zero());
    node->setScale(1.0f);
    node->setAnchorPoint(Vec2::zero());
    node->ignoreAnchorPointForPosition(false);
    addChild(node);
    return true;
}

bool ZelkOnlyInScreenDrawNode::isOnScreen() const {
    const glanport::Size window = glanport::Director::getInstance()->getWinSize();
    return ZelkViewRect::of(this, getContentSize()).intersectsRect(Rect(Vec2::zero(), window));
}

void ZelkOnlyInScreenDrawNode::visit(glanport::Renderer& renderer,
                                     const glanport::AffineTransform& parentTransform) {
    // Visibility is tested first, which spares hidden wrappers the rectangle computation.
    if (isVisible() && isOnScreen()) {
        ColorNode::visit(renderer, parentTransform);
    }
}
