#pragma once

#include "engine/base/Color.h"

namespace glanport {
class LayerColor;
class Node;
}  // namespace glanport

class ZelkPopupScene;

// The entrance every menu popup shares: a full-screen colour layer that takes every touch behind the popup,
// and a holder at its centre with the popup's layout (scaled from the 768-point design stage to the popup's
// height) that springs from nothing to full size once the layer has faded in.
class PopupEntrance {
public:
    static constexpr float kDesignHeight = 768.0f;
    static constexpr float kFadeSeconds = 0.1f;
    static constexpr float kScaleSeconds = 0.3f;

    // Adds the colour layer to the popup and the layout (placed at the holder's origin; null adds the
    // holder alone) to the holder, then runs the entrance. Returns the holder.
    static glanport::Node* present(ZelkPopupScene* popup, glanport::Node* layout,
                                   const glanport::Color4B& color, uint8_t fadeToOpacity);

    // The colour layer a popup was presented with, or null.
    static glanport::LayerColor* backdropOf(ZelkPopupScene* popup);
};
