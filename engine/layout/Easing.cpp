/*
 * Computes eased progress for a time fraction and reads the choice of curve from JSON. fromJson()
 * resolves the name through a table, checks the optional parameter and builds the result with the
 * constructor, which swaps an unusable parameter for a default. apply() pins both ends and
 * evaluates the curve in between, leaving the power curves to applyRate() and the elastic ones to
 * applyElastic(). Both divide by or raise to _parameter, so they rely on the constructor having
 * made it positive and finite.
 */
#include "engine/layout/Easing.h"

#include <json/value.h>

#include <cmath>
#include <utility>

namespace glanport {

namespace {

constexpr float kPi = 3.14159265358979f;
// Sets how far the back curves leave 0..1: with this value BackIn dips to about -0.1 near time
// 0.42.
constexpr float kBackOvershoot = 1.70158f;
// The in-out back curve overshoots by the same visible amount as the one-sided curves.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

// Compared exactly, so the names are case-sensitive; a type without a row here cannot be chosen
// from JSON.
const std::pair<const char*, Easing::Type> kTypeNames[] = {
    {"linear", Easing::Type::Linear},
    {"instant", Easing::Type::Instant},
    {"in", Easing::Type::In},
    {"out", Easing::Type::Out},
    {"inOut", Easing::Type::InOut},
    {"backIn", Easing::Type::BackIn},
    {"backOut", Easing::Type::BackOut},
    {"backInOut", Easing::Type::BackInOut},
    {"elasticIn", Easing::Type::ElasticIn},
    {"elasticOut", Easing::Type::ElasticOut},
    {"elasticInOut", Easing::Type::ElasticInOut},
    {"bounceIn", Easing::Type::BounceIn},
    {"bounceOut", Easing::Type::BounceOut},
    {"bounceInOut", Easing::Type::BounceInOut},
};

float bounceOut(float t) {
    if (t < 1.0f / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

bool usesRate(Easing::Type type) {
    return type == Easing::Type::In || type == Easing::Type::Out || type == Easing::Type::InOut;
}

bool usesPeriod(Easing::Type type) {
    return type == Easing::Type::ElasticIn || type == Easing::Type::ElasticOut ||
           type == Easing::Type::ElasticInOut;
}

}  // namespace

Easing::Easing(Type type, float parameter) : _type(type), _parameter(parameter) {
    // The negated comparison also catches NaN. The default argument 0 ends up here too, so
    // Easing(Type::In) gets rate 2 and Easing(Type::ElasticOut) period 0.3.
    if (!(_parameter > 0.0f) || !std::isfinite(_parameter)) {
        _parameter = usesPeriod(type) ? kDefaultPeriod : kDefaultRate;
    }
}

bool Easing::typeFromName(const std::string& name, Type* type) {
    for (const auto& entry : kTypeNames) {
        if (name == entry.first) {
            *type = entry.second;
            return true;
        }
    }
    return false;
}

bool Easing::fromJson(const Json::Value& value, Easing* easing, std::string* error) {
    if (value.isString()) {
        Type type = Type::Linear;
        if (!typeFromName(value.asString(), &type)) {
            *error = "unknown easing \"" + value.asString() + "\"";
            return false;
        }
        *easing = Easing(type);
        return true;
    }
    // The object test comes first because JsonCpp allows lookup by member name only on objects and
    // null values.
    if (!value.isObject() || !value["type"].isString()) {
        *error = "an easing is a name or an object with a \"type\" name";
        return false;
    }
    Type type = Type::Linear;
    if (!typeFromName(value["type"].asString(), &type)) {
        *error = "unknown easing \"" + value["type"].asString() + "\"";
        return false;
    }
    const char* parameterName = usesPeriod(type) ? "period" : "rate";
    const Json::Value& parameter = value[parameterName];
    // A parameter the curve does not use is not an error: {"type": "in", "period": 0.4} is
    // accepted and plays with the default rate.
    if (parameter.isNull() || !(usesRate(type) || usesPeriod(type))) {
        *easing = Easing(type);
        return true;
    }
    // Checked as a double, before the narrowing to float; *easing is written only once every check
    // has passed.
    if (!parameter.isNumeric() || !(parameter.asDouble() > 0.0) || !std::isfinite(parameter.asDouble()) ||
        parameter.asDouble() > 1000.0) {
        *error = std::string("easing ") + parameterName + " must be a positive number up to 1000";
        return false;
    }
    *easing = Easing(type, parameter.asFloat());
    return true;
}

float Easing::apply(float time) const {
    // The ends are pinned so that every curve reaches its keyframes exactly, rounding or not.
    if (time <= 0.0f) {
        return 0.0f;
    }
    if (time >= 1.0f) {
        return 1.0f;
    }
    switch (_type) {
        case Type::Linear:
            return time;
        // Together with the pinned end above this makes the jump: 0 for every time below 1, then
        // 1.
        case Type::Instant:
            return 0.0f;
        case Type::In:
        case Type::Out:
        case Type::InOut:
            return applyRate(time);
        case Type::BackIn:
            return time * time * ((kBackOvershoot + 1.0f) * time - kBackOvershoot);
        case Type::BackOut: {
            float t = time - 1.0f;
            return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
        }
        case Type::BackInOut: {
            float t = time * 2.0f;
            if (t < 1.0f) {
                return t * t * ((kBackInOutOvershoot + 1.0f) * t - kBackInOutOvershoot) / 2.0f;
            }
            t -= 2.0f;
            return t * t * ((kBackInOutOvershoot + 1.0f) * t + kBackInOutOvershoot) / 2.0f + 1.0f;
        }
        case Type::ElasticIn:
        case Type::ElasticOut:
        case Type::ElasticInOut:
            return applyElastic(time);
        // BounceOut turned round in both time and value, so the small bounces come first.
        case Type::BounceIn:
            return 1.0f - bounceOut(1.0f - time);
        case Type::BounceOut:
            return bounceOut(time);
        // Each half runs a whole bounce at double speed and half height: time 0.25 gives (1 -
        // bounceOut(0.5)) * 0.5, about 0.117.
        case Type::BounceInOut:
            if (time < 0.5f) {
                return (1.0f - bounceOut(1.0f - time * 2.0f)) * 0.5f;
            }
            return bounceOut(time * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    // Reached only if _type holds none of the listed values; the motion is then linear.
    return time;
}

float Easing::applyRate(float time) const {
    switch (_type) {
        case Type::In:
            return std::pow(time, _parameter);
        // The reciprocal exponent makes Out the inverse function of In, not its mirror image: at
        // rate 2, time 0.5 gives 0.25 for In but about 0.707 here.
        case Type::Out:
            return std::pow(time, 1.0f / _parameter);
        // InOut, the only other type apply() sends here. At rate 2, time 0.75 gives t = 1.5 and 1
        // - 0.5 * 0.25 = 0.875.
        default: {
            float t = time * 2.0f;
            if (t < 1.0f) {
                return 0.5f * std::pow(t, _parameter);
            }
            return 1.0f - 0.5f * std::pow(2.0f - t, _parameter);
        }
    }
}

float Easing::applyElastic(float time) const {
    const float period = _parameter;
    // A quarter period puts the sine at -1 where t is 0, which makes ElasticIn end on 1,
    // ElasticOut start on 0 and both InOut halves meet at 0.5. At the far end the decayed wave can
    // still be off by up to 1/1024, which the pinning in apply() hides.
    const float shift = period / 4.0f;
    switch (_type) {
        case Type::ElasticIn: {
            float t = time - 1.0f;
            return -std::pow(2.0f, 10.0f * t) * std::sin((t - shift) * kPi * 2.0f / period);
        }
        case Type::ElasticOut:
            return std::pow(2.0f, -10.0f * time) * std::sin((time - shift) * kPi * 2.0f / period) + 1.0f;
        default: {
            float t = time * 2.0f - 1.0f;
            if (t < 0.0f) {
                return -0.5f * std::pow(2.0f, 10.0f * t) * std::sin((t - shift) * kPi * 2.0f / period);
            }
            return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kPi * 2.0f / period) * 0.5f + 1.0f;
        }
    }
}

}  // namespace glanport
