#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace glanport {

// An action spread over its duration. Every step adds the frame's time, including the first, so an
// action of one second run for 60 frames of 1/60 s ends on the 60th frame; the step that reaches the
// duration always delivers update(1), and a duration of 0 reaches it on the first step.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    // Logged, null; reversible intervals override it, and their reverse is always an interval again.
    ActionInterval* reverse() const override;

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(_elapsed); }

protected:
    ActionInterval() = default;
    // A negative or non-finite duration is logged and taken as 0.
    bool initWithDuration(float duration);

private:
    // Summed in double so that long actions do not drift frame by frame.
    double _elapsed = 0.0;
};

}  // namespace glanport
