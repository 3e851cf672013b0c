// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The byte list's entries kept as a file's bytes: every entry found again,
// far beyond the first noted start, whatever the line ends.

#include "files/entry_list.h"

#include <QTest>

class EntryListTest : public QObject
{
    Q_OBJECT

private slots:
    void everyEntryIsFoundAcrossTheNotedStarts_data();
    void everyEntryIsFoundAcrossTheNotedStarts();
    void equalEntriesAreEqualWhateverTheLineEnds();
    void beyondTheEndIsTheEmptyEntry();
};

void EntryListTest::everyEntryIsFoundAcrossTheNotedStarts_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<bool>("lastLineEnded");
    QTest::newRow("CR LF") << QByteArray("\r\n") << true;
    QTest::newRow("LF, last line open") << QByteArray("\n") << false;
    QTest::newRow("CR") << QByteArray("\r") << true;
}

void EntryListTest::everyEntryIsFoundAcrossTheNotedStarts()
{
    QFETCH(QByteArray, lineEnd);
    QFETCH(bool, lastLineEnded);
    // Entries of different lengths, empty ones among them, over several
    // noted starts and one more than a whole number of them.
    const qsizetype count = 3 * EntryList::CheckpointSpacing + 1;
    QStringList expected;
    QByteArray bytes;
    for (qsizetype i = 0; i < count; ++i) {
        const QString entry = i % 7 == 0 ? QString() : QStringLiteral(" %1").arg(i * 37);
        expected << entry;
        bytes += entry.toLatin1();
        if (i + 1 < count || lastLineEnded)
            bytes += lineEnd;
    }
    const EntryList entries = EntryList::fromFileBytes(bytes);
    QCOMPARE(entries.size(), count);
    for (qsizetype i = count - 1; i >= 0; --i)
        QCOMPARE(entries.at(i), expected.at(i));
    QCOMPARE(entries.toStringList(), expected);
    QCOMPARE(entries.leading(24), expected.first(24));
}

void EntryListTest::equalEntriesAreEqualWhateverTheLineEnds()
{
    const EntryList crlf = EntryList::fromFileBytes("a\r\n\r\n 3\r\n");
    QCOMPARE(crlf, EntryList::fromFileBytes("a\n\n 3"));
    QCOMPARE(crlf, EntryList::fromTexts({QStringLiteral("a"), QString(), QStringLiteral(" 3")}));
    QVERIFY(crlf != EntryList::fromFileBytes("a\r\n\r\n 4\r\n"));
    QVERIFY(crlf != EntryList::fromFileBytes("a\r\n\r\n 3\r\n\r\n"));
    QCOMPARE(EntryList(), EntryList::fromFileBytes(QByteArray()));
    // A copy holds the same bytes.
    const EntryList copy = crlf;
    QVERIFY(copy.isSharedWith(crlf));
}

void EntryListTest::beyondTheEndIsTheEmptyEntry()
{
    const EntryList entries = EntryList::fromFileBytes(" 1\r\n 2\r\n");
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(2), QString());
    QCOMPARE(entries.at(-1), QString());
    QCOMPARE(entries.leading(24), (QStringList{QStringLiteral(" 1"), QStringLiteral(" 2")}));
    // Bytes that are not ASCII are their Latin-1 characters.
    QCOMPARE(EntryList::fromFileBytes("\xe4\xb5").at(0), QStringLiteral("äµ"));
}

QTEST_GUILESS_MAIN(EntryListTest)
#include "tst_entry_list.moc"
