// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture/lit_leds.h"

#include <algorithm>

namespace {

// The area mean of a cell that does not line up with the pixels is a sum of
// fractions and may lie a rounding step off its true value: a grey of 128
// may come out as 127.99999999999997. Differences this small are no
// difference in the picture (a whole brightness step over a cell of 400 x
// 400 pixels is 0.000006), so values this close count as equal.
constexpr double RoundingSlack = 1e-9;

bool above(double value, double threshold)
{
    return value > threshold + RoundingSlack;
}

} // namespace

std::optional<int> automaticThreshold(const CellValues &values)
{
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    if (!above(*highest, *lowest))
        return std::nullopt;

    int best = 0;
    double bestVariance = -1;
    for (int t = 0; t <= 255; ++t) {
        double darkCount = 0, darkSum = 0, litCount = 0, litSum = 0;
        for (double v : values) {
            if (!above(v, t)) {
                ++darkCount;
                darkSum += v;
            } else {
                ++litCount;
                litSum += v;
            }
        }
        double variance = 0;
        if (darkCount > 0 && litCount > 0) {
            const double difference = darkSum / darkCount - litSum / litCount;
            variance = darkCount * litCount * difference * difference;
        }
        // Strictly greater: on ties the smaller t stays.
        if (variance > bestVariance) {
            bestVariance = variance;
            best = t;
        }
    }
    // No whole t between the values (all within one step, say 100.2 to
    // 100.7): nothing to tell apart, as when all are equal.
    if (bestVariance <= 0)
        return std::nullopt;
    return best;
}

namespace {

// Whether a value is lit under the threshold chosen, or under the rule for
// a picture with nothing to tell apart.
struct LitTest
{
    std::optional<int> threshold;
    bool operator()(double v) const { return threshold ? above(v, *threshold) : !above(128, v); }
};

} // namespace

Pattern litLeds(const CellValues &values, const LightingChoice &choice)
{
    const LitTest lit{choice.threshold ? choice.threshold : automaticThreshold(values)};
    Pattern pattern{};
    if (!choice.dither) {
        for (int i = 0; i < Leds::Count; ++i)
            pattern[i] = lit(values[i]);
    } else {
        // Row by row from the top, left to right within a row; each LED's
        // error (its value less what it shows, 255 or 0) goes 7/16 to the
        // right, 3/16 down left, 5/16 down and 1/16 down right.
        double spread[Leds::RowCount + 1][Leds::ColumnCount + 2] = {};
        for (int row = 1; row <= Leds::RowCount; ++row) {
            for (int column = 1; column <= Leds::ColumnCount; ++column) {
                const int led = Leds::number(column, row);
                const double value = values[led - 1] + spread[row - 1][column];
                const bool on = lit(value);
                pattern[led - 1] = on;
                const double error = value - (on ? 255.0 : 0.0);
                spread[row - 1][column + 1] += error * 7 / 16;
                spread[row][column - 1] += error * 3 / 16;
                spread[row][column] += error * 5 / 16;
                spread[row][column + 1] += error * 1 / 16;
            }
        }
    }
    if (choice.invert) {
        for (bool &on : pattern)
            on = !on;
    }
    return pattern;
}
