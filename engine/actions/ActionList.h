#pragma once

#include <vector>

#include "engine/actions/FiniteTimeAction.h"

namespace glanport {

// The action lists of sequences and spawns: nulls dropped, a null before the end logged, because it is
// usually an action whose create() failed.
std::vector<FiniteTimeAction*> withoutNullActions(const std::vector<FiniteTimeAction*>& actions,
                                                  const char* owner);

// Clones (or reverses) every action; an empty result when one of them yields null.
std::vector<FiniteTimeAction*> clonedActions(const std::vector<FiniteTimeAction*>& actions);
std::vector<FiniteTimeAction*> reversedActions(const std::vector<FiniteTimeAction*>& actions);

}  // namespace glanport
