// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <sys/types.h>

// An Xvfb server of the test's own, on a display number the server picks
// itself (-displayfd), so that test runs side by side never share one. Tests
// that need a real popup, a real grab or real X input start the program's
// widgets on it through the xcb platform.
class PrivateXDisplay
{
public:
    PrivateXDisplay() = default;
    ~PrivateXDisplay();
    PrivateXDisplay(const PrivateXDisplay &) = delete;
    PrivateXDisplay &operator=(const PrivateXDisplay &) = delete;

    // Starts the server and waits until it takes clients. False, with
    // whyNot() saying why, where Xvfb is missing or does not come up.
    bool start();
    QString name() const { return m_name; } // ":7"
    QString whyNot() const { return m_whyNot; }

private:
    pid_t m_server = -1;
    QString m_name;
    QString m_whyNot;
};

// Runs xdotool against `display` and waits for it, keeping the calling
// thread's events flowing meanwhile, so that the window under test sees the
// input as it comes. False when xdotool is missing, fails or hangs.
bool runXdotool(const QString &display, const QStringList &arguments, QString *error = nullptr);
