// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/key_overview.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QStringList>

namespace {

QKeySequence ctrl(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | key);
}

} // namespace

QList<QKeySequence> redoKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    if (!keys.contains(ctrlY))
        keys << ctrlY;
    return keys;
}

QList<KeyOverviewLine> keyOverviewLines()
{
    return {
        {{}, QStringLiteral("Pfeiltasten"),
         QStringLiteral("Im LED-Feld von LED zu LED, wie die Platine steht")},
        {{}, QStringLiteral("Leertaste"), QStringLiteral("Schaltet die LED mit dem Fokus ein oder aus")},
        {{}, QStringLiteral("Eingabetaste"), QStringLiteral("Drückt die Schaltfläche mit dem Fokus")},
        {{}, QStringLiteral("Tab, Umschalt+Tab"), QStringLiteral("Zum nächsten, zum vorigen Element")},
        {{ctrl(Qt::Key_I)}, {}, QStringLiteral("Muster invertieren")},
        {{ctrl(Qt::Key_Left), ctrl(Qt::Key_Right)}, {},
         QStringLiteral("Muster eine Spalte nach links, nach rechts")},
        {{ctrl(Qt::Key_Up), ctrl(Qt::Key_Down)}, {},
         QStringLiteral("Muster eine Reihe nach oben, nach unten")},
        {QKeySequence::keyBindings(QKeySequence::Undo), {}, QStringLiteral("Rückgängig")},
        {redoKeys(), {}, QStringLiteral("Wiederherstellen")},
        {{}, QStringLiteral("Alt+Pfeil runter"),
         QStringLiteral("Im Feld der Schnittstelle: die Liste der Schnittstellen; "
                        "Eingabetaste übernimmt, Escape schließt")},
        {{ctrl(Qt::Key_L)}, {},
         QStringLiteral("Live an Controller senden: jede Änderung des LED-Felds geht an die "
                        "geöffnete Schnittstelle (ein, aus)")},
        {{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)}, {},
         QStringLiteral("Das Fenster „Ablauf“ öffnen (wo auch immer der Fokus steht)")},
        {{}, QStringLiteral("Im Fenster „Ablauf“"),
         QStringLiteral("Einfg Aufnehmen, Strg+R Ersetzen, Strg+D Duplizieren, Entf Löschen, "
                        "Strg+Pfeil links, rechts verschieben, Strg+T Text, F5 Abspielen, Anhalten, Strg+O "
                        "Öffnen, Strg+S Speichern, Strg+Z, Strg+Umschalt+Z, Strg+Y Rückgängig, "
                        "Wiederherstellen")},
        {{ctrl(Qt::Key_S)}, {}, QStringLiteral("Muster speichern")},
        {{ctrl(Qt::Key_O)}, {}, QStringLiteral("Muster laden")},
        {{ctrl(Qt::Key_Q)}, {},
         QStringLiteral("Fenster schließen (fragt, wenn das Muster nicht gespeichert ist)")},
        {{QKeySequence(Qt::Key_F1)}, {}, QStringLiteral("Diese Übersicht")},
    };
}

QString germanKeyText(const QKeySequence &keys)
{
    static const QList<std::pair<QString, QString>> names = {
        {QStringLiteral("Ctrl"), QStringLiteral("Strg")},
        {QStringLiteral("Shift"), QStringLiteral("Umschalt")},
        {QStringLiteral("Left"), QStringLiteral("Pfeil links")},
        {QStringLiteral("Right"), QStringLiteral("Pfeil rechts")},
        {QStringLiteral("Up"), QStringLiteral("Pfeil hoch")},
        {QStringLiteral("Down"), QStringLiteral("Pfeil runter")},
        {QStringLiteral("Backspace"), QStringLiteral("Rücktaste")},
        {QStringLiteral("Ins"), QStringLiteral("Einfg")},
        {QStringLiteral("Del"), QStringLiteral("Entf")},
    };
    QStringList parts = keys.toString(QKeySequence::PortableText).split(u'+');
    for (QString &part : parts) {
        for (const auto &[english, german] : names) {
            if (part == english)
                part = german;
        }
    }
    return parts.join(u'+');
}

QString keyOverviewText()
{
    QString rows;
    const QList<KeyOverviewLine> lines = keyOverviewLines();
    for (const KeyOverviewLine &line : lines) {
        QString keys = line.keyText;
        if (keys.isEmpty()) {
            QStringList names;
            for (const QKeySequence &sequence : line.keys)
                names << germanKeyText(sequence);
            keys = names.join(QStringLiteral(", "));
        }
        rows += QStringLiteral("<tr><td style=\"padding-right: 12px\"><b>%1</b></td><td>%2</td></tr>")
                    .arg(keys.toHtmlEscaped(), line.description.toHtmlEscaped());
    }
    return QStringLiteral("<p>Die Tasten des Programms:</p><table>") + rows
        + QStringLiteral("</table><p>Steht der Fokus in einem Textfeld, gehören ihm Strg+I, "
                         "Strg mit den Pfeiltasten, Rückgängig und Wiederherstellen.</p>");
}

void showKeyOverview(QWidget &window)
{
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                    keyOverviewText(), QMessageBox::Ok, &window);
    box.setObjectName(QStringLiteral("KeyOverview"));
    box.setTextFormat(Qt::RichText);
    box.exec();
}
