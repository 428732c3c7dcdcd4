/*
 * Prepares lists of actions for composites: one function filters out nulls, and two others build a
 * cloned or reversed list through a shared helper. The order of the actions is kept throughout,
 * also when reversing, which reverses each action but not the list.
 */
#include "engine/actions/ActionList.h"

#include <functional>

#include "base/Log.h"

namespace glanport {

namespace {

std::vector<FiniteTimeAction*> mapped(const std::vector<FiniteTimeAction*>& actions,
                                      const std::function<FiniteTimeAction*(const FiniteTimeAction*)>& map) {
    std::vector<FiniteTimeAction*> result;
    for (const FiniteTimeAction* action : actions) {
        FiniteTimeAction* copy = map(action);
        // One failure discards the whole result, so no partial list is returned. An empty input
        // gives the same empty result.
        if (!copy) {
            return {};
        }
        result.push_back(copy);
    }
    return result;
}

}  // namespace

std::vector<FiniteTimeAction*> withoutNullActions(const std::vector<FiniteTimeAction*>& actions,
                                                  const char* owner) {
    std::vector<FiniteTimeAction*> kept;
    bool sawNull = false;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            sawNull = true;
            continue;
        }
        // Logged only once a real action follows: {A, null, B} logs one error, {A, null} logs
        // nothing, and neighbouring nulls share one message.
        if (sawNull) {
            log(LogPriority::Error, "Action", "%s: a null action in the list was skipped", owner);
            sawNull = false;
        }
        kept.push_back(action);
    }
    return kept;
}

std::vector<FiniteTimeAction*> clonedActions(const std::vector<FiniteTimeAction*>& actions) {
    return mapped(actions, [](const FiniteTimeAction* action) { return action->clone(); });
}

std::vector<FiniteTimeAction*> reversedActions(const std::vector<FiniteTimeAction*>& actions) {
    return mapped(actions, [](const FiniteTimeAction* action) { return action->reverse(); });
}

}  // namespace glanport
