/*
 * Pops the director's scene on the first request only; the process-wide flag then stays set until
 * reset clears it.
 */
#include "Classes/menu/AppExit.h"

#include "engine/scene/Director.h"

namespace {
bool g_requested = false;
}

bool AppExit::leaveOnce() {
    if (g_requested) {
        return false;
    }
    g_requested = true;
    glanport::Director::getInstance()->popScene();
    return true;
}

bool AppExit::isRequested() {
    return g_requested;
}

void AppExit::reset() {
    g_requested = false;
}
