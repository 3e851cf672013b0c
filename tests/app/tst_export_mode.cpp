// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// `mustergenerator --export FORM FILE…`: its arguments, and the built
// program run with no display, its stdout compared with the source code of
// the frames --send would send and compiled as C.

#include "app/command_line.h"
#include "export/source_code.h"
#include "sample_patterns.h"
#include "sequence/sequence_file.h"
#include "test_files.h"
#include "without_display.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Checks the export mode in two ways: argument lists are parsed inside the test, and the built
// program is run on files the test writes. Most runs compare stdout byte for byte with
// sourceCode() called here on a Sequence built by hand. Such a match shows that inputs, order,
// times, mode and name are right; it says nothing on the generated text itself, which is why one
// test compiles and runs it. Inputs go from sequenceFileBytes() or a literal through file() into a
// folder that init() makes anew, then by path to runProgram().
Q_DECLARE_METATYPE(SourceForm)

namespace {

// An exitCode of -1 means the program did not finish in time, did not start or crashed, so
// comparing with 0 or 1 fails for all of these. Output stays as bytes, because the tests compare
// line ends and encoding too.
struct Run
{
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// The built program with no display; stdout into `outputFile` when one is
// given.
Run runProgram(const QStringList &arguments, const QString &outputFile = QString())
{
    QProcessEnvironment environment = withoutDisplay();
    QProcess program;
    program.setProcessEnvironment(environment);
    // Has to come before start(). With a file set, `output` of the returned Run stays empty, while
    // stderr is still read through its pipe.
    if (!outputFile.isEmpty())
        program.setStandardOutputFile(outputFile);
    program.start(QStringLiteral(MUSTERGENERATOR_PROGRAM), arguments);
    // Also false when the program could not be started. The second wait lets the killed process
    // end before QProcess is destroyed, and the empty Run returned has status -1 and no texts.
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    // After a crash exitCode() means nothing, so -1 takes its place.
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            program.readAllStandardOutput(), program.readAllStandardError()};
}

// Fills the frame from its first byte on and leaves the rest as a new SequenceFrame has it. The
// list must not be longer than the frame. Each value is cut to 8 bits, so 255 stays 255 and 300
// would become 44.
SequenceFrame frameWith(std::initializer_list<int> bytes, int timeMs)
{
    SequenceFrame frame;
    frame.timeMs = timeMs;
    int i = 0;
    for (int value : bytes)
        frame.bytes[size_t(i++)] = std::uint8_t(value);
    return frame;
}

// A sequence file "Hin und zurück" of three frames, bytes as they stand
// (high bytes above 3 too), and the sequence it holds.
const Sequence &sampleSequence()
{
    // The times 80 and 60000 are also the lowest and highest that --interval takes. The three
    // frames differ, so a swapped or missing one shows in the output.
    static const Sequence sequence{
        PlayMode::BackAndForth,
        {frameWith({1, 255}, 80), frameWith({0, 0, 7}, 250), frameWith({9, 9, 9, 200}, 60000)}};
    return sequence;
}

// Writes one line per frame, the time, a colon and then all bytes of the frame in decimal, as in
// "80: 1 255 0 …". The mode line is fixed to "Hin und zurück" whatever sequence.mode says; a test
// that needs another mode replaces it in the bytes.
QByteArray sequenceFileBytes(const Sequence &sequence)
{
    // The literal is split after \xBC because the "c" that follows is a hex digit and would be
    // read as part of the escape.
    QByteArray bytes = "Mustergenerator-Ablauf 1\r\nModus: Hin und zur\xC3\xBC"
                       "ck\r\n";
    for (const SequenceFrame &frame : sequence.frames) {
        bytes += QByteArray::number(frame.timeMs) + ':';
        for (std::uint8_t value : frame.bytes)
            bytes += ' ' + QByteArray::number(value);
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace

// QtTest calls init() before each data row, so rows share no files and may use the same names.
class ExportModeTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void usageErrors_data();
    void usageErrors();
    void takesItsInputsAsSendDoes();

    void aPatternFileGivesOneFrame_data();
    void aPatternFileGivesOneFrame();
    void oneSequenceFileKeepsItsFramesAndMode_data();
    void oneSequenceFileKeepsItsFramesAndMode();
    void severalInputsInSendsOrder_data();
    void severalInputsInSendsOrder();
    void theOutputCompilesAsC();
    void aTextGivesTheFramesOutputWrites_data();
    void aTextGivesTheFramesOutputWrites();
    void sameInputSameBytes();
    void aFileThatCannotBeReadWritesNothing();
    void outputThatCannotBeWrittenFails();

private:
    QString file(const QString &name, const QByteArray &bytes);
    // Replaced by each init(); the old QTemporaryDir deletes its folder and the files in it.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void ExportModeTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

// Returns the path even when writing failed, with just a warning. That lets it stand inside an
// argument list, where QVERIFY cannot be used since it returns without a value; the run that
// follows then fails on the missing file.
QString ExportModeTest::file(const QString &name, const QByteArray &bytes)
{
    const QString path = m_folder->filePath(name);
    if (!writeFile(path, bytes))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

// Arguments are one string that usageErrors() splits at spaces, so no single argument here can
// hold a space. The complaint is searched for within the message, so part of it is enough.
void ExportModeTest::usageErrors_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("complaint");
    QTest::newRow("no file") << "--export c"
                             << "--export braucht mindestens eine Datei oder --text.";
    QTest::newRow("no form") << "--export"
                             << "Nach „--export“ fehlt der Wert FORM.";
    QTest::newRow("unknown form") << "--export java a.LED"
                                  << "--export nimmt c, arduino oder micropython.";
    QTest::newRow("form in capitals") << "--export C a.LED"
                                      << "--export nimmt c, arduino oder micropython.";
    QTest::newRow("with --send") << "--send 3 --export c a.LED"
                                 << "--send und --export gehen nicht zusammen.";
    QTest::newRow("with --settle") << "--export c --settle 5 a.LED"
                                   << "--settle geht nur zusammen mit --send.";
    QTest::newRow("with --port") << "--port USB0 --export c a.LED"
                                 << "--port und --export gehen nicht zusammen.";
    // No file is given either, yet the clash of the two options is what gets reported.
    QTest::newRow("with --virtual-board") << "--virtual-board --export c"
                                          << "gehen nicht zusammen.";
    // One above the limit; takesItsInputsAsSendDoes() has 60000 accepted. The row below is one
    // under the lower limit of 80.
    QTest::newRow("--interval beyond a frame's time")
        << "--export c --interval 60001 a.LED"
        << "Mit --export nimmt --interval höchstens 60000 Millisekunden";
    QTest::newRow("--interval below 80") << "--export c --interval 79 a.LED"
                                         << "mindestens 80";
    QTest::newRow("--text with a file") << "--export c --text Hallo a.LED"
                                        << "--text steht statt der Dateien";
    QTest::newRow("- for stdin") << "--export c -"
                                 << "--export und „-“ gehen nicht zusammen: nur --send liest";
    QTest::newRow("- among files") << "--export c a.LED -"
                                   << "--export und „-“ gehen nicht zusammen";
}

void ExportModeTest::usageErrors()
{
    QFETCH(QString, arguments);
    QFETCH(QString, complaint);
    const CommandLine commandLine =
        parseCommandLine(QStringList{QStringLiteral("mustergenerator")} + arguments.split(u' '));
    QVERIFY(commandLine.exits);
    QCOMPARE(commandLine.exitCode, 2);
    QVERIFY2(commandLine.error.contains(complaint), qPrintable(commandLine.error));
    // A refused command line must not carry a request as well, or a caller looking at exportCode
    // first would export.
    QVERIFY(!commandLine.exportCode);
}

void ExportModeTest::takesItsInputsAsSendDoes()
{
    // The form is joined with "=" here and given as a separate word further down. Options stand
    // between and after the files, and the files must still come out in the order given.
    const CommandLine commandLine = parseCommandLine(
        QString::fromLatin1(
            "mustergenerator --export=micropython a.LED --interval 60000 b.LEDA --loop")
            .split(u' '));
    QVERIFY2(!commandLine.exits, qPrintable(commandLine.error));
    QVERIFY(commandLine.exportCode);
    QVERIFY(!commandLine.send);
    QCOMPARE(commandLine.exportCode->form, SourceForm::MicroPython);
    QCOMPARE(commandLine.exportCode->inputs.files, (QList<QByteArray>{"a.LED", "b.LEDA"}));
    QCOMPARE(commandLine.exportCode->inputs.intervalMs(), 60000);
    QVERIFY(commandLine.exportCode->inputs.loop);
    const CommandLine plain =
        parseCommandLine(QString::fromLatin1("mustergenerator --export arduino a.LED").split(u' '));
    QCOMPARE(plain.exportCode->form, SourceForm::Arduino);
    QCOMPARE(plain.exportCode->inputs.intervalMs(), SendRequest::DefaultIntervalMs);
    QVERIFY(!plain.exportCode->inputs.loop);
}

void ExportModeTest::aPatternFileGivesOneFrame_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<SourceForm>("expected");
    QTest::newRow("c") << "c" << SourceForm::CHeader;
    QTest::newRow("arduino") << "arduino" << SourceForm::Arduino;
    QTest::newRow("micropython") << "micropython" << SourceForm::MicroPython;
}

// 300 becomes 300 & 0xFF = 44 and -1 becomes 255. The file has four entries, so the other bytes of
// the frame are missing ones.
void ExportModeTest::aPatternFileGivesOneFrame()
{
    QFETCH(QString, form);
    QFETCH(SourceForm, expected);
    // Entries as --send sends them: the low 8 bits of each value, a
    // missing entry as 0.
    const QString path = file(QStringLiteral("Herz groß.LED"), " 1\r\n 2\r\n 300\r\n-1\r\n");
    const Run run = runProgram({QStringLiteral("--export"), form, path});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors, QByteArray());
    // Without --interval the frame lasts 1000 ms. The name is derived from the file's: lower case,
    // the space as "_", "ß" as "ss", the ending dropped.
    const Sequence sequence{PlayMode::Once, {frameWith({1, 2, 300 & 0xFF, 0xFF}, 1000)}};
    QCOMPARE(run.output, sourceCode(sequence, QStringLiteral("herz_gross"), expected));
}

void ExportModeTest::oneSequenceFileKeepsItsFramesAndMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<PlayMode>("exported");
    QTest::newRow("Hin und zurück") << "Hin und zur\u00FCck" << false << PlayMode::BackAndForth;
    QTest::newRow("Hin und zurück, --loop")
        << "Hin und zur\u00FCck" << true << PlayMode::BackAndForth;
    // Without --loop the mode is taken over as it is; --loop changes "Einmal" to Repeat but leaves
    // "Hin und zurück" alone, which repeats already.
    QTest::newRow("Einmal") << "Einmal" << false << PlayMode::Once;
    // As --send --loop repeats it.
    QTest::newRow("Einmal, --loop") << "Einmal" << true << PlayMode::Repeat;
}

void ExportModeTest::oneSequenceFileKeepsItsFramesAndMode()
{
    QFETCH(QString, mode);
    QFETCH(bool, loop);
    QFETCH(PlayMode, exported);
    QByteArray bytes = sequenceFileBytes(sampleSequence());
    // sequenceFileBytes() wrote the fixed mode, so the row's own is put in its place. The literal
    // must match the one there byte for byte, or nothing is replaced.
    bytes.replace(QByteArray("Hin und zur\xC3\xBC"
                             "ck"),
                  mode.toUtf8());
    // No name needs ".LEDA": the first line says what it is.
    QStringList arguments{QStringLiteral("--export"), QStringLiteral("c"),
                          file(QStringLiteral("lauf.txt"), bytes)};
    if (loop)
        arguments << QStringLiteral("--loop");
    const Run run = runProgram(arguments);
    QCOMPARE(run.exitCode, 0);
    Sequence sequence = sampleSequence();
    // The frames stay three: with a single sequence file the way back is expressed by the mode and
    // not written out as frames.
    sequence.mode = exported;
    QCOMPARE(run.output, sourceCode(sequence, QStringLiteral("lauf"), SourceForm::CHeader));
}

void ExportModeTest::severalInputsInSendsOrder_data()
{
    QTest::addColumn<bool>("loop");
    QTest::newRow("Einmal") << false;
    QTest::newRow("Wiederholen with --loop") << true;
}

// --interval 200 sets the time of the two pattern files, while the sequence keeps 80, 250 and
// 60000.
void ExportModeTest::severalInputsInSendsOrder()
{
    QFETCH(bool, loop);
    QStringList arguments{QStringLiteral("--export"),
                          QStringLiteral("arduino"),
                          QStringLiteral("--interval"),
                          QStringLiteral("200"),
                          file(QStringLiteral("2erst.LED"), leds1And10File()),
                          file(QStringLiteral("lauf.LEDA"), sequenceFileBytes(sampleSequence())),
                          file(QStringLiteral("b.LED"), " 9\r\n")};
    if (loop)
        arguments << QStringLiteral("--loop");
    const Run run = runProgram(arguments);
    QCOMPARE(run.exitCode, 0);
    // The sequence once through, forth and back, with its own times.
    const QList<SequenceFrame> &frames = sampleSequence().frames;
    // One mode has to serve the whole list, so back and forth is written out: frames 0, 1, 2, 1, 0
    // with the turning frame once. With a pattern before and after, that makes 7 frames.
    const Sequence sequence{loop ? PlayMode::Repeat : PlayMode::Once,
                            {frameWith({1, 2}, 200), frames.at(0), frames.at(1), frames.at(2),
                             frames.at(1), frames.at(0), frameWith({9}, 200)}};
    // The first file gives the name. "2erst" begins with a digit, which no C identifier may, hence
    // the "muster_" in front.
    QCOMPARE(run.output, sourceCode(sequence, QStringLiteral("muster_2erst"), SourceForm::Arduino));
}

void ExportModeTest::theOutputCompilesAsC()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty())
        QSKIP("gcc is not installed");
    // lauf.LEDA comes first and so gives the names LAUF_BILDER, lauf_zeiten_ms, lauf_spalten and
    // LAUF_MODUS that main.c relies on. Renaming the file means changing main.c too.
    const Run run =
        runProgram({QStringLiteral("--export"), QStringLiteral("c"),
                    file(QStringLiteral("lauf.LEDA"), sequenceFileBytes(sampleSequence())),
                    file(QStringLiteral("a.LED"), leds1And10File())});
    QCOMPARE(run.exitCode, 0);
    file(QStringLiteral("lauf.h"), run.output);
    file(QStringLiteral("main.c"),
         "#include \"lauf.h\"\n#include <stdio.h>\n"
         "int main(void)\n{\n"
         "    for (int i = 0; i < LAUF_BILDER; ++i)\n"
         "        printf(\"%u %u %u\\n\", (unsigned)lauf_zeiten_ms[i],\n"
         "               (unsigned)lauf_spalten[i][0], (unsigned)lauf_spalten[i][1]);\n"
         "    printf(\"%d\\n\", LAUF_MODUS);\n    return 0;\n}\n");
    QProcess compiler;
    compiler.setWorkingDirectory(m_folder->path());
    // gcc reports on stderr; merged, its messages are in readAll() when the check below fails.
    compiler.setProcessChannelMode(QProcess::MergedChannels);
    // -Werror turns a mere warning about the generated header into a failure.
    compiler.start(QStringLiteral("gcc"),
                   {QStringLiteral("-std=c99"), QStringLiteral("-Wall"), QStringLiteral("-Wextra"),
                    QStringLiteral("-Werror"), QStringLiteral("main.c"), QStringLiteral("-o"),
                    QStringLiteral("reader")});
    QVERIFY(compiler.waitForFinished(60000));
    QVERIFY2(compiler.exitCode() == 0, compiler.readAll().constData());
    QProcess reader;
    reader.start(m_folder->filePath(QStringLiteral("reader")), {});
    QVERIFY(reader.waitForFinished(10000));
    // Each line is a time and the first two columns, a column being two bytes with the low one
    // first: {1, 255} gives 1 + 255 * 256 = 65281, and {9, 200} gives 9 + 200 * 256 = 51209. Five
    // lines are the sequence forth and back, the sixth the pattern with 1 + 2 * 256 = 513, and the
    // final 0 is LAUF_MODUS for a list played once.
    QCOMPARE(QString::fromLatin1(reader.readAllStandardOutput()),
             QStringLiteral(
                 "80 65281 0\n250 0 7\n60000 2313 51209\n250 0 7\n80 65281 0\n1000 513 0\n0\n"));
}

// --text comes in as --send and --output take it: the same frames that
// --output writes as a sequence file, named "muster", with no file to name
// them.
void ExportModeTest::aTextGivesTheFramesOutputWrites_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::newRow("scrolling text, --loop")
        << QStringList{QStringLiteral("--text"), QStringLiteral("Hallo"), QStringLiteral("--loop")};
    QTest::newRow("letters, --interval") << QStringList{
        QStringLiteral("--text"),  QStringLiteral("Ab"),         QStringLiteral("--text-mode"),
        QStringLiteral("letters"), QStringLiteral("--interval"), QStringLiteral("300")};
}

// The expected frames come from the program's own --output run, read back with
// SequenceFile::load(). So the test proves that both options agree, not that the frames draw the
// right letters.
void ExportModeTest::aTextGivesTheFramesOutputWrites()
{
    QFETCH(QStringList, inputs);
    const QString written = m_folder->filePath(QStringLiteral("text.LEDA"));
    const Run output = runProgram(QStringList{QStringLiteral("--output"), written} + inputs);
    QCOMPARE(output.exitCode, 0);
    const SequenceFile::ReadResult read = SequenceFile::load(QFile::encodeName(written));
    // Must stay before the comparison below, which dereferences read.sequence.
    QVERIFY2(read.sequence, qPrintable(read.message));
    const Run run =
        runProgram(QStringList{QStringLiteral("--export"), QStringLiteral("micropython")} + inputs);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output,
             sourceCode(*read.sequence, QStringLiteral("muster"), SourceForm::MicroPython));
}

void ExportModeTest::sameInputSameBytes()
{
    const QByteArray bytes = sequenceFileBytes(sampleSequence());
    const QString first = file(QStringLiteral("lauf.LEDA"), bytes);
    QTemporaryDir elsewhere;
    // The file name has to be the same in both folders, since the names in the source code are
    // made from it.
    const QString second = elsewhere.filePath(QStringLiteral("lauf.LEDA"));
    QVERIFY(writeFile(second, bytes));
    for (const char *form : {"c", "arduino", "micropython"}) {
        const Run once = runProgram({QStringLiteral("--export"), QLatin1String(form), first});
        const Run again = runProgram({QStringLiteral("--export"), QLatin1String(form), first});
        // No path in it: the same file in another folder gives the same.
        const Run moved = runProgram({QStringLiteral("--export"), QLatin1String(form), second});
        QCOMPARE(once.exitCode, 0);
        // Without this, runs that all wrote nothing would count as equal.
        QVERIFY(!once.output.isEmpty());
        QCOMPARE(again.output, once.output);
        QCOMPARE(moved.output, once.output);
        // The input has CR LF line ends, the output must have none of its CRs.
        QVERIFY(!once.output.contains('\r'));
        QVERIFY(!once.output.contains(QFile::encodeName(m_folder->path())));
    }
}

void ExportModeTest::aFileThatCannotBeReadWritesNothing()
{
    // The readable file comes first on purpose: were output written file by file, its frame would
    // be on stdout before the missing file is noticed.
    const Run run = runProgram({QStringLiteral("--export"), QStringLiteral("c"),
                                file(QStringLiteral("a.LED"), leds1And10File()),
                                m_folder->filePath(QStringLiteral("fehlt.LED"))});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.output, QByteArray());
    const QString error = QString::fromLocal8Bit(run.errors);
    QVERIFY2(error.startsWith(QStringLiteral("mustergenerator: Die Datei „")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("Die Datei gibt es nicht.")), qPrintable(error));
    QCOMPARE(error.count(u'\n'), 1);

    const Run broken =
        runProgram({QStringLiteral("--export"), QStringLiteral("c"),
                    file(QStringLiteral("kaputt.LEDA"),
                         "Mustergenerator-Ablauf 1\r\nModus: Einmal\r\n500: 1 2\r\n")});
    QCOMPARE(broken.exitCode, 1);
    QCOMPARE(broken.output, QByteArray());
    QVERIFY2(broken.errors.contains("Zeile 3: "), broken.errors.constData());
}

void ExportModeTest::outputThatCannotBeWrittenFails()
{
    // On Linux /dev/full can be opened, but each write to it fails as on a full disk. The failure
    // thus shows up while writing or flushing, not at the start.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    const Run run = runProgram({QStringLiteral("--export"), QStringLiteral("c"),
                                file(QStringLiteral("a.LED"), leds1And10File())},
                               QStringLiteral("/dev/full"));
    // Status 1 is for a failure while working; wrong usage ends with 2.
    QCOMPARE(run.exitCode, 1);
    const QString error = QString::fromLocal8Bit(run.errors);
    QVERIFY2(
        error.startsWith(QStringLiteral("mustergenerator: Die Ausgabe konnte nicht geschrieben "
                                        "werden: ")),
        qPrintable(error));
    QCOMPARE(error.count(u'\n'), 1);
}

// Creates a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(ExportModeTest)
#include "tst_export_mode.moc"
