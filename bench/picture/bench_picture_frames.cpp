// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading pictures into frames, from the file's bytes to the 12 x 10 values
// of every fit and the previews: a photo-sized PNG of 4,000 x 4,000 pixels,
// and a GIF of 300 frames of 128 x 128 pixels. Each should take well under a
// second.

#include "picture/picture_frames.h"

#include "gif_writer.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTest>

class BenchPictureFrames : public QObject
{
    Q_OBJECT

private slots:
    void largePng();
    void longGif();
};

void BenchPictureFrames::largePng()
{
    // Circles of every grey, so that the PNG is not trivially small.
    QImage picture(4000, 4000, QImage::Format_RGB32);
    picture.fill(Qt::black);
    {
        QPainter painter(&picture);
        for (int i = 0; i < 200; ++i) {
            painter.setBrush(QColor(i, 255 - i, (i * 7) % 256));
            painter.drawEllipse(QPoint((i * 97) % 4000, (i * 61) % 4000), 150, 150);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(QImageWriter(&buffer, "png").write(picture));

    PictureFrames::Reading reading;
    QBENCHMARK {
        reading = PictureFrames::readBytes(png, QStringLiteral("gross.png"), 500, 0);
    }
    QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Read);
    QCOMPARE(reading.frames.size(), 1);
}

void BenchPictureFrames::longGif()
{
    // A bright square walking across a dark field, one step a frame.
    QList<GifWriter::Frame> frames;
    for (int i = 0; i < 300; ++i) {
        QImage frame(128, 128, QImage::Format_RGB32);
        frame.fill(Qt::black);
        QPainter painter(&frame);
        painter.fillRect((i * 3) % 112, (i * 5) % 112, 16, 16, Qt::white);
        painter.end();
        frames.append(GifWriter::Frame{frame, 4, GifWriter::Disposal::Unspecified, QPoint()});
    }
    const QByteArray gif = GifWriter::write({128, 128}, frames);

    PictureFrames::Reading reading;
    QBENCHMARK {
        reading = PictureFrames::readBytes(gif, QStringLiteral("lang.gif"), 500, 0);
    }
    QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Read);
    QCOMPARE(reading.frames.size(), 300);
}

QTEST_GUILESS_MAIN(BenchPictureFrames)
#include "bench_picture_frames.moc"
