#include "port_commands.h"

#include "byte_list.h"
#include "entry_value.h"
#include "form1.h"
#include "port_library.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringListModel>

namespace {

// "COM" + the port box exactly as typed + the board's line settings.
QByteArray portDefinition(const QString &portText)
{
    return "COM" + portText.toLocal8Bit() + ":9600,N,8,1";
}

// Label1: "COM ", the port box as typed, and what happened to the port.
void showPortStatus(Form1 &form, const QString &status)
{
    form.label1()->setText(QStringLiteral("COM ") + form.text1()->text() + status);
}

void showPortUnavailable(Form1 &form)
{
    // No title of its own: the box carries the program's name.
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                    QStringLiteral("Schnittstelle nicht verfügbar"), QMessageBox::Ok, &form);
    box.exec();
}

} // namespace

void openPort(Form1 &form, PortLibrary &port)
{
    if (port.OPENCOM(portDefinition(form.text1()->text())) == 0) {
        showPortUnavailable(form);
        return;
    }
    port.TIMEOUTS(300);
    port.TIMEINIT();
    port.DTR(1);
    port.RTS(1);
    showPortStatus(form, QStringLiteral(" geöffnet."));
}

void closePort(Form1 &form, PortLibrary &port)
{
    // RTS is left as it is.
    port.DTR(0);
    port.CLOSECOM();
    showPortStatus(form, QStringLiteral(" geschlossen"));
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
