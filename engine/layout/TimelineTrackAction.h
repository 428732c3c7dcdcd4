#pragma once

#include <optional>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/layout/TimelineTrack.h"

namespace glanport {

// Plays the tracks of one node: every step sets each property to its value at the elapsed time, so the
// node is exactly on a keyframe whenever the elapsed time is that keyframe's time. Holds copies of its
// tracks and no pointer to the animation manager, so it lives and dies with its node like any action.
class TimelineTrackAction : public ActionInterval {
public:
    // A negative or non-finite duration is logged and taken as 0.
    static TimelineTrackAction* create(float duration, std::vector<TimelineTrack> tracks,
                                       std::optional<TimelineTrack::Base> base);
    bool init(float duration, std::vector<TimelineTrack> tracks, std::optional<TimelineTrack::Base> base);

    TimelineTrackAction* clone() const override;
    // The node shows the timeline's first frame at once, not one frame late.
    void startWithTarget(Node* target) override;
    void update(float time) override;

    // Sets every property to its value at `seconds` into the timeline.
    void applyAt(double seconds);

private:
    std::vector<TimelineTrack> _tracks;
    std::optional<TimelineTrack::Base> _base;
};

}  // namespace glanport
