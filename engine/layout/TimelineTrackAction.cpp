/*
 * Drives one node's properties from keyframe tracks. Starting the action and each later update
 * both turn progress into elapsed seconds and pass them to applyAt, which writes every track's
 * value to the current target.
 */
#include "engine/layout/TimelineTrackAction.h"

#include <utility>

#include "engine/scene/NodeCreate.h"

namespace glanport {

TimelineTrackAction* TimelineTrackAction::create(float duration, std::vector<TimelineTrack> tracks,
                                                 std::optional<TimelineTrack::Base> base) {
    return createInitialized<TimelineTrackAction>(duration, std::move(tracks), std::move(base));
}

bool TimelineTrackAction::init(float duration, std::vector<TimelineTrack> tracks,
                               std::optional<TimelineTrack::Base> base) {
    if (!initWithDuration(duration)) {
        return false;
    }
    _tracks = std::move(tracks);
    _base = std::move(base);
    return true;
}

TimelineTrackAction* TimelineTrackAction::clone() const {
    return create(_duration, _tracks, _base);
}

void TimelineTrackAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    applyAt(0.0);
}

void TimelineTrackAction::update(float time) {
    // Progress at or past 1 is held at the duration, so an overshoot cannot read beyond the end.
    // With a duration of 2, progress 0.25 gives 0.5 seconds and 1.1 gives 2.
    applyAt(time >= 1.0f ? static_cast<double>(_duration) : static_cast<double>(time) * _duration);
}

void TimelineTrackAction::applyAt(double seconds) {
    Node* node = getTarget();
    if (!node) {
        return;
    }
    // A null base tells applyValue that the action was made without one.
    const TimelineTrack::Base* base = _base ? &*_base : nullptr;
    for (const TimelineTrack& track : _tracks) {
        TimelineTrack::applyValue(node, track.getProperty(), track.valueAt(seconds), base);
    }
}

}  // namespace glanport
