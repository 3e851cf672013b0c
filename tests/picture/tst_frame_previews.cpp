// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The previews of one reading: together within their bound however many
// frames come, whatever the file announced, and no smaller than the bound
// needs.

#include "picture/frame_previews.h"

#include <QTest>

using PictureFrames::FramePreviews;

namespace {

QImage filled(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// A colour of its own for each of up to 4,096 frames.
QRgb colourOf(int index)
{
    return qRgb(index % 16 * 16, index / 16 % 16 * 16, index / 256 % 16 * 16);
}

} // namespace

class TestFramePreviews : public QObject
{
    Q_OBJECT

private slots:
    void sideForACount_data();
    void sideForACount();
    void sizeShown_data();
    void sizeShown();
    void announcedCountSetsTheSideAtOnce();
    void moreFramesThanAnnounced_data();
    void moreFramesThanAnnounced();
};

void TestFramePreviews::sideForACount_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("side");
    QTest::newRow("a still picture") << 1 << 256;
    QTest::newRow("none announced") << 0 << 256;
    QTest::newRow("256 at the full side") << 256 << 256;
    QTest::newRow("257") << 257 << 255;
    QTest::newRow("2,000") << 2000 << 91;
    QTest::newRow("10,000, the most a sequence holds") << 10000 << 40;
}

void TestFramePreviews::sideForACount()
{
    QFETCH(int, frames);
    QFETCH(int, side);
    QCOMPARE(PictureFrames::previewSide(frames), side);
    // Within the bound, and a pixel more would not be.
    const qint64 count = std::max(frames, 1);
    QVERIFY(count * side * side * PictureFrames::PreviewPixelBytes <= PictureFrames::PreviewBudget);
    if (side < PictureFrames::PreviewSide) {
        QVERIFY(count * (side + 1) * (side + 1) * PictureFrames::PreviewPixelBytes
                > PictureFrames::PreviewBudget);
    }
}

void TestFramePreviews::sizeShown_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("small as it is") << QSize(12, 10) << QSize(12, 10);
    QTest::newRow("the square itself") << QSize(256, 256) << QSize(256, 256);
    QTest::newRow("wide") << QSize(1000, 500) << QSize(256, 128);
    QTest::newRow("tall") << QSize(300, 4096) << QSize(18, 256);
    QTest::newRow("a line keeps a pixel") << QSize(4096, 1) << QSize(256, 1);
}

void TestFramePreviews::sizeShown()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, shown);
    QCOMPARE(PictureFrames::previewSizeOf(picture), shown);
}

void TestFramePreviews::announcedCountSetsTheSideAtOnce()
{
    FramePreviews previews(10000);
    QCOMPARE(previews.side(), 40);
    previews.append(filled(256, 128, qRgb(255, 0, 0)));
    previews.append(filled(12, 10, qRgb(0, 255, 0)));
    QCOMPARE(previews.previews().at(0).size(), QSize(40, 20));
    QCOMPARE(previews.previews().at(0).pixel(20, 10), qRgb(255, 0, 0));
    // A picture that fits stays as it is, as 32-bit pixels with alpha.
    QCOMPARE(previews.previews().at(1).size(), QSize(12, 10));
    QCOMPARE(previews.previews().at(1).format(), QImage::Format_ARGB32);
    QCOMPARE(previews.bytes(), qint64(40 * 20 + 12 * 10) * 4);

    FramePreviews few(3);
    few.append(filled(1000, 1000, qRgb(0, 0, 255)));
    QCOMPARE(few.previews().at(0).size(), QSize(256, 256));
}

void TestFramePreviews::moreFramesThanAnnounced_data()
{
    QTest::addColumn<int>("announced");
    QTest::newRow("none announced") << 0;
    QTest::newRow("two announced") << 2;
    QTest::newRow("300 announced") << 300;
}

void TestFramePreviews::moreFramesThanAnnounced()
{
    QFETCH(int, announced);
    constexpr int Frames = 700;
    FramePreviews previews(announced);
    for (int i = 0; i < Frames; ++i) {
        previews.append(filled(256, 256, colourOf(i)));
        if (previews.bytes() > PictureFrames::PreviewBudget)
            QFAIL(qPrintable(
                QStringLiteral("%1 bytes after %2 frames").arg(previews.bytes()).arg(i + 1)));
    }
    // The count planned for at most doubles past the frames there are, so
    // the side is no smaller than twice their count allows.
    QVERIFY2(previews.side() <= PictureFrames::previewSide(Frames)
                 && previews.side() >= PictureFrames::previewSide(2 * Frames),
             qPrintable(QString::number(previews.side())));
    // The earlier previews shrank to the same side and kept their pictures.
    QCOMPARE(previews.previews().size(), Frames);
    for (int i = 0; i < Frames; ++i) {
        const QImage &preview = previews.previews().at(i);
        QCOMPARE(preview.size(), QSize(previews.side(), previews.side()));
        QCOMPARE(preview.pixel(preview.width() / 2, preview.height() / 2), colourOf(i));
    }
}

QTEST_GUILESS_MAIN(TestFramePreviews)
#include "tst_frame_previews.moc"
