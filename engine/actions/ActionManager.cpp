/*
 * Keeps the running actions grouped by target and steps them once per update(). Each target has
 * one entry, held both in a list that gives the stepping order and in a map for lookup. Actions
 * may call back into the manager while they are started, stepped or stopped, so update() walks
 * over copies and checks the live entry again around each step. An entry leaves both containers
 * together, once its last action is gone or its target is cleared.
 */
#include "engine/actions/ActionManager.h"
#include "engine/base/RetainPtr.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/actions/Action.h"
#include "engine/base/FrameTime.h"

namespace glanport {

namespace {

const char* const kTag = "ActionManager";

}  // namespace

// Shared between the containers and the copy update() walks over, so an entry taken out during a
// frame stays valid until that frame ends. The removed flag tells the walk to skip it.
struct ActionManager::TargetActions {
    Node* target = nullptr;
    bool paused = false;
    bool removed = false;
    std::vector<Action*> actions;  // one reference each

    bool contains(const Action* action) const {
        return std::find(actions.begin(), actions.end(), action) != actions.end();
    }
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log(LogPriority::Error, kTag, "addAction needs an action and a target");
        return;
    }
    // The target is set by starting and cleared by stopping, so a non-null one marks an action in
    // use.
    if (action->getTarget()) {
        log(LogPriority::Error, kTag, "addAction: the action is already running; run a clone() instead");
        return;
    }
    TargetActions* entry = findEntry(target);
    if (!entry) {
        auto created = std::make_shared<TargetActions>();
        created->target = target;
        // Applies to a new entry only; a target that already has actions keeps its present pause
        // state.
        created->paused = paused;
        _targets.push_back(created);
        _byTarget[target] = created;
        entry = created.get();
    }
    // Retained and listed before it starts, so that callbacks made while starting already find it
    // in the manager.
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::update(float dt) {
    dt = usableSeconds(dt, kTag, "frame time");
    // An action may drop the last reference to this manager (a director reset); finish the frame first.
    const RetainPtr<ActionManager> keep(this);
    // A copy, because steps may add or remove targets. A target first added during this frame is
    // not in it and gets its first step in the next update().
    const std::vector<TargetActionsPtr> targets = _targets;
    for (const TargetActionsPtr& entry : targets) {
        if (!entry->removed && !entry->paused) {
            stepTarget(*entry, dt);
        }
    }
}

void ActionManager::stepTarget(TargetActions& entry, float dt) {
    // Held for the whole step, so that an action removed by a callback stays valid until we are past it.
    const std::vector<RetainPtr<Action>> actions(entry.actions.begin(), entry.actions.end());
    for (Action* action : actions) {
        if (entry.removed || entry.paused) {
            break;
        }
        // An earlier action of this frame may have removed this one.
        if (!entry.contains(action)) {
            continue;
        }
        action->step(dt);
        // Checked again because the step itself may have removed the action or the whole entry.
        if (!entry.removed && entry.contains(action) && action->isDone()) {
            detachAction(entry, action);
        }
    }
    // removeEntry() looks up by target, so calling it for an entry already removed could hit a
    // newer entry of the same node.
    if (!entry.removed) {
        removeEntryIfEmpty(entry);
    }
}

ActionManager::TargetActions* ActionManager::findEntry(Node* target) const {
    auto found = _byTarget.find(target);
    return found == _byTarget.end() ? nullptr : found->second.get();
}

// The action must be in the entry, which both callers check first. It leaves the list before
// stop(), so callbacks no longer find it, and is released last because that may destroy it.
void ActionManager::detachAction(TargetActions& entry, Action* action) {
    entry.actions.erase(std::find(entry.actions.begin(), entry.actions.end(), action));
    action->stop();
    action->release();
}

void ActionManager::removeEntryIfEmpty(TargetActions& entry) {
    if (entry.actions.empty()) {
        removeEntry(entry.target);
    }
}

void ActionManager::removeEntry(Node* target) {
    auto found = _byTarget.find(target);
    if (found == _byTarget.end()) {
        return;
    }
    // This reference keeps the entry alive once both containers have dropped it.
    TargetActionsPtr entry = found->second;
    entry->removed = true;
    _byTarget.erase(found);
    _targets.erase(std::find(_targets.begin(), _targets.end(), entry));
    // Stopping may call back into the manager, so the entry is gone from it first.
    std::vector<Action*> actions;
    actions.swap(entry->actions);
    for (Action* action : actions) {
        action->stop();
        action->release();
    }
}

void ActionManager::removeAllActions() {
    // Reads the front anew each time, since stopping actions may change the list.
    while (!_targets.empty()) {
        removeEntry(_targets.front()->target);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    removeEntry(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    // Uses the original target because the current one is cleared by stop(). An action that is not
    // listed itself, such as the inner action of an ease, is ignored.
    TargetActions* entry = findEntry(action->getOriginalTarget());
    if (!entry || !entry->contains(action)) {
        return;
    }
    detachAction(*entry, action);
    removeEntryIfEmpty(*entry);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::kInvalidTag) {
        log(LogPriority::Warn, kTag, "removeActionByTag: invalid tag");
        return;
    }
    Action* action = getActionByTag(tag, target);
    if (action) {
        removeAction(action);
    }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    if (tag == Action::kInvalidTag) {
        log(LogPriority::Warn, kTag, "getActionByTag: invalid tag");
        return nullptr;
    }
    const TargetActions* entry = findEntry(target);
    if (!entry) {
        return nullptr;
    }
    // With duplicate tags the action added first wins, so removeActionByTag() removes one action
    // per call.
    auto found = std::find_if(entry->actions.begin(), entry->actions.end(),
                              [tag](const Action* action) { return action->getTag() == tag; });
    return found == entry->actions.end() ? nullptr : *found;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(Node* target) const {
    const TargetActions* entry = findEntry(target);
    // Counts the actions of a paused target too.
    return entry ? entry->actions.size() : 0;
}

void ActionManager::pauseTarget(Node* target) {
    setTargetPaused(target, true);
}

void ActionManager::resumeTarget(Node* target) {
    setTargetPaused(target, false);
}

void ActionManager::setTargetPaused(Node* target, bool paused) {
    // Without an entry nothing is remembered: pausing a node that has no actions does not affect
    // actions added later.
    if (TargetActions* entry = findEntry(target)) {
        entry->paused = paused;
    }
}

bool ActionManager::isTargetPaused(Node* target) const {
    const TargetActions* entry = findEntry(target);
    return entry && entry->paused;
}

}  // namespace glanport
