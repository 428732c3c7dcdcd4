#pragma once

#include "engine/transition/TransitionSlideInL.h"

namespace glanport {

// The incoming scene slides in from the right edge, pushing the outgoing scene out to the left.
class TransitionSlideInR : public TransitionSlideInL {
public:
    static TransitionSlideInR* create(float duration, Scene* incoming);
    TransitionSlideInR() = default;

protected:
    Vec2 incomingStart() const override;
};

}  // namespace glanport
