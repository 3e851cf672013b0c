// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/system_message.h"

#include <QtGlobal>

QString systemMessageLine(const QString &systemMessage)
{
    // Without this check the label would stand alone with nothing after it.
    if (systemMessage.isEmpty())
        return QString();
    return QStringLiteral("Meldung des Systems: %1").arg(systemMessage);
}

QString outputFailedText(int error)
{
    // `error` is an errno value; for -1 Qt would take the current errno instead.
    return QStringLiteral("Die Ausgabe konnte nicht geschrieben werden: %1")
        .arg(qt_error_string(error));
}
