#pragma once

#include "engine/actions/FadeTo.h"

namespace glanport {

// Fades the target from its current opacity to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace glanport
