// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// `mustergenerator --send PORT FILE…`: its arguments, and the built program
// run with no display, sending into a pseudo-terminal whose far end the
// test reads.

#include "app/command_line.h"
#include "as_ordinary_user.h"
#include "board/frame_text.h"
#include "board_errors.h"
#include "child_program.h"
#include "gif_writer.h"
#include "pattern/board_frame.h"
#include "printing_board.h"
#include "program_errors.h"
#include "pseudo_terminal.h"
#include "sample_patterns.h"
#include "test_files.h"
#include "without_display.h"

#include "sequence/sequence_file.h"
#include "text/text_frames.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The tests check the sending mode in two layers: some hand an argument list to parseCommandLine()
// in this process, the others run the built program as a child and judge it by its exit status,
// its stderr and what it put on a pseudo-terminal or into a file. Input files are written into a
// folder that init() makes anew. Where frames are expected, a test typically reads the line while
// the program runs, waits for its end, then reads once more so that a surplus byte shows. Status 0
// stands for success, 1 for a failure while running, 2 for a usage error.
const QString Program = QStringLiteral(MUSTERGENERATOR_PROGRAM);
// Bounds the waits of the virtual board test alone, for a sender's end and for the board's
// printing. waitForEnd() below keeps its own limit of 20 seconds.
constexpr int Limit = 10000;

// The environment has to be set before start(), since QProcess hands it over when the child is
// made. The call does not wait: a program that could not be started shows only later, when
// waitForEnd() returns false.
void startProgram(QProcess &program, const QStringList &arguments)
{
    program.setProcessEnvironment(withoutDisplay());
    program.start(QStringLiteral(MUSTERGENERATOR_PROGRAM), arguments);
}

// Ends the program should it hang, so that the test fails instead.
bool waitForEnd(QProcess &program)
{
    // While it waits, QProcess also takes in the child's stdout and stderr, so a program with much
    // to say does not block on a full pipe and its output can still be read after its end. The
    // result is false for a program that never started as well as for one past the limit.
    if (program.waitForFinished(20000))
        return true;
    // The second wait collects the killed child. Without it the QProcess would be destroyed while
    // its program still counts as running, and the program could hold the pseudo-terminal open a
    // little longer.
    program.kill();
    program.waitForFinished();
    return false;
}

// The line settings as the device end has them: whether the program
// opened it shows in its speed (9600 where it did).
speed_t speedOf(const PseudoTerminal &line)
{
    // A pseudo-terminal carries bytes at any speed setting, so the speed is used purely as a trace
    // that an opening leaves behind. A test that relies on it first checks that the speed is not
    // 9600 yet; otherwise an unchanged speed would prove nothing.
    const termios settings = line.lineSettings();
    return cfgetospeed(&settings);
}

// The values fill the frame from its first byte and the rest stays 0: sentFrame({9}) is a 9 and 23
// zeros. At most 24 values fit, each from 0 to 255, so a caller reduces a larger one first, as
// with 300 % 256 = 44.
QByteArray sentFrame(const QList<int> &values)
{
    QByteArray bytes(24, '\0');
    for (qsizetype i = 0; i < values.size(); ++i)
        bytes[i] = char(values.at(i));
    return bytes;
}

// The bytes a sequence frame puts on the line.
QByteArray lineBytes(const SequenceFrame &frame)
{
    // This QByteArray constructor copies the bytes, so the result outlives the frame it was made
    // from. The cast only changes how the bytes are viewed; a value such as 255 keeps its bits.
    return QByteArray(reinterpret_cast<const char *>(frame.bytes.data()), int(frame.bytes.size()));
}

// A black picture of the board's size with the one LED at `column`, `row`
// (from 1) white.
QImage onePixel(int column, int row)
{
    // A new QImage of a given size holds arbitrary pixels, so it must be filled before the one
    // pixel is set. Columns and rows count from 1 here and from 0 in QImage, hence the two
    // subtractions: LED (12, 10) is pixel (11, 9).
    QImage image(Leds::ColumnCount, Leds::RowCount, QImage::Format_ARGB32);
    image.fill(Qt::black);
    image.setPixelColor(column - 1, row - 1, Qt::white);
    return image;
}

// The counterpart of onePixel() on the board's side: what a picture with that one white pixel has
// to become. The empty braces start with every LED dark, and the LED number, which counts from 1,
// is lowered by one to index the pattern.
Pattern oneLed(int column, int row)
{
    Pattern pattern{};
    pattern[std::size_t(Leds::number(column, row) - 1)] = true;
    return pattern;
}

// The picture is encoded into memory through the buffer. A buffer has no file name to take the
// format from, so "PNG" is named. PNG loses nothing, so a grey of exactly 128 reaches the program
// as 128, which the threshold rows depend on.
QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Three frames of 120, 300 and 90 ms, each one LED of its own.
QByteArray threeFrameGif()
{
    // A GIF keeps its delays in hundredths of a second: 12, 30 and 9 here are the 120, 300 and 90
    // ms. GifFrames below lists the same LEDs and times as the program should make of them, so the
    // two have to be changed together.
    return GifWriter::write(QSize(Leds::ColumnCount, Leds::RowCount),
                            {GifWriter::Frame{onePixel(1, 1), 12, {}, {}},
                             GifWriter::Frame{onePixel(6, 5), 30, {}, {}},
                             GifWriter::Frame{onePixel(12, 10), 9, {}, {}}});
}

// The expected reading of threeFrameGif(), with the times in milliseconds. Both the test that
// sends the GIF and the one that writes it into a sequence file compare against it.
const QList<QPair<Pattern, int>> GifFrames{
    {oneLed(1, 1), 120}, {oneLed(6, 5), 300}, {oneLed(12, 10), 90}};

// Board column `column` (from 1) of a frame as it arrived: its two bytes.
QByteArray columnOf(const QByteArray &frame, int column)
{
    // A frame of 24 bytes holds twelve columns of two bytes, left to right. Column 1 starts at
    // offset 0 and column 12 at offset 22.
    return frame.mid(2 * (column - 1), 2);
}

// Serves command lines in plain ASCII whose arguments hold no blank. Runs of blanks count as one,
// so no empty argument can come out; a test that needs a blank, an umlaut or raw bytes builds its
// list by hand.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// Qt Test runs init() before a test function, and before each row where the function has a partner
// ending in _data, so a row starts with an empty folder. A slot without arguments placed among the
// private slots would be run as a test itself, which is why helpers belong in the plain private
// part. The fixture's own state is m_folder; the programs and pseudo-terminals are local to a test
// and end with it.
class SendModeTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void usageErrors_data();
    void usageErrors();
    void takesItsOptions();
    void takesTimesInDigits_data();
    void takesTimesInDigits();

    void sendsTheFilesInOrder_data();
    void sendsTheFilesInOrder();
    void loopEndsBySigtermAfterAWholeFrame();
    void intervalRunsFromFrameStartToFrameStart();
    void framesAfterAStandstillStartOnTheirPlannedTimes();
    void sequenceFilesPlayOnceThroughAmongOthers_data();
    void sequenceFilesPlayOnceThroughAmongOthers();
    void fileThatCannotBeReadLeavesThePortUnopened_data();
    void fileThatCannotBeReadLeavesThePortUnopened();
    void nearlySequencesAreRefusedNotSentAsPatterns_data();
    void nearlySequencesAreRefusedNotSentAsPatterns();
    void portThatWillNotOpen();
    void portLostOnTheWay();
    void lineThatTakesNoDataEndsInFailure();
    void usageErrorOpensNothing();

    void takesTextAndPictureOptions();
    void textMustBeUtf8_data();
    void textMustBeUtf8();
    void textScrollsInAsTheFrameRulesSay();
    void textLetterByLetterWithItsWarning();
    void gifFramesArriveEachWithItsTime();
    void pictureOptionWithoutAPictureIsAUsageError_data();
    void pictureOptionWithoutAPictureIsAUsageError();
    void outputWritesWhatWouldBeSent_data();
    void outputWritesWhatWouldBeSent();
    void outputTakesThePictureSettings_data();
    void outputTakesThePictureSettings();
    void outputReplacesTheFileWhole();
    void outputThatCannotBeWrittenLeavesTheOldFile_data();
    void outputThatCannotBeWrittenLeavesTheOldFile();
    void outputNameThatIsNoUtf8_data();
    void outputNameThatIsNoUtf8();
    void dashIsStdinForSendAlone_data();
    void dashIsStdinForSendAlone();
    void namesReachStderrOnOneLineWithTheirReason_data();
    void namesReachStderrOnOneLineWithTheirReason();
    void textAndAnimationsShowOnAVirtualBoard();

private:
    // Writes `bytes` as `name` into the test's folder and returns the full path, ready to stand as
    // a program argument. The name may be anything the file system takes, such as "-" or one with
    // a control character.
    QString file(const QString &name, const QByteArray &bytes);
    // Deleting the object deletes the folder with its content. It is replaced at the start of the
    // next row, so a path from file() holds only within the row that asked for it.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void SendModeTest::init()
{
    // The new folder is made first and then takes the old one's place in the pointer, which
    // removes the files of the previous row. Should the check on the next line fail, Qt Test does
    // not go on to the test function, so no test works with an unusable folder.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

QString SendModeTest::file(const QString &name, const QByteArray &bytes)
{
    const QString path = m_folder->filePath(name);
    // QVERIFY leaves a function by a return without a value, which does not fit a function that
    // returns a path. A failed write is therefore a warning in the log, and the test itself then
    // fails on the missing file.
    if (!writeFile(path, bytes))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

// A row gives the arguments after the program's name as one string, which usageErrors() splits at
// single blanks, and a piece of the message that has to appear. Two blanks in a row would make an
// empty argument, so a row keeps to single ones.
void SendModeTest::usageErrors_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("complaint");

    QTest::newRow("--send without a file") << "--send 3"
                                           << "--send braucht mindestens eine Datei";
    QTest::newRow("--loop without --send")
        << "--loop a.LED"
        << "--loop geht nur zusammen mit --send, --output oder --export.";
    QTest::newRow("--interval without --send")
        << "--interval 100 a.LED"
        << "--interval geht nur zusammen mit --send, --output oder --export.";
    QTest::newRow("--settle without --send") << "--settle 10 a.LED"
                                             << "--settle geht nur zusammen mit --send.";
    // The many faulty values of --interval share one complaint, which names the lower limit of 80
    // as well. A row thus proves that the value was refused for what it is and not for some other
    // part of the line.
    const QString interval =
        QStringLiteral("--interval nimmt eine ganze Zahl von Millisekunden, mindestens 80");
    // One below the least value taken; takesTimesInDigits() holds the other side of the limit with
    // 80.
    QTest::newRow("--interval below 80") << "--send 3 --interval 79 a.LED" << interval;
    QTest::newRow("--interval 0") << "--send 3 --interval 0 a.LED" << interval;
    QTest::newRow("--interval not a number") << "--send 3 --interval abc a.LED" << interval;
    QTest::newRow("--interval with a fraction") << "--send 3 --interval 100.5 a.LED" << interval;
    QTest::newRow("--interval with a unit") << "--send 3 --interval 100ms a.LED" << interval;
    // Only ASCII digits: no blank, no sign, no leading zero, no digits of
    // another script, nothing beyond the whole numbers the program holds.
    // "␣" stands for a blank inside an argument.
    QTest::newRow("--interval with a leading blank")
        << "--send 3 --interval=␣100 a.LED" << interval;
    // The tab is not a blank to split at, so it stays at the end of the argument and reaches the
    // parser as "100" and a tab.
    QTest::newRow("--interval with a trailing tab")
        << "--send 3 --interval=100\t a.LED" << interval;
    QTest::newRow("--interval with a plus sign") << "--send 3 --interval +100 a.LED" << interval;
    QTest::newRow("--interval with a leading zero") << "--send 3 --interval 0100 a.LED" << interval;
    // These three characters are digits to Unicode and read as 100. A conversion that takes the
    // digits of any script would accept them, so the row holds the parser to ASCII.
    QTest::newRow("--interval in Arabic-Indic digits")
        << QStringLiteral("--send 3 --interval \u0661\u0660\u0660 a.LED") << interval;
    QTest::newRow("--interval in full-width digits")
        << QStringLiteral("--send 3 --interval \uFF11\uFF10\uFF10 a.LED") << interval;
    // One more than 2147483647, the largest 32-bit signed number, which takesTimesInDigits_data()
    // has as a value still taken. A conversion that wraps around or clips would let this one
    // through.
    QTest::newRow("--interval beyond a whole number")
        << "--send 3 --interval 2147483648 a.LED" << interval;
    // An empty value is an error of its own and must not fall back to the default of 1000 ms.
    QTest::newRow("--interval empty") << "--send 3 --interval= a.LED" << interval;
    const QString settle = QStringLiteral("--settle nimmt eine ganze Zahl von Millisekunden");
    // "-5" starts like an option but has to be read as the value of --settle: the complaint
    // expected is the one about the number, not one about an unknown option or a missing value.
    QTest::newRow("--settle negative") << "--send 3 --settle -5 a.LED" << settle;
    QTest::newRow("--settle negative zero") << "--send 3 --settle -0 a.LED" << settle;
    QTest::newRow("--settle with a plus sign") << "--send 3 --settle +5 a.LED" << settle;
    QTest::newRow("--settle with a leading zero") << "--send 3 --settle 0100 a.LED" << settle;
    // A single 0 is a good value for --settle, see takesTimesInDigits_data(); a second zero makes
    // the first a leading one, which is refused.
    QTest::newRow("--settle with two zeros") << "--send 3 --settle 00 a.LED" << settle;
    QTest::newRow("--settle with a blank") << "--send 3 --settle=5␣ a.LED" << settle;
    QTest::newRow("--send without its port") << "--send"
                                             << "Nach „--send“ fehlt der Wert PORT.";
    QTest::newRow("two files without --send") << "a.LED b.LED"
                                              << "Es kann nur eine Datei auf einmal";
    QTest::newRow("--port with --send") << "--port USB0 --send 3 a.LED"
                                        << "--port und --send gehen nicht zusammen.";

    // Text in place of files.
    QTest::newRow("--text with a file")
        << "--send 3 --text Hallo a.LED"
        << "--text steht statt der Dateien; beides zusammen geht nicht.";
    QTest::newRow("--text without --send")
        << "--text Hallo"
        << "--text geht nur zusammen mit --send, --output oder --export.";
    QTest::newRow("--text-mode without --text") << "--send 3 --text-mode still a.LED"
                                                << "--text-mode geht nur zusammen mit --text.";
    QTest::newRow("--text-mode of another name") << "--send 3 --text Hallo --text-mode right"
                                                 << "--text-mode nimmt left (Laufschrift), letters";
    // The names of the modes are told apart by case, as "auto" is for --threshold further down.
    QTest::newRow("--text-mode in capitals") << "--send 3 --text Hallo --text-mode LEFT"
                                             << "--text-mode nimmt left";
    QTest::newRow("--text without a value") << "--send 3 --text"
                                            << "Nach „--text“ fehlt der Wert TEXT.";
    // --output in place of --send.
    QTest::newRow("--output with --send") << "--send 3 --output ablauf.LEDA a.LED"
                                          << "--send und --output gehen nicht zusammen.";
    QTest::newRow("--output without a file")
        << "--output ablauf.LEDA"
        << "--output braucht mindestens eine Datei oder --text.";
    QTest::newRow("--output with an empty name") << "--output= a.LED"
                                                 << "--output braucht den Namen der Datei";
    QTest::newRow("--output with --settle") << "--output o.LEDA --settle 10 a.LED"
                                            << "--settle geht nur zusammen mit --send.";
    QTest::newRow("--output with --port") << "--port 3 --output o.LEDA a.LED"
                                          << "--port und --output gehen nicht zusammen.";
    QTest::newRow("--output with --virtual-board")
        << "--virtual-board --output o.LEDA"
        << "--output und --virtual-board gehen nicht zusammen.";
    // The upper limit of 60000 comes with --output, since the time has to fit a frame of a
    // sequence file. For --send the same option goes up to 2147483647.
    QTest::newRow("--output with a time no frame holds")
        << "--output o.LEDA --interval 60001 a.LED"
        << "Mit --output nimmt --interval höchstens 60000";
    // A text has a shorter default interval than files, 100 ms, but the lower limit of 80 holds
    // for it too.
    QTest::newRow("--send and --text below 80 ms")
        << "--send 3 --text Hallo --interval 79" << interval;
    // How pictures become frames.
    QTest::newRow("--fit of another name") << "--send 3 --fit cover a.png"
                                           << "--fit nimmt fit (Einpassen), fill";
    QTest::newRow("--fit without --send")
        << "--fit fill a.png"
        << "--fit geht nur zusammen mit --send, --output oder --export.";
    QTest::newRow("--invert without --send")
        << "--invert"
        << "--invert geht nur zusammen mit --send, --output oder --export.";
    QTest::newRow("--dither with --text") << "--send 3 --dither --text Hallo"
                                          << "--dither und --text gehen nicht zusammen.";
    const QString threshold =
        QStringLiteral("--threshold nimmt auto oder eine ganze Zahl von 0 bis 255");
    QTest::newRow("--threshold above 255") << "--send 3 --threshold 256 a.png" << threshold;
    QTest::newRow("--threshold negative") << "--send 3 --threshold -1 a.png" << threshold;
    QTest::newRow("--threshold with a leading zero")
        << "--send 3 --threshold 080 a.png" << threshold;
    QTest::newRow("--threshold Auto") << "--send 3 --threshold Auto a.png" << threshold;
    // "-" (the frames from stdin) stands alone and has no times of its own.
    const QString alone = QStringLiteral("„-“ steht allein");
    QTest::newRow("- after a file") << "--send 3 a.LED -" << alone;
    QTest::newRow("- before a file") << "--send 3 - a.LED" << alone;
    QTest::newRow("- twice") << "--send 3 - -" << alone;
    QTest::newRow("- with --loop") << "--send 3 --loop -"
                                   << "--loop und „-“ gehen nicht zusammen.";
    QTest::newRow("- with --interval") << "--send 3 --interval 100 -"
                                       << "--interval und „-“ gehen nicht zusammen.";
    // After "--" an argument is no longer an option, yet "-" still means stdin there. The way to
    // name a file of that name is "./-".
    QTest::newRow("- with --loop after --") << "--send 3 --loop -- -"
                                            << "--loop und „-“ gehen nicht";
    QTest::newRow("- with --fit") << "--send 3 --fit fill -"
                                  << "--fit und „-“ gehen nicht zusammen.";
    // Only --send reads stdin.
    const QString onlySend = QStringLiteral("--output und „-“ gehen nicht zusammen: nur --send "
                                            "liest von der Standardeingabe.");
    QTest::newRow("- with --output") << "--output o.LEDA -" << onlySend;
    // With --output the complaint is about stdin even when other files stand beside the "-". The
    // general one that it has to stand alone would suggest that it is allowed on its own.
    QTest::newRow("- among files with --output") << "--output o.LEDA a.LED -" << onlySend;
    QTest::newRow("- with --output after --") << "--output o.LEDA -- -" << onlySend;
}

void SendModeTest::usageErrors()
{
    QFETCH(QString, arguments);
    QFETCH(QString, complaint);
    // The blanks inside an argument are put in after the splitting, or they would be split at as
    // well. "--send 3 --interval=␣100 a.LED" becomes four arguments, the third being "--interval=
    // 100" with its blank kept.
    const CommandLine commandLine =
        parseCommandLine(QStringList{QStringLiteral("mustergenerator")}
                         + arguments.split(QLatin1Char(' '))
                               .replaceInStrings(QStringLiteral("␣"), QStringLiteral(" ")));
    QVERIFY(commandLine.exits);
    // Status 2 tells a usage error from a failure while running, which is 1. The message is
    // searched for the row's piece instead of compared, as a row may give only its beginning.
    QCOMPARE(commandLine.exitCode, 2);
    QVERIFY2(commandLine.error.contains(complaint), qPrintable(commandLine.error));
    QCOMPARE(commandLine.output, QString());
    // With `send` unset the caller finds no job to run, so a line that is wrong in one place
    // cannot be carried out in part.
    QVERIFY(!commandLine.send);
}

void SendModeTest::takesItsOptions()
{
    // Options and files may be mixed, and the files keep their order: a.LED stands before
    // --interval, b.LED behind its value. "--" ends the options, so "--c.LED" is a file in spite
    // of its two dashes.
    const CommandLine full = parseCommandLine(words(
        "mustergenerator --send USB0 a.LED --interval 250 b.LED --loop --settle 1500 -- --c.LED"));
    QVERIFY(!full.exits);
    QVERIFY(full.send);
    QCOMPARE(full.send->port, QStringLiteral("USB0"));
    QCOMPARE(full.send->files, (QList<QByteArray>{"a.LED", "b.LED", "--c.LED"}));
    QCOMPARE(full.send->intervalMs(), 250);
    QCOMPARE(full.send->settleMs, 1500);
    QVERIFY(full.send->loop);
    // The files belong to the sending alone; none of them is also taken as the pattern to open in
    // the window.
    QVERIFY(full.patternFile.isEmpty());

    // The form with "=" and the defaults: files stand for 1000 ms each, no time to settle, once
    // through, and nothing read from stdin.
    const CommandLine plain = parseCommandLine(words("mustergenerator --send=/dev/pts/7 a.LED"));
    QVERIFY(plain.send);
    QCOMPARE(plain.send->port, QStringLiteral("/dev/pts/7"));
    QCOMPARE(plain.send->intervalMs(), 1000);
    QCOMPARE(plain.send->settleMs, 0);
    QVERIFY(!plain.send->loop);
    QVERIFY(!plain.send->fromStandardInput);

    // "-" turns into a flag and leaves the list of files empty. --settle goes with it, unlike
    // --interval and --loop, which usageErrors_data() has as refused.
    const CommandLine script = parseCommandLine(words("mustergenerator --send 3 --settle 200 -"));
    QVERIFY2(!script.exits, qPrintable(script.error));
    QVERIFY(script.send);
    QVERIFY(script.send->fromStandardInput);
    QCOMPARE(script.send->files, QList<QByteArray>{});
    QCOMPARE(script.send->settleMs, 200);
    // A file of that name is "./-"; in the window "-" is a file as before.
    const CommandLine named = parseCommandLine(words("mustergenerator --send 3 ./-"));
    QVERIFY(named.send && !named.send->fromStandardInput);
    QCOMPARE(named.send->files, QList<QByteArray>{"./-"});
    // --output fills the same `send` part as --send does, so the reading of files is shared; what
    // differs is where the frames go.
    const CommandLine output = parseCommandLine(words("mustergenerator --output o.LEDA ./-"));
    QVERIFY2(!output.exits, qPrintable(output.error));
    QVERIFY(output.send && !output.send->fromStandardInput);
    QCOMPARE(output.send->files, QList<QByteArray>{"./-"});
}

// The accepted side of the limits that usageErrors_data() tests from outside: 0 for --settle, and
// the least and the largest value for --interval.
void SendModeTest::takesTimesInDigits_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("milliseconds");

    QTest::newRow("--settle 0") << "--settle=0" << 0;
    QTest::newRow("--settle 10") << "--settle=10" << 10;
    QTest::newRow("--interval at its least") << "--interval=80" << 80;
    QTest::newRow("--interval at the largest whole number")
        << "--interval=2147483647" << 2147483647;
}

void SendModeTest::takesTimesInDigits()
{
    QFETCH(QString, option);
    QFETCH(int, milliseconds);
    const CommandLine commandLine =
        parseCommandLine({QStringLiteral("mustergenerator"), QStringLiteral("--send"),
                          QStringLiteral("3"), option, QStringLiteral("a.LED")});
    QVERIFY2(!commandLine.exits, qPrintable(commandLine.error));
    QVERIFY(commandLine.send);
    // A row tests one option, and its text tells which of the two fields has to hold the number.
    const bool settle = option.startsWith(QLatin1String("--settle"));
    QCOMPARE(settle ? commandLine.send->settleMs : commandLine.send->intervalMs(), milliseconds);
}

// `files` is how many of the samples in the test are used, from the first on, so it can be 3 at
// most.
void SendModeTest::sendsTheFilesInOrder_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("files");

    QTest::newRow("one file") << QStringList{} << 1;
    QTest::newRow("three files") << QStringList{QStringLiteral("--interval"), QStringLiteral("80")}
                                 << 3;
    QTest::newRow("after settling")
        << QStringList{QStringLiteral("--settle"), QStringLiteral("150")} << 1;
}

void SendModeTest::sendsTheFilesInOrder()
{
    QFETCH(QStringList, options);
    QFETCH(int, files);

    // The heart of a saved pattern, a list cut short and one with an
    // entry that is no number: each as the transmit sends the loaded list.
    const QList<QPair<QByteArray, QByteArray>> samples{
        {leds1And10File(), sentFrame({1, 2})},
        {QByteArrayLiteral(" 255\r\n 3"), sentFrame({255, 3})},
        {QByteArrayLiteral("x\n 7\n 300\n"), sentFrame({0, 7, 300 % 256})},
    };
    // Its device path is given to the program as PORT, while the test reads what arrives at the
    // far end. It has to live until the last bytes are read, beyond the program's end.
    PseudoTerminal line;
    QStringList arguments{QStringLiteral("--send"), line.devicePath()};
    arguments << options;
    QByteArray expected;
    // With three files the line should carry 72 bytes. The first frame begins 1, 2; the second
    // 255, 3, although its list ends without a line end; the third 0, 7, 44, since "x" counts as 0
    // and 300 leaves 300 - 256 = 44. What a list does not give is 0.
    for (int i = 0; i < files; ++i) {
        arguments << file(QStringLiteral("f%1.LED").arg(i), samples.at(i).first);
        expected += samples.at(i).second;
    }

    QProcess program;
    startProgram(program, arguments);
    // receive() is asked for exactly the bytes expected and is called while the program still
    // sends. Anything beyond them is caught further down, where the rest of the line is appended
    // before the comparison.
    const QByteArray received = line.receive(int(expected.size()), 10000);
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(received + line.receiveAll(100), expected);
    // Sending files succeeds in silence, on stdout and on stderr. The "gesendet" lines belong to
    // frames read from stdin.
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    QCOMPARE(programErrors(program.readAllStandardError()), QByteArray());
}

// --loop has no end of its own, so the signal is the regular way to stop it. It has to act like a
// normal end: status 0 and no frame cut in two.
void SendModeTest::loopEndsBySigtermAfterAWholeFrame()
{
    PseudoTerminal line;
    const QString first = file(QStringLiteral("a.LED"), leds1And10File());
    const QString second = file(QStringLiteral("b.LED"), QByteArrayLiteral(" 9\r\n"));
    QProcess program;
    startProgram(program, {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--loop"),
                           QStringLiteral("--interval"), QStringLiteral("80"), first, second});
    // Round and round: more frames than the list holds.
    QByteArray received = line.receive(5 * 24, 10000);
    // Five frames from a list of two prove that the list started over twice. Checking the count
    // before the signal keeps a program that stopped too early from passing as one ended by
    // SIGTERM.
    QCOMPARE(received.size(), 5 * 24);
    program.terminate(); // SIGTERM, most likely in the middle of a frame
    QVERIFY(waitForEnd(program));
    // Takes in what was sent between the fifth frame and the end, including the rest of a frame
    // that was under way when the signal came.
    received += line.receiveAll(300);

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Only whole frames, in the list's order.
    QCOMPARE(received.size() % 24, 0);
    // Offset 0 is the first file, offset 24 the second, offset 48 the first again. The check runs
    // to the end of what arrived, so the frame under way at the signal has to be right as well.
    for (qsizetype i = 0; i < received.size(); i += 24)
        QCOMPARE(received.mid(i, 24), (i / 24) % 2 == 0 ? sentFrame({1, 2}) : sentFrame({9}));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

void SendModeTest::intervalRunsFromFrameStartToFrameStart()
{
    // A frame takes about 50 ms on the line (24 bytes, each followed by its
    // pause of 2 ms): counted from a frame's end instead of its start, each
    // interval would be that much longer.
    constexpr int IntervalMs = 100;
    // Nine frames have eight intervals between them, 800 ms by the plan. An error made in each
    // interval adds up eight times, while the jitter of a single arrival counts once.
    constexpr int Frames = 9;
    PseudoTerminal line;
    const QString first = file(QStringLiteral("a.LED"), leds1And10File());
    const QString second = file(QStringLiteral("b.LED"), QByteArrayLiteral(" 9\r\n"));
    QProcess program;
    startProgram(program,
                 {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--loop"),
                  QStringLiteral("--interval"), QString::number(IntervalMs), first, second});
    // The frames come with the time of their arrival. That is the end of a frame and not its
    // start, but equally long frames shift all arrivals by the same amount, so their distances can
    // stand for the distances of the starts.
    const QList<PseudoTerminal::ArrivedFrame> arrived = line.receiveFrames(Frames, 24, 20000);
    program.terminate();
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(arrived.size(), Frames);
    for (int k = 0; k < Frames; ++k)
        QCOMPARE(arrived.at(k).bytes, k % 2 == 0 ? sentFrame({1, 2}) : sentFrame({9}));

    // The plan counts from the first frame's start, so only the last
    // frame's lateness (and the first one's, the other way) shows in the
    // span; frames counted from their ends would add 8 × 48 ms at least.
    const qint64 spanMs =
        (arrived.constLast().arrivalNs - arrived.constFirst().arrivalNs) / 1'000'000;
    const qint64 plannedMs = (Frames - 1) * IntervalMs;
    // With the numbers put in: 800 ms are planned and 700 to 992 ms are accepted. Intervals
    // counted from the frames' ends would take 800 + 8 × 48 = 1184 ms or more, well outside, which
    // leaves room for a busy machine.
    QVERIFY2(spanMs >= plannedMs - 100 && spanMs <= plannedMs + (Frames - 1) * 24,
             qPrintable(QStringLiteral("%1 frames in %2 ms, planned %3 ms")
                            .arg(Frames)
                            .arg(spanMs)
                            .arg(plannedMs)));
}

// A program that stood still (stopped for 200 ms, as on a machine busy
// elsewhere) sends the frames due by then at once, and the later ones on
// their plan again; planned from the late wake-up, each would be late.
void SendModeTest::framesAfterAStandstillStartOnTheirPlannedTimes()
{
    // Twelve frames leave enough of them after the standstill: some to catch up, and four at the
    // end that should be back on the plan.
    constexpr int IntervalMs = 100;
    constexpr int Frames = 12;
    PseudoTerminal line;
    const QString first = file(QStringLiteral("a.LED"), leds1And10File());
    const QString second = file(QStringLiteral("b.LED"), QByteArrayLiteral(" 9\r\n"));
    QProcess program;
    startProgram(program,
                 {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--loop"),
                  QStringLiteral("--interval"), QString::number(IntervalMs), first, second});
    // Stopped right after frame 3 (about 50 ms before frame 4 is due).
    QList<PseudoTerminal::ArrivedFrame> arrived = line.receiveFrames(3, 24, 20000);
    // The process number is needed for the two signals that QProcess has no function for. It is
    // taken while the program runs, as QProcess gives 0 once it has ended.
    const pid_t pid = pid_t(program.processId());
    const bool stopped = arrived.size() == 3 && ::kill(pid, SIGSTOP) == 0;
    // A stopped program must be continued in the same breath. SIGTERM stays pending in a process
    // that is stopped, so terminate() would not end it before waitForEnd() ran out.
    if (stopped) {
        ::usleep(200'000); // the standstill itself
        ::kill(pid, SIGCONT);
        arrived += line.receiveFrames(Frames - 3, 24, 20000);
    }
    // The program is ended before anything is verified, because a failing QVERIFY leaves the
    // function at once. `stopped` and the frames are kept and judged afterwards.
    program.terminate();
    QVERIFY(waitForEnd(program));
    QVERIFY(stopped);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(arrived.size(), Frames);

    QList<qint64> latenessMs; // against the plan, counted from frame 1's arrival
    QStringList report;
    for (int k = 0; k < Frames; ++k) {
        QCOMPARE(arrived.at(k).bytes, k % 2 == 0 ? sentFrame({1, 2}) : sentFrame({9}));
        // By this plan frame k + 1 arrives k × 100 ms after the first. Stopped from about 200 to
        // 400 ms, frame 4 arrives near 450 instead of 300, frame 5 near 500 instead of 400, frame
        // 6 near 550 instead of 500, and frame 7 at 600, on time again.
        const qint64 plannedNs =
            arrived.constFirst().arrivalNs + qint64(k) * IntervalMs * 1'000'000;
        latenessMs << (arrived.at(k).arrivalNs - plannedNs) / 1'000'000;
        report << QStringLiteral("%1: %2 ms").arg(k + 1).arg(latenessMs.constLast());
    }
    // The lateness of all frames goes into one message, since a single number would not show
    // whether the program caught up slowly or not at all.
    const QByteArray text = report.join(QStringLiteral(", ")).toUtf8();
    // Frames 4 to 7 catch up (each takes 50 ms on the line); of the last
    // four one at least is on time, where a plan from the late wake-up
    // leaves every one about 150 ms late.
    for (qint64 lateness : latenessMs)
        QVERIFY2(lateness > -100, text.constData());
    // The iterator arithmetic needs at least four entries, which the comparison with Frames above
    // has made certain. The least of the four is taken so that one or two frames delayed by the
    // machine do not fail the test.
    const qint64 leastLateAtTheEnd = *std::min_element(latenessMs.cend() - 4, latenessMs.cend());
    // 75 ms lies halfway between the two cases to be told apart: about 0 ms late when the old plan
    // is kept, and about 150 ms when the plan is moved.
    QVERIFY2(leastLateAtTheEnd < 75, text.constData());
}

// `order` holds indices into the test's three frames, in the order in which they should arrive
// between the two pattern files.
void SendModeTest::sequenceFilesPlayOnceThroughAmongOthers_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QList<int>>("order"); // of the sequence's three frames
    QTest::newRow("Einmal") << QStringLiteral("Einmal") << QList<int>{0, 1, 2};
    // A sequence that repeats by its own mode is still played once when it is one of several
    // files; otherwise the files behind it would never have their turn.
    QTest::newRow("Wiederholen") << QStringLiteral("Wiederholen") << QList<int>{0, 1, 2};
    // Forth and back makes five frames of three: the one at the turn is shown once, the first at
    // both ends.
    QTest::newRow("Hin und zurück")
        << QStringLiteral("Hin und zurück") << QList<int>{0, 1, 2, 1, 0};
}

void SendModeTest::sequenceFilesPlayOnceThroughAmongOthers()
{
    QFETCH(QString, mode);
    QFETCH(QList<int>, order);
    // Bytes as they stand, high bytes above 3 included.
    const QList<QByteArray> frames{sentFrame({1, 255}), sentFrame({0, 0, 7}),
                                   sentFrame({9, 9, 9, 200})};
    QByteArray sequence = "Mustergenerator-Ablauf 1\r\nModus: " + mode.toUtf8() + "\r\n";
    // A frame line is the time, a colon and the 24 values. A char may be signed, so it is turned
    // into quint8 for printing: the byte 200 would otherwise be written as -56.
    for (const QByteArray &frame : frames) {
        sequence += "80:";
        for (char value : frame)
            sequence += ' ' + QByteArray::number(quint8(value));
        sequence += "\r\n";
    }
    PseudoTerminal line;
    // Among pattern files, its turn in the list; no name needs ".LEDA".
    QProcess program;
    // The 80 ms of --interval are for the two pattern files. The frames of the sequence bring
    // their own time, which is also 80, to keep the test short.
    startProgram(program,
                 {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--interval"),
                  QStringLiteral("80"), file(QStringLiteral("a.LED"), leds1And10File()),
                  file(QStringLiteral("lauf.txt"), sequence),
                  file(QStringLiteral("b.LED"), QByteArrayLiteral(" 9\r\n"))});
    // The pattern file first, the sequence's frames by `order`, then the second pattern file: 5 ×
    // 24 = 120 bytes, or 7 × 24 = 168 for the mode that goes back. A sequence that took over the
    // rest of the list would miss the last frame.
    QByteArray expected = sentFrame({1, 2});
    for (int index : order)
        expected += frames.at(index);
    expected += sentFrame({9});
    const QByteArray received = line.receive(int(expected.size()), 10000);
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(received + line.receiveAll(100), expected);
    QCOMPARE(programErrors(program.readAllStandardError()), QByteArray());
}

// `badFile` is a name inside the test's folder. "missing.LED" is never written, and "." is the
// folder itself; the other two are made by the test.
void SendModeTest::fileThatCannotBeReadLeavesThePortUnopened_data()
{
    QTest::addColumn<QString>("badFile");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.LED"
                             << "Die Datei gibt es nicht.";
    QTest::newRow("a folder") << "."
                              << "Ordner";
    QTest::newRow("too large") << "large.LED"
                               << "eine Musterdatei ist nie größer";
    // The third line of that file has 2 values where a frame needs 24, so the reason has to begin
    // with "Zeile 3".
    QTest::newRow("a broken sequence") << "kaputt.LEDA"
                                       << "Zeile 3: ";
}

void SendModeTest::fileThatCannotBeReadLeavesThePortUnopened()
{
    QFETCH(QString, badFile);
    QFETCH(QString, reason);
    // The two files are written only in the rows named after them. The large one consists of 9 ×
    // 1024 × 1024 digits, so it is its size and not a strange character that has to be complained
    // about.
    if (badFile == QLatin1String("large.LED"))
        file(badFile, QByteArray(9 * 1024 * 1024, '1'));
    if (badFile == QLatin1String("kaputt.LEDA"))
        file(badFile, "Mustergenerator-Ablauf 1\r\nModus: Einmal\r\n500: 1 2\r\n");

    PseudoTerminal line;
    const speed_t before = speedOf(line);
    // The proof that the port stayed closed is that its speed does not change, and that works only
    // if the speed is not the program's own 9600 to begin with.
    QVERIFY(before != B9600);
    QProcess program;
    // The bad file last: every file is checked before anything is sent.
    startProgram(program,
                 {QStringLiteral("--send"), line.devicePath(),
                  file(QStringLiteral("good.LED"), leds1And10File()), m_folder->filePath(badFile)});
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(programErrors(program.readAllStandardError()));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // One bad file gives one line on stderr: the reason, with no second message and no list of
    // options after it.
    QCOMPARE(error.count(QLatin1Char('\n')), 1);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    // Together with the empty line below, this shows that the good first file was neither sent nor
    // even prepared for by opening the port.
    QCOMPARE(speedOf(line), before);
    QCOMPARE(line.receiveAll(100), QByteArray());
}

// A file named ".LEDA", or whose first line begins with the sequence's
// mark, is a sequence: one a little off is refused with its line, the port
// is never opened, and no frame goes out as if it were a pattern.
void SendModeTest::nearlySequencesAreRefusedNotSentAsPatterns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray rest =
        "Modus: Einmal\r\n500: 1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n";
    const QString leda = QStringLiteral("f.LEDA");
    QTest::newRow("version 2") << leda << "Mustergenerator-Ablauf 2\r\n" + rest;
    QTest::newRow("a blank after the header") << leda << "Mustergenerator-Ablauf 1 \r\n" + rest;
    // The inner line ends are changed too, so the file has no line feed at all and is one single
    // line to a reader that splits at LF.
    QTest::newRow("CR alone as line end")
        << leda << "Mustergenerator-Ablauf 1\r" + QByteArray(rest).replace("\r\n", "\r");
    QTest::newRow("two byte-order marks")
        << leda << "\xEF\xBB\xBF\xEF\xBB\xBFMustergenerator-Ablauf 1\r\n" + rest;
    // The length is given because a string literal passed without one would end at the NUL. 24
    // characters of header, the NUL, CR and LF make 27.
    QTest::newRow("NUL after the header")
        << leda << QByteArray("Mustergenerator-Ablauf 1\0\r\n", 27) + rest;
    // The bytes FF FE announce little-endian UTF-16, and the text follows as the machine holds it,
    // two bytes for each unit, hence size() * 2. The file has the right text in the wrong
    // encoding.
    QTest::newRow("UTF-16") << leda << [&] {
        const QString text =
            QStringLiteral("Mustergenerator-Ablauf 1\r\n") + QString::fromLatin1(rest);
        return QByteArray("\xFF\xFE")
               + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }();
    // No content is left to judge by, so the name alone makes this a sequence. As a pattern file
    // it would have been a list cut short, which sendsTheFilesInOrder() shows to be acceptable.
    QTest::newRow("empty") << leda << QByteArray();
    // The extension counts in small letters as well. The content would be a good pattern, so this
    // row fails if the name is compared exactly.
    QTest::newRow("named .leda") << QStringLiteral("f.leda") << QByteArray(" 1\r\n 2\r\n");
    // The opposite case: the name speaks for a pattern, and the first line decides.
    QTest::newRow("version 2 named .LED")
        << QStringLiteral("f.LED") << "Mustergenerator-Ablauf 2\r\n" + rest;
    QTest::newRow("a blank after the header, no extension")
        << QStringLiteral("f") << "Mustergenerator-Ablauf 1 \r\n" + rest;
}

void SendModeTest::nearlySequencesAreRefusedNotSentAsPatterns()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    PseudoTerminal line;
    const speed_t before = speedOf(line);
    QVERIFY(before != B9600);
    QProcess program;
    startProgram(program, {QStringLiteral("--send"), line.devicePath(), file(name, bytes)});
    QVERIFY(waitForEnd(program));
    const QString error = QString::fromLocal8Bit(programErrors(program.readAllStandardError()));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 1, qPrintable(error));
    // The file's name has to be in the message, as a command line may hold many files, and the
    // line number leads to the header.
    QVERIFY2(error.contains(QStringLiteral("Zeile 1: ")) && error.contains(name),
             qPrintable(error));
    QCOMPARE(error.count(QLatin1Char('\n')), 1);
    QCOMPARE(speedOf(line), before);
    QCOMPARE(line.receiveAll(100), QByteArray());
}

// /dev/null can be opened and written to like any file, so a program that only tried that would
// report success. It is no terminal, and the refusal has to say so, with status 1.
void SendModeTest::portThatWillNotOpen()
{
    QProcess program;
    startProgram(program, {QStringLiteral("--send"), QStringLiteral("/dev/null"),
                           file(QStringLiteral("a.LED"), leds1And10File())});
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(programErrors(program.readAllStandardError()));
    QVERIFY2(error.contains(QStringLiteral("Schnittstelle nicht verfügbar"))
                 && error.contains(QStringLiteral("Das ist keine serielle Schnittstelle.")),
             qPrintable(error));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

void SendModeTest::portLostOnTheWay()
{
    PseudoTerminal line;
    // The program must not hold the far end too, or closing it here would
    // not end the line.
    QVERIFY(::fcntl(line.farEndDescriptor(), F_SETFD, FD_CLOEXEC) == 0);
    // The flag above has to be set before this start: descriptors marked so are closed when the
    // child runs its program, and the test is left as the sole holder of the far end.
    QProcess program;
    startProgram(program, {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--loop"),
                           QStringLiteral("--interval"), QStringLiteral("80"),
                           file(QStringLiteral("a.LED"), leds1And10File())});
    // A whole frame has to arrive first. It shows that the port was open and working, so the
    // failure that follows is the loss of the line and not a failed opening.
    QCOMPARE(line.receive(24, 10000), sentFrame({1, 2}));
    line.closeFarEnd(); // the other side of the line goes away
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(programErrors(program.readAllStandardError()));
    // Only the word for the loss is looked for, since the program may notice it in writing or
    // between two frames.
    QVERIFY2(error.contains(QStringLiteral("weggefallen")), qPrintable(error));
}

void SendModeTest::lineThatTakesNoDataEndsInFailure()
{
    PseudoTerminal line;
    // Nobody reads the far end: the line's queue is full before the
    // program opens it, so the first frame finds no room.
    QVERIFY(line.fillQueue() > 0);
    QProcess program;
    startProgram(program,
                 {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--interval"),
                  QStringLiteral("80"), file(QStringLiteral("a.LED"), leds1And10File()),
                  file(QStringLiteral("b.LED"), QByteArrayLiteral(" 9\r\n"))});
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // Dropping the stalled frame emptied the queue, so the second frame
    // went out; the list as a whole still was not sent.
    QCOMPARE(program.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(programErrors(program.readAllStandardError()));
    // Compared as a whole: one stalled frame gives one message, and the second frame, which went
    // out, adds nothing to it.
    QCOMPARE(error,
             QString::fromUtf8("mustergenerator: Die Schnittstelle nimmt keine Daten an. Das "
                               "Muster wurde nicht übertragen.\n"));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    // Only the last 24 bytes are looked at, so anything that stood in the queue ahead of the
    // second frame does not matter.
    QVERIFY(line.receiveAll(300).endsWith(sentFrame({9})));
}

// The same kind of error as in usageErrors(), here in the built program: 50 ms is below the limit,
// and the port and the file, both good, must not be touched for it.
void SendModeTest::usageErrorOpensNothing()
{
    PseudoTerminal line;
    const speed_t before = speedOf(line);
    QProcess program;
    startProgram(program,
                 {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--interval"),
                  QStringLiteral("50"), file(QStringLiteral("a.LED"), leds1And10File())});
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitCode(), 2);
    QCOMPARE(speedOf(line), before);
    QCOMPARE(line.receiveAll(100), QByteArray());
}

void SendModeTest::takesTextAndPictureOptions()
{
    const CommandLine text =
        parseCommandLine(words("mustergenerator --send 3 --text Hallo --text-mode letters --loop"));
    QVERIFY2(!text.exits, qPrintable(text.error));
    QCOMPARE(text.send->text, std::optional<QString>(QStringLiteral("Hallo")));
    QCOMPARE(text.send->textMode, TextFrames::Mode::Letters);
    QCOMPARE(text.send->intervalMs(), 100); // a text's own default
    QVERIFY(text.send->files.isEmpty());
    QVERIFY(!text.send->output);
    // The three modes by name, and scrolling when none is given.
    QCOMPARE(parseCommandLine(words("mustergenerator --send 3 --text Hallo --text-mode still"))
                 .send->textMode,
             TextFrames::Mode::Still);
    QCOMPARE(parseCommandLine(words("mustergenerator --send 3 --text Hallo")).send->textMode,
             TextFrames::Mode::Scroll);
    QCOMPARE(parseCommandLine(words("mustergenerator --send 3 --text Hallo --interval 80"))
                 .send->intervalMs(),
             80);

    // The arguments are passed as bytes here because names and texts are taken from them as they
    // stand. The name of the output file is kept as bytes to the end, which
    // outputNameThatIsNoUtf8() relies on.
    const CommandLine output = parseCommandLine(
        QList<QByteArray>{"mustergenerator", "--output", "/tmp/ausÿ", "--fit", "stretch",
                          "--threshold", "0", "--invert", "--dither", "a.png", "b.LED"});
    QVERIFY2(!output.exits, qPrintable(output.error));
    QCOMPARE(output.send->output, std::optional<QByteArray>("/tmp/ausÿ"));
    QCOMPARE(output.send->port, QString());
    QCOMPARE(output.send->files, (QList<QByteArray>{"a.png", "b.LED"}));
    QCOMPARE(output.send->pictures.fit, PictureFit::Stretch);
    QVERIFY(!output.send->pictures.automatic);
    // 0 is a threshold like any other and must not be mistaken for none given, which is why
    // `automatic` is a field of its own.
    QCOMPARE(output.send->pictures.threshold, 0);
    QVERIFY(output.send->pictures.invert);
    QVERIFY(output.send->pictures.dither);
    // The time of a still picture is the interval: 1000 ms by default, and 250 in the last check
    // of this test, where --interval sets it.
    QCOMPARE(output.send->pictures.stillTimeMs, 1000);
    // The names of the picture options that were given, without their values. Whether a file is a
    // picture shows only when it is read, so the names are kept for the complaint that none was.
    QCOMPARE(output.send->pictureOptions,
             (QStringList{QStringLiteral("--fit"), QStringLiteral("--threshold"),
                          QStringLiteral("--invert"), QStringLiteral("--dither")}));

    const CommandLine plain = parseCommandLine(words("mustergenerator --send 3 a.png"));
    QCOMPARE(plain.send->pictures.fit, PictureFit::Fit);
    QVERIFY(plain.send->pictures.automatic);
    QVERIFY(!plain.send->pictures.invert && !plain.send->pictures.dither);
    // The settings have values even when no option was given. The empty list is what tells
    // defaults from a choice.
    QVERIFY(plain.send->pictureOptions.isEmpty());
    QVERIFY(parseCommandLine(words("mustergenerator --send 3 --threshold auto a.png"))
                .send->pictures.automatic);
    QCOMPARE(parseCommandLine(words("mustergenerator --send 3 --fit fill --interval 250 a.png"))
                 .send->pictures.stillTimeMs,
             250);
}

// `badByte` is what follows "das Byte " in the complaint: the byte in hexadecimal and its place.
// Places count bytes from 1, not characters.
void SendModeTest::textMustBeUtf8_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("badByte"); // empty: taken

    QTest::newRow("ASCII") << QByteArray("Hallo, Welt!") << QString();
    QTest::newRow("umlauts and the euro") << QByteArray("Grüße 5 €") << QString();
    QTest::newRow("a character of four bytes") << QByteArray("a\xF0\x9F\x98\x80") << QString();
    QTest::newRow("the last character, U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << QString();
    // The literal is split because a hexadecimal escape goes on as long as hexadecimal digits
    // follow, and "\xDFe" would be read as one number.
    QTest::newRow("Latin-1") << QByteArray("Gr\xFC\xDF"
                                           "e")
                             << QStringLiteral("\\xFC (das 3. Byte");
    QTest::newRow("a stray continuation byte")
        << QByteArray("ab\x80") << QStringLiteral("\\x80 (das 3. Byte");
    // The sequence lacks its second byte. The byte named is the one that began it, since there is
    // nothing behind it to point at.
    QTest::newRow("cut short at the end")
        << QByteArray("a\xC3") << QStringLiteral("\\xC3 (das 2. Byte");
    // E2 promises three bytes, and "x" comes where the third should be. Again the beginning of the
    // broken sequence is named, not the "x", which is good by itself.
    QTest::newRow("cut short before ASCII")
        << QByteArray("\xE2\x82x") << QStringLiteral("\\xE2 (das 1. Byte");
    // Two bytes for what UTF-8 writes in one. A lenient decoder would make a NUL of them and cut
    // the text.
    QTest::newRow("an overlong NUL")
        << QByteArray("\xC0\x80") << QStringLiteral("\\xC0 (das 1. Byte");
    // The bytes E0 80 AF carry the value 0x2F, the slash, in three bytes instead of one. The "x"
    // before them puts the named byte in second place.
    QTest::newRow("an overlong slash of three bytes")
        << QByteArray("x\xE0\x80\xAF") << QStringLiteral("\\xE0 (das 2. Byte");
    // ED A0 80 would be U+D800, one half of a surrogate pair, which has no place in UTF-8.
    QTest::newRow("a surrogate") << QByteArray("\xED\xA0\x80")
                                 << QStringLiteral("\\xED (das 1. Byte");
    // The first value too large, U+110000; the accepted row with F4 8F BF BF is the one just
    // before it.
    QTest::newRow("beyond U+10FFFF")
        << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\\xF4 (das 1. Byte");
    QTest::newRow("a byte UTF-8 never has")
        << QByteArray("ok \xFF") << QStringLiteral("\\xFF (das 4. Byte");
    QTest::newRow("the first bad byte is named")
        << QByteArray("\xFE\xFF") << QStringLiteral("\\xFE (das 1. Byte");
}

// The text is read from the argument's own bytes, whatever the locale.
void SendModeTest::textMustBeUtf8()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, badByte);
    for (const QList<QByteArray> &arguments :
         {QList<QByteArray>{"mustergenerator", "--send", "3", "--text", text},
          QList<QByteArray>{"mustergenerator", "--output", "o.LEDA", "--text=" + text}}) {
        // Both ways of giving the value are tried, as an argument of its own and behind "=", and
        // once with --send and once with --output. The bytes must not take a detour through the
        // locale on any of these ways.
        const CommandLine commandLine = parseCommandLine(arguments);
        if (badByte.isEmpty()) {
            QVERIFY2(!commandLine.exits, qPrintable(commandLine.error));
            QCOMPARE(commandLine.send->text, std::optional<QString>(QString::fromUtf8(text)));
        } else {
            QCOMPARE(commandLine.exitCode, 2);
            QVERIFY2(commandLine.error.contains(
                         QStringLiteral("Der Text von --text ist kein UTF-8: das Byte ") + badByte),
                     qPrintable(commandLine.error));
        }
    }
}

// "Laufschrift": frame 1 shows the strip's first column alone at board
// column 12, each next frame the one before moved one column left, the
// last the strip's last column alone at board column 1; W + 11 frames.
void SendModeTest::textScrollsInAsTheFrameRulesSay()
{
    const QString text = QStringLiteral("Hä!");
    // The width is asked of the same function that lays out the text, so the test keeps working if
    // a glyph changes. What it checks is how the strip moves, not how the letters look.
    const int width = int(TextFrames::stripOf(TextFrames::preparedText(text)).columns.size());
    QVERIFY(width > 3);
    // A strip of 5 columns, for example, needs 16 frames: its first column enters at board column
    // 12, and 15 steps later its fifth column stands alone at board column 1.
    const int count = width + 11;
    PseudoTerminal line;
    QProcess program;
    startProgram(program, {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--text"),
                           text, QStringLiteral("--interval"), QStringLiteral("80")});
    const QByteArray received = line.receive(count * 24, 20000);
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(programErrors(program.readAllStandardError()), QByteArray());
    // An addition that must change nothing: after the expected frames the line has to stay silent.
    QCOMPARE(received + line.receiveAll(100), received);
    QCOMPARE(received.size(), count * 24);

    const QByteArray dark(2, '\0');
    const QByteArray first = received.left(24);
    for (int column = 1; column <= 11; ++column)
        QCOMPARE(columnOf(first, column), dark);
    QVERIFY(columnOf(first, 12) != dark);
    const QByteArray last = received.right(24);
    QVERIFY(columnOf(last, 1) != dark);
    for (int column = 2; column <= 12; ++column)
        QCOMPARE(columnOf(last, column), dark);
    for (int k = 1; k < count; ++k) {
        // Dropping the first two bytes of the earlier frame leaves its columns 2 to 12, and the
        // first 22 bytes of the later one are its columns 1 to 11. They have to be equal; what is
        // new at column 12 is covered by the comparison with TextFrames below.
        const QByteArray before = received.mid((k - 1) * 24, 24);
        const QByteArray now = received.mid(k * 24, 24);
        QCOMPARE(now.left(22), before.mid(2)); // moved one column left
    }
    // The same frames as the window's dialog makes of the text.
    QByteArray made;
    for (const SequenceFrame &frame : TextFrames::make(text, TextFrames::Mode::Scroll, 80).frames)
        made += lineBytes(frame);
    QCOMPARE(received, made);
}

void SendModeTest::textLetterByLetterWithItsWarning()
{
    PseudoTerminal line;
    QProcess program;
    // Two letters, a space and a character without a glyph.
    const QString text = QStringLiteral("Ä ✓");
    startProgram(program,
                 {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--text-mode"),
                  QStringLiteral("letters"), QStringLiteral("--text"), text});
    // One frame for each of the three characters: the letter, the blank and the one without a
    // picture.
    const QList<PseudoTerminal::ArrivedFrame> arrived = line.receiveFrames(3, 24, 20000);
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(arrived.size(), 3);
    QVERIFY(arrived.at(0).bytes != QByteArray(24, '\0'));
    QCOMPARE(arrived.at(1).bytes, QByteArray(24, '\0')); // the space: a dark frame
    // The box, five columns wide, centred: columns 5 to 9 (one more on the left).
    for (int column = 1; column <= 12; ++column)
        QCOMPARE(columnOf(arrived.at(2).bytes, column) != QByteArray(2, '\0'),
                 column >= 5 && column <= 9);
    // 100 ms a frame by default for a text.
    const qint64 spanMs = (arrived.at(2).arrivalNs - arrived.at(0).arrivalNs) / 1'000'000;
    // From the first arrival to the third, two frames of 100 ms pass, so 200 ms are planned.
    // Files' default of 1000 ms would give about 2000 and fall far outside.
    QVERIFY2(spanMs >= 150 && spanMs < 600, qPrintable(QString::number(spanMs)));
    // The missing character is a warning and not a failure: it is named on stderr with its code,
    // while the status stays 0 and the other frames go out.
    QCOMPARE(
        QString::fromLocal8Bit(programErrors(program.readAllStandardError())),
        QStringLiteral("mustergenerator: Für diese Zeichen gibt es kein Bild: „✓“ (U+2713). Sie "
                       "werden als Kasten gezeigt.\n"));
}

void SendModeTest::gifFramesArriveEachWithItsTime()
{
    PseudoTerminal line;
    QProcess program;
    // Between two patterns that stand for the interval; no name tells that
    // it is a picture.
    startProgram(program,
                 {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--interval"),
                  QStringLiteral("200"), file(QStringLiteral("a.LED"), leds1And10File()),
                  file(QStringLiteral("lauf.dat"), threeFrameGif()),
                  file(QStringLiteral("b.LED"), QByteArrayLiteral(" 9\r\n"))});
    const QList<PseudoTerminal::ArrivedFrame> arrived = line.receiveFrames(5, 24, 20000);
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(programErrors(program.readAllStandardError()), QByteArray());
    QCOMPARE(arrived.size(), 5);
    QCOMPARE(arrived.at(0).bytes, sentFrame({1, 2}));
    for (int k = 0; k < 3; ++k)
        QCOMPARE(arrived.at(k + 1).bytes, lineBytes(frameOf(GifFrames.at(k).first)));
    QCOMPARE(arrived.at(4).bytes, sentFrame({9}));
    // Each frame stands for its time until the next one starts: the
    // pattern 200 ms, the GIF's frames 120, 300 and 90 ms.
    const QList<int> planned{200, 120, 300, 90};
    QStringList report;
    bool inTime = true;
    for (int k = 0; k < 4; ++k) {
        // A gap may be 40 ms short or 250 ms long. The lower side is the narrower one, since a
        // busy machine makes frames late; a gap turns out short mainly when the frame before it
        // was late.
        const qint64 gapMs = (arrived.at(k + 1).arrivalNs - arrived.at(k).arrivalNs) / 1'000'000;
        report << QStringLiteral("%1 ms for %2").arg(gapMs).arg(planned.at(k));
        // The result is gathered instead of checked at once, so that a failure reports all four
        // gaps.
        inTime = inTime && gapMs >= planned.at(k) - 40 && gapMs <= planned.at(k) + 250;
    }
    QVERIFY2(inTime, qPrintable(report.join(QStringLiteral(", "))));
}

// The options are written with "=", so that option and value are a single argument and the test
// can pass them on as they are.
void SendModeTest::pictureOptionWithoutAPictureIsAUsageError_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("--fit") << "--fit=fill";
    QTest::newRow("--threshold") << "--threshold=100";
    QTest::newRow("--invert") << "--invert";
    QTest::newRow("--dither") << "--dither";
}

// Only the files' contents tell: checked before the port opens or a file
// is written.
void SendModeTest::pictureOptionWithoutAPictureIsAUsageError()
{
    QFETCH(QString, option);
    const QString pattern =
        file(QStringLiteral("bild.png"), leds1And10File()); // a pattern, named .png
    PseudoTerminal line;
    const speed_t before = speedOf(line);
    const QString output = m_folder->filePath(QStringLiteral("aus.LEDA"));
    // --send and --output have to refuse alike. Each has its own trace to check afterwards: the
    // speed of the port, and the file that must not exist.
    for (const QStringList &mode : {QStringList{QStringLiteral("--send"), line.devicePath()},
                                    QStringList{QStringLiteral("--output"), output}}) {
        QProcess program;
        startProgram(program, mode + QStringList{option, pattern});
        QVERIFY(waitForEnd(program));
        QCOMPARE(program.exitCode(), 2);
        const QString error = QString::fromLocal8Bit(programErrors(program.readAllStandardError()));
        // The option is named without its value, "--fit" for "--fit=fill", which section() cuts at
        // the "=". As a usage error, the message has the pointer to --help as its second line.
        QCOMPARE(error,
                 QStringLiteral("mustergenerator: %1 gilt nur für Bilder, und unter den Dateien "
                                "ist keines.\n„mustergenerator --help“ zeigt alle Optionen.\n")
                     .arg(option.section(QLatin1Char('='), 0, 0)));
    }
    QCOMPARE(speedOf(line), before);
    QCOMPARE(line.receiveAll(100), QByteArray());
    QVERIFY(!QFile::exists(output));
}

void SendModeTest::outputWritesWhatWouldBeSent_data()
{
    QTest::addColumn<bool>("loop");
    // Both rows expect the same frames. --loop changes only the mode that is written into the
    // file.
    QTest::newRow("once") << false;
    QTest::newRow("with --loop") << true;
}

// Once through in --send's order: a pattern and a still picture standing
// for the interval, a "Hin und zurück" sequence forth and back, a GIF's
// frames with their times; the name as given, no ".LEDA" appended.
void SendModeTest::outputWritesWhatWouldBeSent()
{
    QFETCH(bool, loop);
    // The three frames have different times and different first values, so one in the wrong place
    // or with the wrong time shows. The values 255 and the 7 at the very end make sure that a line
    // is taken over whole.
    const QByteArray sequence = "Mustergenerator-Ablauf 1\r\nModus: Hin und zurück\r\n"
                                "80: 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n"
                                "90: 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n"
                                "100: 3 255 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 7\r\n";
    const QString output = m_folder->filePath(QStringLiteral("ausgabe"));
    // 250 ms differs from the default and from the times inside the files, so a frame with 250 can
    // have it only from --interval.
    QStringList arguments{QStringLiteral("--output"),
                          output,
                          QStringLiteral("--interval"),
                          QStringLiteral("250"),
                          file(QStringLiteral("a.LED"), QByteArrayLiteral(" 1\r\n 2\r\n 300\r\n")),
                          file(QStringLiteral("lauf.LEDA"), sequence),
                          file(QStringLiteral("lauf.gif"), threeFrameGif()),
                          file(QStringLiteral("bild.png"), pngOf(onePixel(3, 4)))};
    if (loop)
        arguments << QStringLiteral("--loop");
    QProcess program;
    startProgram(program, arguments);
    QVERIFY(waitForEnd(program));
    QCOMPARE(programErrors(program.readAllStandardError()), QByteArray());
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    QVERIFY(!QFile::exists(output + QStringLiteral(".LEDA")));

    const SequenceFile::ReadResult read = SequenceFile::load(QFile::encodeName(output));
    QVERIFY2(read.sequence, qPrintable(read.message));
    // Once through for --output alone. The mode of the sequence among the inputs has no influence
    // on this, as its going back is written out as frames.
    QCOMPARE(read.sequence->mode, loop ? PlayMode::Repeat : PlayMode::Once);
    QList<SequenceFrame> expected;
    // Bytes not set here have to be 0 for the comparison, as a list of three values leaves the
    // rest of the frame dark.
    SequenceFrame pattern;
    pattern.timeMs = 250;
    pattern.bytes[0] = 1;
    pattern.bytes[1] = 2;
    pattern.bytes[2] = 300 % 256; // as the line takes it
    expected << pattern;
    const Sequence forth = *SequenceFile::read(sequence).sequence;
    // Ten frames are expected in all: one pattern, these five, three from the GIF and the still
    // picture at the end.
    for (int index : {0, 1, 2, 1, 0})
        expected << forth.frames.at(index);
    for (const auto &[lit, timeMs] : GifFrames)
        expected << frameOf(lit, timeMs);
    expected << frameOf(oneLed(3, 4), 250);
    QCOMPARE(read.sequence->frames, expected);
}

void SendModeTest::outputTakesThePictureSettings_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<int>>("lit"); // the LEDs lit, by number

    // A picture twice the board's size: a white block of 2 × 2 pixels (one
    // LED) in a corner and a grey one at half brightness.
    QTest::newRow("as the dialog starts") << QStringList{} << QList<int>{1, Leds::number(6, 5)};
    QTest::newRow("--threshold 200")
        << QStringList{QStringLiteral("--threshold"), QStringLiteral("200")} << QList<int>{1};
    // Not even white is lit, so a pixel has to be brighter than the threshold, and 255 is not
    // brighter than 255.
    QTest::newRow("--threshold 255")
        << QStringList{QStringLiteral("--threshold=255")} << QList<int>{};
    // By the same rule black stays dark at 0, as 0 is not brighter than 0, and both blocks light
    // up.
    QTest::newRow("--threshold 0")
        << QStringList{QStringLiteral("--threshold=0")} << QList<int>{1, Leds::number(6, 5)};
    // The expected list for --invert is every LED but the two that are otherwise lit. It is built
    // in ascending order, the order in which the test collects the lit ones.
    QList<int> dark;
    for (int led = 1; led <= Leds::Count; ++led) {
        if (led != 1 && led != Leds::number(6, 5))
            dark << led;
    }
    QTest::newRow("--invert") << QStringList{QStringLiteral("--invert")} << dark;
    // Filled to the board, the wider picture loses its left and right
    // columns: its first pixel column falls outside.
    QTest::newRow("--fit fill") << QStringList{QStringLiteral("--fit"), QStringLiteral("fill")}
                                << QList<int>{Leds::number(5, 5)};
}

void SendModeTest::outputTakesThePictureSettings()
{
    QFETCH(QStringList, options);
    QFETCH(QList<int>, lit);
    // Filled, a picture of 28 x 20 loses two pixel columns on either side:
    // its white corner falls outside, and the grey block lands one LED
    // further left.
    const bool fill = options.contains(QStringLiteral("fill"));
    // At 24 × 20 two pixels make one LED each way, so the grey block at pixel (10, 8) is column 6,
    // row 5. At 28 × 20, filled, two pixel columns are cut on the left: 10 - 2 = 8, halved 4,
    // which is column 5, still in row 5.
    QImage image(fill ? 28 : 24, 20, QImage::Format_ARGB32);
    image.fill(Qt::black);
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 2; ++y) {
            image.setPixelColor(x, y, Qt::white);
            image.setPixelColor(10 + x, 8 + y, QColor(128, 128, 128));
        }
    }
    const QString output = m_folder->filePath(QStringLiteral("bild.LEDA"));
    QProcess program;
    startProgram(program, QStringList{QStringLiteral("--output"), output} + options
                              + QStringList{file(QStringLiteral("bild"), pngOf(image))});
    QVERIFY(waitForEnd(program));
    QCOMPARE(programErrors(program.readAllStandardError()), QByteArray());
    QCOMPARE(program.exitCode(), 0);
    const SequenceFile::ReadResult read = SequenceFile::load(QFile::encodeName(output));
    QVERIFY2(read.sequence, qPrintable(read.message));
    // A still picture is one frame, however large it is.
    QCOMPARE(read.sequence->frames.size(), 1);
    QCOMPARE(read.sequence->frames.first().timeMs, 1000); // --interval's default for files
    const Pattern shown = patternOf(read.sequence->frames.first());
    QList<int> shownLit;
    for (int led = 1; led <= Leds::Count; ++led) {
        if (shown[std::size_t(led - 1)])
            shownLit << led;
    }
    QCOMPARE(shownLit, lit);
}

// A complete new file takes the name's place; the old file is never
// written into: a second name for it keeps the old bytes.
void SendModeTest::outputReplacesTheFileWhole()
{
    const QString output = m_folder->filePath(QStringLiteral("alt.LEDA"));
    const QString secondName = m_folder->filePath(QStringLiteral("zweiter Name"));
    QVERIFY(writeFile(output, "alt"));
    // A hard link is a second name for the same file. Had the program written into it, the new
    // bytes would show under both names; since it puts a new file in place, the second name still
    // leads to the old one.
    QVERIFY(::link(QFile::encodeName(output).constData(), QFile::encodeName(secondName).constData())
            == 0);
    QProcess program;
    startProgram(program, {QStringLiteral("--output"), output, QStringLiteral("--text"),
                           QStringLiteral("Hi")});
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(contentOf(secondName), QByteArray("alt"));
    const SequenceFile::ReadResult read = SequenceFile::load(QFile::encodeName(output));
    QVERIFY2(read.sequence, qPrintable(read.message));
    // The frames a text gives by default: scrolling, 100 ms each.
    QCOMPARE(read.sequence->frames,
             TextFrames::make(QStringLiteral("Hi"), TextFrames::Mode::Scroll, 100).frames);
    // Nothing else is left in the folder.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{QStringLiteral("alt.LEDA"), QStringLiteral("zweiter Name")}));
}

// `why` is a label by which the test sets up the case, not a part of the message. In each case
// alt.LEDA must keep its old content, whether or not it is the file to be written.
void SendModeTest::outputThatCannotBeWrittenLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("complaint");
    QTest::newRow("a file that cannot be read") << "missing input"
                                                << "Die Datei gibt es nicht.";
    // The file itself is within the limit with its 10,000 frames. Played forth and back it makes 2
    // × 10,000 - 1 = 19,999, the turning frame counted once.
    QTest::newRow("more frames than a sequence holds")
        << "too many frames"
        << "Ein Ablauf hält höchstens 10.000 Bilder, hier wären es 19.999.";
    QTest::newRow("a text that makes no frames") << "empty text"
                                                 << "Der Text ist leer.";
    QTest::newRow("a folder in the name's place") << "folder"
                                                  << "Der Ablauf kann nicht als";
    QTest::newRow("a folder that is not there") << "no folder"
                                                << "Der Ablauf kann nicht als";
    // The program's own refusal, not labelled as the system's.
    QTest::newRow("a pipe in the name's place") << "pipe"
                                                << "Der Ablauf kann nicht als";
}

void SendModeTest::outputThatCannotBeWrittenLeavesTheOldFile()
{
    QFETCH(QString, why);
    QFETCH(QString, complaint);
    QString output = m_folder->filePath(QStringLiteral("alt.LEDA"));
    QVERIFY(writeFile(output, "alt"));
    // A good pattern file stands first in the list, so that a missing second one shows that all
    // inputs are read before the output is touched.
    QStringList inputs{file(QStringLiteral("a.LED"), leds1And10File())};
    if (why == QLatin1String("missing input"))
        inputs << m_folder->filePath(QStringLiteral("fehlt.LED"));
    if (why == QLatin1String("too many frames")) {
        QByteArray many = "Mustergenerator-Ablauf 1\r\nModus: Hin und zurück\r\n";
        for (int k = 0; k < 10000; ++k)
            many += "80: 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n";
        inputs = QStringList{file(QStringLiteral("viele.LEDA"), many)};
    }
    // The file is replaced and not added to, because --text and files exclude each other and the
    // program would end with a usage error instead.
    if (why == QLatin1String("empty text"))
        inputs = QStringList{QStringLiteral("--text="), QStringLiteral("--text-mode=still")};
    if (why == QLatin1String("folder")) {
        output = m_folder->filePath(QStringLiteral("ordner"));
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("ordner")));
    }
    if (why == QLatin1String("no folder"))
        output = m_folder->filePath(QStringLiteral("fehlt/alt.LEDA"));
    // A pipe can be opened for writing, but nobody reads this one, so a program that simply opened
    // it could wait for ever. It has to be recognised and refused.
    if (why == QLatin1String("pipe")) {
        output = m_folder->filePath(QStringLiteral("rohr.LEDA"));
        QVERIFY(::mkfifo(QFile::encodeName(output).constData(), 0600) == 0);
    }
    // The listing is taken once the inputs and the obstacle are in place and before the program
    // runs. Any difference afterwards is the program's doing, such as a temporary file left
    // behind.
    const QStringList before =
        QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QProcess program;
    startProgram(program, QStringList{QStringLiteral("--output"), output} + inputs);
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(programErrors(program.readAllStandardError()));
    QVERIFY2(error.startsWith(QStringLiteral("mustergenerator: ")) && error.contains(complaint),
             qPrintable(error));
    if (why == QLatin1String("pipe"))
        QVERIFY2(!error.contains(QStringLiteral("Meldung des Systems")), qPrintable(error));
    QCOMPARE(error.count(QLatin1Char('\n')), 1);
    // Reading the old file back shows more than its presence in the listing: it must be neither
    // emptied nor partly written.
    QCOMPARE(contentOf(m_folder->filePath(QStringLiteral("alt.LEDA"))), QByteArray("alt"));
    QCOMPARE(
        QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        before);
}

void SendModeTest::outputNameThatIsNoUtf8_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("written under its own bytes") << true;
    QTest::newRow("in a folder that takes no new file") << false;
}

// "aus\xff.LEDA" decodes to "aus\uFFFD.LEDA": the file must come out under
// the bytes given, and a failure must be told of the name given.
void SendModeTest::outputNameThatIsNoUtf8()
{
    QFETCH(bool, writable);
    // Paths are put together as bytes throughout this test. A QString cannot hold the byte FF of
    // the name and give it back unchanged.
    const QByteArray folder = QFile::encodeName(m_folder->path()) + "/ordner";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    const QByteArray name = folder + "/aus\xff.LEDA";
    const FileNamedByBytes old(name, "alt");
    QVERIFY(old.isMade());
    QVERIFY(AsOrdinaryUser::handOver(m_folder->path()));
    // Mode 0555 lets the folder be entered and listed, but no file be made in it. This binds an
    // ordinary user and not the superuser, hence the AsOrdinaryUser further down.
    if (!writable)
        QVERIFY(::chmod(folder.constData(), 0555) == 0);
    // Gives the folder its write permission back on every way out, a failing check included.
    // Without it the temporary folder could not be cleared away by an ordinary user.
    const auto writableAgain = qScopeGuard([&] { ::chmod(folder.constData(), 0755); });
    const QMap<QByteArray, QByteArray> noDisplay = noDisplayChanges();
    bool ended = false;
    bool exitedWell = false;
    QByteArray errors;
    {
        // The inner block ends the life of `user` once the program has been run, and the checks
        // that follow are made outside it. That is also why the results are carried out in
        // variables: no QVERIFY stands inside.
        const AsOrdinaryUser user;
        // The arguments go to ChildProgram as bytes. QProcess takes QString arguments, which would
        // turn the byte FF into something else before the program saw it.
        ChildProgram program(
            QList<QByteArray>{QFile::encodeName(Program), "--output", name, "--text", "Hi"},
            noDisplay);
        ended = program.waitForEnd(20000);
        exitedWell = program.exitedWith(writable ? 0 : 1);
        errors = program.readErrors(0);
    }
    QVERIFY(ended);
    QVERIFY2(exitedWell, errors.constData());
    // The file alone: no temporary one is left beside it (counted by
    // readdir, since QDir leaves out a name that is no text).
    QList<QByteArray> entries;
    if (DIR *listing = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(listing))
            entries << QByteArray(entry->d_name);
        ::closedir(listing);
    }
    entries.removeAll(".");
    entries.removeAll("..");
    // Exactly one entry in both rows: the new file under the old name, or the old one left alone.
    // A file named with the replacement character instead of the byte would show up here as a
    // second one.
    QCOMPARE(entries, QList<QByteArray>{"aus\xff.LEDA"});
    if (writable) {
        QCOMPARE(errors, QByteArray());
        const SequenceFile::ReadResult read = SequenceFile::load(name);
        QVERIFY2(read.sequence, qPrintable(read.message));
        QCOMPARE(read.sequence->frames,
                 TextFrames::make(QStringLiteral("Hi"), TextFrames::Mode::Scroll, 100).frames);
        return;
    }
    // A message is text, so the name appears decoded in it, and the test decodes the name in the
    // same way. The reason has to name the folder, which is what refuses, along with the system's
    // own words for EACCES.
    const QString error = QString::fromLocal8Bit(programErrors(errors));
    QVERIFY2(error.startsWith(QStringLiteral("mustergenerator: Der Ablauf kann nicht als „%1“")
                                  .arg(QFile::decodeName(name)))
                 && error.contains(QStringLiteral("Im Ordner „%1“ darf nicht geschrieben werden")
                                       .arg(QFile::decodeName(folder)))
                 && error.contains(qt_error_string(EACCES)),
             qPrintable(error));
    QCOMPARE(error.count(QLatin1Char('\n')), 1);
    // Opened through the system call, which takes the name as bytes. The buffer holds more than
    // the three bytes expected, so a longer content would be noticed too.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    char kept[8];
    const ssize_t got = ::read(fd, kept, sizeof kept);
    ::close(fd);
    QCOMPARE(QByteArray(kept, int(got)), QByteArray("alt"));
}

// A text standing still, centred, and a GIF's frames, as the board shows
// them.
void SendModeTest::textAndAnimationsShowOnAVirtualBoard()
{
    const QMap<QByteArray, QByteArray> noDisplay = noDisplayChanges();
    PrintingBoard board(Program, m_folder->path());
    QVERIFY2(!board.link.isEmpty(), board.program.readErrors(0).constData());
    // Runs `arguments` as a sender, keeping how it ended where not well.
    QStringList wrongEndings;
    // Makes the job that printedFor() runs: the inner function is called after this one has
    // returned, so it keeps a copy of the arguments, while the list of endings is shared by
    // reference.
    const auto sender = [&](const QStringList &arguments) {
        return [&, arguments] {
            ChildProgram program(arguments, noDisplay);
            if (!program.waitForEnd(Limit) || !program.exitedWith(0))
                wrongEndings << program.howItEnded() + QLatin1Char(' ')
                                    + QString::fromLocal8Bit(program.readErrors(0));
        };
    };
    // The board prints a frame once it has it whole, which may be after the sender has ended. The
    // wait is therefore for enough printed text and not for the sender alone.
    const PrintingBoard::Printed text = board.printedFor(
        sender({Program, QStringLiteral("--send"), board.link, QStringLiteral("--text"),
                QStringLiteral("Hi"), QStringLiteral("--text-mode"), QStringLiteral("still")}),
        PrintingBoard::atLeast(FrameTextLength), Limit);
    QVERIFY2(wrongEndings.isEmpty(), qPrintable(wrongEndings.join(QLatin1Char('\n'))));
    const QByteArray printed = text.output;
    QCOMPARE(printed.size(), FrameTextLength);
    // Centred: as many dark columns on the left as on the right, or one more.
    const QList<QByteArray> rows = printed.split('\n').mid(0, Leds::RowCount);
    // The starting values lie outside the board on opposite sides, so a picture without any lit
    // LED leaves right below left and fails the check.
    int left = Leds::ColumnCount;
    int right = -1;
    for (const QByteArray &row : rows) {
        if (row.contains('#')) {
            left = std::min(left, int(row.indexOf('#')));
            right = std::max(right, int(row.lastIndexOf('#')));
        }
    }
    // Columns count from 0 here, so `left` is the number of dark columns on the left, and
    // ColumnCount - 1 - right the number on the right. Lit columns 3 to 9 give 3 and 12 - 1 - 9 =
    // 2, a difference of 1, which is accepted.
    QVERIFY2(right >= left && left - (Leds::ColumnCount - 1 - right) >= 0
                 && left - (Leds::ColumnCount - 1 - right) <= 1,
             printed.constData());
    const TextFrames::Result made =
        TextFrames::make(QStringLiteral("Hi"), TextFrames::Mode::Still, 100);
    QCOMPARE(made.frames.size(), 1);
    // The centring above was checked on the printed text itself. This compares the whole picture
    // with what the text module makes of the same word, sent through the board's frame format and
    // back.
    QCOMPARE(printed, frameText(decodeBoardFrame(made.frames.first().boardFrame()).pattern));

    // Two frames of a GIF, each lighting one LED.
    QTemporaryDir files;
    QVERIFY(files.isValid());
    QList<GifWriter::Frame> frames;
    // The first and the last pixel of the picture, counted from 0. They are the LEDs (1, 1) and
    // (12, 10) in the expected text, opposite corners that would show a mirrored or shifted
    // picture.
    for (const QPoint place : {QPoint(0, 0), QPoint(11, 9)}) {
        QImage image(Leds::ColumnCount, Leds::RowCount, QImage::Format_ARGB32);
        image.fill(Qt::black);
        image.setPixelColor(place, Qt::white);
        frames << GifWriter::Frame{image, 10, {}, {}};
    }
    const QString gif = files.filePath(QStringLiteral("zwei"));
    QFile file(gif);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(GifWriter::write(QSize(Leds::ColumnCount, Leds::RowCount), frames));
    file.close();
    const QByteArray expected = frameText(oneLed(1, 1)) + frameText(oneLed(12, 10));
    const PrintingBoard::Printed animation =
        board.printedFor(sender({Program, QStringLiteral("--send"), board.link, gif}),
                         PrintingBoard::atLeast(expected.size()), Limit);
    // The list still holds what the text run left in it, which was checked to be nothing, so an
    // entry can only come from this run.
    QVERIFY2(wrongEndings.isEmpty(), qPrintable(wrongEndings.join(QLatin1Char('\n'))));
    QCOMPARE(animation.output, expected);
    // The board's complaints from both runs and what it still had to say are judged together at
    // the end.
    QCOMPARE(boardErrorsOfASender(text.errors + animation.errors + board.program.readErrors(100)),
             QByteArray());
}

// Refusal and acceptance side by side for the two modes that do not read stdin. --output is judged
// by the file it writes, --export by what it prints on stdout.
void SendModeTest::dashIsStdinForSendAlone_data()
{
    QTest::addColumn<QStringList>("arguments"); // OUT: the sequence file to write
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("complaint"); // the start of stderr
    QTest::addColumn<QByteArray>("outputStart");
    QTest::addColumn<bool>("writes"); // OUT is written

    const QString dash = QStringLiteral("-");
    const QString named = QStringLiteral("./-");
    const QString out = QStringLiteral("OUT");
    const QStringList output{QStringLiteral("--output"), out};
    const QStringList exportC{QStringLiteral("--export"), QStringLiteral("c")};
    const QString refused = QStringLiteral("mustergenerator: %1 und „-“ gehen nicht zusammen: nur "
                                           "--send liest von der Standardeingabe. Eine Datei "
                                           "namens - wird als ./- angegeben.\n");
    QTest::newRow("--output -") << output + QStringList{dash} << 2
                                << refused.arg(QStringLiteral("--output")) << QByteArray() << false;
    QTest::newRow("--export c -") << exportC + QStringList{dash} << 2
                                  << refused.arg(QStringLiteral("--export")) << QByteArray()
                                  << false;
    QTest::newRow("--output ./-") << output + QStringList{named} << 0 << QString() << QByteArray()
                                  << true;
    // --export writes to stdout, so a beginning of its output is expected and no file.
    QTest::newRow("--export c ./-") << exportC + QStringList{named} << 0 << QString()
                                    << QByteArray("/* muster.h: frames") << false;
}

// "-" is stdin for --send alone: --output and --export refuse it as a usage
// error, and neither takes a file named "-" for it nor reads stdin; that
// file is theirs as "./-".
void SendModeTest::dashIsStdinForSendAlone()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, complaint);
    QFETCH(QByteArray, outputStart);
    QFETCH(bool, writes);

    // The file named "-" really exists and is a good pattern. If --output took "-" for it, the
    // program would succeed, and the row that expects status 2 would fail.
    file(QStringLiteral("-"), leds1And10File());
    const QString out = m_folder->filePath(QStringLiteral("ablauf.LEDA"));
    arguments.replaceInStrings(QStringLiteral("OUT"), out);
    QProcess program;
    // "-" and "./-" have no folder in them and are looked up where the program runs, so it has to
    // run in the test's folder.
    program.setWorkingDirectory(m_folder->path());
    startProgram(program, arguments);
    // A good frame waits on stdin as well, and then its end. A program that read it in spite of
    // the refusal would have something to succeed with, and one waiting for more would not hang.
    program.write("1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    program.closeWriteChannel();
    QVERIFY(waitForEnd(program));
    const QString errors = QString::fromUtf8(programErrors(program.readAllStandardError()));
    QVERIFY2(program.exitCode() == status, qPrintable(errors));
    if (complaint.isEmpty())
        QCOMPARE(errors, QString());
    else
        QVERIFY2(errors.startsWith(complaint), qPrintable(errors));
    const QByteArray output = program.readAllStandardOutput();
    if (outputStart.isEmpty())
        QCOMPARE(output, QByteArray());
    else
        QVERIFY2(output.startsWith(outputStart), output.left(100).constData());
    // Compared in both directions: a refused call must not leave a file behind, and an accepted
    // --output has to make one.
    QCOMPARE(QFile::exists(out), writes);
    if (writes) {
        const SequenceFile::ReadResult read = SequenceFile::load(QFile::encodeName(out));
        QVERIFY2(read.sequence, qPrintable(read.message));
        QCOMPARE(read.sequence->frames.size(), 1);
        QCOMPARE(lineBytes(read.sequence->frames.first()), sentFrame({1, 2}));
    }
}

void SendModeTest::namesReachStderrOnOneLineWithTheirReason_data()
{
    // DIR stands for the test's folder, FILE for a pattern file in it.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("told"); // the start of stderr
    QTest::addColumn<int>("lines");    // of stderr

    QTest::newRow("--export, a file with two line feeds")
        << QStringList{QStringLiteral("--export"), QStringLiteral("c"),
                       QStringLiteral("DIR/a\n\nb.LED")}
        << 1
        << "Die Datei „DIR/a\\u000A\\u000Ab.LED“ kann nicht gelesen werden. Die Datei gibt es "
           "nicht."
        << 1;
    // The escape sequence would clear a terminal's screen. Only the ESC is replaced; "[2J" is
    // harmless without it and stays readable.
    QTest::newRow("--send, a file with an escape sequence")
        << QStringList{QStringLiteral("--send"), QStringLiteral("3"),
                       QStringLiteral("DIR/a\x1B[2Jb.LED")}
        << 1 << "Die Datei „DIR/a\\u001B[2Jb.LED“ kann nicht gelesen werden. Die Datei gibt es"
        << 1;
    QTest::newRow("--output, into a folder that is not there")
        << QStringList{QStringLiteral("--output"), QStringLiteral("DIR/weg\r\n/o.LEDA"),
                       QStringLiteral("FILE")}
        << 1
        << "Der Ablauf kann nicht als „DIR/weg\\u000D\\u000A/o.LEDA“ gespeichert werden. Den "
           "Ordner „DIR/weg\\u000D\\u000A“ gibt es nicht."
        << 1;
    // U+009B and U+0085 are control characters above ASCII. The first introduces a command in one
    // character, without ESC, so looking for codes below 0x20 would not be enough.
    QTest::newRow("--send, a port with a terminal's command")
        << QStringList{QStringLiteral("--send"), QStringLiteral("/dev/a\u009B2J\u0085b"),
                       QStringLiteral("FILE")}
        << 1
        << "Schnittstelle nicht verfügbar. Gerät: /dev/a\\u009B2J\\u0085b Grund: Dieses Gerät "
           "gibt es nicht."
        << 1;
    // The picture is ten bytes long: "GIF89a", then the width 12 and the height 10 in two bytes
    // each. That is enough to be recognised as a GIF and too little to be read.
    QTest::newRow("--send, a picture that does not read")
        << QStringList{QStringLiteral("--send"), QStringLiteral("3"),
                       QStringLiteral("DIR/bild\x07.gif")}
        << 1 << "Das Bild „DIR/bild\\u0007.gif“ kann nicht gelesen werden: Die Datei ist beschädigt"
        << 1;
    // An unknown option is a usage error, hence status 2 and a second line pointing to --help. Its
    // line feed is the program's own and does not come from the name.
    QTest::newRow("an unknown option")
        << QStringList{QStringLiteral("--\x1B]0;x\x07")} << 2
        << "Unbekannte Option „--\\u001B]0;x\\u0007“.\n„mustergenerator --help“" << 2;
}

// A name with control characters (from the shell, a script, a download)
// reaches the terminal with each of them shown as "\u" and its code: the
// message keeps its one line, its whole reason, and the terminal takes no
// command from it.
void SendModeTest::namesReachStderrOnOneLineWithTheirReason()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, told);
    QFETCH(int, lines);

    const QString patternFile = file(QStringLiteral("muster.LED"), leds1And10File());
    // A GIF cut short after its size: a picture by its start, but not one
    // that reads.
    file(QStringLiteral("bild\x07.gif"), QByteArray("GIF89a\x0C\x00\x0A\x00", 10));
    // DIR may stand inside an argument and is replaced wherever it occurs. FILE has to be the
    // whole argument, so a name that happens to contain it is left alone.
    for (QString &argument : arguments) {
        argument.replace(QStringLiteral("DIR"), m_folder->path());
        if (argument == QLatin1String("FILE"))
            argument = patternFile;
    }
    // The message names the full path, so the expected text needs the folder put in as well, after
    // the row was written with a placeholder.
    told.replace(QStringLiteral("DIR"), m_folder->path());
    QProcess program;
    startProgram(program, arguments);
    QVERIFY(waitForEnd(program));
    const QByteArray errors = programErrors(program.readAllStandardError());
    const QString text = QString::fromUtf8(errors);
    QVERIFY2(program.exitCode() == status, qPrintable(text));
    QVERIFY2(text.startsWith(QStringLiteral("mustergenerator: ") + told), qPrintable(text));
    QVERIFY2(text.endsWith(QLatin1Char('\n')), qPrintable(text));
    // The line feeds counted are those the program wrote itself. One passed through from a name
    // would raise the count, and the loop below, which allows line feeds, would not notice it.
    QCOMPARE(text.count(QLatin1Char('\n')), lines);
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        // Allowed are the line feed and whatever is no control character. Refused are the codes
        // below 0x20, and 0x7F to 0x9F: DEL and the second block of control characters.
        QVERIFY2(code == u'\n' || (code >= 0x20 && !(code >= 0x7F && code <= 0x9F)),
                 qPrintable(QStringLiteral("U+%1 in: %2").arg(uint(code), 4, 16).arg(text)));
    }
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

// The test needs no display either: this main function sets up a QCoreApplication. QImage works
// without a window system, so pictures can still be made here.
QTEST_GUILESS_MAIN(SendModeTest)
#include "tst_send_mode.moc"
