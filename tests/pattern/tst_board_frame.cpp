// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame the board reads, decoded as the exact inverse of the bytes the
// take-over's byte list sends.

#include "pattern/board_frame.h"
#include "pattern/number_text.h"

#include "sample_patterns.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The frame as the transmit sends it: the entry value of each entry of the
// byte list, low 8 bits.
QByteArray sentFrame(const Pattern &pattern)
{
    // Follows the sending side by hand: list text to number to low byte, in list order.
    // boardFrame() is not used here, so comparing with its bytes() sets two separate routes
    // against each other.
    QByteArray bytes;
    for (const QString &entry : byteListEntries(pattern))
        bytes.append(static_cast<char>(entryValue(entry) & 0xFF));
    return bytes;
}

// Lists the LEDs that are on by number, in ascending order. LED n sits at index n - 1 of the
// pattern, so a failed comparison speaks of LED numbers and not of array positions.
QList<int> ledsOnIn(const Pattern &pattern)
{
    QList<int> on;
    for (int led = 1; led <= Leds::Count; ++led) {
        if (pattern[static_cast<std::size_t>(led - 1)])
            on << led;
    }
    return on;
}

} // namespace

// Encoding is checked against sentFrame() and fixed bytes; decoding is then checked on those sent
// bytes, so an error shared by boardFrame() and decodeBoardFrame() cannot cancel itself out.
class BoardFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void framesAreTheByteListsBytes();
    void decodingInvertsEverySingleLed();
    void decodingInvertsRandomPatterns();
    void bytesDecodeByColumnAndBit_data();
    void bytesDecodeByColumnAndBit();
    void strayHighBitsAreNamedByColumn_data();
    void strayHighBitsAreNamedByColumn();
    void entriesKeepTheirValuesAndSendTheLowByte();
};

void BoardFrameTest::framesAreTheByteListsBytes()
{
    QCOMPARE(boardFrame(patternOf({1, 10})).bytes(), sentFrame(patternOf({1, 10})));
    // The fixed bytes pin the layout without the byte list's help: LED 1 is bit 0 of column 1's
    // low byte, giving 1, and LED 10 is bit 1 of its high byte, giving 2.
    QByteArray expected(BoardFrameLength, '\0');
    expected[0] = 1;
    expected[1] = 2;
    QCOMPARE(boardFrame(patternOf({1, 10})).bytes(), expected);
}

void BoardFrameTest::decodingInvertsEverySingleLed()
{
    // One LED at a time ties each bit to its own place: two swapped bits could go unnoticed in a
    // fuller pattern.
    for (int led = 1; led <= Leds::Count; ++led) {
        const Pattern pattern = patternOf({led});
        const QByteArray frame = sentFrame(pattern);
        QCOMPARE(boardFrame(pattern).bytes(), frame);
        const DecodedFrame decoded = decodeBoardFrame(boardFrameOfBytes(frame));
        QCOMPARE(ledsOnIn(decoded.pattern), QList<int>{led});
        QVERIFY(decoded.columnsWithStrayBits.isEmpty());
    }
}

void BoardFrameTest::decodingInvertsRandomPatterns()
{
    // The fixed seed gives the same 500 patterns on each run, so a failure can be repeated.
    QRandomGenerator random(19);
    for (int round = 0; round < 500; ++round) {
        Pattern pattern{};
        for (bool &on : pattern)
            on = random.bounded(2) == 1;
        const DecodedFrame decoded = decodeBoardFrame(boardFrameOfBytes(sentFrame(pattern)));
        QCOMPARE(ledsOnIn(decoded.pattern), ledsOnIn(pattern));
        QVERIFY(decoded.columnsWithStrayBits.isEmpty());
    }
}

void BoardFrameTest::bytesDecodeByColumnAndBit_data()
{
    // Positions count from 1. Odd ones are low bytes with rows 1 to 8, even ones high bytes with
    // rows 9 and 10; position 23 is thus column 12's low byte, LEDs 111 to 118.
    QTest::addColumn<int>("position"); // 1 to 24
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<int>>("ledsOn");

    QTest::newRow("bit 0 of byte 1 is row 1 of column 1") << 1 << 0x01 << QList<int>{1};
    QTest::newRow("bit 7 of byte 1 is row 8 of column 1") << 1 << 0x80 << QList<int>{8};
    QTest::newRow("bits 0 and 1 of byte 2 are rows 9 and 10") << 2 << 0x03 << QList<int>{9, 10};
    QTest::newRow("byte 23 is the top of column 12")
        << 23 << 0xFF << QList<int>{111, 112, 113, 114, 115, 116, 117, 118};
    QTest::newRow("byte 24 bit 1 is the last LED") << 24 << 0x02 << QList<int>{120};
    // Byte 4 is column 2's high byte. Bits 0 and 1 give LEDs 19 and 20; bits 2 to 7 have no row
    // and must light nothing.
    QTest::newRow("a full high byte lights only rows 9 and 10") << 4 << 0xFF << QList<int>{19, 20};
}

void BoardFrameTest::bytesDecodeByColumnAndBit()
{
    QFETCH(int, position);
    QFETCH(int, value);
    QFETCH(QList<int>, ledsOn);
    QByteArray frame(BoardFrameLength, '\0');
    frame[position - 1] = static_cast<char>(value);
    QCOMPARE(ledsOnIn(decodeBoardFrame(boardFrameOfBytes(frame)).pattern), ledsOn);
}

void BoardFrameTest::strayHighBitsAreNamedByColumn_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QList<int>>("columns");

    QByteArray clean(BoardFrameLength, '\0');
    clean[0] = char(0xFF); // a low byte uses all its bits
    clean[1] = 0x03;
    QTest::newRow("low bytes and rows 9-10 are no warning") << clean << QList<int>{};
    QByteArray bit2 = clean;
    bit2[1] = 0x04;
    QTest::newRow("bit 2 of column 1's high byte") << bit2 << QList<int>{1};
    QByteArray two(BoardFrameLength, '\0');
    // An odd index i is the high byte of column (i + 1) / 2: index 5 belongs to column 3 and index
    // 23 to column 12.
    two[5] = char(0x80);
    two[23] = char(0xFC);
    QTest::newRow("columns 3 and 12") << two << QList<int>{3, 12};
}

void BoardFrameTest::strayHighBitsAreNamedByColumn()
{
    QFETCH(QByteArray, frame);
    QFETCH(QList<int>, columns);
    QCOMPARE(decodeBoardFrame(boardFrameOfBytes(frame)).columnsWithStrayBits, columns);
}

void BoardFrameTest::entriesKeepTheirValuesAndSendTheLowByte()
{
    // The library is handed each entry value as it reads; the line carries
    // its low 8 bits, and the board reads those.
    const BoardFrame frame = boardFrameOfEntries({QStringLiteral("abc"), QStringLiteral(" 300"),
                                                  QStringLiteral("-1"), QStringLiteral(" 7x")});
    // Only three values are set: "abc" reads as 0, and the 20 entries not given must be 0 as well.
    BoardFrame expected;
    expected.values[1] = 300;
    expected.values[2] = -1;
    expected.values[3] = 7;
    QCOMPARE(frame, expected);
    QByteArray line(BoardFrameLength, '\0');
    // 300 is 256 + 44, so 44 goes out; -1 has all its low bits set and goes out as 255.
    line[1] = char(44);
    line[2] = char(255);
    line[3] = 7;
    QCOMPARE(frame.bytes(), line);
    QCOMPARE(decodeBoardFrame(frame).pattern, decodeBoardFrame(boardFrameOfBytes(line)).pattern);
    // 44 sets bits 2, 3 and 5 in column 1's high byte, and 7 sets bit 2 in column 2's. The 255 is
    // a low byte and counts as no stray. The extra parentheses keep the macro from splitting the
    // list at its comma.
    QCOMPARE(decodeBoardFrame(frame).columnsWithStrayBits, (QList<int>{1, 2}));
    // Short byte runs read as 0 where bytes are missing.
    QCOMPARE(boardFrameOfBytes(QByteArrayView("\x05", 1)).values[0], std::int16_t(5));
    QCOMPARE(boardFrameOfBytes(QByteArrayView("\x05", 1)).values[23], std::int16_t(0));
}

QTEST_GUILESS_MAIN(BoardFrameTest)
#include "tst_board_frame.moc"
