/*
 * Implements the parts of the 2D affine map that need more than a line: bounding boxes,
 * composition and inversion. Translating and scaling build a simple map and hand it to after().
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>

namespace glanport {

// All four corners are needed, since rotation or a negative scale can make any of them the extreme
// one.
Rect AffineTransform::apply(const Rect& r) const {
    Vec2 p1 = apply(Vec2(r.getMinX(), r.getMinY()));
    Vec2 p2 = apply(Vec2(r.getMaxX(), r.getMinY()));
    Vec2 p3 = apply(Vec2(r.getMinX(), r.getMaxY()));
    Vec2 p4 = apply(Vec2(r.getMaxX(), r.getMaxY()));
    float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::after(const AffineTransform& o) const {
    AffineTransform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A zero determinant has no inverse, so the identity is returned and callers get no error.
    if (det == 0.0f) {
        return identity();
    }
    float inv = 1.0f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

AffineTransform AffineTransform::translated(float x, float y) const {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    // The offset is applied first, in local units: on a map that scales by 2, translated(3, 0)
    // sends the origin to (6, 0).
    return after(t);
}

AffineTransform AffineTransform::scaled(float sx, float sy) const {
    AffineTransform s;
    s.a = sx;
    s.d = sy;
    return after(s);
}

}  // namespace glanport
