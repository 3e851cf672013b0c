// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Holds a port open with the real port layer and ends on SIGTERM, SIGHUP
// and SIGINT as the program does, so that a test can send it signals.
//
//   port_holder DEFINITION [--busy]
//
// Prints "open" once the port is open ("failed" and status 1 when it does
// not open). With --busy the program then never returns to its event loop,
// as one stuck in a long call: a first signal cannot end it, a second must.

#include "app/ending_signals.h"
#include "link/serial_port_library.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2)
        return 2;

    EndingSignals endingSignals;
    QObject::connect(&endingSignals, &EndingSignals::endRequested, &app,
                     [] { QCoreApplication::exit(); });

    auto port = std::make_unique<SerialPortLibrary>();
    if (port->OPENCOM(arguments.at(1).toLocal8Bit()) == 0) {
        std::puts("failed");
        return 1;
    }
    port->TIMEOUTS(300);
    port->DTR(1);
    port->RTS(1);
    std::puts("open");
    std::fflush(stdout);

    if (arguments.contains(QLatin1String("--busy"))) {
        for (;;)
            ::pause();
    }
    const int status = QCoreApplication::exec();
    port.reset();
    endingSignals.endAsSignalled();
    return status;
}
