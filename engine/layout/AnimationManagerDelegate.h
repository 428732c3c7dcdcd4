#pragma once

#include <string>

namespace glanport {

class AnimationManager;

// Told of every timeline that plays to its end, chained ones included; not of timelines that are stopped
// or replaced before their end.
class AnimationManagerDelegate {
public:
    virtual ~AnimationManagerDelegate() = default;
    virtual void onSequenceCompleted(AnimationManager* manager, const std::string& sequenceName) = 0;
};

}  // namespace glanport
