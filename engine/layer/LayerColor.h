#pragma once

#include "engine/base/Color.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/scene/Layer.h"

namespace glanport {

// A layer filled with one colour. Its opacity is the node's opacity, so fading it works like fading any
// node, and children can take it on through cascading opacity.
class LayerColor : public Layer {
public:
    // The size of the window.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    BlendFunc _blendFunc;
};

}  // namespace glanport
