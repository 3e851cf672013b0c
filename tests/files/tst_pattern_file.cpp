// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The pattern file format: the bytes saved from a byte list and the entries
// read back from a file's bytes.
#include "files/pattern_file.h"
#include "sample_patterns.h"

#include <QTest>

namespace {

// Every byte value except the two line-end bytes, once.
QByteArray everyByteButLineEnds()
{
    // Gives 254 bytes in rising order. Up to 9 a byte's position is its value; after the two gaps
    // at 10 and 13 the position lags behind, so 14 stands at 12 and 255 at 253.
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            bytes += static_cast<char>(b);
    return bytes;
}

} // namespace

// Tests both directions of the format, which are not symmetric: saving always gives 24 lines, each
// ended by CR LF, while loading takes as many lines as there are and accepts CR, LF or both as the
// line end.
class PatternFileTest : public QObject
{
    Q_OBJECT

private slots:
    void bytesFromEntries_data();
    void bytesFromEntries();
    void entriesFromBytes_data();
    void entriesFromBytes();
    void everyByteSurvivesLoadAndSave();
};

void PatternFileTest::bytesFromEntries_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("LEDs 1 and 10, 96 bytes") << leds1And10Entries() << leds1And10File();
    QTest::newRow("empty list: 24 empty lines") << QStringList() << QByteArray("\r\n").repeated(24);
    // Two entries and 22 empty lines make up the 24.
    QTest::newRow("short list: missing entries are empty lines")
        << QStringList{QStringLiteral(" 7"), QStringLiteral(" 3")}
        << QByteArray(" 7\r\n 3\r\n") + QByteArray("\r\n").repeated(22);
    // Of the 26 entries the last two are dropped, not reported.
    QTest::newRow("long list: only entries 1 to 24")
        << QStringList(24, QStringLiteral(" 5"))
               + QStringList{QStringLiteral("extra"), QStringLiteral(" 9")}
        << QByteArray(" 5\r\n").repeated(24);
    // Text that is no number, extra blanks and a minus sign are written unchanged: saving neither
    // trims nor checks an entry.
    QTest::newRow("entries exactly as they stand")
        << QStringList{QStringLiteral("abc"), QStringLiteral("  7 "), QStringLiteral("-1"),
                       QString()}
               + QStringList(20, QStringLiteral(" 0"))
        << QByteArray("abc\r\n  7 \r\n-1\r\n\r\n") + QByteArray(" 0\r\n").repeated(20);
    // The lengths are given explicitly because the text holds a NUL, at which a plain C string
    // would end: five characters and CR LF are 7 bytes.
    QTest::newRow("Latin-1 and NUL: one byte per character")
        << QStringList{QString::fromLatin1("\xe4\xff\xa0", 3) + QChar(u'\0') + QStringLiteral("x")}
        << QByteArray("\xe4\xff\xa0\0x\r\n", 7) + QByteArray("\r\n").repeated(23);
}

void PatternFileTest::bytesFromEntries()
{
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, bytes);
    QCOMPARE(PatternFile::bytesFromEntries(entries), bytes);
}

void PatternFileTest::entriesFromBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("the 96-byte file") << leds1And10File() << leds1And10Entries();
    // No bytes are no entries at all, whereas a lone line end in the next row is one empty entry.
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("a single line end: one empty line")
        << QByteArray("\r\n") << QStringList{QString()};
    QTest::newRow("24 empty lines")
        << QByteArray("\r\n").repeated(24) << QStringList(24, QString());
    QTest::newRow("last line without line end counts")
        << QByteArray(" 1\r\n 2") << QStringList{QStringLiteral(" 1"), QStringLiteral(" 2")};
    // Loading does not stop at 24: the lone line end is kept as a 25th entry.
    QTest::newRow("more than 24 lines, the 25th empty")
        << QByteArray(" 3\r\n").repeated(24) + "\r\n"
        << QStringList(24, QStringLiteral(" 3")) + QStringList{QString()};
    // The final LF closes the fourth line and does not open a fifth, while the two in a row
    // enclose an empty entry.
    QTest::newRow("LF only") << QByteArray(" 1\n 2\n\n 4\n")
                             << QStringList{QStringLiteral(" 1"), QStringLiteral(" 2"), QString(),
                                            QStringLiteral(" 4")};
    QTest::newRow("CR only") << QByteArray(" 1\r 2\r\r 4\r")
                             << QStringList{QStringLiteral(" 1"), QStringLiteral(" 2"), QString(),
                                            QStringLiteral(" 4")};
    QTest::newRow("mixed line ends, last without")
        << QByteArray("a\r\nb\nc\rd")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                       QStringLiteral("d")};
    // LF CR is two line ends, CR CR LF too: only CR directly before LF pairs.
    QTest::newRow("LF CR ends two lines")
        << QByteArray("a\n\rb") << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    QTest::newRow("CR CR LF ends two lines")
        << QByteArray("a\r\r\nb")
        << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    QTest::newRow("bytes from 0x80 and NUL kept")
        << QByteArray("\x80\xe4\0\xff\r\n", 6)
        << QStringList{QString::fromLatin1("\x80\xe4\0\xff", 4)};
}

void PatternFileTest::entriesFromBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QCOMPARE(PatternFile::entriesFromBytes(bytes), entries);
}

// A file whose lines hold any bytes but line ends is saved again byte for
// byte after loading it.
void PatternFileTest::everyByteSurvivesLoadAndSave()
{
    QByteArray file;
    // Line n takes 10 + n bytes from position n * 10, so neighbouring lines overlap and differ in
    // length. The last, n = 23, asks for 33 bytes from 230 and gets the 24 that are left, so all
    // 254 values occur.
    for (int line = 0; line < PatternFile::LineCount; ++line)
        file += everyByteButLineEnds().mid(line * 10, 10 + line) + "\r\n";

    const QStringList entries = PatternFile::entriesFromBytes(file);
    // The bytes can only come back equal with exactly LineCount entries, as saving would pad a
    // shorter list and cut a longer one.
    QCOMPARE(entries.size(), PatternFile::LineCount);
    QCOMPARE(PatternFile::bytesFromEntries(entries), file);
}

// No application object is made here: the format functions work on bytes and strings in memory.
QTEST_APPLESS_MAIN(PatternFileTest)
#include "tst_pattern_file.moc"
