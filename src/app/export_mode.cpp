// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/export_mode.h"

#include "app/qt_arguments.h"
#include "app/stderr_complaint.h"
#include "export/source_code.h"
#include "export/source_name.h"
#include "files/system_message.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

constexpr int Written = 0;
constexpr int Failed = 1;

// Returns 0 when all of `bytes` reached stdout, else the error.
int writeOut(const QByteArray &bytes)
{
    errno = 0;
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // A full disk shows only when the buffer is flushed.
    if (std::fflush(stdout) != 0 || written != size_t(bytes.size()))
        return errno != 0 ? errno : EIO;
    return 0;
}

} // namespace

Sequence exportedSequence(const SendableFiles &sendable, bool loop)
{
    if (sendable.onlySequence) {
        Sequence sequence = *sendable.onlySequence;
        if (loop && sequence.mode == PlayMode::Once)
            sequence.mode = PlayMode::Repeat;
        return sequence;
    }
    Sequence sequence;
    sequence.mode = loop ? PlayMode::Repeat : PlayMode::Once;
    for (const TimedFrame &timed : sendable.frames) {
        SequenceFrame frame;
        frame.timeMs = timed.standsForMs;
        // SENDBYTE sends the low 8 bits of each value.
        for (std::size_t i = 0; i < frame.bytes.size(); ++i)
            frame.bytes[i] = std::uint8_t(timed.frame.values[i] & 0xFF);
        sequence.frames.append(frame);
    }
    return sequence;
}

int runExportMode(int argc, char *argv[], const ExportRequest &request)
{
    // A reader of stdout that goes away shows as EPIPE: status 1, not the
    // signal.
    std::signal(SIGPIPE, SIG_IGN);
    QtArguments qtArguments(argc, argv);
    QCoreApplication app(qtArguments.argc(), qtArguments.argv());

    // Read as --send reads its inputs; more frames than a sequence holds
    // are refused, as for --output.
    const SendableFiles sendable = readSendableFiles(request.inputs, true);
    if (const std::optional<int> status = complainOfUnsendable(sendable))
        return *status;
    const Sequence sequence = exportedSequence(sendable, request.inputs.loop);
    if (sequence.frames.isEmpty()) {
        complainOnStderr(
            QStringLiteral("Die Eingaben ergeben kein Bild; es gibt keinen Quelltext."));
        return Failed;
    }
    const QString name = sourceIdentifier(QFile::decodeName(request.inputs.files.value(0)));
    if (const int error = writeOut(sourceCode(sequence, name, request.form))) {
        complainOnStderr(outputFailedText(error));
        return Failed;
    }
    return Written;
}
