/*
 * Reduces the stored figures to a median, range and spread, all read through quantile, which sorts
 * its own copy on each call, and puts them into one line of text.
 */
#include "bench/Samples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

double Samples::quantile(double q) const {
    if (_values.empty()) {
        return 0.0;
    }
    std::vector<double> sorted = _values;
    std::sort(sorted.begin(), sorted.end());
    // With four values and q 0.25 the position is 0.75, so the result lies three quarters of the
    // way from the first to the second.
    const double position = std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(position));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * fraction;
}

double Samples::relativeSpread() const {
    const double middle = median();
    if (middle == 0.0) {
        return 0.0;
    }
    return (quantile(0.75) - quantile(0.25)) / 2.0 / std::fabs(middle);
}

std::string Samples::describe(const char* format) const {
    char value[64];
    const auto text = [&](double number) {
        std::snprintf(value, sizeof value, format, number);
        return std::string(value);
    };
    char spread[32];
    std::snprintf(spread, sizeof spread, "%.1f", relativeSpread() * 100.0);
    return text(median()) + " (" + text(min()) + " to " + text(max()) + ", ±" + spread + " %)";
}
