// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Which bit of which entry each LED is, as "Bits zeigen" says it.

#include "pattern/byte_list.h"
#include "pattern/led_bits.h"
#include "pattern/led_numbering.h"
#include "pattern/number_text.h"

#include <QTest>

class TestLedBits : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void agreesWithTheTakeOver();
};

void TestLedBits::texts_data()
{
    QTest::addColumn<int>("led");
    QTest::addColumn<QString>("text");
    QTest::newRow("1")
        << 1
        << QStringLiteral(
               "LED 1: Spalte 1, Reihe 1 – Eintrag 1 (Spalte 1, niedriges Byte), Bit 0, Wert 1");
    QTest::newRow("8")
        << 8
        << QStringLiteral(
               "LED 8: Spalte 1, Reihe 8 – Eintrag 1 (Spalte 1, niedriges Byte), Bit 7, Wert 128");
    QTest::newRow("9")
        << 9
        << QStringLiteral(
               "LED 9: Spalte 1, Reihe 9 – Eintrag 2 (Spalte 1, hohes Byte), Bit 0, Wert 1");
    QTest::newRow("10")
        << 10
        << QStringLiteral(
               "LED 10: Spalte 1, Reihe 10 – Eintrag 2 (Spalte 1, hohes Byte), Bit 1, Wert 2");
    QTest::newRow("23")
        << 23
        << QStringLiteral(
               "LED 23: Spalte 3, Reihe 3 – Eintrag 5 (Spalte 3, niedriges Byte), Bit 2, Wert 4");
    QTest::newRow("111") << 111
                         << QStringLiteral("LED 111: Spalte 12, Reihe 1 – Eintrag 23 (Spalte 12, "
                                           "niedriges Byte), Bit 0, Wert 1");
    QTest::newRow("120")
        << 120
        << QStringLiteral(
               "LED 120: Spalte 12, Reihe 10 – Eintrag 24 (Spalte 12, hohes Byte), Bit 1, Wert 2");
}

void TestLedBits::texts()
{
    QFETCH(int, led);
    QFETCH(QString, text);
    QCOMPARE(ledBitText(led), text);
}

void TestLedBits::agreesWithTheTakeOver()
{
    // For every LED, the take-over of a pattern with that LED alone on has
    // the named value in the named entry and 0 in all others.
    for (int led = 1; led <= Leds::Count; ++led) {
        Pattern pattern{};
        pattern[led - 1] = true;
        const QStringList entries = byteListEntries(pattern);
        const LedBit bit = ledBit(led);
        for (int entry = 1; entry <= entries.size(); ++entry)
            QCOMPARE(entries.at(entry - 1), numberText(entry == bit.entry ? bit.value : 0));
    }
}

QTEST_GUILESS_MAIN(TestLedBits)
#include "tst_led_bits.moc"
