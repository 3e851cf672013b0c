// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Label1 keeps its text as it is, and paints it so that the port's state
// always shows: a name too long for the label is elided in the middle,
// a text that fits is painted as a plain label paints it.

#include "editor/pattern_document.h"
#include "window/form1.h"
#include "window/port_status_label.h"

#include <QLabel>
#include <QTest>

namespace {

const QString Board = QStringLiteral("/run/user/1001/mustergenerator-platine");

// The label as painted, and a plain QLabel beside it in the same window,
// of the same place, font and alignment, painted with `text`.
QImage painted(QLabel &label)
{
    return label.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage paintedPlain(const QLabel &like, const QString &text)
{
    QLabel plain(text, like.parentWidget());
    plain.setTextFormat(Qt::PlainText);
    plain.setFont(like.font());
    plain.setAlignment(like.alignment());
    plain.setGeometry(like.geometry());
    return plain.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class PortStatusLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void theStateAlwaysShows_data();
    void theStateAlwaysShows();
    void aTextThatFitsIsPaintedAsDocumented();
    void markupInAPortNameIsShownAsTyped();
};

void PortStatusLabelTest::theStateAlwaysShows_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    const QString opened = QString::fromUtf8(" geöffnet.");
    const QString closed = QStringLiteral(" geschlossen");
    // "COM", the name's start and end, and the state: the label is 145
    // pixels wide.
    QTest::newRow("a board's link, opened")
        << QStringLiteral("COM ") + Board + opened << QStringLiteral("COM /r")
        << QStringLiteral("ne") + opened;
    QTest::newRow("a board's link, closed")
        << QStringLiteral("COM ") + Board + closed << QStringLiteral("COM /r")
        << QStringLiteral("ne") + closed;
    QTest::newRow("a by-id link")
        << QStringLiteral("COM /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0")
               + opened
        << QStringLiteral("COM /d") << QStringLiteral("t0") + opened;
    QTest::newRow("a name with blanks")
        << QStringLiteral("COM mein USB-Adapter am Hub hinten links, Buchse drei") + closed
        << QStringLiteral("COM me") << QStringLiteral("ei") + closed;
}

void PortStatusLabelTest::theStateAlwaysShows()
{
    QFETCH(QString, status);
    QFETCH(QString, start);
    QFETCH(QString, end);

    PatternDocument document;
    PortChoice portChoice;

    Form1 form(document, portChoice);
    form.setPortStatus(status);
    auto *label = qobject_cast<PortStatusLabel *>(form.portStatusLabel());
    QVERIFY(label);
    // The documented text, whole, for the program, the tooltip and screen
    // readers.
    QCOMPARE(label->text(), status);
    QCOMPARE(label->toolTip(), status);
    QCOMPARE(label->accessibleName(), status);

    const QString shown = label->shownText();
    QVERIFY2(shown != status, qPrintable(shown));
    QVERIFY2(shown.startsWith(start), qPrintable(shown));
    QVERIFY2(shown.endsWith(end), qPrintable(shown));
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY2(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width(),
             qPrintable(shown));
    // And that is what the label paints, where a plain label would cut the
    // state off.
    QCOMPARE(painted(*label), paintedPlain(*label, shown));
    QVERIFY(painted(*label) != paintedPlain(*label, status));
}

void PortStatusLabelTest::aTextThatFitsIsPaintedAsDocumented()
{
    PatternDocument document;
    PortChoice portChoice;
    Form1 form(document, portChoice);
    auto *label = qobject_cast<PortStatusLabel *>(form.portStatusLabel());
    QVERIFY(label);
    for (const QString &status :
         {QStringLiteral("COM"), QString::fromUtf8("COM 3 geöffnet."),
          QStringLiteral("COM USB0 geschlossen"), QString::fromUtf8("COM  geöffnet.")}) {
        form.setPortStatus(status);
        QCOMPARE(label->shownText(), status);
        QCOMPARE(painted(*label), paintedPlain(*label, status));
    }
}

void PortStatusLabelTest::markupInAPortNameIsShownAsTyped()
{
    PatternDocument document;
    PortChoice portChoice;
    Form1 form(document, portChoice);
    const QString status = QString::fromUtf8("COM <b>3</b> geöffnet.");
    form.setPortStatus(status);
    QLabel *label = form.portStatusLabel();
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(painted(*label), paintedPlain(*label, status));
}

QTEST_MAIN(PortStatusLabelTest)
#include "tst_port_status_label.moc"
