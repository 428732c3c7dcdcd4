/*
 * Builds fades to opacity 255; the reverse is a fade to 0 of equal duration, not to the earlier
 * opacity.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

FadeIn* FadeIn::create(float duration) {
    return createInitialized<FadeIn>(duration);
}

FadeIn* FadeIn::clone() const {
    return create(_duration);
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}

}  // namespace glanport
