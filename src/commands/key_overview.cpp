// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/key_overview.h"

#include <QAction>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStringList>

// Ctrl+Y goes last, so a standard key of the platform stays first where there is one.
QList<QKeySequence> redoKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    if (!keys.contains(ctrlY))
        keys << ctrlY;
    return keys;
}

namespace {

// The lines of keys that belong to no action of the window.
QList<KeyOverviewLine> gridAndFocusLines()
{
    return {
        {{},
         QStringLiteral("Pfeiltasten"),
         QStringLiteral("Im LED-Feld von LED zu LED, wie die Platine steht")},
        {{},
         QStringLiteral("Leertaste"),
         QStringLiteral("Schaltet die LED mit dem Fokus ein oder aus")},
        {{},
         QStringLiteral("Eingabetaste"),
         QStringLiteral("Drückt die Schaltfläche mit dem Fokus")},
        {{},
         QStringLiteral("Tab, Umschalt+Tab"),
         QStringLiteral("Zum nächsten, zum vorigen Element")},
    };
}

// Written out by hand: these texts do not follow the shortcuts, so a key changed in the window
// "Ablauf" has to be changed here as well.
QList<KeyOverviewLine> otherWindowLines()
{
    return {
        {{},
         QStringLiteral("Alt+Pfeil runter"),
         QStringLiteral("Im Feld der Schnittstelle: die Liste der Schnittstellen; "
                        "Eingabetaste übernimmt, Escape schließt")},
        {{},
         QStringLiteral("Im Fenster „Ablauf“"),
         QStringLiteral("Einfg Aufnehmen, Strg+R Ersetzen, Strg+D Duplizieren, Entf Löschen, "
                        "Strg+Pfeil links, rechts verschieben, Strg+T Text, Strg+B Bild, F5 "
                        "Abspielen, Anhalten, Strg+O "
                        "Öffnen, Strg+S Speichern, Strg+Z, Strg+Umschalt+Z, Strg+Y Rückgängig, "
                        "Wiederherstellen")},
    };
}

} // namespace

QList<KeyOverviewLine> keyOverviewLines(const QWidget &window)
{
    QList<KeyOverviewLine> lines = gridAndFocusLines();
    // Keys already given to a line. When two actions share a key, the one added first shows it.
    QList<QKeySequence> named;
    const QList<QAction *> actions = window.actions();
    for (const QAction *action : actions) {
        KeyOverviewLine line;
        for (const QKeySequence &keys : action->shortcuts()) {
            if (isOrdinaryKey(keys) && !named.contains(keys)) {
                line.keys << keys;
                named << keys;
            }
        }
        // Drops actions without a shortcut, and those whose keys were all named before or are
        // special keys.
        if (line.keys.isEmpty())
            continue;
        // Qt makes the tool tip from the action's text when none was set.
        line.description = action->toolTip();
        lines << line;
    }
    return lines + otherWindowLines();
}

bool isOrdinaryKey(const QKeySequence &keys)
{
    // An empty sequence yields key 0, which would pass both bounds below and count as ordinary.
    if (keys.isEmpty())
        return false;
    // Only the first key press is looked at, and without its modifiers: Ctrl+Z is judged as Z and
    // passes, Shift+F14 as F14 and does not.
    const Qt::Key key = keys[0].key();
    // Past F12, and from Qt's Back key on, are the keys of special keyboards.
    return !(key >= Qt::Key_F13 && key <= Qt::Key_F35) && key < Qt::Key_Back;
}

// The portable text is English whatever the system's language, so the table matches everywhere.
// "Ctrl+Shift+Z" is split into three parts and becomes "Strg+Umschalt+Z"; a part not in the table,
// like "Z", stays. "Ctrl++" gives two empty parts, and joining them restores the plus key:
// "Strg++".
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
        // The search goes on after a match, so no German name may equal an English one further
        // down, or it would be replaced again.
        for (const auto &[english, german] : names) {
            if (part == english)
                part = german;
        }
    }
    return parts.join(u'+');
}

QString keyOverviewText(const QWidget &window)
{
    QString rows;
    const QList<KeyOverviewLine> lines = keyOverviewLines(window);
    for (const KeyOverviewLine &line : lines) {
        // A text written by hand wins; only lines without one are made from their shortcuts.
        QString keys = line.keyText;
        if (keys.isEmpty()) {
            QStringList names;
            for (const QKeySequence &sequence : line.keys)
                names << germanKeyText(sequence);
            keys = names.join(QStringLiteral(", "));
        }
        // Both values are escaped since the box reads the text as HTML. Passing them in one arg()
        // call keeps a "%2" inside the keys from being taken for the second place.
        rows +=
            QStringLiteral("<tr><td style=\"padding-right: 12px\"><b>%1</b></td><td>%2</td></tr>")
                .arg(keys.toHtmlEscaped(), line.description.toHtmlEscaped());
    }
    return QStringLiteral("<p>Die Tasten des Programms:</p><table>") + rows
           + QStringLiteral("</table><p>Steht der Fokus in einem Textfeld, gehören ihm Strg+I, "
                            "Strg mit den Pfeiltasten, Rückgängig und Wiederherstellen.</p>");
}

void showKeyOverview(QWidget &window)
{
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                    keyOverviewText(window), QMessageBox::Ok, &window);
    box.setObjectName(QStringLiteral("KeyOverview"));
    // Set explicitly, so that the table does not depend on Qt's guess whether the text is rich.
    box.setTextFormat(Qt::RichText);
    // Blocks until the box is closed, which is why it can live on the stack.
    box.exec();
}
