/*
 * Ties an embedded layout's playback to its root's visibility: showing runs the auto-play
 * timeline, hiding stops the animations.
 */
#include "engine/layout/SubLayoutVisibleListener.h"

#include "engine/layout/AnimationManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

SubLayoutVisibleListener* SubLayoutVisibleListener::create() {
    return createInitialized<SubLayoutVisibleListener>();
}

void SubLayoutVisibleListener::onVisibleChanged(Node* node, bool newVisible, bool oldVisible) {
    if (newVisible == oldVisible || !node) {
        return;
    }
    // The cast also gives null when the node has no user object, so such nodes are ignored.
    auto* manager = dynamic_cast<AnimationManager*>(node->getUserObject());
    if (!manager) {
        return;
    }
    if (newVisible) {
        manager->runAutoPlaySequence();
    } else {
        manager->stopAnimations();
    }
}

}  // namespace glanport
