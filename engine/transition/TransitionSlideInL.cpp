/*
 * Moves both scenes by one window width over the same duration, so their edges stay together. The
 * direction comes from incomingStart alone, which a subclass can override. The sequence calls
 * finish once the incoming scene has reached zero.
 */
#include "engine/transition/TransitionSlideInL.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TargetedAction.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

TransitionSlideInL* TransitionSlideInL::create(float duration, Scene* incoming) {
    return createInitializedWith<TransitionSlideInL>(
        [&](TransitionSlideInL* transition) { return transition->initWithDuration(duration, incoming); });
}

Vec2 TransitionSlideInL::incomingStart() const {
    return Vec2(-Director::getInstance()->getWinSize().width, 0.0f);
}

void TransitionSlideInL::onTransitionStart() {
    const Vec2 start = incomingStart();
    getInScene()->setPosition(start);
    // The moves run on this transition, so they stop with it and never call back into a dead transition.
    runAction(
        Sequence::create(TargetedAction::create(getInScene(), MoveTo::create(getDuration(), Vec2::zero())),
                         CallFunc::create([this] { finish(); })));
    if (getOutScene()) {
        // A relative move by the negated start: with a window 800 wide, the incoming scene starts
        // at -800 and this one moves by +800.
        runAction(TargetedAction::create(getOutScene(), MoveBy::create(getDuration(), -start)));
    }
}

}  // namespace glanport
