#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

// An instant action that calls a function once when it runs, so code can drop a step into a sequence
// without a member function to point at.
class ZelkLambdaAction : public glanport::ActionInstant {
public:
    using Callable = std::function<void()>;

    // Null (logged) for an empty callable.
    static ZelkLambdaAction* create(Callable callable);
    // A sequence of a delay of `seconds` and such an action; null when the callable is empty.
    static glanport::FiniteTimeAction* createWithDelay(float seconds, Callable callable);

    virtual bool initWithLambda(Callable callable);
    virtual void execute();

    ZelkLambdaAction* clone() const override;
    void update(float time) override;

private:
    Callable _callable;
};
