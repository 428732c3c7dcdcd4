/*
 * A width and height pair of floats that starts at zero and can be scaled and compared in constant
 * expressions.
 */
#pragma once

namespace glanport {

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    // Compares exactly, so sizes that differ only by rounding are unequal.
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }

    static constexpr Size zero() { return {0.0f, 0.0f}; }
};

}  // namespace glanport
