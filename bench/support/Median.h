// The median of a set of timings or ratios (the mean of the middle two for an even count).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace benchsupport {

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace benchsupport
