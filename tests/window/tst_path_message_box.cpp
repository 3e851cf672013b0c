// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A message box with a path on a line of its own: wide enough for 60
// characters, a longer path broken only after a "/", and what is copied
// holds the text as given.

#include "window/path_message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

namespace {

const QString ById =
    QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
const QString Deep = QStringLiteral(
    "/home/anna/Werkstatt/Platinen/zweite-Serie/mustergenerator-platine-mit-sehr-langem-namen/"
    "pts-weiterleitung");

// A box as the open command shows it, shown, so that it has its size.
struct ShownBox
{
    explicit ShownBox(const QString &informative)
        : box(QMessageBox::NoIcon, QStringLiteral("Mustergenerator"),
              QStringLiteral("Schnittstelle nicht verfügbar"), informative, QMessageBox::Ok,
              nullptr)
    {
        box.show();
        if (!QTest::qWaitForWindowExposed(&box))
            qWarning("The box was not exposed");
    }

    QLabel *label() const { return box.informativeLabel(); }
    QStringList shownLines() const { return label()->text().split(u'\n'); }
    int lineWidth() const
    {
        return label()->fontMetrics().horizontalAdvance(
            QString(PathMessageBox::LineCharacters, u'0'));
    }

    PathMessageBox box;
};

} // namespace

class PathMessageBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void pathsBreakOnlyAfterASlash_data();
    void pathsBreakOnlyAfterASlash();
    void theBoxIsWideEnoughForSixtyCharacters();
    void aLongPathStandsOnLinesOfItsOwn();
    void copiesHoldTheTextAsGiven();
};

void PathMessageBoxTest::pathsBreakOnlyAfterASlash_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widthOf"); // the lines are as wide as this text
    QTest::addColumn<QStringList>("shownLines");

    QTest::newRow("a path that fits")
        << QStringLiteral("Gerät:\n/dev/ttyUSB0") << QStringLiteral("/dev/ttyUSB0")
        << QStringList{QStringLiteral("Gerät:"), QStringLiteral("/dev/ttyUSB0")};
    // A piece wider than the line stands alone; the box makes room for it.
    QTest::newRow("a long path")
        << QStringLiteral("Gerät:\n") + ById << QStringLiteral("/dev/serial/by-id/")
        << QStringList{QStringLiteral("Gerät:"), QStringLiteral("/dev/serial/by-id/"),
                       QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0")};
    QTest::newRow("several pieces to a line")
        << Deep << QStringLiteral("/home/anna/Werkstatt/Platinen/zweite-Serie/")
        << QStringList{QStringLiteral("/home/anna/Werkstatt/Platinen/zweite-Serie/"),
                       QStringLiteral("mustergenerator-platine-mit-sehr-langem-namen/"),
                       QStringLiteral("pts-weiterleitung")};
    // Lines that are no path alone are the label's to wrap, at its blanks.
    QTest::newRow("a sentence with a path in it")
        << QStringLiteral("Gefundene Schnittstellen: USB0, ") + ById << QStringLiteral("Gefundene")
        << QStringList{QStringLiteral("Gefundene Schnittstellen: USB0, ") + ById};
    QTest::newRow("a path with a trailing slash")
        << QStringLiteral("/tmp/mustergenerator-0/") << QStringLiteral("/tmp/")
        << QStringList{QStringLiteral("/tmp/"), QStringLiteral("mustergenerator-0/")};
}

void PathMessageBoxTest::pathsBreakOnlyAfterASlash()
{
    QFETCH(QString, text);
    QFETCH(QString, widthOf);
    QFETCH(QStringList, shownLines);

    const QFontMetrics metrics(QApplication::font());
    const PathLines lines = breakPathLines(text, metrics, metrics.horizontalAdvance(widthOf));
    QCOMPARE(lines.shown.split(u'\n'), shownLines);
    QCOMPARE(lines.original(0, lines.shown.size()), text);
    // Any part of it maps back to the same part of the text.
    const qsizetype from = lines.shown.size() / 3;
    const QString part = lines.original(from, lines.shown.size() - from);
    QVERIFY2(text.endsWith(part), qPrintable(part));
}

void PathMessageBoxTest::theBoxIsWideEnoughForSixtyCharacters()
{
    // 60 characters, taken from an adapter's by-id link: on one line.
    const QString sixty = ById.left(60);
    QCOMPARE(sixty.size(), 60);
    ShownBox shown(QStringLiteral("Gerät:\n") + sixty
                   + QStringLiteral("\nGrund: Dieses Gerät gibt es nicht."));
    QVERIFY(shown.label());
    QCOMPARE(shown.shownLines().at(1), sixty);
    QVERIFY2(shown.label()->width() >= shown.lineWidth(),
             qPrintable(QString::number(shown.label()->width())));
    QVERIFY(shown.label()->width() >= shown.label()->fontMetrics().horizontalAdvance(sixty));
    // Qt wraps no line of it further: the label is as high as its lines.
    QLabel unwrapped(shown.label()->text());
    unwrapped.setFont(shown.label()->font());
    unwrapped.setContentsMargins(shown.label()->contentsMargins());
    QCOMPARE(shown.label()->heightForWidth(shown.label()->width()), unwrapped.sizeHint().height());
    QVERIFY(shown.box.width() > 303);
}

void PathMessageBoxTest::aLongPathStandsOnLinesOfItsOwn()
{
    ShownBox shown(QStringLiteral("Gerät:\n") + Deep
                   + QStringLiteral("\nGrund: Das ist keine serielle Schnittstelle."));
    const QStringList lines = shown.shownLines();
    QVERIFY2(lines.size() > 3, qPrintable(lines.join(u'|')));
    QCOMPARE(lines.first(), QString::fromUtf8("Gerät:"));
    QCOMPARE(lines.last(), QString::fromUtf8("Grund: Das ist keine serielle Schnittstelle."));
    const QStringList pathLines = lines.mid(1, lines.size() - 2);
    QCOMPARE(pathLines.join(QString()), Deep);
    const QFontMetrics metrics = shown.label()->fontMetrics();
    for (qsizetype n = 0; n < pathLines.size(); ++n) {
        if (n + 1 < pathLines.size())
            QVERIFY2(pathLines.at(n).endsWith(u'/'), qPrintable(pathLines.at(n)));
        QVERIFY2(metrics.horizontalAdvance(pathLines.at(n)) <= shown.label()->width(),
                 qPrintable(pathLines.at(n)));
    }
    QLabel unwrapped(shown.label()->text());
    unwrapped.setFont(shown.label()->font());
    unwrapped.setContentsMargins(shown.label()->contentsMargins());
    QCOMPARE(shown.label()->heightForWidth(shown.label()->width()), unwrapped.sizeHint().height());
}

void PathMessageBoxTest::copiesHoldTheTextAsGiven()
{
    const QString given = QStringLiteral("Gerät:\n") + Deep
                          + QStringLiteral("\nGrund: Das ist keine serielle Schnittstelle.");
    ShownBox shown(given);
    QCOMPARE(shown.box.givenInformativeText(), given);
    QClipboard *clipboard = QGuiApplication::clipboard();

    // Nothing selected: Ctrl+C copies the whole message.
    clipboard->clear();
    QTest::keyClick(&shown.box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("Schnittstelle nicht verfügbar\n") + given);

    // The path selected in the label, across its breaks.
    const QString text = shown.label()->text();
    const qsizetype start = text.indexOf(u'/');
    const qsizetype end = text.lastIndexOf(u'\n');
    shown.label()->setSelection(int(start), int(end - start));
    QVERIFY(shown.label()->hasSelectedText());
    shown.label()->setFocus();
    clipboard->clear();
    QTest::keyClick(shown.label(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), Deep);
}

QTEST_MAIN(PathMessageBoxTest)
#include "tst_path_message_box.moc"
