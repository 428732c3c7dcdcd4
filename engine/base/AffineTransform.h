#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace glanport {

// 2D affine map:  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this applied after other: (this ∘ other)(p) = this(other(p)).
    AffineTransform after(const AffineTransform& other) const;
    AffineTransform inverted() const;
    AffineTransform translated(float x, float y) const;
    AffineTransform scaled(float sx, float sy) const;
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

}  // namespace glanport
