// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the program sets up once its QApplication exists and before it
// builds its window: its names and Qt's own texts in German. The window's
// font substitutes need no call here: they are registered as the
// application object starts, in every program that has the window.
void prepareProgram();
