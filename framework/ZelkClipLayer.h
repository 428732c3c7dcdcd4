#pragma once

#include "engine/base/Rect.h"
#include "engine/layer/LayerColor.h"

// A colour layer that shows its children only inside its own rectangle (through the stencil, so it nests
// with other clippers and follows rotation), optionally filled with its colour behind them. Points
// outside the rectangle count as clipped, so touchable nodes there cannot be hit.
class ZelkClipLayer : public glanport::LayerColor {
public:
    static ZelkClipLayer* create();

    virtual void setUseBackgroundColor(bool use) { _useBackgroundColor = use; }
    virtual bool getUseBackgroundColor() const { return _useBackgroundColor; }

    bool hasClippingArea() const override { return true; }
    // The layer's rectangle in world points.
    glanport::Rect getViewRect() const;

    void visit(glanport::Renderer& renderer, const glanport::AffineTransform& parentTransform) override;
    // The fill, when wanted, is drawn by visit() under the clip; the usual drawing step draws nothing.
    void draw(glanport::Renderer& renderer, const glanport::AffineTransform& transform) override;

private:
    bool _useBackgroundColor = false;
};
