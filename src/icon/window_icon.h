// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QList>

// The program's icon for its window, at the sizes window managers ask for.
// Built from pixels rendered from the SVG icon when the program is built:
// an icon from raw pixels needs neither the SVG icon engine nor the image
// format plugins, which cost more at start than the rest of the window.
QIcon windowIcon();

// The edge lengths in pixels at which windowIcon() holds the icon.
QList<int> windowIconSizes();
