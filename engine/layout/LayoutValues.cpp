/*
 * Checks the JSON values of a layout and converts them to engine types. The readers share one
 * contract: on success they fill *out and return true, on failure they set *error, return false
 * and leave *out as it was, so a caller can preset a default. Number ranges are checked in
 * readNumber, on which pairs, scales and opacities are built. readKeyframeValue chooses the reader
 * for an animated property and packs its result into floats.
 */
#include "engine/layout/LayoutValues.h"

#include <json/value.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace glanport {

namespace {

const std::pair<const char*, LayoutValues::PositionType> kPositionTypes[] = {
    {"points", LayoutValues::PositionType::Points},
    {"percent", LayoutValues::PositionType::Percent},
    {"fromTopLeft", LayoutValues::PositionType::FromTopLeft},
    {"fromTopRight", LayoutValues::PositionType::FromTopRight},
    {"fromBottomLeft", LayoutValues::PositionType::FromBottomLeft},
    {"fromBottomRight", LayoutValues::PositionType::FromBottomRight},
};

// %g drops needless zeros: bounds 0.0 and 255.0 give "a number from 0 to 255".
std::string rangeText(double min, double max) {
    char text[96];
    std::snprintf(text, sizeof text, "a number from %g to %g", min, max);
    return text;
}

}  // namespace

const Json::Value& LayoutValues::member(const Json::Value& object, const char* key) {
    // A single shared null lets a missing key be returned by reference. Callers thus see the same
    // thing for a missing key, an explicit null and a parent that is not an object. A member that
    // is found lives only as long as its parent.
    static const Json::Value kAbsent;
    if (!object.isObject()) {
        return kAbsent;
    }
    const Json::Value* found = object.find(key, key + std::strlen(key));
    return found ? *found : kAbsent;
}

bool LayoutValues::readNumber(const Json::Value& value, double min, double max, float* out,
                              std::string* error) {
    // Booleans are turned away explicitly, so true does not slip through as 1.
    if (!value.isNumeric() || value.isBool()) {
        *error = "expected " + rangeText(min, max);
        return false;
    }
    const double number = value.asDouble();
    // Both bounds are allowed. The test is made on the double, before narrowing, so a number like
    // 1e300 fails against an ordinary bound instead of overflowing the float.
    if (!std::isfinite(number) || number < min || number > max) {
        *error = "expected " + rangeText(min, max);
        return false;
    }
    *out = static_cast<float>(number);
    return true;
}

bool LayoutValues::readInteger(const Json::Value& value, int* out, std::string* error) {
    // Also false for whole numbers outside the range of int, so the conversion below has a value
    // that fits.
    if (!value.isInt()) {
        *error = "expected a whole number";
        return false;
    }
    *out = value.asInt();
    return true;
}

bool LayoutValues::readBool(const Json::Value& value, bool* out, std::string* error) {
    if (!value.isBool()) {
        *error = "expected true or false";
        return false;
    }
    *out = value.asBool();
    return true;
}

bool LayoutValues::readString(const Json::Value& value, std::string* out, std::string* error) {
    if (!value.isString()) {
        *error = "expected a string";
        return false;
    }
    *out = value.asString();
    return true;
}

bool LayoutValues::readPair(const Json::Value& value, double min, double max, Vec2* out, std::string* error) {
    if (!value.isArray() || value.size() != 2) {
        *error = "expected [a, b]";
        return false;
    }
    float a = 0.0f;
    float b = 0.0f;
    // Both halves are read into locals first, so a pair with one bad half changes nothing in *out.
    if (!readNumber(value[0], min, max, &a, error) || !readNumber(value[1], min, max, &b, error)) {
        return false;
    }
    *out = Vec2(a, b);
    return true;
}

// A single number applies to both axes, so 2 gives (2, 2), while [2, -1] sets them apart. Negative
// factors are within the range.
bool LayoutValues::readScale(const Json::Value& value, Vec2* out, std::string* error) {
    if (value.isArray()) {
        return readPair(value, -kMaxScale, kMaxScale, out, error);
    }
    float both = 1.0f;
    if (!readNumber(value, -kMaxScale, kMaxScale, &both, error)) {
        return false;
    }
    *out = Vec2(both, both);
    return true;
}

bool LayoutValues::readColor(const Json::Value& value, Color3B* out, std::string* error) {
    if (!value.isArray() || value.size() != 3) {
        *error = "expected [r, g, b] with whole numbers 0 to 255";
        return false;
    }
    uint8_t channels[3] = {0, 0, 0};
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        // The range is checked before the cast, because 256 would wrap round to 0 in a uint8_t.
        if (!value[i].isInt() || value[i].asInt() < 0 || value[i].asInt() > 255) {
            *error = "expected [r, g, b] with whole numbers 0 to 255";
            return false;
        }
        channels[i] = static_cast<uint8_t>(value[i].asInt());
    }
    *out = Color3B(channels[0], channels[1], channels[2]);
    return true;
}

// Read as a float on the 0 to 255 scale, so fractions such as 127.5 are kept.
bool LayoutValues::readOpacity(const Json::Value& value, float* out, std::string* error) {
    return readNumber(value, 0.0, 255.0, out, error);
}

bool LayoutValues::readPositionType(const Json::Value& value, PositionType* out, std::string* error) {
    // Only a missing or null value means points. An unknown word is an error, and the caller
    // decides what to do then.
    if (value.isNull()) {
        *out = PositionType::Points;
        return true;
    }
    if (value.isString()) {
        for (const auto& entry : kPositionTypes) {
            if (value.asString() == entry.first) {
                *out = entry.second;
                return true;
            }
        }
    }
    *error =
        "expected \"points\", \"percent\", \"fromTopLeft\", \"fromTopRight\", \"fromBottomLeft\" or "
        "\"fromBottomRight\"";
    return false;
}

bool LayoutValues::readSizeType(const Json::Value& value, SizeType* out, std::string* error) {
    if (value.isNull() || (value.isString() && value.asString() == "points")) {
        *out = SizeType::Points;
        return true;
    }
    if (value.isString() && value.asString() == "percent") {
        *out = SizeType::Percent;
        return true;
    }
    *error = "expected \"points\" or \"percent\"";
    return false;
}

// Points are measured from the bottom left with y upwards. In a parent of 200 x 100, the value
// (10, 20) becomes (10, 80) from the top left, (190, 80) from the top right, (190, 20) from the
// bottom right and, as percent, (20, 20).
Vec2 LayoutValues::positionInPoints(const Vec2& value, PositionType type, const Size& parentSize) {
    const float w = parentSize.width;
    const float h = parentSize.height;
    switch (type) {
        case PositionType::Points:
        case PositionType::FromBottomLeft:
            return value;
        case PositionType::Percent:
            return Vec2(value.x * w / 100.0f, value.y * h / 100.0f);
        case PositionType::FromTopLeft:
            return Vec2(value.x, h - value.y);
        case PositionType::FromTopRight:
            return Vec2(w - value.x, h - value.y);
        case PositionType::FromBottomRight:
            return Vec2(w - value.x, value.y);
    }
    return value;
}

// Each axis takes its percentage from the same axis of the parent: (50, 25) in 200 x 100 gives 100
// x 25.
Size LayoutValues::sizeInPoints(const Vec2& value, SizeType type, const Size& parentSize) {
    if (type == SizeType::Percent) {
        return Size(value.x * parentSize.width / 100.0f, value.y * parentSize.height / 100.0f);
    }
    return Size(value.x, value.y);
}

bool LayoutValues::readKeyframeValue(const Json::Value& value, TimelineTrack::Property property,
                                     PositionType positionType, const Size& parentSize, KeyframeValue* out,
                                     std::string* error) {
    // Filled locally and copied out at the end, so a failure leaves *out alone. Slots a property
    // does not use keep their initial values.
    KeyframeValue result;
    Vec2 pair;
    switch (property) {
        case TimelineTrack::Property::Position:
            if (!readPair(value, -kMaxCoordinate, kMaxCoordinate, &pair, error)) {
                return false;
            }
            // Converted once, with the parent size known at reading time, so the stored keyframes
            // do not follow later changes of that size.
            pair = positionInPoints(pair, positionType, parentSize);
            result.v[0] = pair.x;
            result.v[1] = pair.y;
            break;
        case TimelineTrack::Property::Scale:
            if (!readScale(value, &pair, error)) {
                return false;
            }
            result.v[0] = pair.x;
            result.v[1] = pair.y;
            break;
        case TimelineTrack::Property::Skew:
            if (!readPair(value, -kMaxDegrees, kMaxDegrees, &pair, error)) {
                return false;
            }
            result.v[0] = pair.x;
            result.v[1] = pair.y;
            break;
        case TimelineTrack::Property::Rotation:
            if (!readNumber(value, -kMaxDegrees, kMaxDegrees, &result.v[0], error)) {
                return false;
            }
            break;
        case TimelineTrack::Property::Opacity:
            if (!readOpacity(value, &result.v[0], error)) {
                return false;
            }
            break;
        case TimelineTrack::Property::Color: {
            Color3B color;
            if (!readColor(value, &color, error)) {
                return false;
            }
            // The channels stay on the 0 to 255 scale.
            result.v[0] = color.r;
            result.v[1] = color.g;
            result.v[2] = color.b;
            break;
        }
        case TimelineTrack::Property::Visible: {
            bool visible = false;
            if (!readBool(value, &visible, error)) {
                return false;
            }
            // A switch is stored as 1 or 0 to fit the same float slots as the other properties.
            result.v[0] = visible ? 1.0f : 0.0f;
            break;
        }
    }
    *out = result;
    return true;
}

}  // namespace glanport
