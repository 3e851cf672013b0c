// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture/picture_frames.h"

#include "files/file_failure_text.h"
#include "files/regular_file.h"
#include "picture/brightness_image.h"
#include "picture/gif_structure.h"
#include "sequence/frame_limit.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLocale>

#include <algorithm>
#include <optional>

namespace PictureFrames {

namespace {

QString refusalText(const QString &shownName, const QString &reason)
{
    return QStringLiteral("Das Bild „%1“ kann nicht gelesen werden: %2").arg(shownName, reason);
}

Reading refused(const QString &shownName, const QString &reason)
{
    Reading reading;
    reading.outcome = Reading::Outcome::Refused;
    reading.refusal = refusalText(shownName, reason);
    return reading;
}

QString readerReason(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("Die Datei ist kein Bild in einem bekannten Format.");
    case QImageReader::InvalidDataError:
        return QStringLiteral("Die Datei ist beschädigt oder abgeschnitten.");
    case QImageReader::DeviceError:
        return QStringLiteral("Die Datei ließ sich nicht lesen.");
    default:
        return QStringLiteral("Die Datei ist beschädigt, abgeschnitten oder kein Bild.");
    }
}

QString readerReason(const QImageReader &reader)
{
    return readerReason(reader.error());
}

// The frame of one image, without its preview: that is made for the
// whole reading at once (FramePreviews).
Frame frameOf(const QImage &image, int timeMs)
{
    Frame frame;
    const BrightnessImage brightness = brightnessOf(image);
    for (PictureFit fit : {PictureFit::Fit, PictureFit::Fill, PictureFit::Stretch})
        frame.cells[static_cast<int>(fit)] = cellValues(brightness, fit);
    frame.previewSize = previewSizeOf(image.size());
    frame.timeMs = timeMs;
    return frame;
}

QString sideLimitText()
{
    const QLocale german(QLocale::German, QLocale::Germany);
    return QStringLiteral("Es ist größer als %1 × %1 Pixel.").arg(german.toString(SideLimit));
}

} // namespace

void limitReadersMemory()
{
    QImageReader::setAllocationLimit(AllocationLimitMiB);
}

int frameTime(int reportedDelayMs)
{
    return std::clamp(reportedDelayMs, ShortestTime, LongestTime);
}

Reading readBytes(const QByteArray &bytes, const QString &shownName, int stillTimeMs,
                  int framesAlready, const std::atomic_bool *cancelled, Previews previews)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Composed frames as the reader gives them, no automatic turning: the
    // board shows what the pixels show.
    reader.setAutoTransform(false);

    if (!reader.canRead())
        return refused(shownName, readerReason(reader));
    // Checked before any pixel is read, so that a huge picture never takes
    // its memory.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > SideLimit || size.height() > SideLimit))
        return refused(shownName, sideLimitText());

    const bool mayAnimate = reader.supportsAnimation();
    // Qt's GIF reader fills what a file cut short leaves out and says
    // nothing; the announced count of images and the walk of the blocks up
    // to the trailer tell. What follows the trailer is no part of it.
    const int announced = mayAnimate ? reader.imageCount() : 0;
    const bool cutShortGif =
        reader.format() == "gif" && GifStructure::ending(bytes) != GifStructure::Ending::Trailer;
    QList<int> delays;
    std::optional<FramePreviews> made;
    if (previews == Previews::Made)
        made.emplace(announced);
    Reading reading;
    for (;;) {
        if (cancelled && cancelled->load()) {
            reading.outcome = Reading::Outcome::Cancelled;
            return reading;
        }
        QImage image;
        if (!reader.read(&image)) {
            if (reading.frames.isEmpty())
                return refused(shownName, readerReason(reader));
            // An animation whose next image is announced but does not
            // read is cut short or damaged.
            if (reader.canRead())
                return refused(shownName, readerReason(reader));
            break;
        }
        if (image.width() > SideLimit || image.height() > SideLimit)
            return refused(shownName, sideLimitText());
        if (const std::optional<QString> tooMany = FrameLimit::refusal(
                framesAlready, std::max<qsizetype>(announced, reading.frames.size() + 1))) {
            return refused(shownName, *tooMany);
        }
        reading.frames.append(frameOf(image, stillTimeMs));
        if (made)
            made->append(image);
        delays.append(reader.nextImageDelay());
        if (!mayAnimate || !reader.canRead())
            break;
    }
    if (cutShortGif || reading.frames.size() < announced)
        return refused(shownName, readerReason(QImageReader::InvalidDataError));
    if (made) {
        QList<QImage> shown = made->take();
        for (qsizetype i = 0; i < reading.frames.size(); ++i)
            reading.frames[i].preview = std::move(shown[i]);
    }
    reading.animated = reading.frames.size() > 1;
    if (reading.animated) {
        for (qsizetype i = 0; i < reading.frames.size(); ++i)
            reading.frames[i].timeMs = frameTime(delays.at(i));
    }
    reading.outcome = Reading::Outcome::Read;
    return reading;
}

Reading read(const QByteArray &nativeName, int stillTimeMs, int framesAlready,
             const std::atomic_bool *cancelled, Previews previews)
{
    const QString shownName = FileFailureText::shownName(nativeName);
    const RegularFile::Contents contents = RegularFile::read(nativeName, FileSizeLimit);
    switch (contents.outcome) {
    case RegularFile::Outcome::Read:
        break;
    case RegularFile::Outcome::TooLarge:
        return refused(shownName, FileFailureText::whyTooLarge(contents.size, FileSizeLimit));
    case RegularFile::Outcome::NotRegular:
    case RegularFile::Outcome::Failed:
        return refused(shownName, FileFailureText::whyLoadFailed(nativeName));
    }
    return readBytes(contents.bytes, shownName, stillTimeMs, framesAlready, cancelled, previews);
}

} // namespace PictureFrames
