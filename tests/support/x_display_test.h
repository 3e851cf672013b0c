// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "commands/sequence_editor.h"
#include "window/form1.h"
#include "window/sequence_window.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>

// For tests that need real input on a real X display (a popup's grab, a
// drag): they run on the xcb platform of a private Xvfb, started by
// tests/support/on_private_display.py, and drive the mouse with xdotool.
// Skips the test where either is missing. A macro, since QSKIP must return
// from the test function itself.
#define SKIP_UNLESS_ON_PRIVATE_X_DISPLAY()                                                         \
    do {                                                                                           \
        if (QGuiApplication::platformName() != QLatin1String("xcb"))                               \
            QSKIP("needs the xcb platform (run through on_private_display.py)");                   \
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())                   \
            QSKIP("xdotool is not installed (Debian package xdotool)");                            \
    } while (false)

// The window "Ablauf" beside `form`, shown at `place` and active, so that
// real keys and clicks reach it; null when it did not become active.
inline SequenceWindow *activeSequenceWindow(Form1 &form, QPoint place)
{
    auto *editor = form.findChild<SequenceEditor *>();
    editor->showWindow();
    SequenceWindow *window = editor->existingWindow();
    window->move(place);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}
