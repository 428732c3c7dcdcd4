#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

Scene* Scene::create() {
    return createInitialized<Scene>();
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace glanport
