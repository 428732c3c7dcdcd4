#pragma once

#include "engine/draw/ColorNode.h"

// Shows its children only where its first child (with z >= 0) is opaque: that child is the mask and is
// never seen itself. Children with negative z are drawn behind, unclipped.
class ZelkClipNode : public glanport::ColorNode {
public:
    static ZelkClipNode* create();

    // Mask pixels whose alpha is at or below it do not let children through.
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }

    void visit(glanport::Renderer& renderer, const glanport::AffineTransform& parentTransform) override;

private:
    void drawMask(glanport::Renderer& renderer, glanport::Node* mask,
                  const glanport::AffineTransform& transform);

    float _alphaThreshold = 0.0f;
};
