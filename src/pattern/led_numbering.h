// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

// The board's LEDs are numbered 1 to 120, ten to a column, columns counted
// 1 to 12 from the left and rows 1 to 10 from the top: column 1 holds LEDs
// 1 (top) to 10 (bottom), column 12 holds LEDs 111 to 120.
namespace Leds {

constexpr int ColumnCount = 12;
constexpr int RowCount = 10;
constexpr int Count = ColumnCount * RowCount;

constexpr int columnOf(int led)
{
    return (led - 1) / RowCount + 1;
}
constexpr int rowOf(int led)
{
    return (led - 1) % RowCount + 1;
}
constexpr int number(int column, int row)
{
    return (column - 1) * RowCount + row;
}

} // namespace Leds

// The pattern: on or off for each LED; element n - 1 is LED n.
using Pattern = std::array<bool, Leds::Count>;
