/*
 * Hands out one slot table, created on first use and never destroyed.
 */
#include "entry/EngineEventHooks.h"

EngineEventHooks& EngineEventHooks::it() {
    static EngineEventHooks* hooks = new EngineEventHooks();
    return *hooks;
}
