// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/port_commands.h"

#include "editor/pattern_document.h"
#include "editor/port_choice.h"
#include "link/last_port.h"
#include "link/open_failure_text.h"
#include "link/port_definition.h"
#include "link/port_library.h"
#include "link/port_listing.h"
#include "link/port_thread.h"
#include "pattern/board_frame.h"
#include "window/form1.h"
#include "window/path_message_box.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QtDebug>

namespace {

const QString Opened = QStringLiteral(" geöffnet.");
const QString Closed = QStringLiteral(" geschlossen");

// Label1: "COM ", the port box as typed, and what happened to the port.
void showPortStatus(Form1 &form, const QString &status)
{
    form.setPortStatus(QStringLiteral("COM ") + form.portChoice().text() + status);
}

void showPortUnavailable(Form1 &form, const OpenFailure &failure, const PortListing &found)
{
    const QList<FoundPort> ports = found.foundPorts();
    qWarning().noquote() << openFailureLine(failure, ports);
    // No title of its own: the box carries the program's name. The device's
    // path stands on a line of its own, broken only after a "/".
    PathMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                       QStringLiteral("Schnittstelle nicht verfügbar"),
                       openFailureText(failure, ports), QMessageBox::Ok, &form);
    box.exec();
}

} // namespace

void openPort(Form1 &form, PortThread &port, const PortListing &found)
{
    const QString portText = form.portChoice().text();
    const QByteArray definition = boardPortDefinition(portText);
    bool opened = false;
    OpenFailure failure;
    port.runAndWait([&](PortLibrary &library) {
        if (library.OPENCOM(definition) == 0) {
            failure = library.lastOpenFailure();
            return;
        }
        library.TIMEOUTS(300);
        library.TIMEINIT();
        library.DTR(1);
        library.RTS(1);
        // A lost port is named as it was opened, whatever the box says by
        // then. The library may outlive the window.
        library.whenPortLost(port.noticeOnWindowThread([window = QPointer<Form1>(&form), portText] {
            if (window)
                window->setPortStatus(QStringLiteral("COM ") + portText + Closed);
        }));
        opened = true;
    });
    if (!opened) {
        showPortUnavailable(form, failure, found);
        return;
    }
    port.forgetStall();
    showPortStatus(form, Opened);
    // Offered first in the port list from now on, in this run and the next.
    LastPort::remember(portText);
}

void closePort(Form1 &form, PortThread &port)
{
    port.runAndWait([](PortLibrary &library) {
        // RTS is left as it is.
        library.DTR(0);
        library.CLOSECOM();
    });
    showPortStatus(form, Closed);
}

void transmitPattern(Form1 &form, PortThread &port)
{
    // Always the full frame: missing entries go out as 0, further ones not
    // at all. What the window does after the click does not change it.
    // With two frames queued already, the click sends nothing.
    port.queueFrame(boardFrameOfEntries(form.document().entries().leading(BoardFrameLength)));
}

void reportStalledLine(Form1 &form)
{
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                    PortThread::stalledLineText(), QMessageBox::Ok, &form);
    box.exec();
}
