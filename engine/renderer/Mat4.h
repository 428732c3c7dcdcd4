#pragma once

#include <array>

#include "engine/base/AffineTransform.h"
#include "engine/base/Vec2.h"

namespace glanport {

// 4x4 matrix in column-major order, the layout glUniformMatrix4fv expects: m[column * 4 + row].
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 translation(float x, float y, float z);
    static Mat4 scale(float x, float y, float z);
    // Maps the box [left, right] x [bottom, top] x [-near, -far] onto clip space, as glOrtho does.
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane);
    // The 2D affine map lifted to 3D: z passes through unchanged.
    static Mat4 fromAffine(const AffineTransform& t);

    float at(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
    float& at(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }

    // (this * other)(p) = this(other(p)): other is applied first.
    Mat4 operator*(const Mat4& other) const;
    bool operator==(const Mat4& other) const { return m == other.m; }
    bool operator!=(const Mat4& other) const { return !(*this == other); }

    // A point in the z = 0 plane, after the perspective divide.
    Vec2 transformPoint(const Vec2& p) const;
};

}  // namespace glanport
