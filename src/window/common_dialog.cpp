// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/common_dialog.h"

#include "files/file_failure_text.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

CommonDialog::CommonDialog(QWidget *owner)
    : QObject(owner)
    , m_owner(owner)
{}

QString CommonDialog::showSave(const QString &commandTitle, const NameCompletion &completeName)
{
    const QString chosen = show(true);
    if (chosen.isEmpty())
        return QString();
    const QString path = completeName ? completeName(chosen) : chosen;
    if (!mayReplace(path, commandTitle))
        return QString();
    return path;
}

QString CommonDialog::showSaveWithoutQuestion()
{
    return show(true);
}

QString CommonDialog::showOpen()
{
    return show(false);
}

QString CommonDialog::show(bool forSaving)
{
    QFileDialog dialog(m_owner);
    dialog.setObjectName(QLatin1String(DialogObjectName));
    // Qt's own dialog looks and behaves the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog would ask about the name as typed, but "muster.txt" is
    // saved as "muster.txt.LED": showSave asks about the completed name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!m_filter.isEmpty())
        dialog.setNameFilter(m_filter);
    if (!m_initialDirectory.isEmpty())
        dialog.setDirectory(m_initialDirectory);
    if (!m_title.isEmpty())
        dialog.setWindowTitle(m_title);
    if (!m_nameLabel.isEmpty())
        dialog.setLabelText(QFileDialog::FileName, m_nameLabel);

    // The folder stays as set: the pattern file commands open every dialog
    // in the pattern folder, wherever the user chose a file before.
    const int answer = dialog.exec();
    m_selectedFilter = dialog.selectedNameFilter();
    if (answer != QDialog::Accepted)
        return QString();
    // The dialog reads a '"' in the typed name as quoting several names,
    // and would save elsewhere under a part of it: a save takes the name as
    // typed, in the folder shown.
    const auto *nameBox = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (forSaving && nameBox && nameBox->text().contains(QLatin1Char('"')))
        return dialog.directory().absoluteFilePath(nameBox->text());
    return dialog.selectedFiles().value(0);
}

// Only an existing regular file (or a link to one) is asked about: the save
// refuses folders, devices and pipes with a message of its own.
bool CommonDialog::mayReplace(const QString &path, const QString &title) const
{
    if (!QFileInfo(path).isFile())
        return true;
    const QString question =
        QStringLiteral("Die Datei\n%1\ngibt es schon.\n\nSoll sie ersetzt werden?")
            .arg(FileFailureText::shownName(path));
    return QMessageBox::question(m_owner, title, question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
           == QMessageBox::Yes;
}
