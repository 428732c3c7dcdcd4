#pragma once

#include "engine/actions/ScaleTo.h"

namespace glanport {

// Multiplies the target's scales by factors, relative to the scales it has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    // Null (logged) when a factor is 0, since nothing scales back from 0.
    ScaleBy* reverse() const override;

protected:
    float endScaleX(float startX) const override { return startX * _scaleX; }
    float endScaleY(float startY) const override { return startY * _scaleY; }
};

}  // namespace glanport
