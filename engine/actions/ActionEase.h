#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RetainPtr.h"

namespace glanport {

// Reshapes the time of an inner action: the inner action gets easedTime(t) instead of t. Every ease
// maps 0 to 0 and 1 to 1, so the inner action still starts and ends exactly on its values.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;

    ActionEase* clone() const override = 0;
    // Null when the inner action cannot be reversed.
    ActionEase* reverse() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    virtual float easedTime(float time) const = 0;

    ActionInterval* getInnerAction() const { return _inner; }

protected:
    ActionEase() = default;
    // False (logged) without an inner action.
    bool initWithAction(ActionInterval* action);

    RetainPtr<ActionInterval> _inner;
};

// An ease shaped by a rate (the exponent of its power curve).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return _rate; }

protected:
    EaseRateAction() = default;
    // A rate that is not a positive number is logged and taken as 1, which leaves the time unchanged.
    bool initWithAction(ActionInterval* action, float rate);

    float _rate = 1.0f;
};

// Starts slowly and speeds up: t^rate.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) { return initWithAction(action, rate); }

    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float time) const override;
};

// Starts fast and slows down: t^(1/rate).
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) { return initWithAction(action, rate); }

    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float time) const override;
};

// Slow at both ends: the first half eases in and the second half eases out, meeting at 0.5.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) { return initWithAction(action, rate); }

    EaseInOut* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float time) const override;
};

// Pulls back a little before it goes (undershoots below 0 at first).
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float time) const override;
};

// Overshoots its end a little and settles back onto it, as popups do when they appear.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float time) const override;
};

}  // namespace glanport
