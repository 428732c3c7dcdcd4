#pragma once

namespace glanport {

// Frame times are floats, so three frames of 0.1 s sum to a hair under 0.3 s. Sums that close count as the
// time reached, or timers and actions would end one frame late.
constexpr double kFrameTimeTolerance = 1e-6;

inline bool hasTimeReached(double elapsed, double threshold) {
    return elapsed + kFrameTimeTolerance >= threshold;
}

// A time (or time scale) that is negative or not a number is logged under `tag` and taken as 0, so that
// bad input can neither run time backwards nor poison every later sum.
float usableSeconds(float seconds, const char* tag, const char* what);

}  // namespace glanport
