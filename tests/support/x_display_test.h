// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>

// For tests that need real input on a real X display (a popup's grab, a
// drag): they run on the xcb platform of a private Xvfb, started by
// tests/support/on_private_display.py, and drive the mouse with xdotool.
// Skips the test where either is missing. A macro, since QSKIP must return
// from the test function itself.
#define SKIP_UNLESS_ON_PRIVATE_X_DISPLAY()                                                     \
    do {                                                                                       \
        if (QGuiApplication::platformName() != QLatin1String("xcb"))                           \
            QSKIP("needs the xcb platform (run through on_private_display.py)");               \
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())               \
            QSKIP("xdotool is not installed (Debian package xdotool)");                        \
    } while (false)
