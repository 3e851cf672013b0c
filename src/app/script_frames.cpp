// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/script_frames.h"

#include "app/ending_signals.h"
#include "app/stderr_complaint.h"
#include "files/line_writer.h"
#include "link/open_failure_text.h"
#include "link/port_definition.h"
#include "link/port_library.h"
#include "link/port_listing.h"
#include "link/port_thread.h"
#include "pattern/board_frame.h"
#include "sequence/sequence_file.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>

#include <cerrno>
#include <unistd.h>

namespace {

constexpr int Sent = 0;
constexpr int Failed = 1;

// A line of a frame is at most 24 × 4 bytes and its line end; anything
// much longer is no frame, and is not kept whole.
constexpr qsizetype LongestLine = 4096;
// How long the lines for stdout may take to leave once a signal asked the
// program to end; a reader who reads gets them at once.
constexpr int LastOutputMs = 500;

class ScriptFrames : public QObject
{
public:
    ScriptFrames(PortThread &port, LineWriter &output, const QString &portText)
        : m_port(port)
        , m_output(output)
        , m_portText(portText)
        , m_alive(std::make_shared<std::atomic<bool>>(true))
    {
        m_settled.setSingleShot(true);
        m_settled.setTimerType(Qt::PreciseTimer); // never before its time
        connect(&m_settled, &QTimer::timeout, this, &ScriptFrames::startReading);
        m_lastOutput.setSingleShot(true);
        connect(&m_lastOutput, &QTimer::timeout, this,
                [this] { QCoreApplication::exit(m_status); });
    }

    ~ScriptFrames() override
    {
        m_alive->store(false);
        m_output.whenIdle(nullptr);
    }

    void start(int settleMs) { m_settled.start(settleMs); }

    // A signal: the end is a wanted one, status 0.
    void endRequested()
    {
        if (m_stopped)
            return;
        m_bySignal = true;
        m_status = Sent;
        stop();
    }

    void portLost()
    {
        complainOnStderr(portLostComplaint(m_portText));
        m_status = Failed;
        stop();
    }

    int status() const { return m_status; }

private:
    void startReading()
    {
        if (m_stopped)
            return;
        m_input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        connect(m_input.get(), &QSocketNotifier::activated, this, &ScriptFrames::readInput);
    }

    void readInput()
    {
        char chunk[65536];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (got <= 0) {
            const int error = errno;
            m_input.reset();
            if (got < 0) {
                // A stdin that cannot be read (a folder, a broken device)
                // is no end of the input: a failure, with the system's
                // reason. The lines read whole go out as at the end; a
                // line cut short is no line.
                m_line.clear();
                m_lineTooLong = false;
                complainOnStderr(
                    QStringLiteral("Die Standardeingabe konnte nicht gelesen werden: %1")
                        .arg(qt_error_string(error)));
                m_status = Failed;
            } else if (!m_line.isEmpty() || m_lineTooLong) {
                // The end of stdin: a last line without its line end
                // counts as a line.
                takeLine();
            }
            m_inputEnded = true;
            endIfDone();
            return;
        }
        for (ssize_t i = 0; i < got && !m_stopped; ++i) {
            if (chunk[i] == '\n') {
                takeLine();
            } else if (m_line.size() < LongestLine) {
                m_line += chunk[i];
            } else {
                m_lineTooLong = true;
            }
        }
    }

    void takeLine()
    {
        const int number = ++m_lines;
        QByteArray line = std::exchange(m_line, QByteArray());
        const bool tooLong = std::exchange(m_lineTooLong, false);
        if (line.endsWith('\r'))
            line.chop(1);
        QString why;
        const std::optional<SequenceFile::FrameValues> values =
            tooLong ? std::nullopt : SequenceFile::frameValuesOf(line, why);
        if (!values) {
            if (tooLong)
                why = QStringLiteral("Die Zeile ist länger als %1 Zeichen.").arg(LongestLine);
            m_output.write(QStringLiteral("fehlerhaft %1: %2\n").arg(number).arg(why).toUtf8());
            m_status = Failed;
            return;
        }
        BoardFrame frame;
        for (std::size_t i = 0; i < values->size() && i < frame.values.size(); ++i)
            frame.values[i] = std::int16_t((*values)[i]);
        ++m_pending;
        m_port.offerNewestFrame(std::move(frame),
                                [this, alive = m_alive, number](PortThread::OfferOutcome outcome) {
                                    frameDone(alive, number, outcome);
                                });
    }

    // On the port's thread or this one: the line for stdout at once, the
    // counting on this thread.
    void frameDone(const std::shared_ptr<std::atomic<bool>> &alive, int number,
                   PortThread::OfferOutcome outcome)
    {
        const bool sent = outcome == PortThread::OfferOutcome::Sent;
        m_output.write(QByteArray(sent ? "gesendet " : "verworfen ") + QByteArray::number(number)
                       + '\n');
        QMetaObject::invokeMethod(
            this,
            [this, alive, outcome] {
                if (!alive->load())
                    return;
                --m_pending;
                if (outcome == PortThread::OfferOutcome::NotSent) {
                    complainOnStderr(PortThread::stalledLineText());
                    m_status = Failed;
                    stop();
                }
                endIfDone();
            },
            Qt::QueuedConnection);
    }

    void endIfDone()
    {
        if (m_inputEnded && m_pending == 0)
            stop();
    }

    // Reads no further line, takes back the frame that still waits, lets
    // the one under way finish, and ends once stdout has its lines.
    void stop()
    {
        if (m_stopped)
            return;
        m_stopped = true;
        m_settled.stop();
        m_input.reset();
        m_port.withdrawNewestFrame();
        // What is under way is finished before this returns.
        m_port.runAndWait([](PortLibrary &) {});
        // Without a signal the lines are waited for as long as they take;
        // after one, only a little.
        if (m_bySignal)
            m_lastOutput.start(LastOutputMs);
        m_output.whenIdle([this, alive = m_alive] {
            QMetaObject::invokeMethod(
                this,
                [alive] {
                    if (alive->load())
                        QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        });
    }

    PortThread &m_port;
    LineWriter &m_output;
    const QString m_portText;
    const std::shared_ptr<std::atomic<bool>> m_alive;
    QTimer m_settled;
    QTimer m_lastOutput;
    std::unique_ptr<QSocketNotifier> m_input;
    QByteArray m_line;
    bool m_lineTooLong = false;
    int m_lines = 0;
    int m_pending = 0; // offered frames not yet sent, replaced or withdrawn
    int m_status = Sent;
    bool m_inputEnded = false;
    bool m_stopped = false;
    bool m_bySignal = false;
};

} // namespace

int sendScriptFrames(const std::shared_ptr<PortLibrary> &library, const SendRequest &request,
                     EndingSignals &endingSignals)
{
    // A reader of stdout who has gone makes writes fail instead of ending
    // the program; the frames go on.
    std::signal(SIGPIPE, SIG_IGN);

    PortThread port(library);
    const QByteArray definition = boardPortDefinition(request.port);
    bool opened = false;
    OpenFailure failure;
    port.runAndWait([&](PortLibrary &line) {
        if (line.OPENCOM(definition) == 0) {
            failure = line.lastOpenFailure();
            return;
        }
        line.TIMEOUTS(300);
        line.TIMEINIT();
        line.DTR(1);
        line.RTS(1);
        opened = true;
    });
    if (!opened) {
        complainOnStderr(openFailureLine(failure, makeSystemPortListing()->foundPorts()));
        return Failed;
    }

    LineWriter output(STDOUT_FILENO);
    int status = Sent;
    {
        ScriptFrames frames(port, output, request.port);
        port.runAndWait([&](PortLibrary &line) {
            line.whenPortLost(port.noticeOnWindowThread([&frames] { frames.portLost(); }));
        });
        QObject::connect(&endingSignals, &EndingSignals::endRequested, &frames,
                         [&frames] { frames.endRequested(); });
        frames.start(request.settleMs);
        QCoreApplication::exec();
        status = frames.status();
    }

    // As "CLOSE COM" closes it.
    port.runAndWait([](PortLibrary &line) {
        line.whenPortLost(nullptr);
        line.DTR(0);
        line.CLOSECOM();
    });
    return status;
}
