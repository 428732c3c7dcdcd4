/*
 * Evaluates, retimes and applies the keyframes of one node property. The constructor sorts the
 * keyframes, valueAt() relies on that order to find and blend the two around a time, and
 * applyValue() writes a value to a node. readValue() is the reverse of applyValue(), which lets a
 * node's present state serve as the start value of retimed(). With a Base both work relative to
 * it, and without one in absolute values.
 */
#include "engine/layout/TimelineTrack.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/FrameTime.h"
#include "engine/scene/Node.h"

namespace glanport {

namespace {

// Both name lookups search this table, so a property can be named in either direction only if it
// has an entry here.
const std::pair<const char*, TimelineTrack::Property> kPropertyNames[] = {
    {"position", TimelineTrack::Property::Position}, {"scale", TimelineTrack::Property::Scale},
    {"rotation", TimelineTrack::Property::Rotation}, {"skew", TimelineTrack::Property::Skew},
    {"opacity", TimelineTrack::Property::Opacity},   {"color", TimelineTrack::Property::Color},
    {"visible", TimelineTrack::Property::Visible},
};

uint8_t toByte(float value) {
    // Written as a negated comparison so that NaN also ends up as 0. Limiting to 255 before
    // rounding keeps the cast in range: 127.5 becomes 128 and 300 becomes 255.
    if (!(value > 0.0f)) {
        return 0;
    }
    return static_cast<uint8_t>(std::lround(std::min(value, 255.0f)));
}

// A zero base cannot be divided out; the keyframe then reads as "unchanged".
float ratioOf(float value, float base, float unchanged) {
    return base == 0.0f ? unchanged : value / base;
}

}  // namespace

// A snapshot: later changes to the node do not move the base. Visibility is not part of it, so
// that property is absolute even when a base is used.
TimelineTrack::Base TimelineTrack::Base::of(const Node* node) {
    Base base;
    base.position = node->getPosition();
    base.scaleX = node->getScaleX();
    base.scaleY = node->getScaleY();
    base.rotation = node->getRotation();
    base.skewX = node->getSkewX();
    base.skewY = node->getSkewY();
    base.opacity = node->getOpacity();
    base.color = node->getColor();
    return base;
}

bool TimelineTrack::propertyFromName(const std::string& name, Property* property) {
    for (const auto& entry : kPropertyNames) {
        if (name == entry.first) {
            *property = entry.second;
            return true;
        }
    }
    // On an unknown name *property is left untouched.
    return false;
}

const char* TimelineTrack::nameOf(Property property) {
    for (const auto& entry : kPropertyNames) {
        if (entry.second == property) {
            return entry.first;
        }
    }
    return "?";
}

TimelineTrack::TimelineTrack(Property property, std::vector<Keyframe> keyframes)
    : _property(property), _keyframes(std::move(keyframes)) {
    // The stable sort keeps keyframes of equal time in the order given, so the later one takes
    // over once that time is reached. retimed() depends on this when its added keyframe falls on
    // the first original one.
    std::stable_sort(_keyframes.begin(), _keyframes.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

KeyframeValue TimelineTrack::valueAt(double time) const {
    if (_keyframes.empty()) {
        return {};
    }
    size_t current = 0;
    // Stops at the last keyframe already reached, or at index 0 when none is. Among keyframes of
    // equal time it moves on to the last, so the span computed below is not zero.
    while (current + 1 < _keyframes.size() && hasTimeReached(time, _keyframes[current + 1].time)) {
        ++current;
    }
    const Keyframe& from = _keyframes[current];
    // Covers both ends of the track: past the last keyframe, and before the first, where current
    // is still 0.
    if (current + 1 == _keyframes.size() || !hasTimeReached(time, from.time)) {
        return from.value;
    }
    const Keyframe& to = _keyframes[current + 1];
    // Visibility has no in-between: it switches when the next keyframe is reached.
    if (_property == Property::Visible) {
        return from.value;
    }
    const double span = static_cast<double>(to.time) - from.time;
    // The clamp holds progress in range even if hasTimeReached() accepts a time slightly before
    // the keyframe. With keyframes of 10 at time 1 and 30 at time 3, time 2 gives progress 0.5,
    // and an unchanged easing result gives 20.
    const float progress = static_cast<float>(std::clamp((time - from.time) / span, 0.0, 1.0));
    const float eased = from.easing.apply(progress);
    KeyframeValue value;
    for (int i = 0; i < 3; ++i) {
        value.v[i] = from.value.v[i] + (to.value.v[i] - from.value.v[i]) * eased;
    }
    return value;
}

TimelineTrack TimelineTrack::retimed(float stretch, float tween, const KeyframeValue& startValue) const {
    std::vector<Keyframe> keyframes;
    keyframes.reserve(_keyframes.size() + 1);
    // An empty track gets no start keyframe: there is no first value to glide to, and front()
    // below would be invalid.
    const bool tweens = tween > 0.0f && !_keyframes.empty();
    if (tweens) {
        keyframes.push_back(Keyframe{0.0f, startValue, Easing()});
    }
    for (Keyframe keyframe : _keyframes) {
        // Only the original times are stretched; the tween keeps its length. With stretch 2 and
        // tween 0.5, keyframes at 0.25 and 1 move to 1 and 2.5, behind the added ones at 0 and
        // 0.5.
        keyframe.time = keyframe.time * stretch + (tweens ? tween : 0.0f);
        keyframes.push_back(keyframe);
    }
    if (tweens) {
        // The glide reaches the first keyframe at the tween's end and holds it until its own time.
        keyframes.insert(keyframes.begin() + 1, Keyframe{tween, _keyframes.front().value, Easing()});
    }
    return TimelineTrack(_property, std::move(keyframes));
}

KeyframeValue TimelineTrack::readValue(const Node* node, Property property, const Base* base) {
    // The default Base only gives b something to refer to; without a base the results below are
    // the node's plain values.
    const Base none;
    const Base& b = base ? *base : none;
    const bool relative = base != nullptr;
    KeyframeValue value;
    switch (property) {
        case Property::Position: {
            Vec2 position = node->getPosition() - (relative ? b.position : Vec2::zero());
            value.v[0] = position.x;
            value.v[1] = position.y;
            break;
        }
        case Property::Scale:
            // Scale is read as a factor of the base: a node at 3 over a base of 2 reads 1.5, which
            // applyValue() turns back into 3.
            value.v[0] = relative ? ratioOf(node->getScaleX(), b.scaleX, 1.0f) : node->getScaleX();
            value.v[1] = relative ? ratioOf(node->getScaleY(), b.scaleY, 1.0f) : node->getScaleY();
            break;
        case Property::Rotation:
            value.v[0] = node->getRotation() - (relative ? b.rotation : 0.0f);
            break;
        case Property::Skew:
            value.v[0] = node->getSkewX() - (relative ? b.skewX : 0.0f);
            value.v[1] = node->getSkewY() - (relative ? b.skewY : 0.0f);
            break;
        case Property::Opacity:
            // Relative opacity is a share of the base expressed out of 255: a node at 100 over a
            // base of 200 reads 127.5. A zero base reads 255, the value that means unchanged.
            value.v[0] =
                relative ? 255.0f * ratioOf(node->getOpacity(), b.opacity, 1.0f) : node->getOpacity();
            break;
        case Property::Color: {
            const Color3B c = node->getColor();
            const float channels[3] = {static_cast<float>(c.r), static_cast<float>(c.g),
                                       static_cast<float>(c.b)};
            const float baseChannels[3] = {static_cast<float>(b.color.r), static_cast<float>(b.color.g),
                                           static_cast<float>(b.color.b)};
            // Each channel is divided by its own base channel, so a zero in one does not affect
            // the other two.
            for (int i = 0; i < 3; ++i) {
                value.v[i] = relative ? 255.0f * ratioOf(channels[i], baseChannels[i], 1.0f) : channels[i];
            }
            break;
        }
        case Property::Visible:
            value.v[0] = node->isVisible() ? 1.0f : 0.0f;
            break;
    }
    return value;
}

void TimelineTrack::applyValue(Node* node, Property property, const KeyframeValue& value, const Base* base) {
    // Must mirror readValue() case by case; if the two differ, a tween would start with a jump
    // from the node's present state.
    const Base none;
    const Base& b = base ? *base : none;
    const bool relative = base != nullptr;
    switch (property) {
        case Property::Position:
            node->setPosition(Vec2(value.v[0], value.v[1]) + (relative ? b.position : Vec2::zero()));
            break;
        case Property::Scale:
            // A base scale of 0 stays 0 whatever the keyframe says, which is why ratioOf() need
            // not recover a factor for it.
            node->setScaleX(relative ? b.scaleX * value.v[0] : value.v[0]);
            node->setScaleY(relative ? b.scaleY * value.v[1] : value.v[1]);
            break;
        case Property::Rotation:
            node->setRotation(value.v[0] + (relative ? b.rotation : 0.0f));
            break;
        case Property::Skew:
            node->setSkewX(value.v[0] + (relative ? b.skewX : 0.0f));
            node->setSkewY(value.v[1] + (relative ? b.skewY : 0.0f));
            break;
        case Property::Opacity:
            // The product is scaled back to the byte range and then limited: base 200 with value
            // 127.5 gives 100, and values above 255 can brighten the node only up to 255.
            node->setOpacity(toByte(relative ? b.opacity * value.v[0] / 255.0f : value.v[0]));
            break;
        case Property::Color:
            if (relative) {
                node->setColor(Color3B(toByte(b.color.r * value.v[0] / 255.0f),
                                       toByte(b.color.g * value.v[1] / 255.0f),
                                       toByte(b.color.b * value.v[2] / 255.0f)));
            } else {
                node->setColor(Color3B(toByte(value.v[0]), toByte(value.v[1]), toByte(value.v[2])));
            }
            break;
        case Property::Visible: {
            // Any value other than 0 means shown; the base plays no part.
            const bool visible = value.v[0] != 0.0f;
            // Setting the same value would still wake a visibility listener, which must only hear changes
            // the timeline makes.
            if (node->isVisible() != visible) {
                node->setVisible(visible);
            }
            break;
        }
    }
}

}  // namespace glanport
