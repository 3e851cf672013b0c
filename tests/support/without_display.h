// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcessEnvironment>

// The variables through which a run of the built program would reach a
// window system, each unset: the changes to the environment for a
// ChildProgram (where a null value unsets a variable).
inline QMap<QByteArray, QByteArray> noDisplayChanges()
{
    return {{"DISPLAY", QByteArray()},
            {"WAYLAND_DISPLAY", QByteArray()},
            {"QT_QPA_PLATFORM", QByteArray()}};
}

// The test's environment without them, for a QProcess.
inline QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QByteArray &name : noDisplayChanges().keys())
        environment.remove(QString::fromLatin1(name));
    return environment;
}
