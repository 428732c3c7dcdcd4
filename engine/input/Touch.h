#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace glanport {

// One finger from touch-down to lift-off. "InView" positions are frame pixels with y growing downwards,
// exactly as the host reported them; the plain positions are design points with y growing upwards,
// converted through the director's GL view on every read so that a design resolution set later still
// applies. Without a GL view, view and design coordinates are taken to be the same (no flip), which keeps
// the dispatcher usable in tests and tools that run without a window.
class Touch : public Ref {
public:
    static Touch* create(int id, float x, float y);
    Touch() = default;

    int getID() const { return _id; }

    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _previousPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }

    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    // Movement since the previous report, in design points.
    Vec2 getDelta() const;

    // The first call fixes the start position; each later call shifts current into previous.
    void setTouchInfo(int id, float x, float y);

private:
    static Vec2 viewToDesign(const Vec2& framePixel);

    int _id = 0;
    bool _startCaptured = false;
    Vec2 _startPoint;
    Vec2 _previousPoint;
    Vec2 _point;
};

}  // namespace glanport
