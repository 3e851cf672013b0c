// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The order of frames in each mode, in the window and on the command line.

#include "sequence/play_order.h"

#include <QTest>

// Checks the frame indexes PlayOrder gives, step by step through next() and as a whole list from
// onePass(). The stepping test is driven by a table: order_data() supplies a mode, a frame count
// and the expected indexes, and order() runs once for each row. PlayMode is declared as a metatype
// because the table holds it as a column.
Q_DECLARE_METATYPE(PlayMode)

class TestPlayOrder : public QObject
{
    Q_OBJECT

private slots:
    void order_data()
    {
        QTest::addColumn<PlayMode>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("expected"); // the first 10 shown; -1 is the end
        QTest::newRow("once") << PlayMode::Once << 3 << QList<int>{0, 1, 2, -1, -1};
        QTest::newRow("once, one frame") << PlayMode::Once << 1 << QList<int>{0, -1};
        QTest::newRow("repeat") << PlayMode::Repeat << 3 << QList<int>{0, 1, 2, 0, 1, 2, 0};
        // The turn does not repeat an end frame: with 3 frames the cycle is 0, 1, 2, 1, four steps
        // long.
        QTest::newRow("back and forth")
            << PlayMode::BackAndForth << 3 << QList<int>{0, 1, 2, 1, 0, 1, 2, 1, 0, 1};
        QTest::newRow("back and forth, two")
            << PlayMode::BackAndForth << 2 << QList<int>{0, 1, 0, 1, 0};
        QTest::newRow("back and forth, one") << PlayMode::BackAndForth << 1 << QList<int>{0, 0, 0};
        QTest::newRow("no frame") << PlayMode::Repeat << 0 << QList<int>{-1};
    }
    void order()
    {
        QFETCH(PlayMode, mode);
        QFETCH(int, count);
        QFETCH(QList<int>, expected);
        PlayOrder order(mode, count);
        QList<int> shown;
        // The row's length sets the number of steps, so "once" with 3 frames is asked twice past
        // its end and must answer -1 both times.
        for (qsizetype i = 0; i < expected.size(); ++i)
            shown << order.next();
        QCOMPARE(shown, expected);
    }

    void onePass()
    {
        QCOMPARE(PlayOrder::onePass(PlayMode::Once, 3), (QList<int>{0, 1, 2}));
        QCOMPARE(PlayOrder::onePass(PlayMode::Repeat, 3), (QList<int>{0, 1, 2}));
        QCOMPARE(PlayOrder::onePass(PlayMode::BackAndForth, 3), (QList<int>{0, 1, 2, 1, 0}));
        QCOMPARE(PlayOrder::onePass(PlayMode::BackAndForth, 1), (QList<int>{0}));
    }
};

QTEST_GUILESS_MAIN(TestPlayOrder)
#include "tst_play_order.moc"
