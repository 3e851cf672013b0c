// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/send_mode.h"

#include "app/ending_signals.h"
#include "app/qt_arguments.h"
#include "app/script_frames.h"
#include "app/sendable_files.h"
#include "app/stderr_complaint.h"
#include "files/file_failure_text.h"
#include "files/regular_file.h"
#include "link/open_failure_text.h"
#include "link/port_definition.h"
#include "link/port_library.h"
#include "link/port_listing.h"
#include "link/port_thread.h"
#include "link/serial_port_library.h"
#include "sequence/sequence_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int Sent = 0;
constexpr int Failed = 1;

// --output: the frames as one sequence, once through as --send sends
// them, "Einmal", or "Wiederholen" with --loop; written as the window's
// save writes, a complete new file or the old one left.
int writeOutput(const QByteArray &nativeName, const TimedFrames &frames, bool loop)
{
    Sequence sequence;
    sequence.mode = loop ? PlayMode::Repeat : PlayMode::Once;
    for (const TimedFrame &timed : frames) {
        SequenceFrame frame;
        frame.timeMs = timed.standsForMs;
        // The bytes that go out: SENDBYTE sends each value's low 8 bits.
        for (std::size_t i = 0; i < frame.bytes.size(); ++i)
            frame.bytes[i] = std::uint8_t(timed.frame.values[i] & 0xFF);
        sequence.frames.append(frame);
    }
    // What opening refuses is never written; the frames were counted on
    // reading, so this holds already.
    if (sequence.frames.isEmpty() || sequence.frames.size() > SequenceFile::MostFrames) {
        complainOnStderr(QStringLiteral("Ein Ablauf hat mindestens ein und höchstens %1 Bilder.")
                             .arg(SequenceFile::MostFrames));
        return Failed;
    }
    // Written by the name's own bytes: a name that is no UTF-8 comes out as
    // given.
    const std::optional<QString> systemMessage =
        RegularFile::writeWhole(nativeName, SequenceFile::bytesOf(sequence));
    if (systemMessage) {
        const QString detail = FileFailureText::writeFailureDetail(*systemMessage);
        complainOnStderr(
            QStringLiteral("Der Ablauf kann nicht als „%1“ gespeichert werden. %2%3 Eine "
                           "Datei dieses Namens bleibt, wie sie war.")
                .arg(FileFailureText::shownName(nativeName),
                     FileFailureText::whySaveFailed(nativeName, false, *systemMessage),
                     detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail)));
        return Failed;
    }
    return Sent;
}

// Sends the timed frames one after the other from the event loop, so that
// the ending signals and a lost port are seen between two frames. A frame
// itself goes out in one piece: a signal during it waits until it is done.
class TimedFrameSender : public QObject
{
public:
    TimedFrameSender(PortLibrary &port, const TimedFrames &frames, bool loop)
        : m_port(port)
        , m_frames(frames)
        , m_loop(loop)
    {
        m_nextFrame.setSingleShot(true);
        m_nextFrame.setTimerType(Qt::PreciseTimer);
        connect(&m_nextFrame, &QTimer::timeout, this, &TimedFrameSender::sendNext);
    }

    // Starts after `settleMs`; the event loop ends with the exit status.
    void start(int settleMs) { m_nextFrame.start(settleMs); }

    // A signal asked to end: at once between frames (the timer waits only).
    void stop(bool asked)
    {
        if (m_stopped)
            return; // already ending
        m_stopped = true;
        m_endedBySignal = asked;
        m_nextFrame.stop();
        QCoreApplication::exit(m_status);
    }

    void portLost(const QString &portText)
    {
        complainOnStderr(portLostComplaint(portText));
        m_status = Failed;
        stop(false);
    }

    bool endedBySignal() const { return m_endedBySignal; }

private:
    void sendNext()
    {
        if (m_stopped)
            return;
        const TimedFrame &item = m_frames.at(m_next);
        // The schedule counts from the start of the first frame, so that
        // one late frame does not push every later one back.
        if (!m_clock.isValid())
            m_clock.start();
        m_due += item.standsForMs;
        if (sendFrame(m_port, item.frame, PortThread::FrameTimeLimit)) {
            m_stallReported = false;
        } else {
            if (!m_stallReported)
                complainOnStderr(PortThread::stalledLineText());
            m_stallReported = true;
            m_status = Failed;
        }
        // A port lost during the frame has told us by now.
        if (m_stopped)
            return;
        if (++m_next == m_frames.size()) {
            if (!m_loop) {
                stop(false);
                return;
            }
            m_next = 0;
        }
        m_nextFrame.start(int(std::max<qint64>(0, m_due - m_clock.elapsed())));
    }

    PortLibrary &m_port;
    const TimedFrames &m_frames;
    const bool m_loop;
    QTimer m_nextFrame;
    QElapsedTimer m_clock; // from the start of the first frame
    qint64 m_due = 0;      // when the next frame starts, on m_clock
    qsizetype m_next = 0;
    int m_status = Sent;
    bool m_stopped = false;
    bool m_endedBySignal = false;
    bool m_stallReported = false;
};

} // namespace

int runSendMode(int argc, char *argv[], const SendRequest &request)
{
    QtArguments qtArguments(argc, argv);
    QCoreApplication app(qtArguments.argc(), qtArguments.argv());

    if (request.fromStandardInput) {
        EndingSignals endingSignals;
        return sendScriptFrames(makeSerialPortLibrary(), request, endingSignals);
    }

    // Every file is read before the port is touched.
    const SendableFiles sendable = readSendableFiles(request, request.output.has_value());
    if (const std::optional<int> status = complainOfUnsendable(sendable))
        return *status;
    if (request.output)
        return writeOutput(*request.output, sendable.frames, request.loop);

    EndingSignals endingSignals;
    // As "OPEN  COM" opens the port.
    const std::shared_ptr<PortLibrary> port = makeSerialPortLibrary();
    if (port->OPENCOM(boardPortDefinition(request.port)) == 0) {
        complainOnStderr(
            openFailureLine(port->lastOpenFailure(), makeSystemPortListing()->foundPorts()));
        return Failed;
    }
    port->TIMEOUTS(300);
    port->TIMEINIT();
    port->DTR(1);
    port->RTS(1);

    TimedFrameSender sender(*port, sendable.frames, request.loop);
    port->whenPortLost([&sender, &request] { sender.portLost(request.port); });
    QObject::connect(&endingSignals, &EndingSignals::endRequested, &sender,
                     [&sender] { sender.stop(true); });
    sender.start(request.settleMs);
    const int status = QCoreApplication::exec();

    // As "CLOSE COM" closes it.
    port->whenPortLost(nullptr);
    port->DTR(0);
    port->CLOSECOM();
    if (sender.endedBySignal() && !request.loop)
        endingSignals.endAsSignalled(); // the list was cut short
    return status;
}
