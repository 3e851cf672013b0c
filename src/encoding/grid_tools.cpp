/*
 * Computes changed copies of a whole LED pattern: inverted, shifted, mirrored or filled. The
 * argument stays as it was, so no LED is read after it was overwritten. For a shift or a mirror,
 * each LED of the result asks isOn() for the old LED it takes its state from, with columns and
 * rows counted from 1.
 */
#include "grid_tools.h"

namespace {

// The range check must come before Leds::number(): a shift asks for places beyond the edge, which
// have no index in the pattern.
bool isOn(const Pattern &pattern, int column, int row)
{
    if (column < 1 || column > Leds::ColumnCount || row < 1 || row > Leds::RowCount)
        return false; // beyond the board: what comes in is off
    return pattern[static_cast<std::size_t>(Leds::number(column, row) - 1)];
}

// The new pattern's LED at (column, row) is the old one's at
// (column + fromColumn, row + fromRow).
Pattern movedBy(const Pattern &pattern, int fromColumn, int fromRow)
{
    Pattern moved{};
    for (int column = 1; column <= Leds::ColumnCount; ++column) {
        for (int row = 1; row <= Leds::RowCount; ++row)
            moved[static_cast<std::size_t>(Leds::number(column, row) - 1)] =
                isOn(pattern, column + fromColumn, row + fromRow);
    }
    return moved;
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

// Left reads from the right: column 1 takes column 2, and column 12 asks for column 13 and goes
// dark. Nothing wraps round.
Pattern shiftedLeft(const Pattern &pattern) { return movedBy(pattern, +1, 0); }
Pattern shiftedRight(const Pattern &pattern) { return movedBy(pattern, -1, 0); }
Pattern shiftedUp(const Pattern &pattern) { return movedBy(pattern, 0, +1); }
Pattern shiftedDown(const Pattern &pattern) { return movedBy(pattern, 0, -1); }

// Column 1 takes column 12 + 1 - 1 = 12, column 12 takes column 1.
Pattern mirroredLeftRight(const Pattern &pattern)
{
    Pattern result{};
    for (int column = 1; column <= Leds::ColumnCount; ++column) {
        for (int row = 1; row <= Leds::RowCount; ++row)
            result[static_cast<std::size_t>(Leds::number(column, row) - 1)] =
                isOn(pattern, Leds::ColumnCount + 1 - column, row);
    }
    return result;
}

Pattern mirroredTopBottom(const Pattern &pattern)
{
    Pattern result{};
    for (int column = 1; column <= Leds::ColumnCount; ++column) {
        for (int row = 1; row <= Leds::RowCount; ++row)
            result[static_cast<std::size_t>(Leds::number(column, row) - 1)] =
                isOn(pattern, column, Leds::RowCount + 1 - row);
    }
    return result;
}

// The argument is ignored; it gives both the signature of the other tools.
Pattern allOn(const Pattern &) { return filled(true); }
Pattern allOff(const Pattern &) { return filled(false); }

} // namespace GridTools
