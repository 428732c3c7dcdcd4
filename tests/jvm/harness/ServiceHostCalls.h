#pragma once

// Host call rows of the service proxies: notifications, web log, message boxes, app launch, permissions,
// player, camera, parental gate, account and patcher. Each row makes exactly one host call.

#include <vector>

#include "tests/jvm/harness/HostCallTable.h"

std::vector<HostCallCase> serviceHostCallCases();
// The permission request finds its method through the engine's own lookup, which logs in the engine's words,
// so its row serves only where the host classes are present.
std::vector<HostCallCase> permissionHostCallCases();
