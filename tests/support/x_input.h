// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// Runs xdotool on the display of the environment (the private Xvfb that
// on_private_display.py starts) and waits for it, keeping the calling
// thread's events flowing meanwhile, so that the window under test sees the
// input as it comes. False, with `error` saying why, when xdotool is
// missing, fails or does not return within 20 s.
bool runXdotool(const QStringList &arguments, QString *error = nullptr);
