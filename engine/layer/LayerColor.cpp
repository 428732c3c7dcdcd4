/*
 * Splits a four-channel colour into the node's colour and opacity at initialisation, and draws a
 * quad over the content size from the displayed values of both. The create functions and init all
 * end in the initWithColor that takes a size.
 */
#include "engine/layer/LayerColor.h"

#include "engine/draw/SolidQuad.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

LayerColor* LayerColor::create() {
    return createInitialized<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createInitializedWith<LayerColor>([&](LayerColor* layer) { return layer->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createInitializedWith<LayerColor>(
        [&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

// Black with zero alpha, so the layer is invisible until its opacity is raised.
bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    // The window size is read once, here; a later change of window size does not resize the layer.
    const Size window = Director::getInstance()->getWinSize();
    return initWithColor(color, window.width, window.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    drawSolidQuad(renderer, transform, Rect(Vec2::zero(), getContentSize()), getDisplayedColor(),
                  getDisplayedOpacity(), _blendFunc);
}

}  // namespace glanport
