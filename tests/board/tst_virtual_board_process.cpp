// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program as a virtual board, `--virtual-board --print`, run as
// a child with no display: what it prints for what arrives on its line, and
// the life of its link.

#include "board/frame_text.h"
#include "pattern/board_frame.h"
#include "pattern/byte_list.h"

#include "child_program.h"
#include "form1_fixture.h"
#include "raw_sender.h"
#include "sample_patterns.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

using namespace Form1Fixture;

namespace {

const QString Program = QStringLiteral(MUSTERGENERATOR_PROGRAM);
constexpr int Limit = 5000;

QByteArray frameTextOf(const QList<int> &ledsOn)
{
    return frameText(patternOf(ledsOn));
}

// A printing board in the test's runtime folder, with no display.
struct PrintingBoard
{
    explicit PrintingBoard(const QString &runtimeFolder)
        : program({Program, QStringLiteral("--virtual-board"), QStringLiteral("--print")},
                  {{"XDG_RUNTIME_DIR", runtimeFolder.isNull() ? QByteArray() : QFile::encodeName(runtimeFolder)},
                   {"DISPLAY", QByteArray()},
                   {"WAYLAND_DISPLAY", QByteArray()},
                   {"QT_QPA_PLATFORM", QByteArray()}})
        , link(QFile::decodeName(program.readLine(Limit)))
    {
    }

    ChildProgram program;
    QString link;
};

// The length of one printed frame: 10 lines of 12 and an empty line.
constexpr qsizetype FrameTextLength = (Leds::ColumnCount + 1) * Leds::RowCount + 1;

// A pattern file as "Muster speichern" writes it.
QByteArray patternFileOf(const QList<int> &ledsOn)
{
    QByteArray file;
    for (const QString &entry : byteListEntries(patternOf(ledsOn)))
        file += entry.toLatin1() + "\r\n";
    return file;
}

// The next printed frame, while the test's own event loop runs (live
// sending sends from it); empty when none comes within the limit.
QByteArray nextFrameWithEvents(ChildProgram &board)
{
    QByteArray frame;
    const QDeadlineTimer deadline(Limit);
    while (frame.size() < FrameTextLength && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        frame += board.readOutput(FrameTextLength - frame.size(), 5);
    }
    return frame.size() == FrameTextLength ? frame : QByteArray();
}

bool exists(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

} // namespace

class VirtualBoardProcessTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void printsTheEditorsTransmit();
    void printsWhatLiveSendingSends();
    void printsWhatSendFromTheCommandLineSends();
    void resynchronisesAfterACutFrameAndALostByte();
    void warnsOnStderrOnly();
    void endsInOrderAndRemovesItsLink_data();
    void endsInOrderAndRemovesItsLink();
    void replacesALeftOverLink();
    void aSecondBoardGetsTheNextNumber();
    void usesAFolderOfItsOwnWithoutARuntimeFolder();

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
};

void VirtualBoardProcessTest::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
}

void VirtualBoardProcessTest::printsTheEditorsTransmit()
{
    PrintingBoard board(m_runtime->path());
    QCOMPARE(board.link, m_runtime->filePath(QStringLiteral("mustergenerator-platine")));

    const QList<int> drawn{1, 2, 10, 11, 20, 45, 56, 78, 101, 111, 120};
    auto form = shownForm1();
    typePortText(*form, board.link);
    click(form->command(Form1::Command::OpenPort));
    for (int led : drawn)
        click(form->led(led));
    click(form->command(Form1::Command::TakeOver));
    click(form->command(Form1::Command::Transmit));
    const QByteArray expected = frameTextOf(drawn);
    QCOMPARE(board.program.readOutput(expected.size(), Limit), expected);
    click(form->command(Form1::Command::ClosePort));
    QCOMPARE(board.program.readErrors(100), QByteArray());
}

void VirtualBoardProcessTest::printsWhatLiveSendingSends()
{
    PrintingBoard board(m_runtime->path());
    auto form = shownForm1();
    typePortText(*form, board.link);
    click(form->command(Form1::Command::OpenPort));
    auto *live = form->findChild<QAction *>(QStringLiteral("liveSending"));
    QVERIFY(live);
    live->trigger();
    QVERIFY(live->isChecked());
    // Turned on with the port open: the grid as it stands, empty.
    QCOMPARE(nextFrameWithEvents(board.program), frameTextOf({}));

    // Each click is a state of the grid; newest wins, so quick clicks may
    // go out together, but never out of order and the last is the grid.
    const QList<int> drawn{1, 15, 30, 60, 77, 120};
    QList<QByteArray> states;
    for (qsizetype i = 1; i <= drawn.size(); ++i)
        states << frameTextOf(drawn.first(i));
    for (int led : drawn)
        click(form->led(led));
    qsizetype reached = -1;
    while (reached < states.size() - 1) {
        const QByteArray frame = nextFrameWithEvents(board.program);
        QVERIFY2(!frame.isEmpty(), "the grid as drawn did not arrive");
        const qsizetype state = states.indexOf(frame);
        QVERIFY2(state > reached, frame.constData());
        reached = state;
    }
    QTest::qWait(300);
    QCOMPARE(board.program.readOutput(1, 0), QByteArray());
    // The byte list is left alone: live sending is no take-over.
    QCOMPARE(entries(*form), QStringList());
    click(form->command(Form1::Command::ClosePort));
}

void VirtualBoardProcessTest::printsWhatSendFromTheCommandLineSends()
{
    PrintingBoard board(m_runtime->path());
    QTemporaryDir files;
    QVERIFY(files.isValid());
    const QList<QList<int>> patterns{{1, 10}, {111, 120, 55}, {}};
    QStringList arguments{Program, QStringLiteral("--send"), board.link, QStringLiteral("--interval"),
                          QStringLiteral("80")};
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        QFile file(files.filePath(QStringLiteral("muster%1.LED").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(patternFileOf(patterns.at(i)));
        arguments << file.fileName();
    }
    ChildProgram sender(arguments, {{"DISPLAY", QByteArray()}, {"QT_QPA_PLATFORM", QByteArray()}});
    QVERIFY(sender.waitForEnd(Limit));
    QVERIFY2(sender.exitedWith(0), qPrintable(sender.howItEnded() + QLatin1Char(' ')
                                              + QString::fromLocal8Bit(sender.readErrors(0))));
    QByteArray expected;
    for (const QList<int> &pattern : patterns)
        expected += frameTextOf(pattern);
    QCOMPARE(board.program.readOutput(expected.size(), Limit), expected);
    QCOMPARE(board.program.readErrors(100), QByteArray());
}

void VirtualBoardProcessTest::resynchronisesAfterACutFrameAndALostByte()
{
    PrintingBoard board(m_runtime->path());
    RawSender sender(board.link);
    QVERIFY(sender.isOpen());

    // A frame whose last byte is lost, and the next frame after the pause.
    QVERIFY(sender.sendPaced(boardFrame(patternOf({1})).bytes().left(23)));
    QThread::msleep(60);
    QVERIFY(sender.sendPaced(boardFrame(patternOf({12, 13})).bytes()));
    const QByteArray second = frameTextOf({12, 13});
    QCOMPARE(board.program.readOutput(second.size(), Limit), second);
    // Ten bytes of a frame cut short, then a pause, then two frames.
    QVERIFY(sender.sendPaced(boardFrame(patternOf({50})).bytes().left(10)));
    QThread::msleep(60);
    QVERIFY(sender.sendPaced(boardFrame(patternOf({60})).bytes() + boardFrame(patternOf({70, 80})).bytes()));
    const QByteArray lastTwo = frameTextOf({60}) + frameTextOf({70, 80});
    QCOMPARE(board.program.readOutput(lastTwo.size(), Limit), lastTwo);

    const QByteArray note = "mustergenerator: " + cutFrameNote().toUtf8() + '\n';
    QCOMPARE(board.program.readErrors(Limit), note + note);
}

void VirtualBoardProcessTest::warnsOnStderrOnly()
{
    PrintingBoard board(m_runtime->path());
    // A terminal's settings as it opens: 38400 baud, newlines as CR LF.
    RawSender sender(board.link, RawSender::Settings::AsOpened);
    QVERIFY(sender.isOpen());
    QByteArray frame = boardFrame(patternOf({5})).bytes();
    frame[3] = char(0x80); // column 2's high byte: no LED for bit 7
    QVERIFY(sender.send(frame));
    QCOMPARE(board.program.readOutput(frameTextOf({5}).size(), Limit), frameTextOf({5}));

    const QList<QByteArray> lines = board.program.readErrors(Limit).split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QByteArray("mustergenerator: Warnung: 38400 Baud statt 9600; "
                                     "Ausgabe wird umgesetzt (ONLCR)"));
    QVERIFY2(lines.at(1).contains("Spalte 2"), lines.at(1).constData());
    QCOMPARE(lines.at(2), QByteArray());
}

void VirtualBoardProcessTest::endsInOrderAndRemovesItsLink_data()
{
    QTest::addColumn<int>("signalNumber"); // 0: the reader of stdout goes
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("stdout closed") << 0;
}

void VirtualBoardProcessTest::endsInOrderAndRemovesItsLink()
{
    QFETCH(int, signalNumber);
    PrintingBoard board(m_runtime->path());
    QVERIFY(exists(board.link));
    QVERIFY(exists(board.link + QStringLiteral(".lock")));
    QVERIFY(QFileInfo(board.link).symLinkTarget().startsWith(QLatin1String("/dev/pts/")));

    if (signalNumber != 0) {
        QCOMPARE(::kill(board.program.pid(), signalNumber), 0);
    } else {
        // Noticed at once, not only at the next frame's write.
        board.program.closeOutput();
    }
    QVERIFY(board.program.waitForEnd(Limit));
    QVERIFY2(board.program.exitedWith(0), qPrintable(board.program.howItEnded()));
    QVERIFY(!exists(board.link));
    QVERIFY(!exists(board.link + QStringLiteral(".lock")));
}

void VirtualBoardProcessTest::replacesALeftOverLink()
{
    // A board that died left its link and its lock file, but no lock.
    const QString leftOver = m_runtime->filePath(QStringLiteral("mustergenerator-platine"));
    QVERIFY(QFile::link(QStringLiteral("/dev/pts/nowhere"), leftOver));
    QFile lockFile(leftOver + QStringLiteral(".lock"));
    QVERIFY(lockFile.open(QIODevice::WriteOnly));
    lockFile.close();

    PrintingBoard board(m_runtime->path());
    QCOMPARE(board.link, leftOver);
    const QString device = QFileInfo(board.link).symLinkTarget();
    QVERIFY2(device.startsWith(QLatin1String("/dev/pts/")) && QFileInfo::exists(device), qPrintable(device));
    RawSender sender(board.link);
    QVERIFY(sender.send(boardFrame(patternOf({7})).bytes()));
    QCOMPARE(board.program.readOutput(frameTextOf({7}).size(), Limit), frameTextOf({7}));
}

void VirtualBoardProcessTest::aSecondBoardGetsTheNextNumber()
{
    PrintingBoard first(m_runtime->path());
    PrintingBoard second(m_runtime->path());
    QCOMPARE(first.link, m_runtime->filePath(QStringLiteral("mustergenerator-platine")));
    QCOMPARE(second.link, m_runtime->filePath(QStringLiteral("mustergenerator-platine-2")));
    QVERIFY(QFileInfo(first.link).symLinkTarget() != QFileInfo(second.link).symLinkTarget());

    // Each shows what is sent to it alone.
    RawSender toSecond(second.link);
    QVERIFY(toSecond.send(boardFrame(patternOf({2})).bytes()));
    QCOMPARE(second.program.readOutput(frameTextOf({2}).size(), Limit), frameTextOf({2}));
    QCOMPARE(first.program.readOutput(1, 100), QByteArray());

    // The first name is free again once the first board ends, and taken
    // by the next.
    ::kill(first.program.pid(), SIGTERM);
    QVERIFY(first.program.waitForEnd(Limit));
    PrintingBoard third(m_runtime->path());
    QCOMPARE(third.link, first.link);
}

void VirtualBoardProcessTest::usesAFolderOfItsOwnWithoutARuntimeFolder()
{
    PrintingBoard board{QString()};
    const QString folder = QStringLiteral("/tmp/mustergenerator-%1").arg(::getuid());
    QVERIFY2(board.link.startsWith(folder + QStringLiteral("/mustergenerator-platine")),
             qPrintable(board.link));
    struct stat status {};
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &status), 0);
    QVERIFY(S_ISDIR(status.st_mode));
    QCOMPARE(status.st_mode & 07777, mode_t(0700));
    QCOMPARE(status.st_uid, ::getuid());
    ::kill(board.program.pid(), SIGINT);
    QVERIFY(board.program.waitForEnd(Limit));
    QVERIFY(board.program.exitedWith(0));
    QVERIFY(!exists(board.link));
}

QTEST_MAIN(VirtualBoardProcessTest)
#include "tst_virtual_board_process.moc"
