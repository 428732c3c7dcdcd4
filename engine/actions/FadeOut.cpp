/*
 * Builds fades to opacity 0; the reverse fades to 255, whatever opacity the target had before this
 * one ran.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

FadeOut* FadeOut::create(float duration) {
    return createInitialized<FadeOut>(duration);
}

FadeOut* FadeOut::clone() const {
    return create(_duration);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

}  // namespace glanport
