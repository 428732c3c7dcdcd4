#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/layout/TimelineTrack.h"

namespace Json {
class Value;
}

namespace glanport {

// Reads the typed values of a layout document. Every reader refuses, with a reason in *error, a value of
// the wrong type, a number that is not finite and a number outside the range the engine can use, so that
// no hand-written or damaged file can push NaN or absurd sizes into the scene.
class LayoutValues {
public:
    static constexpr double kMaxCoordinate = 1.0e6;
    static constexpr double kMaxScale = 1.0e4;
    static constexpr double kMaxDegrees = 1.0e6;
    static constexpr double kMaxSeconds = 3600.0;

    // How a position is measured in its parent (the reading size for a document root).
    enum class PositionType { Points, Percent, FromTopLeft, FromTopRight, FromBottomLeft, FromBottomRight };
    enum class SizeType { Points, Percent };

    // The member of an object, or a null value when `object` is no object or lacks it; indexing a value
    // of another type directly would abort inside the JSON library.
    static const Json::Value& member(const Json::Value& object, const char* key);

    static bool readNumber(const Json::Value& value, double min, double max, float* out, std::string* error);
    static bool readInteger(const Json::Value& value, int* out, std::string* error);
    static bool readBool(const Json::Value& value, bool* out, std::string* error);
    static bool readString(const Json::Value& value, std::string* out, std::string* error);
    // [a, b] with both in min..max.
    static bool readPair(const Json::Value& value, double min, double max, Vec2* out, std::string* error);
    // A number for both axes or [x, y].
    static bool readScale(const Json::Value& value, Vec2* out, std::string* error);
    // [r, g, b], integers 0..255.
    static bool readColor(const Json::Value& value, Color3B* out, std::string* error);
    // 0..255.
    static bool readOpacity(const Json::Value& value, float* out, std::string* error);

    // A missing type (null) is Points.
    static bool readPositionType(const Json::Value& value, PositionType* out, std::string* error);
    static bool readSizeType(const Json::Value& value, SizeType* out, std::string* error);
    static Vec2 positionInPoints(const Vec2& value, PositionType type, const Size& parentSize);
    static Size sizeInPoints(const Vec2& value, SizeType type, const Size& parentSize);

    // A keyframe's "value" for a property; positions are measured as the node's own position is.
    static bool readKeyframeValue(const Json::Value& value, TimelineTrack::Property property,
                                  PositionType positionType, const Size& parentSize, KeyframeValue* out,
                                  std::string* error);
};

}  // namespace glanport
