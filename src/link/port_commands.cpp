#include "port_commands.h"

#include "byte_list.h"
#include "form1.h"
#include "number_text.h"
#include "open_failure_text.h"
#include "port_library.h"
#include "port_listing.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringListModel>
#include <QtDebug>

namespace {

// "COM" + the port box exactly as typed + the board's line settings.
QByteArray portDefinition(const QString &portText)
{
    return "COM" + portText.toLocal8Bit() + ":9600,N,8,1";
}

const QString Opened = QStringLiteral(" geöffnet.");
const QString Closed = QStringLiteral(" geschlossen");

// Label1: "COM ", the port box as typed, and what happened to the port.
void showPortStatus(Form1 &form, const QString &status)
{
    form.setPortStatus(QStringLiteral("COM ") + form.text1()->text() + status);
}

void showPortUnavailable(Form1 &form, const OpenFailure &failure, const PortListing &found)
{
    const QList<FoundPort> ports = found.foundPorts();
    qWarning().noquote() << openFailureLine(failure, ports);
    // No title of its own: the box carries the program's name.
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                    QStringLiteral("Schnittstelle nicht verfügbar"), QMessageBox::Ok, &form);
    box.setInformativeText(openFailureText(failure, ports));
    box.exec();
}

} // namespace

void openPort(Form1 &form, PortLibrary &port, const PortListing &found)
{
    if (port.OPENCOM(portDefinition(form.text1()->text())) == 0) {
        showPortUnavailable(form, port.lastOpenFailure(), found);
        return;
    }
    port.TIMEOUTS(300);
    port.TIMEINIT();
    port.DTR(1);
    port.RTS(1);
    showPortStatus(form, Opened);
    // The library may outlive the window.
    port.whenPortLost([window = QPointer<Form1>(&form)] {
        if (window)
            showPortStatus(*window, Closed);
    });
}

void closePort(Form1 &form, PortLibrary &port)
{
    // RTS is left as it is.
    port.DTR(0);
    port.CLOSECOM();
    showPortStatus(form, Closed);
}

void transmitPattern(Form1 &form, PortLibrary &port)
{
    // Always the full frame: missing entries go out as 0, further ones not
    // at all. The board needs the pause after each byte.
    const QStringList entries = form.byteList()->stringList();
    for (int position = 1; position <= ByteListLength; ++position) {
        port.SENDBYTE(entryValue(entries, position));
        port.DELAY(2);
    }
}
