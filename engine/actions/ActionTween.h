#pragma once

#include <string>

#include "engine/actions/ActionInterval.h"

namespace glanport {

class ActionTweenDelegate;

// Animates a named property from one value to another by handing each frame's value to the target's
// ActionTweenDelegate. A target that is no delegate is logged and left alone.
class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);
    bool init(float duration, const std::string& key, float from, float to);

    ActionTween* clone() const override;
    ActionTween* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Interpolated so that times 0 and 1 hand over the from and to values exactly.
    void update(float time) override;

    const std::string& getKey() const { return _key; }

private:
    std::string _key;
    float _from = 0.0f;
    float _to = 0.0f;
    ActionTweenDelegate* _delegate = nullptr;
};

}  // namespace glanport
