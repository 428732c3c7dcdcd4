/*
 * Builds scalings by a factor per axis, where the one-factor form uses it for both. ScaleTo stores
 * the factors in its scale fields and does the animating.
 */
#include "engine/actions/ScaleBy.h"

#include "base/Log.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createInitialized<ScaleBy>(duration, factorX, factorY);
}

ScaleBy* ScaleBy::clone() const {
    return create(_duration, _scaleX, _scaleY);
}

ScaleBy* ScaleBy::reverse() const {
    if (_scaleX == 0.0f || _scaleY == 0.0f) {
        log(LogPriority::Warn, "Action", "ScaleBy with a factor of 0 cannot be reversed");
        return nullptr;
    }
    // Factors 2 and 4 reverse to 0.5 and 0.25.
    return create(_duration, 1.0f / _scaleX, 1.0f / _scaleY);
}

}  // namespace glanport
