#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace glanport {

// An action that takes no time: its whole effect happens in update(1), on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    // Taking no time, an instant action played backwards is itself.
    ActionInstant* reverse() const override { return clone(); }

    bool isDone() const override { return true; }
    void step(float dt) override;

protected:
    ActionInstant() = default;
};

}  // namespace glanport
