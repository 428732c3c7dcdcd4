/*
 * Byte and float colour values with the conversions between them. Byte colours default to opaque
 * or plain white, and arithmetic on channels goes through multiplyBytes and unitToByte so that
 * results are rounded the same way.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace glanport {

// Channels and opacities are fractions of 255; their product is rounded to nearest, not truncated.
constexpr uint8_t multiplyBytes(uint8_t a, uint8_t b) {
    // Adding 127 before dividing does the rounding: 200 * 150 = 30000 gives 30127 / 255 = 118,
    // where plain division would give 117. The maximum, 255 * 255, gives 255, so the cast loses
    // nothing.
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u);
}

// A 0..1 fraction as the nearest byte; values outside the range are clamped.
inline uint8_t unitToByte(float unit) {
    // Clamping comes before the cast, which would otherwise wrap: 0.5 becomes 127.5 and rounds to
    // 128, while 2.0 becomes 255.
    return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t rr, uint8_t gg, uint8_t bb) : r(rr), g(gg), b(bb) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t rr, uint8_t gg, uint8_t bb, uint8_t aa) : r(rr), g(gg), b(bb), a(aa) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Color4F() = default;
    constexpr Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
};

}  // namespace glanport
