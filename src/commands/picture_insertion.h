// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/picture_dialog.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class SequenceWindow;

// Pictures into the window "Ablauf": "Bild …" (Ctrl+B) asks for a file in
// the window's file dialog, a picture dropped on a window comes with its
// name. The picture is read off the window's thread (PictureReading), with
// the frames already in the sequence counted against the limit; a refusal
// is told with its German reason and nothing changes. Then the dialog
// "Bild übernehmen"; its "Einfügen" puts the frames after the last selected
// frame (at the end when none is selected) as one step "Bild einfügen" of
// the sequence's history. The settings with which frames were last
// inserted stay for the next picture of the run.
class PictureInsertion : public QObject
{
    Q_OBJECT

public:
    explicit PictureInsertion(QObject *parent = nullptr);

    // "Bild …": the window's file dialog, then the picture chosen.
    void choose(SequenceWindow &window);
    // A picture named as the file system spells it. While a picture is
    // being read or its dialog is open, another one is not taken: the
    // open dialog comes to the front instead.
    void insertFrom(SequenceWindow &window, const QByteArray &nativeName);

    // What the next dialog starts with.
    const PictureSettings &settings() const { return m_settings; }
    // The dialog while it is open, else null.
    PictureDialog *openDialog() const { return m_dialog; }

    // The title of the refusal's message box.
    static QString refusalTitle() { return QStringLiteral("Bild einfügen"); }
    // The file dialog's filters: the pictures Qt's readers know by their
    // names' endings, and every file, since a picture is told by its
    // content.
    static QString dialogFilter();

private:
    // Whether a picture is being read or its dialog is open; the dialog
    // then comes to the front.
    bool busy();

    PictureSettings m_settings;
    // The folder of the picture chosen last in this run; the pattern folder
    // before that.
    QString m_folder;
    bool m_reading = false;
    QPointer<PictureDialog> m_dialog;
};
