// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading picture files into frames: still pictures and animations with
// their own times, composed as Qt's reader composes them, and every file
// that does not read refused whole with a German reason.

#include "picture/lit_leds.h"
#include "picture/picture_frames.h"

#include "gif_writer.h"
#include "test_files.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The colours passed in come from qRgb, which sets the alpha to 255, so the pictures made here are
// opaque.
QImage filled(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Encodes in memory with Qt's own writer. The format has to be named, since a buffer has no file
// name to tell it by. A picture that cannot be written ends the whole test program through qFatal,
// so a format that may be absent must be asked for before this is called.
QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture))
        qFatal("cannot write a %s picture: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

// Turns the frame's cells into LEDs with the default lighting and counts the lit ones. A white
// picture gives 120, one for each LED of the 12 × 10 board, and a black one gives 0; the tests
// tell frames apart by these two ends.
int litCount(const PictureFrames::Frame &frame, PictureFit fit = PictureFit::Fit)
{
    const Pattern lit = litLeds(frame.cellsFor(fit), LightingChoice{});
    return int(std::count(lit.begin(), lit.end(), true));
}

// The delay is in hundredths of a second, as a GIF stores it, while the frames read back hold
// milliseconds: 20 here is 200 there. Without a place the image sits at the top left corner, since
// a default QPoint is (0, 0).
GifWriter::Frame gifFrame(const QImage &image, int centiseconds,
                          GifWriter::Disposal disposal = GifWriter::Disposal::Unspecified,
                          QPoint place = QPoint())
{
    return GifWriter::Frame{image, centiseconds, disposal, place};
}

// Reads under the name "bild" with 500 ms as the time for a still picture. Other tests rely on
// both values: refusals() looks for the name in the message, and oneImageGifIsStill() expects the
// 500.
PictureFrames::Reading readBytes(const QByteArray &bytes, int framesAlready = 0)
{
    return PictureFrames::readBytes(bytes, QStringLiteral("bild"), 500, framesAlready);
}

} // namespace

// A slot ending in _data fills the rows for the slot of the same name, which then runs once for
// each row. Where a test compares the outcome before it looks at a frame, the order matters: a
// failed QCOMPARE leaves the function, so frames.at(0) is not reached on an empty list.
class TestPictureFrames : public QObject
{
    Q_OBJECT

private slots:
    void stillPictureTakesTheGivenTime();
    void formatIsChosenByContent();
    void gifDelaysBecomeFrameTimes_data();
    void gifDelaysBecomeFrameTimes();
    void gifFramesAreComposed();
    void oneImageGifIsStill();
    void previewIsSmall();
    void longAnimationsPreviewsStayWithinTheBound();
    void refusals_data();
    void refusals();
    void bytesAfterTheTrailer_data();
    void bytesAfterTheTrailer();
    void gifCutAfterA0x3bInItsData();
    void filesThatAreNoPictures();
    void tooManyFramesForTheSequence();
    void cancelledReadingEnds();
    void webpReads();
};

// The 750 ms differ from the 500 of the readBytes() helper, so the time checked must be the one
// handed in by this call.
void TestPictureFrames::stillPictureTakesTheGivenTime()
{
    // At 24 × 20 pixels each LED of the 12 × 10 board covers a square of 2 × 2. The white square
    // painted below fills exactly the first of them, so one LED and no neighbour may light.
    QImage picture = filled(24, 20, qRgb(0, 0, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            picture.setPixel(x, y, qRgb(255, 255, 255));
    const PictureFrames::Reading reading =
        PictureFrames::readBytes(encoded(picture, "png"), QStringLiteral("herz.png"), 750, 0);
    QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Read);
    QCOMPARE(reading.frames.size(), 1);
    QVERIFY(!reading.animated);
    QCOMPARE(reading.frames.at(0).timeMs, 750);
    // The whole pattern is compared, not just the first LED, so a picture that is shifted or
    // smeared into a neighbouring cell fails too.
    const Pattern lit = litLeds(reading.frames.at(0).cellsFor(PictureFit::Fit), LightingChoice{});
    Pattern expected{};
    expected[0] = true; // LED 1, top left
    QCOMPARE(lit, expected);
}

// One pixel for each LED, all white: 120 lit LEDs show that the content was really decoded, which
// the outcome alone would not tell.
void TestPictureFrames::formatIsChosenByContent()
{
    // A PNG in a file named as a GIF, and a BMP named as a pattern file.
    QTemporaryDir folder;
    const QString gifName = folder.filePath(QStringLiteral("eigentlich.gif"));
    const QString ledName = folder.filePath(QStringLiteral("eigentlich.LED"));
    QVERIFY(writeFile(gifName, encoded(filled(12, 10, qRgb(255, 255, 255)), "png")));
    QVERIFY(writeFile(ledName, encoded(filled(12, 10, qRgb(255, 255, 255)), "bmp")));
    for (const QString &name : {gifName, ledName}) {
        // read() takes the file name as the bytes the system uses, hence encodeName; the
        // readBytes() tests pass a QString that serves only as a name.
        const PictureFrames::Reading reading = PictureFrames::read(QFile::encodeName(name), 500, 0);
        QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Read);
        QCOMPARE(litCount(reading.frames.at(0)), 120);
    }
}

// The first column is what the GIF stores, the second what the frame must hold after both steps,
// the reader's replacement of tiny delays and the bounds on a frame's time.
void TestPictureFrames::gifDelaysBecomeFrameTimes_data()
{
    QTest::addColumn<int>("centiseconds");
    QTest::addColumn<int>("timeMs");
    // Qt's reader reads the tiny delays of 0 and 10 ms as browsers do, as
    // 100 ms; a frame's time is then held within 80 ms and 60 s.
    QTest::newRow("0 ms") << 0 << 100;
    QTest::newRow("10 ms") << 1 << 100;
    // 20 ms is no longer one of the tiny delays, so it is not read as 100 ms but raised to the
    // lower bound of 80. The longer delay thus ends as a shorter time than the 10 ms of the row
    // above.
    QTest::newRow("20 ms") << 2 << 80;
    QTest::newRow("50 ms") << 5 << 80;
    QTest::newRow("100 ms") << 10 << 100;
    QTest::newRow("1.23 s") << 123 << 1230;
    // 7000 hundredths are 70,000 ms, cut to the upper bound of 60,000.
    QTest::newRow("70 s") << 7000 << 60000;
}

// No row expects 200 ms, the time of the two neighbours. A delay credited to the frame before or
// after its own would therefore show up in one of the three comparisons.
void TestPictureFrames::gifDelaysBecomeFrameTimes()
{
    QFETCH(int, centiseconds);
    QFETCH(int, timeMs);
    // The delay under test on the middle one of three frames, between two
    // frames of 200 ms.
    const QList<GifWriter::Frame> frames{
        gifFrame(filled(12, 10, qRgb(255, 255, 255)), 20),
        gifFrame(filled(12, 10, qRgb(0, 0, 0)), centiseconds),
        gifFrame(filled(12, 10, qRgb(255, 255, 255)), 20),
    };
    const PictureFrames::Reading reading = readBytes(GifWriter::write({12, 10}, frames));
    QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Read);
    QVERIFY(reading.animated);
    QCOMPARE(reading.frames.size(), 3);
    QCOMPARE(reading.frames.at(0).timeMs, 200);
    QCOMPARE(reading.frames.at(1).timeMs, timeMs);
    QCOMPARE(reading.frames.at(2).timeMs, 200);
    // The middle frame is the only black one, so this ties the time just checked to the right
    // picture.
    QCOMPARE(litCount(reading.frames.at(1)), 0);
}

// Each GIF frame here is only a patch on the screen, while a frame read must be the whole composed
// board. The lit LEDs show whether patches and disposals were applied in order.
void TestPictureFrames::gifFramesAreComposed()
{
    // Frame 1 lights the whole board; frame 2 paints only the top left LED
    // black and keeps what was there; frame 3 draws a white LED onto a
    // board that frame 2's "back to the background" disposal cleared.
    const GifWriter::Frame whole =
        gifFrame(filled(12, 10, qRgb(255, 255, 255)), 10, GifWriter::Disposal::Keep);
    // With no place given, the single pixel lands on LED 1. Its disposal takes effect only after
    // this frame was shown, so frame 2 still has the black pixel and frame 3 the cleared one.
    const GifWriter::Frame corner =
        gifFrame(filled(1, 1, qRgb(0, 0, 0)), 10, GifWriter::Disposal::Background);
    const GifWriter::Frame dot =
        gifFrame(filled(1, 1, qRgb(255, 255, 255)), 10, GifWriter::Disposal::Keep, QPoint(11, 9));
    const PictureFrames::Reading reading =
        readBytes(GifWriter::write({12, 10}, {whole, corner, dot}));
    QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Read);
    QCOMPARE(reading.frames.size(), 3);
    QCOMPARE(litCount(reading.frames.at(0)), 120);
    const Pattern second =
        litLeds(reading.frames.at(1).cellsFor(PictureFit::Fit), LightingChoice{});
    QVERIFY(!second[0]);
    // 120 LEDs lit by frame 1, less the one painted black. A reader that handed out the patch
    // alone would not reach this number.
    QCOMPARE(std::count(second.begin(), second.end(), true), 119);
    // After the corner is disposed of, only that corner goes back to the
    // background (here transparent, so dark); the rest stays lit.
    const Pattern third = litLeds(reading.frames.at(2).cellsFor(PictureFit::Fit), LightingChoice{});
    QVERIFY(!third[0]);
    // Leds::number counts columns and rows from 1 and the pattern counts from 0, so pixel (11, 9)
    // is column 12, row 10, and the number less one is its index.
    QVERIFY(third[Leds::number(12, 10) - 1]);
}

// The delay of 0 would become 100 ms if this counted as an animation. The expected 500 ms show
// that a GIF with a single image gets the given time, like any still picture.
void TestPictureFrames::oneImageGifIsStill()
{
    const PictureFrames::Reading reading = readBytes(
        GifWriter::write({12, 10}, {gifFrame(filled(12, 10, qRgb(255, 255, 255)), 0)}, false));
    QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Read);
    QCOMPARE(reading.frames.size(), 1);
    QVERIFY(!reading.animated);
    QCOMPARE(reading.frames.at(0).timeMs, 500);
}

// The longer side is brought down to 256 and the other follows in proportion: 1000 × 500 becomes
// 256 × 128. A picture already smaller keeps its size and is not enlarged. For a lone picture both
// size values agree; the next test shows where they part.
void TestPictureFrames::previewIsSmall()
{
    const PictureFrames::Reading reading =
        readBytes(encoded(filled(1000, 500, qRgb(9, 9, 9)), "png"));
    QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Read);
    QCOMPARE(reading.frames.at(0).preview.size(), QSize(256, 128));
    QCOMPARE(reading.frames.at(0).previewSize, QSize(256, 128));
    const PictureFrames::Reading small = readBytes(encoded(filled(12, 10, qRgb(9, 9, 9)), "png"));
    QCOMPARE(small.frames.at(0).preview.size(), QSize(12, 10));
    QCOMPARE(small.frames.at(0).previewSize, QSize(12, 10));
}

// The previews of one reading share a budget, so many frames must each get a smaller one. At four
// bytes a pixel, 300 previews of 256 × 256 take 78,643,200 bytes, and at 236 × 236 they take
// 66,835,200.
void TestPictureFrames::longAnimationsPreviewsStayWithinTheBound()
{
    // 300 frames on a screen of 256 x 256, each painting one pixel: at the
    // full side their previews would take 75 MiB.
    QList<GifWriter::Frame> frames;
    for (int i = 0; i < 300; ++i) {
        // The places form a grid of 12 columns and 25 rows, the last at x = 11 × 21 = 231 and y =
        // 24 × 10 = 240. Every pixel stays inside the screen of 256 and no two frames paint the
        // same one.
        frames.append(gifFrame(filled(1, 1, i % 3 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255)), 10,
                               GifWriter::Disposal::Keep, QPoint(i % 12 * 21, i / 12 * 10)));
    }
    const QByteArray gif = GifWriter::write({256, 256}, frames);
    const PictureFrames::Reading shown = readBytes(gif);
    QCOMPARE(shown.outcome, PictureFrames::Reading::Outcome::Read);
    QCOMPARE(shown.frames.size(), 300);
    qint64 bytes = 0;
    for (const PictureFrames::Frame &frame : shown.frames) {
        bytes += frame.preview.sizeInBytes();
        QCOMPARE(frame.preview.size(), QSize(236, 236));
        // previewSize keeps the size the preview would have without the budget, while the image
        // itself holds fewer pixels.
        QCOMPARE(frame.previewSize, QSize(256, 256));
    }
    QVERIFY2(bytes <= PictureFrames::PreviewBudget, qPrintable(QString::number(bytes)));

    // Read without previews, as for sending, the values and times are the
    // same frame by frame.
    const PictureFrames::Reading bare = PictureFrames::readBytes(
        gif, QStringLiteral("bild"), 500, 0, nullptr, PictureFrames::Previews::Omitted);
    QCOMPARE(bare.outcome, PictureFrames::Reading::Outcome::Read);
    QCOMPARE(bare.frames.size(), 300);
    QVERIFY(bare.animated);
    for (qsizetype i = 0; i < bare.frames.size(); ++i) {
        // An omitted preview is a null image. Both readings were checked to hold 300 frames, so
        // the same index is valid in each.
        QVERIFY(bare.frames.at(i).preview.isNull());
        QVERIFY(bare.frames.at(i).cells == shown.frames.at(i).cells);
        QCOMPARE(bare.frames.at(i).timeMs, shown.frames.at(i).timeMs);
    }
}

// Each row pairs bytes with a part of the German reason they must be refused for, so a file
// refused for the wrong reason fails as well.
void TestPictureFrames::refusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray png = encoded(filled(40, 30, qRgb(255, 0, 0)), "png");
    QTest::newRow("text") << QByteArray("Leds(1) = 513\r\n") << QStringLiteral("kein Bild");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("kein Bild");
    // The first half still begins with the PNG signature, so it is known as a picture and the
    // reason is the cut, not "kein Bild" as for the text above.
    QTest::newRow("cut short png") << png.left(png.size() / 2) << QStringLiteral("abgeschnitten");
    // One pixel over the limit on one side and a single pixel on the other: the side itself is
    // tested, not the area. The next row does the same for the height, in another format.
    QTest::newRow("4097 across") << encoded(filled(4097, 1, qRgb(0, 0, 0)), "png")
                                 << QStringLiteral("größer als 4.096 × 4.096 Pixel");
    QTest::newRow("4097 down") << encoded(filled(1, 4097, qRgb(0, 0, 0)), "bmp")
                               << QStringLiteral("größer als 4.096 × 4.096 Pixel");
    const QList<GifWriter::Frame> frames{gifFrame(filled(12, 10, qRgb(255, 255, 255)), 10),
                                         gifFrame(filled(12, 10, qRgb(0, 0, 0)), 10)};
    const QByteArray gif = GifWriter::write({12, 10}, frames);
    // A cut of 1 takes off just the trailer, while 40 and 400 end inside the last frame. The first
    // frame is complete each time, yet the file must be refused as a whole.
    for (int cut : {1, 40, 400})
        QTest::addRow("gif cut short by %d bytes", cut)
            << gif.left(gif.size() - cut) << QStringLiteral("abgeschnitten");
    // This file is longer than the whole GIF, so its length cannot stand in for the missing
    // trailer.
    QTest::newRow("gif with junk in place of its trailer")
        << gif.chopped(1) + QByteArray(16, '\0') << QStringLiteral("abgeschnitten");
}

// A refusal hands out no frames, names the picture and gives the reason. Only the start and the
// reason are compared, so the rest of the sentence may change.
void TestPictureFrames::refusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const PictureFrames::Reading reading = readBytes(bytes);
    QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Refused);
    QVERIFY(reading.frames.isEmpty());
    QVERIFY2(
        reading.refusal.startsWith(QStringLiteral("Das Bild „bild“ kann nicht gelesen werden: ")),
        qPrintable(reading.refusal));
    QVERIFY2(reading.refusal.contains(reason), qPrintable(reading.refusal));
}

void TestPictureFrames::bytesAfterTheTrailer_data()
{
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("16 zero bytes") << QByteArray(16, '\0');
    QTest::newRow("a line of text") << QByteArray("angehängt\n");
    // This byte has the trailer's own value. It must neither be taken for the real trailer nor
    // spoil the reading.
    QTest::newRow("one byte 0x3b") << QByteArray(";");
}

void TestPictureFrames::bytesAfterTheTrailer()
{
    // Whatever follows the trailer is no part of the GIF: its two frames
    // read as without it.
    QFETCH(QByteArray, after);
    const QList<GifWriter::Frame> frames{gifFrame(filled(12, 10, qRgb(255, 255, 255)), 30),
                                         gifFrame(filled(12, 10, qRgb(0, 0, 0)), 10)};
    const PictureFrames::Reading reading = readBytes(GifWriter::write({12, 10}, frames) + after);
    // The refusal is passed along as the message, so a failing row prints why the reader turned
    // the file down.
    QVERIFY2(reading.outcome == PictureFrames::Reading::Outcome::Read, qPrintable(reading.refusal));
    QCOMPARE(reading.frames.size(), 2);
    QVERIFY(reading.animated);
    QCOMPARE(litCount(reading.frames.at(0)), 120);
    QCOMPARE(litCount(reading.frames.at(1)), 0);
    QCOMPARE(reading.frames.at(0).timeMs, 300);
}

// The counterpart of the rows above: there a complete GIF may end in any byte, here one that ends
// in 0x3b is incomplete. The end has to be found by walking the blocks, not by looking at the last
// byte.
void TestPictureFrames::gifCutAfterA0x3bInItsData()
{
    // The last frame: 120 greys, each pixel its own colour, whose data
    // holds a byte 0x3b, the trailer's value. Cut just after it, the file
    // ends in that byte, but inside the image's data: cut short, though
    // Qt's reader fills in the rest of the frame.
    QImage greys(12, 10, QImage::Format_RGB32);
    // The greys run from 0 to 119 × 2 = 238 in steps of 2, so no two pixels share a colour.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            greys.setPixel(x, y, qRgb((y * 12 + x) * 2, (y * 12 + x) * 2, (y * 12 + x) * 2));
    const QList<GifWriter::Frame> frames{gifFrame(filled(12, 10, qRgb(255, 255, 255)), 10),
                                         gifFrame(greys, 10)};
    const QByteArray gif = GifWriter::write({12, 10}, frames);
    // The uncut file has to read first; otherwise the refusal below could have a cause other than
    // the cut.
    QCOMPARE(readBytes(gif).outcome, PictureFrames::Reading::Outcome::Read);
    // The last frame's data begins after the first frame, its graphic
    // control (8 bytes), its descriptor (10), its colour table (768) and
    // its LZW minimum code size (1).
    const qsizetype lastData =
        GifWriter::write({12, 10}, frames.first(1)).size() - 1 + 8 + 10 + 768 + 1;
    // The search starts at the last frame's data, so a 0x3b in a header, a colour table or the
    // first frame is not taken. The start is found by writing the first frame alone, less its
    // trailer, and adding the parts listed above.
    const qsizetype semicolon = gif.indexOf(';', lastData);
    // Fails if no such byte was found, as indexOf then gives -1. The upper bound leaves out the
    // last two bytes, the empty block that ends the data and the trailer itself.
    QVERIFY(semicolon > lastData && semicolon < gif.size() - 2);
    const PictureFrames::Reading reading = readBytes(gif.left(semicolon + 1));
    QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Refused);
    QVERIFY2(reading.refusal.contains(QStringLiteral("abgeschnitten")),
             qPrintable(reading.refusal));
}

// Opening a pipe that has no writer would normally block, and /dev/zero has no end, so reading
// either like a plain file would hang the test. They must be refused as quickly as the missing
// file and the folder.
void TestPictureFrames::filesThatAreNoPictures()
{
    QTemporaryDir folder;
    const QByteArray fifo = QFile::encodeName(folder.filePath(QStringLiteral("rohr")));
    // Without this check a pipe that could not be made would be refused as a missing file, and the
    // test would pass without having tried one.
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    const QByteArray huge = QFile::encodeName(folder.filePath(QStringLiteral("riesig.png")));
    {
        QFile file(QFile::decodeName(huge));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused. The block around it
        // closes the file before it is read.
        QVERIFY(file.resize(PictureFrames::FileSizeLimit + 1)); // sparse: takes no disk
    }
    const QByteArray missing = QFile::encodeName(folder.filePath(QStringLiteral("fehlt.png")));
    for (const QByteArray &name :
         {fifo, QByteArray("/dev/zero"), huge, missing, QFile::encodeName(folder.path())}) {
        const PictureFrames::Reading reading = PictureFrames::read(name, 500, 0);
        QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Refused);
        QVERIFY2(reading.refusal.startsWith(QStringLiteral("Das Bild „")),
                 qPrintable(reading.refusal));
        QVERIFY2(reading.refusal.contains(QFile::decodeName(name)), qPrintable(reading.refusal));
    }
}

// The limit counts the frames already there together with the new ones: 9,995 + 5 is exactly
// 10,000 and fits, 9,996 + 5 is 10,001. In the second case none of the five is taken, not even the
// four that would still fit.
void TestPictureFrames::tooManyFramesForTheSequence()
{
    QList<GifWriter::Frame> frames;
    for (int i = 0; i < 5; ++i)
        frames.append(gifFrame(filled(12, 10, qRgb(i * 50, 0, 0)), 10));
    const QByteArray gif = GifWriter::write({12, 10}, frames);
    // Five frames fit beside 9,995, not beside 9,996.
    QCOMPARE(readBytes(gif, 9995).frames.size(), 5);
    const PictureFrames::Reading reading = readBytes(gif, 9996);
    QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Refused);
    QVERIFY(reading.frames.isEmpty());
    QVERIFY2(reading.refusal.contains(QStringLiteral("höchstens 10.000 Bilder; er hat schon 9.996, "
                                                     "mit den 5 neuen wären es 10.001")),
             qPrintable(reading.refusal));
}

// The flag is set before the call, so the result does not depend on timing. The picture itself is
// good, which leaves the flag as the only cause, and the outcome is Cancelled rather than Refused.
void TestPictureFrames::cancelledReadingEnds()
{
    std::atomic_bool cancelled{true};
    const PictureFrames::Reading reading =
        PictureFrames::readBytes(encoded(filled(12, 10, qRgb(255, 255, 255)), "png"),
                                 QStringLiteral("bild"), 500, 0, &cancelled);
    QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Cancelled);
    QVERIFY(reading.frames.isEmpty());
}

void TestPictureFrames::webpReads()
{
    // This has to come before encoded(), whose qFatal would end the whole program, and the other
    // tests with it, where WebP cannot be written.
    if (!QImageReader::supportedImageFormats().contains("webp"))
        QSKIP("Qt has no WebP reader here (qt6-image-formats-plugins is not installed)");
    const PictureFrames::Reading reading =
        readBytes(encoded(filled(24, 20, qRgb(255, 255, 255)), "webp"));
    QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Read);
    QCOMPARE(litCount(reading.frames.at(0)), 120);
}

// QImage and Qt's image readers and writers work without a GUI application, so the test needs no
// display.
QTEST_GUILESS_MAIN(TestPictureFrames)
#include "tst_picture_frames.moc"
