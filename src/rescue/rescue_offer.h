// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>

// The words of the question at the start that offers an emergency copy.
// The dialog itself belongs to the window's side; "Wiederherstellen" is
// its default button (and is also redo's word: find the buttons by role).
namespace RescueOffer {

QString title();         // "Mustergenerator"
QString restoreButton(); // "Wiederherstellen"
QString discardButton(); // "Verwerfen"

// "Beim letzten Mal wurde das Programm beendet, bevor alles gespeichert
// war. Soll der Stand vom 25.12.2026, 21:59 Uhr wiederhergestellt werden?",
// with the time the copy was last written, in local time.
QString question(const QDateTime &written);

} // namespace RescueOffer
