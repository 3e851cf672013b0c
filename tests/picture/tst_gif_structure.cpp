// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Whether a GIF is whole, by the walk of its blocks: whole up to its
// trailer whatever follows it, cut short wherever its bytes end before,
// and damaged where a block of no known kind begins.

#include "picture/gif_structure.h"

#include "gif_writer.h"

#include <QTest>

using GifStructure::Ending;

Q_DECLARE_METATYPE(GifStructure::Ending)

namespace {

// A GIF built by hand with every kind of part: a global colour table of 4
// entries, a comment of two sub-blocks, a graphic control extension, an
// image with a local colour table of 2 entries whose data holds 0x3b bytes
// (the trailer's value, also as a sub-block's length), and an image on the
// global table. The places of the parts are kept to cut inside them. Only
// its structure counts here: its pixel data is not meant to decode.
struct HandMadeGif
{
    QByteArray bytes;
    qsizetype globalTable = 0;
    qsizetype comment = 0;
    qsizetype firstImage = 0;
    qsizetype localTable = 0;
    qsizetype firstImageData = 0;
    qsizetype semicolonInData = 0; // just after a 0x3b byte inside the data
    qsizetype secondImage = 0;
    qsizetype trailer = 0;
};

HandMadeGif handMadeGif()
{
    HandMadeGif gif;
    QByteArray &out = gif.bytes;
    out = QByteArray("GIF89a");
    out.append("\x02\x00\x02\x00", 4); // 2 x 2 pixels
    out.append('\x81');                // a global table of 2^(1+1) colours
    out.append("\x00\x00", 2);
    gif.globalTable = out.size();
    out.append(QByteArray(4 * 3, '\x7f'));
    gif.comment = out.size();
    out.append("\x21\xfe", 2);
    out.append("\x05"
               "Hallo"
               "\x03"
               ";;;"
               "\x00",
               11);
    out.append("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8); // 100 ms
    gif.firstImage = out.size();
    out.append('\x2c');
    out.append("\x00\x00\x00\x00\x02\x00\x02\x00", 8);
    out.append('\x80'); // a local table of 2^(0+1) colours
    gif.localTable = out.size();
    out.append("\xff\xff\xff\x3b\x3b\x3b", 6);
    out.append('\x02'); // LZW minimum code size
    gif.firstImageData = out.size();
    out.append('\x3b'); // a sub-block of 59 bytes, several of them 0x3b
    QByteArray data(59, '\x3b');
    data[0] = '\x44';
    out.append(data);
    gif.semicolonInData = gif.firstImageData + 1 + 2;
    out.append("\x02\x01\x44\x00", 4);
    gif.secondImage = out.size();
    out.append('\x2c');
    out.append("\x00\x00\x00\x00\x01\x00\x01\x00", 8);
    out.append('\x00'); // no local table
    out.append("\x02\x02\x4c\x01\x00", 5);
    gif.trailer = out.size();
    out.append('\x3b');
    return gif;
}

QByteArray writtenGif()
{
    QImage white(12, 10, QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage black(12, 10, QImage::Format_RGB32);
    black.fill(Qt::black);
    return GifWriter::write(
        {12, 10}, {GifWriter::Frame{white, 10, {}, {}}, GifWriter::Frame{black, 10, {}, {}}});
}

} // namespace

class TestGifStructure : public QObject
{
    Q_OBJECT

private slots:
    void endings_data();
    void endings();
    void everyCutIsCutShort();
};

void TestGifStructure::endings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Ending>("ending");
    const HandMadeGif hand = handMadeGif();
    const QByteArray &whole = hand.bytes;
    const QByteArray written = writtenGif();

    QTest::newRow("whole, every kind of part") << whole << Ending::Trailer;
    QTest::newRow("whole, as written for the tests") << written << Ending::Trailer;
    QTest::newRow("16 zero bytes after the trailer")
        << whole + QByteArray(16, '\0') << Ending::Trailer;
    QTest::newRow("a second GIF's beginning after the trailer")
        << written + written.left(40) << Ending::Trailer;
    QTest::newRow("the smallest whole GIF: screen and trailer")
        << QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00\x3b", 14) << Ending::Trailer;

    QTest::newRow("empty") << QByteArray() << Ending::CutShort;
    QTest::newRow("only the header") << QByteArray("GIF89a") << Ending::CutShort;
    QTest::newRow("inside the screen descriptor") << whole.left(9) << Ending::CutShort;
    QTest::newRow("inside the global colour table")
        << whole.left(hand.globalTable + 5) << Ending::CutShort;
    QTest::newRow("before the extension's label")
        << whole.left(hand.comment + 1) << Ending::CutShort;
    QTest::newRow("inside an extension's sub-block")
        << whole.left(hand.comment + 4) << Ending::CutShort;
    QTest::newRow("inside an extension, after a sub-block of 0x3b bytes")
        << whole.left(hand.comment + 2 + 6 + 4) << Ending::CutShort;
    QTest::newRow("inside an image descriptor")
        << whole.left(hand.firstImage + 5) << Ending::CutShort;
    QTest::newRow("inside a local colour table, after a 0x3b")
        << whole.left(hand.localTable + 4) << Ending::CutShort;
    QTest::newRow("before the LZW minimum code size")
        << whole.left(hand.localTable + 6) << Ending::CutShort;
    QTest::newRow("after a sub-block length of 0x3b")
        << whole.left(hand.firstImageData + 1) << Ending::CutShort;
    QTest::newRow("inside an image's data, after a 0x3b")
        << whole.left(hand.semicolonInData) << Ending::CutShort;
    QTest::newRow("between two images") << whole.left(hand.secondImage) << Ending::CutShort;
    QTest::newRow("all but the trailer") << whole.left(hand.trailer) << Ending::CutShort;
    QTest::newRow("a written GIF without its trailer") << written.chopped(1) << Ending::CutShort;

    QByteArray unknown = whole.left(hand.secondImage);
    unknown.append('\0');
    unknown.append(whole.mid(hand.secondImage));
    QTest::newRow("a zero byte where a block begins") << unknown << Ending::UnknownBlock;
    QTest::newRow("16 zero bytes in place of the trailer")
        << whole.left(hand.trailer) + QByteArray(16, '\0') << Ending::UnknownBlock;
}

void TestGifStructure::endings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Ending, ending);
    QCOMPARE(GifStructure::ending(bytes), ending);
}

void TestGifStructure::everyCutIsCutShort()
{
    for (const QByteArray &whole : {handMadeGif().bytes, writtenGif()}) {
        QCOMPARE(GifStructure::ending(whole), Ending::Trailer);
        for (qsizetype length = 0; length < whole.size(); ++length) {
            if (GifStructure::ending(whole.left(length)) != Ending::CutShort)
                QFAIL(qPrintable(QStringLiteral("not cut short at %1 of %2 bytes")
                                     .arg(length)
                                     .arg(whole.size())));
        }
    }
}

QTEST_APPLESS_MAIN(TestGifStructure)
#include "tst_gif_structure.moc"
