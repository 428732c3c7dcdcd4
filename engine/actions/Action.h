#pragma once

#include "engine/base/Ref.h"

namespace glanport {

class Node;

// Something that changes a node over time. The action manager starts it on its target, steps it once per
// frame and stops and drops it when it is done. The target is a plain pointer: the manager removes a
// node's actions before the node goes away, and stop() forgets the target.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh, unstarted copy with the same parameters.
    virtual Action* clone() const = 0;

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Called once per frame with the frame's time.
    virtual void step(float dt);
    // time runs from 0 (start) to 1 (end); eases may push it a little outside.
    virtual void update(float time);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    // The node the action was started on; kept after stop() so the manager can still find its entry.
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* target) { _originalTarget = target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    // Composite actions call children whose callbacks may stop this very action, or stop and start it
    // again; a composite takes getStartCount() before such a call and goes on only while this holds.
    bool isStillRunning(unsigned int startCount) const { return _target && _startCount == startCount; }
    unsigned int getStartCount() const { return _startCount; }

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = kInvalidTag;

private:
    unsigned int _startCount = 0;
};

}  // namespace glanport
