/*
 * Float pair with component-wise arithmetic, length and distance. The value-returning operators,
 * apart from the compound assignments, work in constant expressions; length() and distance() need
 * std::sqrt at run time.
 */
#pragma once

#include <cmath>

namespace glanport {

// A point or a vector in 2D; also used for anchor points (0..1 in each axis).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison; use fuzzyEquals() for computed coordinates that may carry rounding errors.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // Tests each axis separately and includes the limit: with variance 1, (0, 0) and (1, 1) match
    // although they are about 1.41 apart.
    bool fuzzyEquals(const Vec2& o, float variance) const {
        return std::fabs(x - o.x) <= variance && std::fabs(y - o.y) <= variance;
    }

    static constexpr Vec2 zero() { return {0.0f, 0.0f}; }
};

}  // namespace glanport
