#pragma once

#include <string>
#include <vector>

// Repeated measurements of one figure, summarised by their median and spread, so a benchmark on a shared
// machine reports what a typical run takes and how much the runs disagree, not whichever run came last.
class Samples {
public:
    void add(double value) { _values.push_back(value); }
    bool empty() const { return _values.empty(); }
    size_t size() const { return _values.size(); }

    double median() const { return quantile(0.5); }
    double min() const { return quantile(0.0); }
    double max() const { return quantile(1.0); }
    // Linear interpolation between the two nearest sorted values; 0 for no samples.
    double quantile(double q) const;
    // Half the distance between the quartiles, relative to the median (0.05: the middle half of the runs
    // lies within about 5 % of the median).
    double relativeSpread() const;

    // "median (min to max, ±spread %)" with the given printf format for each value.
    std::string describe(const char* format) const;

private:
    std::vector<double> _values;
};
