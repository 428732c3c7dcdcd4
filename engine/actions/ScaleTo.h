#pragma once

#include "engine/actions/ActionInterval.h"

namespace glanport {

// Scales the target to absolute horizontal and vertical scales.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    // An absolute scale has no way back: logged, null.
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    // Interpolated so that time 1 lands on the end scales exactly.
    void update(float time) override;

protected:
    // The scales the action ends on, given those the target had at the start.
    virtual float endScaleX(float startX) const;
    virtual float endScaleY(float startY) const;

    float _scaleX = 1.0f;
    float _scaleY = 1.0f;

private:
    float _startX = 1.0f;
    float _startY = 1.0f;
    float _endX = 1.0f;
    float _endY = 1.0f;
};

}  // namespace glanport
