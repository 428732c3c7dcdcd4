#pragma once

#include "engine/actions/Action.h"

namespace glanport {

// An action with a known duration in seconds, which is what sequences, spawns and repeats need to
// place it in time.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* clone() const override = 0;
    // The action played backwards, or null (logged) for actions that cannot be reversed, such as those
    // that move to an absolute value.
    virtual FiniteTimeAction* reverse() const;

protected:
    FiniteTimeAction() = default;

    float _duration = 0.0f;
};

}  // namespace glanport
