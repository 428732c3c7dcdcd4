/*
 * Makes an autoreleased scene that covers the window, or null when Node's init fails.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/NodeCreate.h"

namespace glanport {

Scene* Scene::create() {
    return createInitialized<Scene>();
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    coverWindow();
    return true;
}

}  // namespace glanport
