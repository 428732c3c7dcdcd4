#pragma once

#include "engine/scene/NodeVisibleListener.h"

namespace glanport {

// Set on a particle system marked "startFromVisible": each time it goes from hidden to shown it starts
// over, so an effect shown again plays from its beginning. Setting the value it already has does nothing.
class ParticleVisibleListener : public NodeVisibleListener {
public:
    static ParticleVisibleListener* create();
    bool init() { return true; }

    void onVisibleChanged(Node* node, bool newVisible, bool oldVisible) override;
};

}  // namespace glanport
