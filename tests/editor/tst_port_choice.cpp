// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The port chosen for the board: its start, and a signal for each real
// change, with the new text already in place.

#include "editor/port_choice.h"

#include <QTest>

#include <initializer_list>

namespace {

QStringList texts(std::initializer_list<QStringView> views)
{
    QStringList list;
    for (QStringView view : views)
        list << view.toString();
    return list;
}

} // namespace

class PortChoiceTest : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheThirdSerialPort()
    {
        PortChoice choice;
        QCOMPARE(choice.text(), QStringLiteral("3"));
        QCOMPARE(PortChoice::StartText, QStringView(u"3"));
    }

    void signalsEachRealChangeOnce_data()
    {
        QTest::addColumn<QStringList>("set");  // setText() in turn, from "3"
        QTest::addColumn<QStringList>("told"); // the texts signalled
        QTest::newRow("the start text again") << texts({u"3"}) << QStringList{};
        QTest::newRow("a short name") << texts({u"USB0"}) << texts({u"USB0"});
        QTest::newRow("the same name twice") << texts({u"USB0", u"USB0"}) << texts({u"USB0"});
        QTest::newRow("away and back") << texts({u"4", u"3"}) << texts({u"4", u"3"});
        QTest::newRow("typed letter by letter") << texts({u"", u"A", u"AC", u"ACM", u"ACM0"})
                                                << texts({u"", u"A", u"AC", u"ACM", u"ACM0"});
        // An emptied box and no text at all are the same.
        QTest::newRow("emptied, then null") << (texts({u""}) << QString()) << texts({u""});
        QTest::newRow("a path with an umlaut")
            << texts({u"/dev/serial/by-id/Gerät", u"/dev/serial/by-id/Gerät"})
            << texts({u"/dev/serial/by-id/Gerät"});
        QTest::newRow("case counts") << texts({u"usb0", u"USB0"}) << texts({u"usb0", u"USB0"});
    }
    void signalsEachRealChangeOnce()
    {
        QFETCH(QStringList, set);
        QFETCH(QStringList, told);
        PortChoice choice;
        QStringList signalled;
        connect(&choice, &PortChoice::textChanged, this, [&](const QString &text) {
            // The choice holds the new text by the time it tells of it.
            QCOMPARE(choice.text(), text);
            signalled << text;
        });
        for (const QString &text : set)
            choice.setText(text);
        QCOMPARE(signalled, told);
        QCOMPARE(choice.text(), set.last());
    }
};

QTEST_GUILESS_MAIN(PortChoiceTest)
#include "tst_port_choice.moc"
