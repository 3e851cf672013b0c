// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board/line_settings.h"

#include <QByteArray>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

// What a printing board wrote to stderr while another program (`--send`)
// sent to it, without one line that says nothing of that program: the
// board reads the line's settings as it reads the bytes, and a board that
// reads the last bytes only after the sender has ended and given the line
// its settings back warns of those, a fresh terminal's. Only a last line of
// exactly that warning is left out.
inline QByteArray boardErrorsOfASender(const QByteArray &errors)
{
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return errors;
    termios fresh{};
    const bool read = ::tcgetattr(slave, &fresh) == 0;
    ::close(master);
    ::close(slave);
    if (!read)
        return errors;
    const QByteArray restored =
        "mustergenerator: " + describeLineSettings(fresh).text().toLocal8Bit() + '\n';
    return errors.endsWith(restored)
                   && (errors.size() == restored.size()
                       || errors.at(errors.size() - restored.size() - 1) == '\n')
               ? errors.left(errors.size() - restored.size())
               : errors;
}
