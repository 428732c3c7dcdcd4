/*
 * Feeds a float that runs linearly between two values to the target through its delegate
 * interface, along with the key. Starting looks the delegate up, each update hands over a value,
 * and stopping forgets the delegate, so a later update does nothing.
 */
#include "engine/actions/ActionTween.h"

#include "base/Log.h"
#include "engine/actions/ActionTweenDelegate.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    return createInitialized<ActionTween>(duration, key, from, to);
}

bool ActionTween::init(float duration, const std::string& key, float from, float to) {
    _key = key;
    _from = from;
    _to = to;
    return initWithDuration(duration);
}

ActionTween* ActionTween::clone() const {
    return create(_duration, _key, _from, _to);
}

ActionTween* ActionTween::reverse() const {
    return create(_duration, _key, _to, _from);
}

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A cross-cast: the node's class must also derive from ActionTweenDelegate. A null target
    // gives a null delegate without the log below.
    _delegate = dynamic_cast<ActionTweenDelegate*>(target);
    if (target && !_delegate) {
        log(LogPriority::Error, "Action", "ActionTween \"%s\": the target is no tween delegate",
            _key.c_str());
    }
}

void ActionTween::stop() {
    _delegate = nullptr;
    ActionInterval::stop();
}

void ActionTween::update(float time) {
    if (_delegate) {
        _delegate->updateTweenAction(_from * (1.0f - time) + _to * time, _key);
    }
}

}  // namespace glanport
