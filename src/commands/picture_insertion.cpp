// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/picture_insertion.h"

#include "commands/picture_reading.h"
#include "editor/sequence_document.h"
#include "files/file_failure_text.h"
#include "files/pattern_folder.h"
#include "sequence/frame_limit.h"
#include "window/common_dialog.h"
#include "window/sequence_window.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QStringList>

PictureInsertion::PictureInsertion(QObject *parent)
    : QObject(parent)
{}

QString PictureInsertion::dialogFilter()
{
    QStringList patterns;
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    // A format "png" becomes "*.png"; the patterns are joined with spaces into one filter entry.
    for (const QByteArray &format : formats)
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    patterns.removeDuplicates();
    return QStringLiteral("Bilder (%1);;Alle Dateien (*)").arg(patterns.join(u' '));
}

bool PictureInsertion::busy()
{
    // The dialog deletes itself on closing, which sets this QPointer to null, so nothing has to
    // reset it.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return true;
    }
    return m_reading;
}

void PictureInsertion::choose(SequenceWindow &window)
{
    // insertFrom() checks again; checking here keeps the file dialog from opening for a picture
    // that would be turned away.
    if (busy())
        return;
    CommonDialog &dialog = *window.dialog();
    dialog.setFilter(dialogFilter());
    dialog.setInitialDirectory(m_folder.isEmpty() ? PatternFolder::current() : m_folder);
    dialog.setTexts(QString(), QString());
    const QString chosen = dialog.showOpen();
    if (chosen.isEmpty())
        return;
    // Remembered before the reading, so a picture that is then refused or cancelled still moves
    // the starting folder.
    m_folder = QFileInfo(chosen).absolutePath();
    insertFrom(window, QFile::encodeName(chosen));
}

void PictureInsertion::insertFrom(SequenceWindow &window, const QByteArray &nativeName)
{
    if (busy())
        return;

    // readFile() runs an event loop while it waits, so another drop or command can arrive here;
    // the flag makes busy() turn it away.
    m_reading = true;
    // Becomes null if the window is destroyed during the reading. It must be tested before
    // `window` is used, since that reference would then dangle.
    QPointer<SequenceWindow> shown(&window);
    PictureFrames::Reading reading = PictureReading::readFile(
        &window, nativeName, m_settings.stillTimeMs, window.document()->frameCount());
    // Cleared ahead of every return below; left set, it would block all later pictures.
    m_reading = false;
    // The window may have gone, or been closed, while the picture was read
    // (the program ending): the picture is then dropped.
    if (!shown || !window.isVisible())
        return;
    switch (reading.outcome) {
    case PictureFrames::Reading::Outcome::Cancelled:
        return;
    case PictureFrames::Reading::Outcome::Refused:
        QMessageBox::warning(&window, refusalTitle(),
                             FrameLimit::withSequenceUnchanged(reading.refusal));
        return;
    case PictureFrames::Reading::Outcome::Read:
        break;
    }

    auto *dialog = new PictureDialog(std::move(reading), FileFailureText::shownName(nativeName),
                                     m_settings, &window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    // open() returns at once, so the insertion happens in this handler. Settings are kept only on
    // acceptance, and the selected rows are those at that moment, not when the dialog opened.
    connect(dialog, &QDialog::accepted, this, [this, shown, dialog] {
        m_settings = dialog->settings();
        if (shown) {
            shown->document()->insertFrames(shown->selectedRows(), dialog->frames(),
                                            PictureDialog::stepName());
        }
    });
    // Window-modal: the sequence stands still while the dialog is open.
    dialog->open();
}
