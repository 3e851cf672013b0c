// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

#include <termios.h>

// A pseudo-terminal standing in for the board's serial line. The port layer
// opens the device end by its path; the test reads what arrives at the far
// end and reads the line settings back from its own descriptor of the
// device end.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isOpen() const { return m_farEnd >= 0 && m_deviceEnd >= 0; }

    // The far end's descriptor (non-blocking), for a test that plays the
    // other side of the line itself; -1 once closed.
    int farEndDescriptor() const { return m_farEnd; }

    // The device path, such as "/dev/pts/3".
    QString devicePath() const { return m_devicePath; }
    // "COM" + device path + ":" + settings, as handed to OPENCOM.
    QByteArray definition(const QByteArray &settings = "9600,N,8,1") const;

    // Reads from the far end until `count` bytes have arrived or
    // `waitLimitMs` has passed, and returns what arrived.
    QByteArray receive(int count, int waitLimitMs = 2000);
    // Reads whatever arrives within `waitMs`.
    QByteArray receiveAll(int waitMs = 100) { return receive(1 << 20, waitMs); }

    // A frame as it arrived at the far end: its bytes, and when its first
    // byte came, in nanoseconds on the monotonic clock (std::chrono::
    // steady_clock, as QElapsedTimer on Linux).
    struct ArrivedFrame
    {
        QByteArray bytes;
        qint64 arrivalNs = 0;
    };
    // Reads `count` frames of `frameSize` bytes each, or what arrives until
    // `waitLimitMs` has passed (a frame cut short last); a whole frame for
    // which `isLast` says true ends it early. A read never goes past the
    // end of a frame, so that the first byte of the next one is timed when
    // the line brings it, not with the frame before.
    QList<ArrivedFrame> receiveFrames(int count, int frameSize, int waitLimitMs,
                                      const std::function<bool(const QByteArray &)> &isLast = {});

    // The line settings of the device end, as whoever has it open set them.
    termios lineSettings() const;

    // Fills the line's queue from the device end until it takes no more, so
    // that a further write has to wait. Returns the number of bytes queued.
    qint64 fillQueue();

    // Closes the far end, as when the other side of the line goes away.
    void closeFarEnd();
    // Closes both ends: once nobody else holds it, the device path is gone,
    // as when a USB adapter is pulled.
    void vanish();
    // Sets TIOCEXCL on the device end, as a program that holds the line
    // exclusively does: further opens fail with EBUSY (except for root).
    bool holdExclusively();

private:
    int m_farEnd = -1;
    int m_deviceEnd = -1;
    QString m_devicePath;
};
