// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Live sending on the window built as the program builds it, switched on
// and off as its entry switches it: every change of the grid reaches the
// far end of a pseudo-terminal as the frame the take-over and the transmit
// would send; and, on a port library that holds its frames, newest wins
// while a transmit frame keeps its turn. The entry itself, Ctrl+L and the
// title are the window's (tests/commands/tst_live_sending_action).

#include "editor/live_sending.h"
#include "form1_fixture.h"
#include "pseudo_terminal.h"
#include "recording_port_library.h"
#include "sample_patterns.h"
#include "test_files.h"
#include "window/form1.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

using namespace Form1Fixture;

namespace {

// Live sending as the program made it for `form`.
LiveSending *liveSending(const Form1 &form)
{
    return form.findChild<LiveSending *>();
}

QAction *windowAction(const Form1 &form, const char *name)
{
    return form.findChild<QAction *>(QLatin1String(name));
}

void activate(Form1 &form)
{
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("Form1 did not become active");
}

// Presses on the first LED of `path`, moves over the others and releases
// on the last, through the window as the window system would.
void stroke(Form1 &form, const QList<int> &path)
{
    QWindow *window = form.windowHandle();
    const auto centre = [&form](int led) { return form.led(led)->geometry().center(); };
    QTest::mousePress(window, Qt::LeftButton, {}, centre(path.first()));
    for (int led : path.mid(1))
        QTest::mouseMove(window, centre(led));
    QTest::mouseRelease(window, Qt::LeftButton, {}, centre(path.last()));
}

// Everything that arrives until the line is quiet, cut into frames.
QList<QByteArray> framesArriving(PseudoTerminal &line)
{
    // What the window's event loop still has to do first (a change's send
    // waits for the end of the change).
    QCoreApplication::processEvents();
    const QByteArray bytes = line.receiveAll(300);
    QList<QByteArray> frames;
    for (qsizetype i = 0; i < bytes.size(); i += 24)
        frames << bytes.mid(i, 24);
    return frames;
}

// The frames a recording library was given: the values of its SENDBYTE
// calls, 24 to a frame.
QList<QList<int>> framesRecorded(const RecordingPortLibrary &library)
{
    QList<int> values;
    for (const QString &call : library.calls()) {
        if (call.startsWith(QLatin1String("SENDBYTE ")))
            values << call.mid(9).toInt();
    }
    QList<QList<int>> frames;
    for (qsizetype i = 0; i < values.size(); i += 24)
        frames << values.mid(i, 24);
    return frames;
}

// The frame of a pattern, as the byte list's values: column by column,
// low byte then high byte.
QList<int> valuesOf(const QList<int> &ledsOn)
{
    QList<int> values(24, 0);
    for (int led : ledsOn) {
        const int bit = Leds::rowOf(led) - 1;
        const int column = Leds::columnOf(led);
        values[2 * (column - 1) + (bit >= 8 ? 1 : 0)] |= 1 << (bit % 8);
    }
    return values;
}

QByteArray bytesOf(const QList<int> &values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

} // namespace

class LiveSendingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyGridChangeSendsTheGrid_data();
    void everyGridChangeSendsTheGrid();
    void sendsOnlyWhileAPortIsOpen();

    void newestWinsAndTransmitKeepsItsTurn();
    void heldLiveSendingSendsTheGridOnRelease();

private:
    void openPseudoTerminal();

    std::unique_ptr<PseudoTerminal> m_line;
    std::unique_ptr<Form1> m_form;
    LiveSending *m_live = nullptr;
};

void LiveSendingTest::init()
{
    m_line = std::make_unique<PseudoTerminal>();
    QVERIFY(m_line->isOpen());
    m_form = shownForm1();
    activate(*m_form);
    m_live = liveSending(*m_form);
    QVERIFY(m_live);
}

void LiveSendingTest::cleanup()
{
    m_live = nullptr;
    m_form.reset();
    m_line.reset();
}

void LiveSendingTest::openPseudoTerminal()
{
    typePortText(*m_form, m_line->devicePath());
    click(m_form->command(Form1::Command::OpenPort));
}

void LiveSendingTest::everyGridChangeSendsTheGrid_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<int>>("expectedOn");

    QTest::newRow("clicks") << "click 1 10" << QList<int>{1, 10};
    QTest::newRow("a stroke") << "stroke 3 13 23 33" << QList<int>{3, 13, 23, 33};
    QTest::newRow("a grid tool") << "click 1 | tool shiftRight" << QList<int>{11};
    QTest::newRow("all on") << "tool allOn" << [] {
        QList<int> all;
        for (int led = 1; led <= Leds::Count; ++led)
            all << led;
        return all;
    }();
    QTest::newRow("undo") << "click 5 120 | tool undo" << QList<int>{5};
    QTest::newRow("redo") << "click 5 120 | tool undo | tool redo" << QList<int>{5, 120};
    QTest::newRow("a load") << "load" << QList<int>{1, 10};
    QTest::newRow("the clear") << "click 7 8 | clear" << QList<int>{};
}

void LiveSendingTest::everyGridChangeSendsTheGrid()
{
    QFETCH(QString, change);
    QFETCH(QList<int>, expectedOn);

    QTemporaryDir folder;
    const QString patternFile = folder.filePath(QStringLiteral("muster.LED"));
    QVERIFY(writeFile(patternFile, leds1And10File()));

    openPseudoTerminal();
    m_live->setOn(true);
    // Turned on with the port open: the grid at once.
    QCOMPARE(framesArriving(*m_line), QList<QByteArray>{QByteArray(24, '\0')});

    bool loaded = false;
    for (const QString &step : change.split(QStringLiteral(" | "))) {
        QStringList words = step.split(QLatin1Char(' '));
        const QString verb = words.takeFirst();
        QList<int> leds;
        for (const QString &word : words)
            leds << word.toInt();
        if (verb == QLatin1String("click")) {
            for (int led : leds)
                click(m_form->led(led));
        } else if (verb == QLatin1String("stroke")) {
            stroke(*m_form, leds);
        } else if (verb == QLatin1String("tool")) {
            windowAction(*m_form, words.first().toLatin1().constData())->trigger();
        } else if (verb == QLatin1String("load")) {
            emit m_form->patternFileDropped(QFile::encodeName(patternFile));
            loaded = true;
        } else if (verb == QLatin1String("clear")) {
            click(m_form->command(Form1::Command::Clear));
        }
    }
    QCOMPARE(ledsOn(*m_form), expectedOn);

    const QList<QByteArray> frames = framesArriving(*m_line);
    QVERIFY(!frames.isEmpty());
    QCOMPARE(frames.last(), bytesOf(valuesOf(expectedOn)));
    // The byte list and the program lines are the take-over's alone.
    if (!loaded) {
        QCOMPARE(entries(*m_form), QStringList{});
        QCOMPARE(m_form->programLinesBox()->toPlainText(), QString());
    }
    // What the take-over and the transmit send is the same frame.
    click(m_form->command(Form1::Command::TakeOver));
    click(m_form->command(Form1::Command::Transmit));
    QCOMPARE(framesArriving(*m_line), QList<QByteArray>{frames.last()});
}

void LiveSendingTest::sendsOnlyWhileAPortIsOpen()
{
    // On with no port open: nothing goes anywhere.
    m_live->setOn(true);
    click(m_form->led(2));
    QCoreApplication::processEvents(); // as the event loop would before the next click
    typePortText(*m_form, m_line->devicePath());
    QCOMPARE(m_line->receiveAll(200), QByteArray());

    // Opening the port while on sends the grid at once.
    click(m_form->command(Form1::Command::OpenPort));
    QCOMPARE(framesArriving(*m_line), QList<QByteArray>{bytesOf(valuesOf({2}))});

    // Closed again, changes go nowhere; the mode stays on.
    click(m_form->command(Form1::Command::ClosePort));
    click(m_form->led(3));
    QCoreApplication::processEvents();
    QCOMPARE(m_line->receiveAll(200), QByteArray());
    QVERIFY(m_live->isOn());
    click(m_form->command(Form1::Command::OpenPort));
    QCOMPARE(framesArriving(*m_line), QList<QByteArray>{bytesOf(valuesOf({2, 3}))});

    // Switched off, changes go nowhere on the open port.
    m_live->setOn(false);
    click(m_form->led(4));
    QCoreApplication::processEvents();
    QCOMPARE(m_line->receiveAll(200), QByteArray());
}

void LiveSendingTest::newestWinsAndTransmitKeepsItsTurn()
{
    m_live = nullptr;
    m_form.reset();
    auto library = std::make_shared<GatedPortLibrary>();
    WindowOnPorts<GatedPortLibrary> window(library);
    Form1 &form = *window.form;
    window.click(Form1::Command::OpenPort);
    LiveSending *live = liveSending(form);
    QVERIFY(live);
    live->setOn(true);
    // The whole first frame: forgetting it while it is still under way
    // would leave its last bytes in front of the frames that follow.
    QTRY_COMPARE(framesRecorded(*library), QList<QList<int>>{QList<int>(24, 0)});
    library->forget();
    while (library->sendStarted.tryAcquire()) {}

    const auto clickAndSettle = [](QAbstractButton *button) {
        click(button);
        QCoreApplication::processEvents();
    };
    HeldSending held(*library);
    clickAndSettle(form.led(1));
    QVERIFY(library->sendStarted.tryAcquire(1, 5000)); // LED 1's frame is on its way
    // A burst while it is held, a transmit in the middle of it.
    for (int led : {2, 3, 4})
        clickAndSettle(form.led(led));
    clickAndSettle(form.command(Form1::Command::Transmit));
    for (int led : {5, 6, 7})
        clickAndSettle(form.led(led));
    held.letGo();

    const QList<QList<int>> expected{valuesOf({1}), valuesOf({1, 2, 3, 4}), QList<int>(24, 0),
                                     valuesOf({1, 2, 3, 4, 5, 6, 7})};
    QTRY_COMPARE(framesRecorded(*library), expected);
}

void LiveSendingTest::heldLiveSendingSendsTheGridOnRelease()
{
    m_live = nullptr;
    m_form.reset();
    auto library = std::make_shared<RecordingPortLibrary>();
    WindowOnPorts<RecordingPortLibrary> window(library);
    Form1 &form = *window.form;
    LiveSending *live = liveSending(form);
    QVERIFY(live);
    window.click(Form1::Command::OpenPort);

    // Held while off, released: nothing.
    live->hold();
    live->release();
    QTest::qWait(50);
    QCOMPARE(framesRecorded(*library), QList<QList<int>>{});

    live->setOn(true);
    // The whole first frame: forgetting it while it is still under way
    // would leave its last bytes in front of the frames that follow.
    QTRY_COMPARE(framesRecorded(*library), QList<QList<int>>{QList<int>(24, 0)});
    library->forget();
    live->hold();
    clickLeds(form, {9, 19});
    live->setOn(false);
    live->setOn(true); // turning on while held sends nothing either
    QTest::qWait(50);
    QCOMPARE(framesRecorded(*library), QList<QList<int>>{});

    live->release();
    QTRY_COMPARE(framesRecorded(*library), QList<QList<int>>{valuesOf({9, 19})});
}

QTEST_MAIN(LiveSendingTest)
#include "tst_live_sending.moc"
