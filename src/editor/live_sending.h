// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class PatternDocument;
class PortThread;

// Live sending: while it is on, every change of the grid (a click, a
// stroke, a grid tool, undo or redo, a load, the clear) sends the grid's 24
// bytes to the open port, as the take-over would compute them and paced as
// the transmit is, without touching the byte list or the program lines.
// Newest state wins (PortThread::offerNewestFrame): changes made while a
// frame goes out go out together as one frame after it.
//
// It is a mode: on until switched off, whatever happens to the port. On a
// closed port nothing goes out. Off at start; turning it on sends the grid
// once. The window's entry for it and its title follow onChanged().
//
// Another source of frames (a sequence player) can hold it: while held,
// grid changes send nothing; on release, the grid goes out once, if live
// sending is on, so that the board shows the grid again.
class LiveSending : public QObject
{
    Q_OBJECT

public:
    // Watches the grid of `document` and sends through `port`; both
    // outlive it.
    LiveSending(PatternDocument &document, PortThread &port, QObject *parent = nullptr);

    bool isOn() const { return m_on; }
    // Switches the mode; turning it on sends the grid as it stands (when
    // not held). Emits onChanged() only when the mode changes.
    void setOn(bool on);

    // While held, nothing is sent for grid changes. Holds do not nest: the
    // one holder (the sequence player while it plays) holds and releases.
    // release() sends the grid once when live sending is on.
    void hold();
    void release();

    // Sends the grid as it stands now, when on and not held; a closed port
    // sends nothing. For a port just opened.
    void sendGrid();

signals:
    void onChanged(bool on);

private:
    void gridChanged();

    PatternDocument &m_document;
    PortThread &m_port;
    bool m_on = false;
    bool m_held = false;
    // A send is already on its way for the changes of this event-loop pass.
    bool m_sendPending = false;
};
