// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/sequence_window.h"

#include "files/file_to_open.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class CloseQuestion;
class Form1;
class LiveSending;
class PortThread;
class PatternHistory;
class PictureInsertion;
class QAction;
class SequenceDocument;
class SequencePlayback;

// The sequence window "Ablauf" beside the editor: made on first use, opened
// by the grid menu's "Ablauf …" and Ctrl+Shift+A (wherever the focus is),
// by a sequence file named on the command line or dropped, and by a
// picture dropped on the editor. Its buttons
// act on the editor's grid: "Aufnehmen" and "Ersetzen" take the grid in,
// selecting a frame shows it in the grid as one step "Bild zeigen" of the
// editor's history however many frames are browsed, and playing shows the
// frames in turn.
//
// Closing the editor asks about the sequence after the pattern and closes
// the sequence window with it; closing the sequence window alone asks
// about the sequence only.
class SequenceEditor : public QObject
{
    Q_OBJECT

public:
    // Playing sends through `port` beside `live` sending; all of them
    // belong to the window and outlive this.
    SequenceEditor(Form1 &form, SequenceDocument &document, PatternHistory &history,
                   CloseQuestion &closeQuestion, PortThread &port, LiveSending &live);
    // The sequence window goes first: it shows the document.
    ~SequenceEditor() override;

    // "Ablauf …": for the grid menu.
    QAction *openWindowAction() const { return m_openWindow; }

    // The window, made now if it is not there yet.
    SequenceWindow &window();
    // The window if it has been made, else null.
    SequenceWindow *existingWindow() const { return m_window; }
    SequencePlayback *playback() const { return m_playback; }
    SequenceDocument &document() const { return m_document; }

    void showWindow();
    // Opens a sequence file in the window, shown.
    bool openFile(const QByteArray &nativeName);
    // The same for a file read and described by readFileToOpen(); the
    // caller makes it one of the files used last.
    bool openFile(const FileToOpen &file);
    // "Text …": the dialog "Text"; "Einfügen" puts its frames after the
    // last selected frame as one step of the sequence's history.
    static void openTextDialog(SequenceWindow &window);
    // A picture dropped on the editor or on the window: the window shown,
    // the picture read, then the dialog "Bild übernehmen" over it.
    void openPictureFile(const QByteArray &nativeName);
    // "Bild …" and the pictures dropped, with the settings of the run.
    PictureInsertion *pictures() const { return m_pictures; }

    static QString showFrameStepName() { return QStringLiteral("Bild zeigen"); }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The window has just been made.
    void windowMade(SequenceWindow &window);

private:
    void wire(SequenceWindow &window);

    Form1 &m_form;
    SequenceDocument &m_document;
    PatternHistory &m_history;
    CloseQuestion &m_closeQuestion;
    PortThread &m_port;
    LiveSending &m_live;
    QAction *m_openWindow = nullptr;
    QPointer<SequenceWindow> m_window;
    SequencePlayback *m_playback = nullptr;
    PictureInsertion *m_pictures = nullptr;
    bool m_closingWithEditor = false;
};
