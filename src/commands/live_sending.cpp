// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/live_sending.h"

#include "editor/pattern_document.h"
#include "link/port_thread.h"
#include "pattern/board_frame.h"
#include "window/text_box_keys.h"

#include <QAction>
#include <QWidget>

LiveSending::LiveSending(PatternDocument &document, QWidget &window, PortThread &port)
    : QObject(&window)
    , m_document(document)
    , m_window(window)
    , m_port(port)
{
    QWidget &form = window;
    m_action = new QAction(QStringLiteral("Live an Controller senden"), &form);
    m_action->setObjectName(QStringLiteral("liveSending"));
    // What the key overview says of Ctrl+L.
    m_action->setToolTip(QStringLiteral("Live an Controller senden: jede Änderung des LED-Felds "
                                        "geht an die geöffnete Schnittstelle (ein, aus)"));
    m_action->setCheckable(true);
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    // No text box uses Ctrl+L.
    TextBoxKeys::actWhereverTheFocusIs(*m_action);
    form.addAction(m_action);
    connect(m_action, &QAction::toggled, this, [this](bool on) {
        m_window.setWindowTitle(on ? liveTitle() : plainTitle());
        if (on)
            sendGrid();
    });

    // Every change of the grid: a click, a stroke, a tool, undo, redo, a
    // load, the clear and a frame of a sequence alike.
    connect(&document, &PatternDocument::gridChanged, this, &LiveSending::gridChanged);
}

bool LiveSending::isOn() const
{
    return m_action->isChecked();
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
