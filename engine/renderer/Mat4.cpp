/*
 * Builds and combines transforms for column vectors, so translation sits in the fourth column. The
 * builders start from the identity and overwrite only the cells they need.
 */
#include "engine/renderer/Mat4.h"

namespace glanport {

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r;
    r.at(0, 3) = x;
    r.at(1, 3) = y;
    r.at(2, 3) = z;
    return r;
}

Mat4 Mat4::scale(float x, float y, float z) {
    Mat4 r;
    r.at(0, 0) = x;
    r.at(1, 1) = y;
    r.at(2, 2) = z;
    return r;
}

// Opposite planes must differ, or the divisions are by zero. With left 0 and right 800, x is
// scaled by 0.0025 and shifted by -1, so 0 maps to -1 and 800 to 1.
Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Mat4 r;
    r.at(0, 0) = 2.0f / (right - left);
    r.at(1, 1) = 2.0f / (top - bottom);
    r.at(2, 2) = -2.0f / (farPlane - nearPlane);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Mat4 Mat4::fromAffine(const AffineTransform& t) {
    Mat4 r;
    r.at(0, 0) = t.a;
    r.at(1, 0) = t.b;
    r.at(0, 1) = t.c;
    r.at(1, 1) = t.d;
    r.at(0, 3) = t.tx;
    r.at(1, 3) = t.ty;
    return r;
}

Mat4 Mat4::operator*(const Mat4& other) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += at(row, k) * other.at(k, column);
            }
            r.at(row, column) = sum;
        }
    }
    return r;
}

Vec2 Mat4::transformPoint(const Vec2& p) const {
    const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 3);
    const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 3);
    const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 3);
    // For w = 1 the division would change nothing, and for w = 0 it is undefined, so both return x
    // and y undivided. With w = 2, (6, 4) becomes (3, 2).
    if (w == 0.0f || w == 1.0f) {
        return {x, y};
    }
    return {x / w, y / w};
}

}  // namespace glanport
