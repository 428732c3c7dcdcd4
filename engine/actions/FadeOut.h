#pragma once

#include "engine/actions/FadeTo.h"

namespace glanport {

// Fades the target from its current opacity to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace glanport
