/*
 * Creates cells and, on reset, restores the index they were born with.
 */
#include "framework/ZelkTableViewCell.h"

#include "engine/scene/NodeCreate.h"

ZelkTableViewCell* ZelkTableViewCell::create() {
    return glanport::createInitialized<ZelkTableViewCell>();
}

void ZelkTableViewCell::reset() {
    _idx = kInvalidIndex;
}
