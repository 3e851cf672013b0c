// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rescue/rescue_offer.h"

namespace RescueOffer {

// Supplies the fixed German wording for the offer at the start, and puts the copy's time into the
// question as a local date and a time to the minute.
QString title()
{
    return QStringLiteral("Mustergenerator");
}

QString restoreButton()
{
    return QStringLiteral("Wiederherstellen");
}

QString discardButton()
{
    return QStringLiteral("Verwerfen");
}

QString question(const QDateTime &written)
{
    // Copies carry UTC: 21:59 UTC on 25 December reads 22:59 in Germany.
    const QDateTime local = written.toLocalTime();
    return QStringLiteral(
               "Beim letzten Mal wurde das Programm beendet, bevor alles gespeichert war. "
               "Soll der Stand vom %1, %2 Uhr wiederhergestellt werden?")
        .arg(local.toString(QStringLiteral("dd.MM.yyyy")), local.toString(QStringLiteral("hh:mm")));
}

} // namespace RescueOffer
