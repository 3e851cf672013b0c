// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture/led_cells.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The pixels one cell covers along one axis and the length it shares with
// each, in pixels.
struct Overlap
{
    int first = 0;
    std::vector<double> lengths;
};

// Cell `cell` spans [cell * size - margin, (cell + 1) * size - margin] in
// pixel coordinates, `margin` being how far the board reaches beyond the
// picture's first pixel (negative where the picture overflows the board).
Overlap overlapOf(int cell, double size, double margin, int pixels)
{
    const double start = cell * size - margin;
    const double end = (cell + 1) * size - margin;
    Overlap overlap;
    const double from = std::max(start, 0.0);
    const double to = std::min(end, static_cast<double>(pixels));
    if (from >= to)
        return overlap;
    overlap.first = static_cast<int>(std::floor(from));
    const int last = std::min(pixels - 1, static_cast<int>(std::ceil(to)) - 1);
    for (int pixel = overlap.first; pixel <= last; ++pixel) {
        const double length =
            std::min(to, pixel + 1.0) - std::max(from, static_cast<double>(pixel));
        overlap.lengths.push_back(std::max(length, 0.0));
    }
    return overlap;
}

} // namespace

CellValues cellValues(const BrightnessImage &picture, PictureFit fit)
{
    CellValues values{};
    if (picture.width <= 0 || picture.height <= 0)
        return values;

    // A cell's size in pixels. Fit and fill keep the aspect: the cells are
    // square, as large as the side that fits (or covers) needs.
    const double across = picture.width / static_cast<double>(Leds::ColumnCount);
    const double down = picture.height / static_cast<double>(Leds::RowCount);
    double cellWidth = across;
    double cellHeight = down;
    if (fit == PictureFit::Fit)
        cellWidth = cellHeight = std::max(across, down);
    else if (fit == PictureFit::Fill)
        cellWidth = cellHeight = std::min(across, down);
    const double marginX = (Leds::ColumnCount * cellWidth - picture.width) / 2;
    const double marginY = (Leds::RowCount * cellHeight - picture.height) / 2;
    const double cellArea = cellWidth * cellHeight;

    for (int column = 0; column < Leds::ColumnCount; ++column) {
        const Overlap xs = overlapOf(column, cellWidth, marginX, picture.width);
        for (int row = 0; row < Leds::RowCount; ++row) {
            const Overlap ys = overlapOf(row, cellHeight, marginY, picture.height);
            double sum = 0;
            for (std::size_t j = 0; j < ys.lengths.size(); ++j) {
                const int y = ys.first + static_cast<int>(j);
                double line = 0;
                for (std::size_t i = 0; i < xs.lengths.size(); ++i)
                    line += xs.lengths[i] * picture.at(xs.first + static_cast<int>(i), y);
                sum += ys.lengths[j] * line;
            }
            values[Leds::number(column + 1, row + 1) - 1] = sum / cellArea;
        }
    }
    return values;
}
