/*
 * Reuses MoveBy's start and interpolation, replacing only the end point with a fixed position.
 */
#include "engine/actions/MoveTo.h"

#include "base/Log.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createInitialized<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    _position = position;
    // The zero delta has no effect, because endPosition is overridden to return the stored
    // position.
    return MoveBy::init(duration, Vec2::zero());
}

MoveTo* MoveTo::clone() const {
    return create(_duration, _position);
}

MoveTo* MoveTo::reverse() const {
    log(LogPriority::Warn, "Action", "MoveTo cannot be reversed; use MoveBy");
    return nullptr;
}

}  // namespace glanport
