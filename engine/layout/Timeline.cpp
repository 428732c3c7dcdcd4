/*
 * Stores a timeline's identity and length and owns a reference to each callback action, taken in
 * addCallback() and given back in the destructor.
 */
#include "engine/layout/Timeline.h"

#include <algorithm>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

Timeline* Timeline::create(int id, const std::string& name, float length) {
    return createInitialized<Timeline>(id, name, length);
}

Timeline::~Timeline() {
    for (Callback& callback : _callbacks) {
        callback.action->release();
    }
}

bool Timeline::init(int id, const std::string& name, float length) {
    _id = id;
    _name = name;
    _length = length;
    return true;
}

void Timeline::addCallback(float time, FiniteTimeAction* action) {
    if (!action) {
        return;
    }
    action->retain();
    // upper_bound finds the first later callback, so adding time 1 to 0, 1, 2 inserts after the
    // existing 1 and before 2.
    auto position = std::upper_bound(_callbacks.begin(), _callbacks.end(), time,
                                     [](float t, const Callback& callback) { return t < callback.time; });
    _callbacks.insert(position, Callback{time, action});
}

}  // namespace glanport
