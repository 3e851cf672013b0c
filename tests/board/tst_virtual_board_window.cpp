// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The virtual board in its window, in-process: the editor window, built as
// the program builds it, opens the board's link through the real port layer
// and transmits; the board's LEDs are read as a screen reader reads them.

#include "board/board_led.h"
#include "board/board_line.h"
#include "board/virtual_board.h"
#include "board/virtual_board_window.h"
#include "link/suggested_ports.h"
#include "link/virtual_board_link.h"
#include "pattern/board_frame.h"

#include "form1_fixture.h"
#include "raw_sender.h"
#include "sample_patterns.h"

#include <QAccessible>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace Form1Fixture;

namespace {

// Every accessible object below `root` by its name.
void collectByName(QAccessibleInterface *root, QHash<QString, QAccessibleInterface *> &found)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child)
            continue;
        found.insert(child->text(QAccessible::Name), child);
        collectByName(child, found);
    }
}

// The LEDs lit, as the accessible tree tells them, numbered 1 to 120.
QList<int> litAsAccessible(QWidget *window)
{
    QHash<QString, QAccessibleInterface *> byName;
    collectByName(QAccessible::queryAccessibleInterface(window), byName);
    QList<int> lit;
    for (int led = 1; led <= Leds::Count; ++led) {
        const QString name =
            QStringLiteral("Spalte %1, Reihe %2").arg(Leds::columnOf(led)).arg(Leds::rowOf(led));
        QAccessibleInterface *interface = byName.value(name);
        if (!interface) {
            qWarning("no accessible LED named %s", qPrintable(name));
            return {-1};
        }
        if (!interface->state().checkable)
            return {-2};
        if (interface->state().checked)
            lit << led;
    }
    return lit;
}

QString figure(const VirtualBoardWindow &window, const char *name)
{
    const auto *label = window.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("(no label %1)").arg(QLatin1String(name));
}

// Clicks the transmit of `form` until the board has `wanted` whole frames.
// The editor paces its bytes 2 ms apart; a machine so loaded that the
// sending thread stops for 20 ms cuts the frame, as a real board would.
// Only a transmit that was cut (the board counts it in `cuts`, and no frame
// follows within 200 ms of the last cut) is clicked again.
bool transmitUntilShown(Form1 &form, const QSignalSpy &frames, const QSignalSpy &cuts,
                        qsizetype wanted)
{
    for (int attempt = 0; attempt < 5 && frames.size() < wanted; ++attempt) {
        click(form.command(Form1::Command::Transmit));
        const QDeadlineTimer deadline(5000);
        qsizetype cutsSeen = cuts.size();
        QDeadlineTimer sinceLastCut = QDeadlineTimer::Forever;
        while (frames.size() < wanted && !deadline.hasExpired() && !sinceLastCut.hasExpired()) {
            QTest::qWait(5);
            if (cuts.size() != cutsSeen) {
                cutsSeen = cuts.size();
                sinceLastCut.setRemainingTime(200);
            }
        }
    }
    return frames.size() == wanted;
}

} // namespace

class VirtualBoardWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsThePatternTheEditorTransmits();
    void showsItsLinkAndCopiesIt();
    void editorOffersTheRunningBoard();
    void cutFramesAreCountedAndNotShown();
    void strayHighBitsAndOtherSettingsAreWarnings();
    void keepsItsSizeWhateverArrives();
    void aLongPathShowsItsEnd();

private:
    QTemporaryDir m_runtimeFolder;
    std::unique_ptr<VirtualBoard> m_board;
};

void VirtualBoardWindowTest::initTestCase()
{
    QVERIFY(m_runtimeFolder.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtimeFolder.path()));
}

void VirtualBoardWindowTest::init()
{
    QString error;
    m_board = VirtualBoard::start(VirtualBoard::Shown::InWindow, &error);
    QVERIFY2(m_board, qPrintable(error));
    m_board->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_board->window()));
}

void VirtualBoardWindowTest::cleanup()
{
    m_board.reset();
}

void VirtualBoardWindowTest::showsThePatternTheEditorTransmits()
{
    VirtualBoardWindow &window = *m_board->window();
    QCOMPARE(window.windowTitle(), QStringLiteral("Virtuelle Platine"));
    QCOMPARE(litAsAccessible(&window), QList<int>{});

    const QList<int> drawn{1, 10, 12, 23, 55, 67, 99, 100, 111, 120};
    QSignalSpy frames(m_board->line(), &BoardLine::frameArrived);
    QSignalSpy cuts(m_board->line(), &BoardLine::frameCut);
    {
        auto form = shownForm1();
        typePortText(*form, m_board->linkPath());
        click(form->command(Form1::Command::OpenPort));
        QCOMPARE(form->portStatusLabel()->text(),
                 QStringLiteral("COM %1 geöffnet.").arg(m_board->linkPath()));
        for (int led : drawn)
            click(form->led(led));
        click(form->command(Form1::Command::TakeOver));
        QVERIFY2(
            transmitUntilShown(*form, frames, cuts, 1),
            qPrintable(QStringLiteral("%1 frames, %2 cut").arg(frames.size()).arg(cuts.size())));
        QCOMPARE(litAsAccessible(&window), drawn);

        // A second pattern replaces the first.
        click(form->command(Form1::Command::Clear));
        click(form->led(60));
        click(form->command(Form1::Command::TakeOver));
        QVERIFY2(
            transmitUntilShown(*form, frames, cuts, 2),
            qPrintable(QStringLiteral("%1 frames, %2 cut").arg(frames.size()).arg(cuts.size())));
        QCOMPARE(litAsAccessible(&window), QList<int>{60});
        // LED 60 is column 6, row 10: bit 1 of byte 12.
        QCOMPARE(figure(window, "lastBytes"),
                 QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0 0 0 0 0 0"));
        QCOMPARE(figure(window, "lineSettings"), QStringLiteral("9600 8N1"));
        click(form->command(Form1::Command::ClosePort));
    }
    QCOMPARE(figure(window, "frameCount"), QStringLiteral("2"));
    // None, unless the machine stalled the editor's sending (see above).
    QCOMPARE(figure(window, "cutFrameCount"), QString::number(cuts.size()));
    QVERIFY(figure(window, "lastFrameTime").contains(QLatin1Char(':')));
    QVERIFY(m_board->window()->led(6, 10)->isChecked());
}

void VirtualBoardWindowTest::showsItsLinkAndCopiesIt()
{
    VirtualBoardWindow &window = *m_board->window();
    QCOMPARE(m_board->linkPath(),
             m_runtimeFolder.filePath(QStringLiteral("mustergenerator-platine")));
    QCOMPARE(window.linkBox()->text(), m_board->linkPath());
    QVERIFY(window.linkBox()->isReadOnly());
    window.linkBox()->selectAll();
    QCOMPARE(window.linkBox()->selectedText(), m_board->linkPath());
    QGuiApplication::clipboard()->clear();
    click(window.copyButton());
    QCOMPARE(QGuiApplication::clipboard()->text(), m_board->linkPath());
    // The user cannot switch a virtual LED.
    QTest::mouseClick(window.led(1, 1), Qt::LeftButton);
    QVERIFY(!window.led(1, 1)->isChecked());
}

void VirtualBoardWindowTest::editorOffersTheRunningBoard()
{
    const QList<PortSuggestion> suggestions = suggestPorts(makeSystemPortListing()->foundPorts());
    QVERIFY(suggestions.contains(
        PortSuggestion{m_board->linkPath(), QStringLiteral("Virtuelle Platine")}));
    m_board.reset();
    for (const PortSuggestion &suggestion : suggestPorts(makeSystemPortListing()->foundPorts()))
        QVERIFY(!suggestion.details.contains(QStringLiteral("Virtuelle Platine")));
}

void VirtualBoardWindowTest::cutFramesAreCountedAndNotShown()
{
    VirtualBoardWindow &window = *m_board->window();
    RawSender sender(m_board->linkPath());
    QVERIFY(sender.isOpen());
    QSignalSpy frames(m_board->line(), &BoardLine::frameArrived);
    QSignalSpy cuts(m_board->line(), &BoardLine::frameCut);

    // Ten bytes of an all-on frame, then the line stops; then, after the
    // pause, a whole frame with LED 1 alone.
    QVERIFY(sender.send(QByteArray(10, char(0xFF))));
    QTest::qWait(80);
    QVERIFY(sender.send(boardFrame(patternOf({1})).bytes()));
    QTRY_COMPARE(frames.size(), 1);
    QCOMPARE(cuts.size(), 1);
    QCOMPARE(litAsAccessible(&window), QList<int>{1});
    QCOMPARE(figure(window, "cutFrameCount"), QStringLiteral("1"));
    QCOMPARE(figure(window, "frameCount"), QStringLiteral("1"));
}

void VirtualBoardWindowTest::strayHighBitsAndOtherSettingsAreWarnings()
{
    VirtualBoardWindow &window = *m_board->window();
    const auto *strayBits = window.findChild<QLabel *>(QStringLiteral("strayBits"));
    QVERIFY(strayBits);
    QVERIFY(strayBits->isHidden());

    RawSender sender(m_board->linkPath());
    QVERIFY(sender.isOpen());
    termios settings{};
    QCOMPARE(::tcgetattr(sender.descriptor(), &settings), 0);
    cfsetspeed(&settings, B19200);
    ::tcsetattr(sender.descriptor(), TCSANOW, &settings);
    QByteArray frame(BoardFrameLength, '\0');
    frame[7] = char(0x07); // column 4: rows 9 and 10, and bit 2
    QSignalSpy frames(m_board->line(), &BoardLine::frameArrived);
    QVERIFY(sender.send(frame));
    QTRY_COMPARE(frames.size(), 1);

    QCOMPARE(litAsAccessible(&window), (QList<int>{39, 40}));
    QVERIFY(!strayBits->isHidden());
    QVERIFY2(strayBits->text().contains(QStringLiteral("Spalte 4")), qPrintable(strayBits->text()));
    QCOMPARE(figure(window, "lineSettings"), QStringLiteral("Warnung: 19200 Baud statt 9600"));
}

void VirtualBoardWindowTest::keepsItsSizeWhateverArrives()
{
    VirtualBoardWindow &window = *m_board->window();
    QCoreApplication::processEvents();
    const QSize start = window.size();
    const auto *lastBytes = window.findChild<QLabel *>(QStringLiteral("lastBytes"));
    const auto *strayBits = window.findChild<QLabel *>(QStringLiteral("strayBits"));
    const auto *lineSettings = window.findChild<QLabel *>(QStringLiteral("lineSettings"));
    QVERIFY(lastBytes && strayBits && lineSettings);

    // The longest texts there are: 24 values of 255, every column with
    // stray bits, a warning on the line's settings.
    RawSender sender(m_board->linkPath(), RawSender::Settings::AsOpened);
    QVERIFY(sender.isOpen());
    QSignalSpy frames(m_board->line(), &BoardLine::frameArrived);
    for (int i = 0; i < 30; ++i)
        QVERIFY(sender.send(QByteArray(BoardFrameLength, char(0xFF))));
    QTRY_COMPARE(frames.size(), 30);
    QTRY_VERIFY(!strayBits->isHidden());
    QCoreApplication::processEvents();
    QCOMPARE(window.size(), start);
    QCOMPARE(figure(window, "frameCount"), QStringLiteral("30"));

    // Each text stays whole: elided where painted, whole in its tool tip.
    const QString values =
        QStringList(BoardFrameLength, QStringLiteral("255")).join(QLatin1Char(' '));
    QCOMPARE(lastBytes->text(), values);
    QCOMPARE(lastBytes->toolTip(), values);
    QVERIFY(strayBits->text().contains(QStringLiteral("11, 12 sind")));
    QCOMPARE(strayBits->toolTip(), strayBits->text());
    QVERIFY(lineSettings->text().startsWith(QStringLiteral("Warnung: 38400 Baud")));
    // Short texts need no tool tip.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("frameCount"))->toolTip(), QString());
}

void VirtualBoardWindowTest::aLongPathShowsItsEnd()
{
    const QString longPath = QStringLiteral("/run/user/1001/") + QString(80, QLatin1Char('x'))
                             + QStringLiteral("/mustergenerator-platine-12");
    VirtualBoardWindow shortOne(QStringLiteral("/p"));
    VirtualBoardWindow longOne(longPath);
    shortOne.show();
    longOne.show();
    QVERIFY(QTest::qWaitForWindowExposed(&longOne));
    QVERIFY(QTest::qWaitForWindowExposed(&shortOne));
    QCOMPARE(longOne.size(), shortOne.size());

    QLineEdit *box = longOne.linkBox();
    QVERIFY(box->fontMetrics().horizontalAdvance(longPath) > box->width());
    QCOMPARE(box->text(), longPath);
    QCOMPARE(box->toolTip(), longPath);
    // The end, where the link's name stands, is the part in view.
    QCOMPARE(box->cursorPosition(), int(longPath.size()));
    QVERIFY(box->rect().contains(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center()));
    QGuiApplication::clipboard()->clear();
    click(longOne.copyButton());
    QCOMPARE(QGuiApplication::clipboard()->text(), longPath);
}

QTEST_MAIN(VirtualBoardWindowTest)
#include "tst_virtual_board_window.moc"
