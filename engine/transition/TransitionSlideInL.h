#pragma once

#include "engine/scene/TransitionScene.h"

namespace glanport {

// The incoming scene slides in from the left edge, pushing the outgoing scene out to the right.
class TransitionSlideInL : public TransitionScene {
public:
    static TransitionSlideInL* create(float duration, Scene* incoming);
    TransitionSlideInL() = default;

protected:
    void onTransitionStart() override;
    // Where the incoming scene starts; the outgoing scene moves by the opposite of this.
    virtual Vec2 incomingStart() const;
};

}  // namespace glanport
