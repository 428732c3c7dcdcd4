#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/RetainPtr.h"
#include "engine/base/Vec2.h"
#include "engine/layout/Easing.h"
#include "engine/sprite/SpriteFrame.h"

namespace glanport {

class Node;

// Up to three numbers; how many a property uses is fixed by the property (colour 3, position 2, ...).
// Picture properties carry the frame they show instead (null: leave the picture as it is).
struct KeyframeValue {
    float v[3] = {0.0f, 0.0f, 0.0f};
    RetainPtr<SpriteFrame> frame;
};

struct Keyframe {
    float time = 0.0f;
    KeyframeValue value;
    // Shapes the way from this keyframe to the next one.
    Easing easing;
};

// The keyframes of one property of one node in one timeline, sorted by time.
class TimelineTrack {
public:
    // SpriteFrame and Picture change a sprite's picture; nodes of other kinds ignore them.
    enum class Property { Position, Scale, Rotation, Skew, Opacity, Color, Visible, SpriteFrame, Picture };

    // The values a retargeted motion is played relative to: keyframe positions, rotations and skews are
    // added to them, scales, opacities (of 255) and colours (of 255 per channel) multiply them.
    struct Base {
        Vec2 position;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float rotation = 0.0f;
        float skewX = 0.0f;
        float skewY = 0.0f;
        float opacity = 255.0f;
        Color3B color = Color3B::white();

        static Base of(const Node* node);
    };

    static bool propertyFromName(const std::string& name, Property* property);
    static const char* nameOf(Property property);
    // Properties without in-between values: they switch when their next keyframe is reached.
    static bool isDiscrete(Property property);
    // Properties only a sprite has.
    static bool needsSprite(Property property);

    TimelineTrack(Property property, std::vector<Keyframe> keyframes);

    Property getProperty() const { return _property; }
    const std::vector<Keyframe>& getKeyframes() const { return _keyframes; }
    float getEndTime() const { return _keyframes.empty() ? 0.0f : _keyframes.back().time; }

    // Before the first keyframe the first value holds, after the last the last value holds.
    KeyframeValue valueAt(double time) const;

    // The same track with every time multiplied by `stretch` and, when `tween` is positive, shifted by
    // `tween` behind a new first keyframe holding `startValue`, so that the node glides from where it is.
    TimelineTrack retimed(float stretch, float tween, const KeyframeValue& startValue) const;

    // The node's current value in keyframe terms (relative to `base` when one is given).
    static KeyframeValue readValue(const Node* node, Property property, const Base* base);
    static void applyValue(Node* node, Property property, const KeyframeValue& value, const Base* base);

private:
    Property _property;
    std::vector<Keyframe> _keyframes;
};

}  // namespace glanport
