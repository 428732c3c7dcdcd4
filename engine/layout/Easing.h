#pragma once

#include <string>

namespace Json {
class Value;
}

namespace glanport {

// The shape of the motion from one keyframe to the next. Every curve maps 0 to 0 and 1 to 1, so values
// land exactly on the keyframes whatever the easing; back and elastic curves may leave 0..1 in between.
class Easing {
public:
    enum class Type {
        Linear,
        Instant,  // holds the keyframe's value until the next keyframe's time, then jumps
        In,
        Out,
        InOut,
        BackIn,
        BackOut,
        BackInOut,
        ElasticIn,
        ElasticOut,
        ElasticInOut,
        BounceIn,
        BounceOut,
        BounceInOut,
    };

    static constexpr float kDefaultRate = 2.0f;
    static constexpr float kDefaultPeriod = 0.3f;

    Easing() = default;
    explicit Easing(Type type, float parameter = 0.0f);

    // "linear", "in", ... or {"type": "in", "rate": 3} / {"type": "elasticOut", "period": 0.4}. False
    // (with *error set) for an unknown name or a parameter that is not a positive finite number.
    static bool fromJson(const Json::Value& value, Easing* easing, std::string* error);

    Type getType() const { return _type; }
    // The rate of In/Out/InOut, the period of the elastic curves; unused by the others.
    float getParameter() const { return _parameter; }

    float apply(float time) const;

private:
    static bool typeFromName(const std::string& name, Type* type);
    float applyRate(float time) const;
    float applyElastic(float time) const;

    Type _type = Type::Linear;
    float _parameter = 0.0f;
};

}  // namespace glanport
