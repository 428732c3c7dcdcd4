/*
 * Restarts a particle system on the change from hidden to shown; every other combination of old
 * and new visibility, and nodes of other kinds, are left alone.
 */
#include "engine/layout/ParticleVisibleListener.h"

#include "engine/particle/ParticleSystem.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

ParticleVisibleListener* ParticleVisibleListener::create() {
    return createInitialized<ParticleVisibleListener>();
}

void ParticleVisibleListener::onVisibleChanged(Node* node, bool newVisible, bool oldVisible) {
    if (!newVisible || oldVisible) {
        return;
    }
    if (auto* system = dynamic_cast<ParticleSystem*>(node)) {
        system->resetSystem();
    }
}

}  // namespace glanport
