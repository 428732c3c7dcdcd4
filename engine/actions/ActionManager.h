#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace glanport {

class Action;
class Node;

// Runs the actions of every node, in order of addition per node, once per frame.
//
// Actions are retained while they run; targets are not (a node removes its actions in cleanup and in its
// destructor). Once a node's actions are removed the manager never touches that node again, even when an
// action removed them during its own step, for instance by taking its node out of the scene. A frame
// works on a snapshot: an action removed during a frame is not stepped again, and an action added during a
// frame is first stepped by the next frame.
//
// A node has one paused state for all its actions. The `paused` argument of addAction only sets it when
// the node has no actions yet; otherwise the node keeps the state pauseTarget/resumeTarget gave it.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Retains the action and starts it on the target at once.
    void addAction(Action* action, Node* target, bool paused);
    // Removed actions are stopped, so that the same action object may be run again.
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    // The first action of the target with the tag, or null.
    Action* getActionByTag(int tag, Node* target) const;
    size_t getNumberOfRunningActionsInTarget(Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    void update(float dt);

private:
    struct TargetActions;
    using TargetActionsPtr = std::shared_ptr<TargetActions>;

    void stepTarget(TargetActions& entry, float dt);
    TargetActions* findEntry(Node* target) const;
    // Takes the action out of the entry, then stops and releases it.
    void detachAction(TargetActions& entry, Action* action);
    void removeEntry(Node* target);
    void removeEntryIfEmpty(TargetActions& entry);
    void setTargetPaused(Node* target, bool paused);

    // In order of each target's first action, so that frames run in a reproducible order.
    std::vector<TargetActionsPtr> _targets;
    std::unordered_map<Node*, TargetActionsPtr> _byTarget;
};

}  // namespace glanport
