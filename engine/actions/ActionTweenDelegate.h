#pragma once

#include <string>

namespace glanport {

// Implemented by nodes whose own properties an ActionTween animates by name.
class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

}  // namespace glanport
