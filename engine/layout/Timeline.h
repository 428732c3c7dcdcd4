#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace glanport {

class FiniteTimeAction;

// A named timeline of a layout: its length, the timeline that follows it and its callback keyframes.
// The keyframes of the nodes it animates are kept by the animation manager, per node.
class Timeline : public Ref {
public:
    static constexpr int kNoTimeline = -1;

    struct Callback {
        float time = 0.0f;
        FiniteTimeAction* action = nullptr;  // retained
    };

    static Timeline* create(int id, const std::string& name, float length);
    ~Timeline() override;
    bool init(int id, const std::string& name, float length);

    int getId() const { return _id; }
    const std::string& getName() const { return _name; }
    float getLength() const { return _length; }

    // The timeline that starts, without a tween, when this one ends; kNoTimeline for none.
    void setChainedTimelineId(int id) { _chainedTimelineId = id; }
    int getChainedTimelineId() const { return _chainedTimelineId; }

    // Retains the action; callbacks are kept sorted by time, equal times in order of addition.
    void addCallback(float time, FiniteTimeAction* action);
    const std::vector<Callback>& getCallbacks() const { return _callbacks; }

private:
    int _id = kNoTimeline;
    std::string _name;
    float _length = 0.0f;
    int _chainedTimelineId = kNoTimeline;
    std::vector<Callback> _callbacks;
};

}  // namespace glanport
