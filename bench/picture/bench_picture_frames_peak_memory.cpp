// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Peak memory of reading a long animation into frames: a GIF with a screen
// of 256 x 256 pixels whose frames each paint one pixel, the kind of file
// that is small on disk and gives the most frames at the largest preview.
// Read with previews, as for the dialog "Bild übernehmen", and without, as
// for --send, --output and --export. A process's peak memory only grows, so
// each reading runs in a process of its own: run without arguments, the
// program runs itself once per length and kind and prints one line each:
//   10000 frames (7.6 MB), previews: 3500 ms, peak 26.5 MB before, 117.2 MB after (+90.7 MB)
#include "picture/picture_frames.h"

#include "gif_writer.h"
#include "peak_memory.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>

#include <cstdio>

namespace {

QByteArray longGif(int frameCount)
{
    QList<GifWriter::Frame> frames;
    frames.reserve(frameCount);
    for (int i = 0; i < frameCount; ++i) {
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(i % 2 == 0 ? Qt::white : Qt::black);
        frames.append(GifWriter::Frame{pixel, 4, GifWriter::Disposal::Keep,
                                       QPoint((i * 7) % 256, (i / 256 * 11) % 256)});
    }
    return GifWriter::write({256, 256}, frames);
}

int measureOne(int frameCount, PictureFrames::Previews previews)
{
    const QByteArray gif = longGif(frameCount);
    const double before = peakMegabytes();
    QElapsedTimer timer;
    timer.start();
    const PictureFrames::Reading reading =
        PictureFrames::readBytes(gif, QStringLiteral("lang.gif"), 500, 0, nullptr, previews);
    const qint64 ms = timer.elapsed();
    const double after = peakMegabytes();
    if (reading.outcome != PictureFrames::Reading::Outcome::Read
        || reading.frames.size() != frameCount) {
        std::fprintf(stderr, "%d frames: not read: %s\n", frameCount, qPrintable(reading.refusal));
        return 1;
    }
    std::printf("%d frames (%.1f MB), %s: %lld ms, peak %.1f MB before, %.1f MB after "
                "(+%.1f MB)\n",
                frameCount, gif.size() / (1024.0 * 1024.0),
                previews == PictureFrames::Previews::Made ? "previews" : "no previews",
                static_cast<long long>(ms), before, after, after - before);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    PictureFrames::limitReadersMemory();
    const QStringList arguments = QGuiApplication::arguments();
    const qsizetype framesAt = arguments.indexOf(QStringLiteral("--frames"));
    if (framesAt >= 0 && framesAt + 1 < arguments.size()) {
        return measureOne(arguments.at(framesAt + 1).toInt(),
                          arguments.contains(QStringLiteral("--no-previews"))
                              ? PictureFrames::Previews::Omitted
                              : PictureFrames::Previews::Made);
    }

    int failures = 0;
    for (const char *frames : {"300", "2000", "10000"}) {
        for (const QStringList &kind :
             {QStringList(), QStringList{QStringLiteral("--no-previews")}}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QGuiApplication::applicationFilePath(),
                        QStringList{QStringLiteral("--frames"), QLatin1String(frames)} + kind);
            if (!child.waitForFinished(-1) || child.exitCode() != 0)
                ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
