#include "engine/actions/ActionEase.h"

#include <cmath>

#include "base/Log.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

namespace {

// How far the back eases swing past their ends (about 10 %).
constexpr float kBackOvershoot = 1.70158f;

// Nested eases may hand a power curve a time below 0; the curve is mirrored there instead of failing.
float signedPower(float base, float exponent) {
    return base < 0.0f ? -std::pow(-base, exponent) : std::pow(base, exponent);
}

// Builds an ease of the given type around the inner action's reverse; null when that is null.
template <class Ease, class... Args>
Ease* easeAroundReverse(const ActionInterval* inner, Args... args) {
    ActionInterval* reversed = inner->reverse();
    return reversed ? Ease::create(reversed, args...) : nullptr;
}

}  // namespace

ActionEase::~ActionEase() {}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log(LogPriority::Error, "Action", "an ease needs an inner action");
        return false;
    }
    _inner.reset(action);
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (_target) {
        _inner->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float time) {
    if (_target) {
        _inner->update(easedTime(time));
    }
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    if (!std::isfinite(rate) || rate <= 0.0f) {
        log(LogPriority::Warn, "Action", "ease rate %f is not usable; using 1", static_cast<double>(rate));
        rate = 1.0f;
    }
    _rate = rate;
    return ActionEase::initWithAction(action);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createInitialized<EaseIn>(action, rate);
}

EaseIn* EaseIn::clone() const {
    return create(_inner->clone(), _rate);
}

ActionEase* EaseIn::reverse() const {
    return easeAroundReverse<EaseOut>(_inner, _rate);
}

float EaseIn::easedTime(float time) const {
    return signedPower(time, _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createInitialized<EaseOut>(action, rate);
}

EaseOut* EaseOut::clone() const {
    return create(_inner->clone(), _rate);
}

ActionEase* EaseOut::reverse() const {
    return easeAroundReverse<EaseIn>(_inner, _rate);
}

float EaseOut::easedTime(float time) const {
    return signedPower(time, 1.0f / _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createInitialized<EaseInOut>(action, rate);
}

EaseInOut* EaseInOut::clone() const {
    return create(_inner->clone(), _rate);
}

ActionEase* EaseInOut::reverse() const {
    return easeAroundReverse<EaseInOut>(_inner, _rate);
}

float EaseInOut::easedTime(float time) const {
    const float doubled = time * 2.0f;
    if (doubled < 1.0f) {
        return 0.5f * signedPower(doubled, _rate);
    }
    return 1.0f - 0.5f * signedPower(2.0f - doubled, _rate);
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return createInitialized<EaseBackIn>(action);
}

EaseBackIn* EaseBackIn::clone() const {
    return create(_inner->clone());
}

ActionEase* EaseBackIn::reverse() const {
    return easeAroundReverse<EaseBackOut>(_inner);
}

// t²((o + 1)t − o), written so that 0 and 1 come out exactly despite float rounding.
float EaseBackIn::easedTime(float time) const {
    return time * time * time + kBackOvershoot * time * time * (time - 1.0f);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createInitialized<EaseBackOut>(action);
}

EaseBackOut* EaseBackOut::clone() const {
    return create(_inner->clone());
}

ActionEase* EaseBackOut::reverse() const {
    return easeAroundReverse<EaseBackIn>(_inner);
}

// s²((o + 1)s + o) + 1 with s = t − 1, written so that 0 and 1 come out exactly despite float rounding.
float EaseBackOut::easedTime(float time) const {
    const float s = time - 1.0f;
    return s * s * s + kBackOvershoot * s * s * time + 1.0f;
}

}  // namespace glanport
