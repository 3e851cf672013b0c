// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The board's outputs written from a thread of their own, into pipes the
// test reads, reads late, never reads, or closes.

#include "board/output_writer.h"

#include "hang_guard.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr int Limit = 5000;

struct Pipe
{
    Pipe()
    {
        if (::pipe2(ends, O_CLOEXEC) == 0)
            ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    }
    ~Pipe()
    {
        closeReader();
        if (ends[1] >= 0)
            ::close(ends[1]);
    }
    void closeReader()
    {
        if (ends[0] >= 0)
            ::close(ends[0]);
        ends[0] = -1;
    }
    // Reads until `count` bytes have come or the limit has passed, with
    // the event loop running.
    QByteArray read(qsizetype count, int limitMs = Limit)
    {
        QByteArray got;
        const QDeadlineTimer deadline(limitMs);
        while (got.size() < count && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            pollfd readable{ends[0], POLLIN, 0};
            if (::poll(&readable, 1, 5) <= 0)
                continue;
            char buffer[65536];
            const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
            if (n > 0)
                got.append(buffer, n);
        }
        return got;
    }

    int ends[2] = {-1, -1};
};

// Bytes that show their order: each piece numbered.
QByteArray numberedPieces(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += QByteArray::number(i).rightJustified(7, '0') + QByteArray(i % 200, '.') + '\n';
    return bytes;
}

} // namespace

class OutputWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void writesEverythingInOrder();
    void aReaderThatNeverReadsHoldsNothingUp();
    void catchesUpOnceTheReaderReads();
    void tellsWhenTheReaderHasGone();
};

void OutputWriterTest::writesEverythingInOrder()
{
    Pipe pipe;
    OutputWriter writer(pipe.ends[1]);
    const QByteArray bytes = numberedPieces(3000); // about 320 KB, more than a pipe holds
    for (qsizetype at = 0; at < bytes.size(); at += 999)
        writer.write(bytes.mid(at, 999));
    QCOMPARE(pipe.read(bytes.size()), bytes);
}

void OutputWriterTest::aReaderThatNeverReadsHoldsNothingUp()
{
    Pipe pipe;
    const QByteArray bytes = numberedPieces(3000);
    {
        OutputWriter writer(pipe.ends[1]);
        const HangGuard guard(std::chrono::milliseconds(Limit),
                              "the writer waited for a reader that never reads");
        writer.write(bytes);
        QVERIFY(writer.isBackedUp());
        // Its end does not wait for the reader.
    }
    // What did go is the start of it, in order.
    const QByteArray got = pipe.read(bytes.size(), 200);
    QVERIFY(got.size() >= 4096);
    QVERIFY(got.size() < bytes.size());
    QCOMPARE(got, bytes.left(got.size()));
}

void OutputWriterTest::catchesUpOnceTheReaderReads()
{
    Pipe pipe;
    OutputWriter writer(pipe.ends[1]);
    QSignalSpy caughtUp(&writer, &OutputWriter::caughtUp);
    const QByteArray bytes = numberedPieces(3000);
    writer.write(bytes);
    QVERIFY(writer.isBackedUp());
    QCOMPARE(caughtUp.size(), 0);
    QCOMPARE(pipe.read(bytes.size()), bytes);
    QTRY_COMPARE(caughtUp.size(), 1);
    QVERIFY(!writer.isBackedUp());
}

void OutputWriterTest::tellsWhenTheReaderHasGone()
{
    Pipe pipe;
    OutputWriter writer(pipe.ends[1]);
    QSignalSpy failed(&writer, &OutputWriter::failed);
    writer.write("a line\n");
    QCOMPARE(pipe.read(7), QByteArray("a line\n"));
    // Seen while nothing is written, without a timer.
    pipe.closeReader();
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toInt(), EPIPE);
    writer.write("more\n"); // taken and dropped
}

QTEST_GUILESS_MAIN(OutputWriterTest)
#include "tst_output_writer.moc"
