// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board/frame_assembler.h"
#include "board/line_settings.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;
class QTimer;

// The virtual board's end of its line: a pseudo-terminal pair whose device
// end (the slave) a sender opens as it opens a serial port. Both ends stay
// open while the board runs: with no slave open the master would report a
// hang-up at once, and its notifier would fire without end. The board only
// listens: it wakes when bytes arrive and at no other time.
//
// Each pass of the event loop reads at most about PassBytes, so that
// whatever a sender floods the line with, the window repaints and a signal
// ends the board between passes; what is left waits for the next pass.
class BoardLine : public QObject
{
    Q_OBJECT

public:
    // Opens the pair; nullptr, with the system's reason in `error`, when
    // there is none to be had.
    static std::unique_ptr<BoardLine> open(QString *error);
    ~BoardLine() override;

    // How much one pass of the event loop reads, about.
    static constexpr qsizetype PassBytes = 4096;

    // The device end's path, such as "/dev/pts/4".
    QString devicePath() const { return m_devicePath; }

    // While held, nothing is read: the bytes wait in the line, and a sender
    // that fills it waits too. The time held is no pause between frames.
    void setHeld(bool held);

signals:
    // Each chunk as it arrived, before framing.
    void bytesArrived(const QByteArray &bytes);
    // A complete frame of 24 bytes.
    void frameArrived(const QByteArray &frame);
    // A frame cut short by a pause.
    void frameCut();
    // The sender's line settings, read again with each chunk.
    void lineSettingsRead(const LineSettings &settings);

private:
    BoardLine(int master, int slave, QString devicePath);
    void readPass();
    void take(const QByteArray &bytes, FrameAssembler::Line line);

    int m_master = -1;
    int m_slave = -1;
    QString m_devicePath;
    std::unique_ptr<QSocketNotifier> m_arrival;
    // The next pass when one ended with bytes perhaps still waiting.
    std::unique_ptr<QTimer> m_nextPass;
    FrameAssembler m_frames;
    QElapsedTimer m_clock;
    // A read found the line empty since the last bytes were taken.
    bool m_lineFoundEmpty = true;
    bool m_held = false;
    bool m_readFailed = false;
};
