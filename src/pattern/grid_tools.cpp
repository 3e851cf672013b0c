// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/grid_tools.h"

#include <utility>

namespace {

bool isOn(const Pattern &pattern, int column, int row)
{
    if (column < 1 || column > Leds::ColumnCount || row < 1 || row > Leds::RowCount)
        return false; // beyond the board: what comes in is off
    return pattern[static_cast<std::size_t>(Leds::number(column, row) - 1)];
}

// The new pattern's LED at (column, row) is the old one's at the place
// that source(column, row) gives as {column, row}.
template<typename Source> Pattern rearranged(const Pattern &pattern, Source source)
{
    Pattern result{};
    for (int column = 1; column <= Leds::ColumnCount; ++column) {
        for (int row = 1; row <= Leds::RowCount; ++row) {
            const auto [fromColumn, fromRow] = source(column, row);
            result[static_cast<std::size_t>(Leds::number(column, row) - 1)] =
                isOn(pattern, fromColumn, fromRow);
        }
    }
    return result;
}

// The new pattern's LED at (column, row) is the old one's at
// (column + fromColumn, row + fromRow).
Pattern movedBy(const Pattern &pattern, int fromColumn, int fromRow)
{
    return rearranged(pattern, [=](int column, int row) {
        return std::pair{column + fromColumn, row + fromRow};
    });
}

Pattern filled(bool on)
{
    Pattern pattern{};
    pattern.fill(on);
    return pattern;
}

} // namespace

namespace GridTools {

Pattern inverted(const Pattern &pattern)
{
    Pattern result{};
    for (std::size_t i = 0; i < pattern.size(); ++i)
        result[i] = !pattern[i];
    return result;
}

Pattern shiftedLeft(const Pattern &pattern)
{
    return movedBy(pattern, +1, 0);
}
Pattern shiftedRight(const Pattern &pattern)
{
    return movedBy(pattern, -1, 0);
}
Pattern shiftedUp(const Pattern &pattern)
{
    return movedBy(pattern, 0, +1);
}
Pattern shiftedDown(const Pattern &pattern)
{
    return movedBy(pattern, 0, -1);
}

Pattern mirroredLeftRight(const Pattern &pattern)
{
    return rearranged(pattern, [](int column, int row) {
        return std::pair{Leds::ColumnCount + 1 - column, row};
    });
}

Pattern mirroredTopBottom(const Pattern &pattern)
{
    return rearranged(pattern, [](int column, int row) {
        return std::pair{column, Leds::RowCount + 1 - row};
    });
}

Pattern allOn(const Pattern &)
{
    return filled(true);
}
Pattern allOff(const Pattern &)
{
    return filled(false);
}

} // namespace GridTools
