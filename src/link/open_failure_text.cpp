// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/open_failure_text.h"

#include "files/file_failure_text.h"
#include "files/system_message.h"

#include <QStringList>

namespace {

// How the parts are put together: in the box each on a line of its own,
// the device's path too (so that it can be broken only after a "/"); on
// stderr all on one line.
enum class Layout { Box, Line };

// An empty result means the line is left out, because parts() removes empty entries before
// joining.
QString deviceText(const OpenFailure &failure, Layout layout)
{
    // A port library that does not say why tells nothing about the device.
    if (failure.reason == OpenFailureReason::None)
        return QString();
    // An empty path is treated like NoDevice, so that "Gerät:" never stands with nothing after it.
    if (failure.reason == OpenFailureReason::NoDevice || failure.device.isEmpty())
        return QStringLiteral(
            "Gerät: keines – aus der Angabe im Feld ergibt sich kein Gerätename.");
    return (layout == Layout::Box ? QStringLiteral("Gerät:\n%1") : QStringLiteral("Gerät: %1"))
        .arg(FileFailureText::shownName(failure.device));
}

// Picks one sentence for each reason. The switch has no default label, so a compiler that checks
// enum switches can warn when a reason is added to OpenFailureReason without a text here.
QString reasonText(const OpenFailure &failure)
{
    switch (failure.reason) {
    case OpenFailureReason::None:
        break;
    case OpenFailureReason::NoDevice:
        return QStringLiteral("Grund: Erwartet wird eine Nummer (etwa 3), ein Kurzname wie USB0 "
                              "oder ACM0 oder ein Pfad, der mit / beginnt.");
    case OpenFailureReason::NoSuchDevice:
        return QStringLiteral("Grund: Dieses Gerät gibt es nicht. Ist der Adapter eingesteckt und "
                              "der Name richtig geschrieben?");
    case OpenFailureReason::NoPermission:
        // Without a group name the usermod command below would have a gap in it, so only the plain
        // sentence is given.
        if (failure.deviceGroup.isEmpty())
            return QStringLiteral("Grund: Keine Berechtigung, das Gerät zu öffnen.");
        // One arg() call fills both places marked %1: with the group "dialout" the command reads
        // "sudo usermod -aG dialout $USER". $USER stays as it is, for the user's shell to expand.
        return QStringLiteral(
                   "Grund: Keine Berechtigung, das Gerät zu öffnen. Es gehört der Gruppe "
                   "„%1“. In die Gruppe aufnehmen mit: sudo usermod -aG %1 $USER – "
                   "danach ab- und wieder anmelden; die Gruppe gilt erst ab der "
                   "nächsten Anmeldung.")
            .arg(failure.deviceGroup);
    case OpenFailureReason::InUse:
        return QStringLiteral("Grund: Das Gerät ist von einem anderen Programm belegt.");
    case OpenFailureReason::NotSerialPort:
        return QStringLiteral("Grund: Das ist keine serielle Schnittstelle.");
    case OpenFailureReason::OwnTerminal:
        return QStringLiteral("Grund: Das ist das Terminal, in dem dieses Programm läuft, keine "
                              "serielle Schnittstelle.");
    case OpenFailureReason::Console:
        return QStringLiteral("Grund: Das ist die Systemkonsole oder eine virtuelle Konsole, keine "
                              "serielle Schnittstelle.");
    case OpenFailureReason::PtyMultiplexer:
        return QStringLiteral("Grund: /dev/ptmx erzeugt bei jedem Öffnen ein neues "
                              "Pseudo-Terminal; es ist keine serielle Schnittstelle.");
    // The only reason that shows failure.settings, for instance "9600,N,8,1".
    case OpenFailureReason::SettingsRefused:
        return QStringLiteral("Grund: Das Gerät nimmt die Einstellungen %1 nicht an.")
            .arg(failure.settings);
    case OpenFailureReason::BoardGone:
        return QStringLiteral("Grund: Diese virtuelle Platine läuft nicht mehr.");
    case OpenFailureReason::Other:
        return QStringLiteral("Grund: Das System meldet einen Fehler.");
    }
    // Reached for None, and the empty text makes parts() leave the line out.
    return QString();
}

// Adds the system's own wording below the German reason; if it comes back empty, parts() drops it.
QString systemText(const OpenFailure &failure)
{
    return systemMessageLine(failure.systemMessage);
}

// Never empty: with no ports found it says so, so both texts end with a statement about the ports
// at hand.
QString foundText(const QList<FoundPort> &found, PortNaming naming)
{
    if (found.isEmpty())
        return QStringLiteral("Es wurden keine seriellen Schnittstellen gefunden.");
    QStringList names;
    // Names are shown as the user would type them: under Unix naming /dev/ttyS2 appears as "3" and
    // /dev/ttyUSB0 as "USB0".
    for (const FoundPort &port : found)
        names << FileFailureText::shownName(portBoxName(port.device, naming));
    return QStringLiteral("Gefundene Schnittstellen: %1").arg(names.join(QStringLiteral(", ")));
}

// Shared by the box and the stderr line, so both carry the same facts in the same order; the
// layout changes only how the device is written.
QStringList parts(const OpenFailure &failure, const QList<FoundPort> &found, PortNaming naming,
                  Layout layout)
{
    QStringList lines{deviceText(failure, layout), reasonText(failure), systemText(failure),
                      foundText(found, naming)};
    // A null QString compares equal to an empty one, so this removes both kinds. Otherwise the box
    // would show blank lines and the stderr line double blanks. With reason None and no system
    // message only the ports remain.
    lines.removeAll(QString());
    return lines;
}

} // namespace

QString openFailureText(const OpenFailure &failure, const QList<FoundPort> &found,
                        PortNaming naming)
{
    return parts(failure, found, naming, Layout::Box).join(QLatin1Char('\n'));
}

QString openFailureLine(const OpenFailure &failure, const QList<FoundPort> &found,
                        PortNaming naming)
{
    // The box has this sentence as its main text, set by the caller; stderr has no such heading,
    // so the line brings its own. The blank at its end separates it from the first part.
    return QStringLiteral("Schnittstelle nicht verfügbar. ")
           + parts(failure, found, naming, Layout::Line).join(QLatin1Char(' '));
}
