// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/live_sending.h"

#include "editor/pattern_document.h"
#include "link/port_thread.h"
#include "pattern/board_frame.h"

LiveSending::LiveSending(PatternDocument &document, PortThread &port, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_port(port)
{
    // Every change of the grid: a click, a stroke, a tool, undo, redo, a
    // load, the clear and a frame of a sequence alike.
    connect(&document, &PatternDocument::gridChanged, this, &LiveSending::gridChanged);
}

void LiveSending::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    emit onChanged(on);
    if (on)
        sendGrid();
}

void LiveSending::hold()
{
    m_held = true;
}

void LiveSending::release()
{
    if (!m_held)
        return;
    m_held = false;
    sendGrid();
}

void LiveSending::gridChanged()
{
    if (!isOn() || m_held || m_sendPending)
        return;
    // A tool or a load toggles many LEDs in one go: they go out as one
    // frame once the change is complete, not one frame per LED.
    m_sendPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_sendPending = false;
            sendGrid();
        },
        Qt::QueuedConnection);
}

void LiveSending::sendGrid()
{
    if (!isOn() || m_held)
        return;
    m_port.offerNewestFrame(boardFrame(m_document.grid()));
}
