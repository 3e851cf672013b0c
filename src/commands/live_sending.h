// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/column_values.h"

#include <QObject>

class PatternDocument;
class PortThread;
class QAction;
class QWidget;

// Live sending: while it is on, every change of the grid (a click, a
// stroke, a grid tool, undo or redo, a load, the clear) sends the grid's 24
// bytes to the open port, as the take-over would compute them and paced as
// the transmit is, without touching the byte list or the program lines.
// Newest state wins (PortThread::offerNewestFrame): changes made while a
// frame goes out go out together as one frame after it.
//
// It is a mode: on until switched off, whatever happens to the port. On a
// closed port nothing goes out. While it is on, the window's title is
// "Form1 – Live", else "Form1".
//
// Another source of frames (a sequence player) can hold it: while held,
// grid changes send nothing; on release, the grid goes out once, if live
// sending is on, so that the board shows the grid again.
class LiveSending : public QObject
{
    Q_OBJECT

public:
    // Watches the grid of `document` and sends through `port`; its action
    // and title are `window`'s. All three outlive it (it is a child of the
    // window).
    LiveSending(PatternDocument &document, QWidget &window, PortThread &port);

    // The checkable entry "Live an Controller senden", Ctrl+L, an action of
    // the window whose key acts wherever the focus is.
    QAction *action() const { return m_action; }

    bool isOn() const;

    // While held, nothing is sent for grid changes. Holds do not nest: the
    // one holder (the sequence player while it plays) holds and releases.
    // release() sends the grid once when live sending is on.
    void hold();
    void release();
    bool isHeld() const { return m_held; }

    // Sends the grid as it stands now, when on and not held; a closed port
    // sends nothing. For a port just opened.
    void sendGrid();

    static QString liveTitle() { return QStringLiteral("Form1 – Live"); }
    static QString plainTitle() { return QStringLiteral("Form1"); }

private:
    void gridChanged();

    PatternDocument &m_document;
    QWidget &m_window;
    PortThread &m_port;
    QAction *m_action = nullptr;
    bool m_held = false;
    // A send is already on its way for the changes of this event-loop pass.
    bool m_sendPending = false;
};
