#pragma once

#include "engine/draw/ColorNode.h"

// Wraps a node so that it is drawn only while it overlaps the window: long scrolling lists carry many
// panels of which only a few are on screen, and the others should cost nothing to draw. The wrapper
// takes the node's place (position, scale, anchor and size) and holds it at the origin.
class ZelkOnlyInScreenDrawNode : public glanport::ColorNode {
public:
    // Null (logged) for a null node or one that already has a parent.
    static ZelkOnlyInScreenDrawNode* create(glanport::Node* node);

    bool initWithNode(glanport::Node* node);
    // False while the wrapper's world rectangle lies wholly outside the window.
    bool isOnScreen() const;
    void visit(glanport::Renderer& renderer, const glanport::AffineTransform& parentTransform) override;
};
