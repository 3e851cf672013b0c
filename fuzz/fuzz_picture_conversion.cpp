// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Pictures into lit LEDs, on arbitrary pictures: the first bytes choose the
// size (1 to 64 pixels each way), the fit, the threshold and the switches;
// the rest are the pixels' red, green, blue and alpha (zeros where the
// input runs out).
//
// Every LED's value lies within 0 to 255; under "Strecken" and "Einpassen"
// the whole picture lies on the board, so the cells' values add up to the
// picture's brightness; an automatic threshold lies between the lowest and
// the highest value; inverting gives exactly the other LEDs.

#include "picture/brightness_image.h"
#include "picture/led_cells.h"
#include "picture/lit_leds.h"

#include "fuzz_check.h"

#include <QImage>

#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

std::uint8_t byteAt(const std::uint8_t *data, std::size_t size, std::size_t index)
{
    return index < size ? data[index] : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const int width = byteAt(data, size, 0) % 64 + 1;
    const int height = byteAt(data, size, 1) % 64 + 1;
    const auto fit = static_cast<PictureFit>(byteAt(data, size, 2) % 3);
    const std::uint8_t switches = byteAt(data, size, 3);
    LightingChoice choice;
    if (switches & 1)
        choice.threshold = byteAt(data, size, 4);
    choice.dither = (switches & 2) != 0;

    QImage picture(width, height, QImage::Format_ARGB32);
    std::size_t next = 5;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, next += 4) {
            picture.setPixel(x, y,
                             qRgba(byteAt(data, size, next), byteAt(data, size, next + 1),
                                   byteAt(data, size, next + 2), byteAt(data, size, next + 3)));
        }
    }

    const BrightnessImage brightness = brightnessOf(picture);
    const CellValues values = cellValues(brightness, fit);
    for (double v : values)
        FUZZ_CHECK(v >= -1e-9 && v <= 255 + 1e-9);

    if (fit != PictureFit::Fill) {
        // A cell's value is its mean, so value times cell area, added up,
        // is the brightness of every pixel on the board, here all of them.
        const double across = width / 12.0, down = height / 10.0;
        const double cellArea =
            fit == PictureFit::Stretch ? across * down : std::pow(std::max(across, down), 2);
        const double onBoard = std::accumulate(values.begin(), values.end(), 0.0) * cellArea;
        const double inPicture =
            std::accumulate(brightness.values.begin(), brightness.values.end(), 0.0);
        FUZZ_CHECK(std::abs(onBoard - inPicture) <= 1e-6 * (inPicture + 1));
    }

    const std::optional<int> automatic = automaticThreshold(values);
    if (automatic) {
        const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
        FUZZ_CHECK(*automatic >= std::floor(*lowest) && *automatic < *highest);
    }

    const Pattern lit = litLeds(values, choice);
    LightingChoice inverted = choice;
    inverted.invert = true;
    const Pattern other = litLeds(values, inverted);
    for (int i = 0; i < Leds::Count; ++i)
        FUZZ_CHECK(lit[i] != other[i]);
    if (choice.threshold == 255 && !choice.dither)
        FUZZ_CHECK(std::none_of(lit.begin(), lit.end(), [](bool on) { return on; }));
    return 0;
}
