// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// Figures of repeated runs, for the benchmarks' reports.

// The value below which `share` (0 to 1) of the runs lie, the nearest run.
inline double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const auto at =
        std::min(values.size() - 1, std::size_t(share * double(values.size() - 1) + 0.5));
    return values[at];
}

// The middle run, or the mean of the two middle ones.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
