// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>

// The window's fixed layout, in twips as the board's documentation gives it
// (1/1440 inch; 15 twips make one pixel at 96 dots per inch).
namespace Form1Layout {

constexpr int TwipsPerPixel = 15;

struct Twips
{
    int left;
    int top;
    int width;
    int height;

    QRect toPixels() const
    {
        return QRect(left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel,
                     height / TwipsPerPixel);
    }
};

constexpr int ClientWidth = 9345;
constexpr int ClientHeight = 7095;

constexpr Twips Check121{120, 6360, 2655, 615};
constexpr Twips Text3{600, 840, 2295, 3375};
constexpr Twips Text2{5760, 6600, 2295, 285};
constexpr Twips Command7{4320, 6360, 1215, 615};
constexpr Twips Command6{3000, 6360, 1215, 615};
constexpr Twips Command5{6120, 5640, 1215, 615};
constexpr Twips Command4{4320, 5640, 1215, 615};
constexpr Twips Text1{5520, 5760, 615, 375};
constexpr Twips Command3{7440, 5640, 1215, 615};
constexpr Twips Command2{120, 5640, 2655, 495};
constexpr Twips Command1{3000, 5640, 1215, 615};
constexpr Twips List1{120, 480, 2655, 4935};
constexpr Twips Label3{1200, 120, 6495, 255};
constexpr Twips Label2{5760, 6360, 2295, 255};
constexpr Twips Label1{4320, 5280, 2175, 255};

// LED toggles: column c and row r (from 1) stand at
// left = 3000 + 480 (c - 1), top = 480 + 480 (r - 1), 375 twips square.
constexpr int LedGridLeft = 3000;
constexpr int LedGridTop = 480;
constexpr int LedPitch = 480;
constexpr int LedSize = 375;

constexpr Twips ledToggle(int column, int row)
{
    return Twips{LedGridLeft + LedPitch * (column - 1), LedGridTop + LedPitch * (row - 1), LedSize,
                 LedSize};
}

} // namespace Form1Layout
