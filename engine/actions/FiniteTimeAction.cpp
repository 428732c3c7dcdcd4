/*
 * Supplies the default reversal for timed actions, which logs a warning and returns null.
 */
#include "engine/actions/FiniteTimeAction.h"

#include "base/Log.h"

namespace glanport {

FiniteTimeAction* FiniteTimeAction::reverse() const {
    log(LogPriority::Warn, "Action", "this action cannot be reversed");
    return nullptr;
}

}  // namespace glanport
