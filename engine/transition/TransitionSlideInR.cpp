/*
 * Reverses the inherited slide by placing the start one window width to the right; the base class
 * negates the same value to move the outgoing scene.
 */
#include "engine/transition/TransitionSlideInR.h"

#include "engine/scene/Director.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* incoming) {
    return createInitializedWith<TransitionSlideInR>(
        [&](TransitionSlideInR* transition) { return transition->initWithDuration(duration, incoming); });
}

Vec2 TransitionSlideInR::incomingStart() const {
    return Vec2(Director::getInstance()->getWinSize().width, 0.0f);
}

}  // namespace glanport
