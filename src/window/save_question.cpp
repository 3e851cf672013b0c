// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/save_question.h"

#include <QMessageBox>
#include <QPushButton>

// Shows a modal message box, waits for the answer and translates the button that closed it into a
// SaveAnswer, with Cancel for everything but Save and Discard.
SaveAnswer askToSave(QWidget &parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Mustergenerator"), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &parent);
    // Only the label changes; the button keeps its standard identity, which is what the switch
    // below compares.
    box.button(QMessageBox::Save)->setText(QStringLiteral("Speichern"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Verwerfen"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}
