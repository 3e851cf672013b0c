// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The frames as source code: the identifiers made from file names, and the
// three forms compiled and run as the user's firmware would run them, each
// shown frame and its time checked against the sequence.

#include "export/source_code.h"
#include "export/source_name.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(PlayMode)
Q_DECLARE_METATYPE(SourceForm)

namespace {

// Three frames with different words, the second with bits above the LEDs'
// in a high byte, and times of their own.
Sequence sampleSequence(PlayMode mode)
{
    Sequence sequence;
    sequence.mode = mode;
    for (int i = 0; i < 3; ++i) {
        SequenceFrame frame;
        frame.timeMs = 100 * (i + 1) + 50; // 150, 250, 350
        for (int column = 1; column <= 12; ++column) {
            frame.bytes[2 * column - 2] = static_cast<std::uint8_t>(column * 17 + i);
            frame.bytes[2 * column - 1] = static_cast<std::uint8_t>((column + i) % 4);
        }
        if (i == 1)
            frame.bytes[1] = 0xFD; // bits 10 to 15 set, kept as read
        sequence.frames.append(frame);
    }
    return sequence;
}

// `count` frames of words that differ from frame to frame and column to
// column, all 16 bits of them, with times from `shortestMs` to `longestMs`:
// the same frames for the same arguments.
Sequence longSequence(int count, PlayMode mode, int shortestMs, int longestMs)
{
    Sequence sequence;
    sequence.mode = mode;
    quint32 state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 16;
    };
    for (int i = 0; i < count; ++i) {
        SequenceFrame frame;
        frame.timeMs = shortestMs + static_cast<int>(next() % (longestMs - shortestMs + 1));
        for (std::uint8_t &byte : frame.bytes)
            byte = static_cast<std::uint8_t>(next());
        sequence.frames.append(frame);
    }
    return sequence;
}

QString wordsLine(const SequenceFrame &frame)
{
    QStringList words;
    for (int column = 1; column <= 12; ++column)
        words << QString::number(frame.bytes[2 * column - 2] + 256 * frame.bytes[2 * column - 1]);
    return words.join(u' ');
}

// The frames a mode shows, by index, for its first `count` frames.
QList<int> shownOrder(PlayMode mode, int frames, int count)
{
    QList<int> order;
    int at = 0, step = 1;
    while (order.size() < count) {
        order << at;
        if (mode == PlayMode::Once && at == frames - 1)
            break;
        if (mode == PlayMode::Repeat) {
            at = (at + 1) % frames;
        } else {
            if ((step > 0 && at == frames - 1) || (step < 0 && at == 0))
                step = -step;
            at += step;
        }
    }
    return order;
}

struct Run
{
    int exitCode = -1;
    QString output;
};

Run run(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {-1, QStringLiteral("%1 did not finish").arg(program)};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

bool writeText(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QString standIns = QStringLiteral(MUSTER_EXPORT_STAND_INS);

// A C and C++ program that prints every frame's time and words from the
// header, one line a frame, then the mode.
const char headerReader[] = R"(#include "probe.h"
#include <stdio.h>
int main(void)
{
    for (int i = 0; i < PROBE_BILDER; ++i) {
        printf("%u", (unsigned)probe_zeiten_ms[i]);
        for (int c = 0; c < 12; ++c)
            printf(" %u", (unsigned)probe_spalten[i][c]);
        printf("\n");
    }
    printf("mode %d\n", PROBE_MODUS);
    return 0;
}
)";

// The stand-in zeigeSpalten() of an exported sketch, as it comes: a plain
// definition on lines of its own.
const char standInZeigeSpalten[] = "\nvoid zeigeSpalten(const uint16_t spalten[12])\n"
                                   "{\n"
                                   "    (void)spalten;\n"
                                   "}\n";

// The user's own zeigeSpalten(), here handing each frame to the test's
// driver.
const char ownZeigeSpalten[] = "\nvoid gezeigt(const uint16_t *spalten);\n"
                               "void zeigeSpalten(const uint16_t spalten[12])\n"
                               "{\n"
                               "    gezeigt(spalten);\n"
                               "}\n";

// Where the user writes zeigeSpalten().
enum class OwnZeigeSpalten {
    NotYet,        // the sketch as exported
    InItsBody,     // the stand-in's body replaced
    InATabOfItsOwn // the stand-in deleted, the function in another .ino tab
};

// The sketch as the user has it once zeigeSpalten() is written `where`; the
// IDE joins the sketch's .ino tabs into one file, the main tab first.
QByteArray withZeigeSpalten(QByteArray sketch, OwnZeigeSpalten where)
{
    switch (where) {
    case OwnZeigeSpalten::NotYet:
        break;
    case OwnZeigeSpalten::InItsBody:
        sketch.replace(standInZeigeSpalten, ownZeigeSpalten);
        break;
    case OwnZeigeSpalten::InATabOfItsOwn:
        sketch.replace(standInZeigeSpalten, "\n");
        sketch += QByteArray("\n// verdrahtung.ino\n") + ownZeigeSpalten;
        break;
    }
    return sketch;
}

// Runs a sketch's setup() and loop() CALLS times on a clock of its own,
// moved on 1 ms a call, the clock jumping 400 ms after the third frame is
// shown (as if a call came late, past the fourth frame's start); prints
// each frame that the sketch's zeigeSpalten() hands on with the clock's ms.
const char sketchDriver[] = R"(#include <stdint.h>
#include <stdio.h>
#ifndef CALLS
#define CALLS 3000
#endif
static uint32_t clock_ms = 1000;
static int shown = 0;
uint32_t millis(void) { return clock_ms; }
void gezeigt(const uint16_t *spalten)
{
    printf("%u", (unsigned)clock_ms);
    for (int c = 0; c < 12; ++c)
        printf(" %u", (unsigned)spalten[c]);
    printf("\n");
    if (++shown == 3)
        clock_ms += 400;
}
void setup();
void loop();
int main()
{
    setup();
    for (long i = 0; i < CALLS; ++i) {
        loop();
        ++clock_ms;
    }
    return 0;
}
)";

// A C and C++ program that prints every frame's time and words through the
// header's readers, one line a frame.
const char readersReader[] = R"(#include "probe.h"
#include <stdio.h>
int main(void)
{
    for (unsigned i = 0; i < PROBE_BILDER; ++i) {
        printf("%u", (unsigned)probe_zeit_ms((uint16_t)i));
        for (unsigned c = 0; c < 12; ++c)
            printf(" %u", (unsigned)probe_spalte((uint16_t)i, (uint8_t)c));
        printf("\n");
    }
    return 0;
}
)";

// The lines a reader prints for the frames: time and words.
QStringList timesAndWords(const Sequence &sequence)
{
    QStringList lines;
    for (const SequenceFrame &frame : sequence.frames)
        lines << QString::number(frame.timeMs) + u' ' + wordsLine(frame);
    return lines;
}

// What a firmware on the simulated ATmega2560 needs to tell its results:
// text out of the first serial port, and an end that ends the simulation.
const char avrOutput[] = R"(#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>
#include <stdint.h>
#include <stdlib.h>
static void put(const char *text)
{
    for (; *text; ++text) {
        while (!(UCSR0A & _BV(UDRE0))) {
        }
        UDR0 = *text;
    }
}
static void number(uint32_t value)
{
    char digits[11];
    put(ultoa(value, digits, 10));
}
static void stop(void)
{
    cli();
    sleep_enable();
    sleep_cpu();
}
)";

// Prints every frame of the header "probe.h" through its readers.
const char avrReadersReader[] = R"(#include "probe.h"
int main(void)
{
    UCSR0B = _BV(TXEN0);
    for (uint16_t i = 0; i < PROBE_BILDER; ++i) {
        number(probe_zeit_ms(i));
        for (uint8_t c = 0; c < 12; ++c) {
            put(" ");
            number(probe_spalte(i, c));
        }
        put("\n");
    }
    stop();
    return 0;
}
)";

// Runs a sketch as sketchDriver does, without the late call, until it has
// shown SHOWN frames.
const char avrSketchDriver[] = R"(static uint32_t clock_ms = 1000;
static uint16_t shown = 0;
uint32_t millis(void) { return clock_ms; }
void gezeigt(const uint16_t *spalten)
{
    number(clock_ms);
    for (uint8_t c = 0; c < 12; ++c) {
        put(" ");
        number(spalten[c]);
    }
    put("\n");
    if (++shown == SHOWN)
        stop();
}
void setup();
void loop();
int main()
{
    UCSR0B = _BV(TXEN0);
    setup();
    for (uint32_t i = 0; i < 5000000; ++i) {
        loop();
        ++clock_ms;
    }
    stop();
    return 0;
}
)";

// The lines a firmware sent out of the simulator's first serial port, which
// shows each line, its end as '.', in colours of its own.
QStringList simulatedSerialLines(const QByteArray &printed)
{
    QString text = QString::fromLatin1(printed);
    text.remove(QRegularExpression(QStringLiteral("\x1b\\[[0-9;]*m")));
    QStringList lines;
    for (QString line : text.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(u'.')) {
            line.chop(1);
            lines << line;
        }
    }
    return lines;
}

} // namespace

Q_DECLARE_METATYPE(OwnZeigeSpalten)
Q_DECLARE_METATYPE(Sequence)

class TestSourceCode : public QObject
{
    Q_OBJECT

private slots:
    void identifiers_data();
    void identifiers();
    void sameInputSameBytes();
    void headerCompilesAsCAndCpp_data();
    void headerCompilesAsCAndCpp();
    void longSequencesReadBack_data();
    void longSequencesReadBack();
    void longSequencesBuildForAvr_data();
    void longSequencesBuildForAvr();
    void framesBeyond64KiBOnAnAtmega2560_data();
    void framesBeyond64KiBOnAnAtmega2560();
    void sketchPlaysOnItsPlan_data();
    void sketchPlaysOnItsPlan();
    void headerKeepsClearOfAvrMacros_data();
    void headerKeepsClearOfAvrMacros();
    void sketchBuildsBeforeAndAfterZeigeSpaltenIsWritten_data();
    void sketchBuildsBeforeAndAfterZeigeSpaltenIsWritten();
    void sketchBuildsForAvr();
    void microPythonPlaysOnItsPlan_data();
    void microPythonPlaysOnItsPlan();
};

void TestSourceCode::identifiers_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("identifier");
    QTest::newRow("plain") << QStringLiteral("/home/a/herz.LEDA") << QStringLiteral("herz");
    QTest::newRow("blank and umlauts")
        << QStringLiteral("Herz groß übermütig.LED") << QStringLiteral("herz_gross_uebermuetig");
    QTest::newRow("runs of others") << QStringLiteral("a -- b!.h") << QStringLiteral("a_b");
    QTest::newRow("digit first") << QStringLiteral("2herzen.LED")
                                 << QStringLiteral("muster_2herzen");
    QTest::newRow("keyword") << QStringLiteral("void.LED") << QStringLiteral("muster_void");
    QTest::newRow("python keyword")
        << QStringLiteral("lambda.LED") << QStringLiteral("muster_lambda");
    QTest::newRow("nothing left") << QStringLiteral("€€.LED") << QStringLiteral("muster");
    QTest::newRow("first dot") << QStringLiteral("herz.2.LED") << QStringLiteral("herz");
    // As some file systems keep names: a letter and a combining mark.
    QTest::newRow("decomposed umlaut")
        << QStringLiteral("gru\u0308n.LED") << QStringLiteral("gruen");
    QTest::newRow("decomposed capital umlauts")
        << QStringLiteral("U\u0308BER O\u0308L.LED") << QStringLiteral("ueber_oel");
    QTest::newRow("decomposed accent")
        << QStringLiteral("cafe\u0301 1.LED") << QStringLiteral("caf_1");
}

void TestSourceCode::identifiers()
{
    QFETCH(QString, fileName);
    QFETCH(QString, identifier);
    QCOMPARE(sourceIdentifier(fileName), identifier);
}

void TestSourceCode::sameInputSameBytes()
{
    for (SourceForm form : {SourceForm::CHeader, SourceForm::Arduino, SourceForm::MicroPython}) {
        const QByteArray once =
            sourceCode(sampleSequence(PlayMode::Repeat), QStringLiteral("herz"), form);
        QCOMPARE(sourceCode(sampleSequence(PlayMode::Repeat), QStringLiteral("herz"), form), once);
        QVERIFY(!once.contains('\r'));
        QVERIFY(once.endsWith('\n'));
        // The layout is stated where the user reads it.
        QVERIFY(once.contains("bit r - 1 is row r"));
        QVERIFY(once.contains("the low byte (word & 0xFF), then the high byte (word >> 8)"));
    }
}

void TestSourceCode::headerCompilesAsCAndCpp_data()
{
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("C99") << QStringLiteral("gcc")
                         << QStringList{QStringLiteral("-std=c99"), QStringLiteral("-x"),
                                        QStringLiteral("c")};
    QTest::newRow("C++11") << QStringLiteral("g++")
                           << QStringList{QStringLiteral("-std=c++11"), QStringLiteral("-x"),
                                          QStringLiteral("c++")};
}

void TestSourceCode::headerCompilesAsCAndCpp()
{
    QFETCH(QString, compiler);
    QFETCH(QStringList, options);
    if (QStandardPaths::findExecutable(compiler).isEmpty())
        QSKIP(qPrintable(compiler + QStringLiteral(" is not installed")));
    QTemporaryDir folder;
    const Sequence sequence = sampleSequence(PlayMode::BackAndForth);
    QVERIFY(writeText(folder.filePath(QStringLiteral("probe.h")),
                      sourceCode(sequence, QStringLiteral("probe"), SourceForm::CHeader)));
    QVERIFY(writeText(folder.filePath(QStringLiteral("main.c")), headerReader));
    // Included twice, from two files, as a program of several files would.
    QVERIFY(writeText(
        folder.filePath(QStringLiteral("other.c")),
        "#include \"probe.h\"\n#include \"probe.h\"\nint other(void) { return PROBE_BILDER; }\n"));
    const Run built = run(compiler,
                          options
                              + QStringList{QStringLiteral("-Wall"), QStringLiteral("-Wextra"),
                                            QStringLiteral("-Werror"), QStringLiteral("main.c"),
                                            QStringLiteral("other.c"), QStringLiteral("-o"),
                                            QStringLiteral("probe")},
                          folder.path());
    QVERIFY2(built.exitCode == 0, qPrintable(built.output));
    const Run printed = run(folder.filePath(QStringLiteral("probe")), {}, folder.path());
    QCOMPARE(printed.exitCode, 0);
    QStringList expected;
    for (const SequenceFrame &frame : sequence.frames)
        expected << QString::number(frame.timeMs) + u' ' + wordsLine(frame);
    expected << QStringLiteral("mode 2");
    QCOMPARE(printed.output.trimmed().split(u'\n'), expected);
    QVERIFY(wordsLine(sequence.frames.at(1)).startsWith(QString::number(18 + 256 * 0xFD) + u' '));
}

// Up to 1,365 frames (32,760 bytes) stand in one array, more in parts;
// either way the readers give back every frame, to the last of the most a
// sequence holds.
void TestSourceCode::longSequencesReadBack_data()
{
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("frames");
    for (int frames : {1365, 1366, 10000}) {
        QTest::addRow("C99, %d frames", frames)
            << QStringLiteral("gcc")
            << QStringList{QStringLiteral("-std=c99"), QStringLiteral("-x"), QStringLiteral("c")}
            << frames;
        QTest::addRow("C++11, %d frames", frames)
            << QStringLiteral("g++")
            << QStringList{QStringLiteral("-std=c++11"), QStringLiteral("-x"),
                           QStringLiteral("c++")}
            << frames;
    }
}

void TestSourceCode::longSequencesReadBack()
{
    QFETCH(QString, compiler);
    QFETCH(QStringList, options);
    QFETCH(int, frames);
    if (QStandardPaths::findExecutable(compiler).isEmpty())
        QSKIP(qPrintable(compiler + QStringLiteral(" is not installed")));
    QTemporaryDir folder;
    const Sequence sequence = longSequence(frames, PlayMode::Repeat, 80, 60000);
    QVERIFY(writeText(folder.filePath(QStringLiteral("probe.h")),
                      sourceCode(sequence, QStringLiteral("probe"), SourceForm::CHeader)));
    QVERIFY(writeText(folder.filePath(QStringLiteral("main.c")), readersReader));
    const Run built = run(compiler,
                          options
                              + QStringList{QStringLiteral("-Wall"), QStringLiteral("-Wextra"),
                                            QStringLiteral("-pedantic"), QStringLiteral("-Werror"),
                                            QStringLiteral("main.c"), QStringLiteral("-o"),
                                            QStringLiteral("probe")},
                          folder.path());
    QVERIFY2(built.exitCode == 0, qPrintable(built.output.left(4000)));
    const Run printed = run(folder.filePath(QStringLiteral("probe")), {}, folder.path());
    QCOMPARE(printed.exitCode, 0);
    QCOMPARE(printed.output.trimmed().split(u'\n'), timesAndWords(sequence));
}

// The header and the sketch build for AVR chips whatever the count: with
// 16-bit pointers (ATmega328P) and with flash beyond 64 KiB (ATmega2560).
void TestSourceCode::longSequencesBuildForAvr_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<int>("frames");
    for (const char *chip : {"atmega328p", "atmega2560"}) {
        for (int frames : {1365, 1366, 10000})
            QTest::addRow("%s, %d frames", chip, frames) << QString::fromLatin1(chip) << frames;
    }
}

void TestSourceCode::longSequencesBuildForAvr()
{
    QFETCH(QString, chip);
    QFETCH(int, frames);
    if (QStandardPaths::findExecutable(QStringLiteral("avr-gcc")).isEmpty())
        QSKIP("avr-gcc is not installed (Debian: gcc-avr and avr-libc)");
    QTemporaryDir folder;
    const Sequence sequence = longSequence(frames, PlayMode::BackAndForth, 80, 60000);
    QVERIFY(writeText(folder.filePath(QStringLiteral("probe.ino")),
                      sourceCode(sequence, QStringLiteral("probe"), SourceForm::Arduino)));
    QVERIFY(writeText(folder.filePath(QStringLiteral("probe.h")),
                      sourceCode(sequence, QStringLiteral("probe"), SourceForm::CHeader)));
    QVERIFY(writeText(folder.filePath(QStringLiteral("uses.c")),
                      "#include \"probe.h\"\n"
                      "unsigned last(void) { return probe_spalte(PROBE_BILDER - 1, 11) + "
                      "probe_zeit_ms(PROBE_BILDER - 1); }\n"));
    const QStringList common{QStringLiteral("-mmcu=") + chip, QStringLiteral("-Os"),
                             QStringLiteral("-Wall"),         QStringLiteral("-Wextra"),
                             QStringLiteral("-Werror"),       QStringLiteral("-c")};
    const Run sketch =
        run(QStringLiteral("avr-gcc"),
            common
                + QStringList{QStringLiteral("-I") + standIns, QStringLiteral("-x"),
                              QStringLiteral("c++"), QStringLiteral("-include"),
                              QStringLiteral("Arduino.h"), QStringLiteral("probe.ino")},
            folder.path());
    QVERIFY2(sketch.exitCode == 0, qPrintable(sketch.output.left(4000)));
    const Run header = run(QStringLiteral("avr-gcc"),
                           common
                               + QStringList{QStringLiteral("-std=c99"),
                                             QStringLiteral("-pedantic"), QStringLiteral("uses.c")},
                           folder.path());
    QVERIFY2(header.exitCode == 0, qPrintable(header.output.left(4000)));
}

// On a chip with more than 64 KiB of flash, 3,000 frames (78,000 bytes)
// reach beyond the first 64 KiB, which 16-bit addresses do not: the header's
// readers and the sketch's player still give every frame as it is, run on
// a simulated ATmega2560.
void TestSourceCode::framesBeyond64KiBOnAnAtmega2560_data()
{
    QTest::addColumn<SourceForm>("form");
    QTest::newRow("header") << SourceForm::CHeader;
    QTest::newRow("sketch") << SourceForm::Arduino;
}

void TestSourceCode::framesBeyond64KiBOnAnAtmega2560()
{
    QFETCH(SourceForm, form);
    if (QStandardPaths::findExecutable(QStringLiteral("avr-gcc")).isEmpty())
        QSKIP("avr-gcc is not installed (Debian: gcc-avr and avr-libc)");
    if (QStandardPaths::findExecutable(QStringLiteral("simavr")).isEmpty())
        QSKIP("simavr is not installed");
    QTemporaryDir folder;
    const int frames = 3000;
    const Sequence sequence = longSequence(frames, PlayMode::Repeat, 80, 120);
    QStringList build{QStringLiteral("-mmcu=atmega2560"), QStringLiteral("-Os"),
                      QStringLiteral("-Wall"), QStringLiteral("-Wextra"),
                      QStringLiteral("-Werror")};
    QStringList expected;
    if (form == SourceForm::CHeader) {
        QVERIFY(writeText(folder.filePath(QStringLiteral("probe.h")),
                          sourceCode(sequence, QStringLiteral("probe"), SourceForm::CHeader)));
        QVERIFY(writeText(folder.filePath(QStringLiteral("main.c")),
                          QByteArray(avrOutput) + avrReadersReader));
        build << QStringLiteral("-std=c99") << QStringLiteral("main.c");
        expected = timesAndWords(sequence);
    } else {
        QVERIFY(writeText(
            folder.filePath(QStringLiteral("probe.ino")),
            withZeigeSpalten(sourceCode(sequence, QStringLiteral("probe"), SourceForm::Arduino),
                             OwnZeigeSpalten::InItsBody)));
        QVERIFY(writeText(folder.filePath(QStringLiteral("driver.cpp")),
                          QByteArray(avrOutput) + avrSketchDriver));
        // Round once and on into the first part again.
        const int shown = frames + 5;
        build << QStringLiteral("-DSHOWN=%1").arg(shown) << QStringLiteral("-I") + standIns
              << QStringLiteral("-x") << QStringLiteral("c++") << QStringLiteral("-include")
              << QStringLiteral("Arduino.h") << QStringLiteral("probe.ino") << QStringLiteral("-x")
              << QStringLiteral("none") << QStringLiteral("driver.cpp");
        int planned = 1000;
        for (int index : shownOrder(PlayMode::Repeat, frames, shown)) {
            expected << QString::number(planned) + u' ' + wordsLine(sequence.frames.at(index));
            planned += sequence.frames.at(index).timeMs;
        }
    }
    build << QStringLiteral("-o") << QStringLiteral("probe.elf");
    const Run built = run(QStringLiteral("avr-gcc"), build, folder.path());
    QVERIFY2(built.exitCode == 0, qPrintable(built.output.left(4000)));
    const Run size = run(QStringLiteral("avr-size"), {QStringLiteral("probe.elf")}, folder.path());
    QVERIFY2(size.output.split(u'\n').value(1).simplified().section(u' ', 0, 0).toInt() > 65536,
             qPrintable(size.output));

    QProcess simulator;
    simulator.setWorkingDirectory(folder.path());
    simulator.start(QStringLiteral("simavr"),
                    {QStringLiteral("-m"), QStringLiteral("atmega2560"), QStringLiteral("-f"),
                     QStringLiteral("16000000"), QStringLiteral("probe.elf")});
    if (!simulator.waitForFinished(120000)) {
        simulator.kill();
        simulator.waitForFinished();
        QFAIL("the simulated firmware did not end");
    }
    QCOMPARE(simulator.exitCode(), 0);
    const QStringList lines = simulatedSerialLines(simulator.readAllStandardError());
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(
            lines.at(i) == expected.at(i),
            qPrintable(
                QStringLiteral("line %1: %2, not %3").arg(i + 1).arg(lines.at(i), expected.at(i))));
}

// A header named after a file whose name is also one of avr-libc's
// headers: its guard defines none of their macros, and it is read in
// whichever order the two are included.
void TestSourceCode::headerKeepsClearOfAvrMacros_data()
{
    QTest::addColumn<QByteArray>("includes");
    QTest::newRow("avr/io.h after it") << QByteArray("#include \"sreg.h\"\n#include <avr/io.h>\n");
    QTest::newRow("avr/io.h before it") << QByteArray("#include <avr/io.h>\n#include \"sreg.h\"\n");
}

void TestSourceCode::headerKeepsClearOfAvrMacros()
{
    QFETCH(QByteArray, includes);
    if (QStandardPaths::findExecutable(QStringLiteral("avr-gcc")).isEmpty())
        QSKIP("avr-gcc is not installed (Debian: gcc-avr and avr-libc)");
    QTemporaryDir folder;
    const QString name = sourceIdentifier(QStringLiteral("sreg.LED"));
    QCOMPARE(name, QStringLiteral("sreg"));
    QVERIFY(writeText(folder.filePath(QStringLiteral("sreg.h")),
                      sourceCode(sampleSequence(PlayMode::Once), name, SourceForm::CHeader)));
    // SREG_H is the half-carry flag's bit in the status register.
    QVERIFY(writeText(folder.filePath(QStringLiteral("uses.c")),
                      includes
                          + "#if SREG_H != 5\n#error SREG_H is not bit 5 of the status register\n"
                            "#endif\n"
                            "unsigned first(void) { return sreg_spalte(1, 0) + (SREG & "
                            "_BV(SREG_H)); }\n"));
    const Run built =
        run(QStringLiteral("avr-gcc"),
            {QStringLiteral("-mmcu=atmega328p"), QStringLiteral("-Os"), QStringLiteral("-std=c99"),
             QStringLiteral("-Wall"), QStringLiteral("-Wextra"), QStringLiteral("-Werror"),
             QStringLiteral("-c"), QStringLiteral("uses.c")},
            folder.path());
    QVERIFY2(built.exitCode == 0, qPrintable(built.output));
}

void TestSourceCode::sketchPlaysOnItsPlan_data()
{
    QTest::addColumn<Sequence>("sequence");
    QTest::addColumn<int>("calls");
    QTest::newRow("Einmal") << sampleSequence(PlayMode::Once) << 3000;
    QTest::newRow("Wiederholen") << sampleSequence(PlayMode::Repeat) << 3000;
    QTest::newRow("Hin und zurück") << sampleSequence(PlayMode::BackAndForth) << 3000;
    // Forth through three parts of frames and back into the second.
    QTest::newRow("Hin und zurück, 2,001 frames")
        << longSequence(2001, PlayMode::BackAndForth, 80, 120) << 250000;
}

void TestSourceCode::sketchPlaysOnItsPlan()
{
    QFETCH(Sequence, sequence);
    QFETCH(int, calls);
    if (QStandardPaths::findExecutable(QStringLiteral("g++")).isEmpty())
        QSKIP("g++ is not installed");
    QTemporaryDir folder;
    QVERIFY(writeText(
        folder.filePath(QStringLiteral("herz.ino")),
        withZeigeSpalten(sourceCode(sequence, QStringLiteral("herz"), SourceForm::Arduino),
                         OwnZeigeSpalten::InItsBody)));
    QVERIFY(writeText(folder.filePath(QStringLiteral("driver.cpp")), sketchDriver));
    const Run built = run(
        QStringLiteral("g++"),
        {QStringLiteral("-Wall"), QStringLiteral("-Wextra"), QStringLiteral("-Werror"),
         QStringLiteral("-I") + standIns, QStringLiteral("-x"), QStringLiteral("c++"),
         QStringLiteral("-include"), QStringLiteral("Arduino.h"), QStringLiteral("herz.ino"),
         QStringLiteral("-x"), QStringLiteral("none"), QStringLiteral("driver.cpp"),
         QStringLiteral("-DCALLS=%1").arg(calls), QStringLiteral("-o"), QStringLiteral("sketch")},
        folder.path());
    QVERIFY2(built.exitCode == 0, qPrintable(built.output));
    const Run played = run(folder.filePath(QStringLiteral("sketch")), {}, folder.path());
    QCOMPARE(played.exitCode, 0);

    // The calls show frames at their planned starts: the late call shows
    // the fourth frame late, frames whose start has passed by then come one
    // a call, and the plan after them stands as before.
    const QStringList lines = played.output.trimmed().split(u'\n');
    const int frames = static_cast<int>(sequence.frames.size());
    const QList<int> order = shownOrder(sequence.mode, frames, calls / 80 + 2);
    const int lastCall = 1000 + calls + 400 - 1;
    int planned = 1000;
    int earliest = 1000; // the first call that can show the next frame
    int count = 0;
    for (int index : order) {
        if (std::max(planned, earliest) > lastCall)
            break;
        QVERIFY2(count < lines.size(), qPrintable(played.output.right(2000)));
        const QString line = lines.at(count);
        const int shownAt = line.section(u' ', 0, 0).toInt();
        QCOMPARE(shownAt, std::max(planned, earliest));
        if (count == 3)
            QVERIFY2(shownAt > planned, qPrintable(line));
        earliest = shownAt + 1 + (count == 2 ? 400 : 0);
        QCOMPARE(line.section(u' ', 1), wordsLine(sequence.frames.at(index)));
        planned += sequence.frames.at(index).timeMs;
        ++count;
    }
    QCOMPARE(lines.size(), count);
    if (frames > 3)
        QVERIFY2(count > frames, "the long sequence is to be played forth and back");
}

void TestSourceCode::sketchBuildsBeforeAndAfterZeigeSpaltenIsWritten_data()
{
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<OwnZeigeSpalten>("where");
    for (const QString &compiler : {QStringLiteral("g++"), QStringLiteral("avr-g++")}) {
        QTest::addRow("%s, as exported", qPrintable(compiler))
            << compiler << OwnZeigeSpalten::NotYet;
        QTest::addRow("%s, written in its body", qPrintable(compiler))
            << compiler << OwnZeigeSpalten::InItsBody;
        QTest::addRow("%s, written in a tab of its own", qPrintable(compiler))
            << compiler << OwnZeigeSpalten::InATabOfItsOwn;
    }
}

// The sketch builds as it comes, and once the user has written
// zeigeSpalten() where its comments say; the host's build also links and
// runs it: the stand-in shows nothing, the user's function every frame.
void TestSourceCode::sketchBuildsBeforeAndAfterZeigeSpaltenIsWritten()
{
    QFETCH(QString, compiler);
    QFETCH(OwnZeigeSpalten, where);
    if (QStandardPaths::findExecutable(compiler).isEmpty())
        QSKIP(qPrintable(compiler + QStringLiteral(" is not installed")));
    const bool avr = compiler.startsWith(QStringLiteral("avr-"));
    QTemporaryDir folder;
    const Sequence sequence = sampleSequence(PlayMode::Once);
    const QByteArray exported = sourceCode(sequence, QStringLiteral("herz"), SourceForm::Arduino);
    QVERIFY(exported.contains(standInZeigeSpalten));
    QVERIFY(
        writeText(folder.filePath(QStringLiteral("herz.ino")), withZeigeSpalten(exported, where)));
    QVERIFY(writeText(folder.filePath(QStringLiteral("driver.cpp")), sketchDriver));
    QStringList options{
        QStringLiteral("-Wall"),         QStringLiteral("-Wextra"),   QStringLiteral("-Werror"),
        QStringLiteral("-I") + standIns, QStringLiteral("-x"),        QStringLiteral("c++"),
        QStringLiteral("-include"),      QStringLiteral("Arduino.h"), QStringLiteral("herz.ino")};
    if (avr) {
        options << QStringLiteral("-mmcu=atmega328p") << QStringLiteral("-Os")
                << QStringLiteral("-c");
    } else {
        options << QStringLiteral("-x") << QStringLiteral("none") << QStringLiteral("driver.cpp")
                << QStringLiteral("-o") << QStringLiteral("sketch");
    }
    const Run built = run(compiler, options, folder.path());
    QVERIFY2(built.exitCode == 0, qPrintable(built.output));
    if (avr)
        return;
    const Run played = run(folder.filePath(QStringLiteral("sketch")), {}, folder.path());
    QCOMPARE(played.exitCode, 0);
    QStringList shown;
    for (const QString &line : played.output.split(u'\n', Qt::SkipEmptyParts))
        shown << line.section(u' ', 1);
    QStringList expected;
    if (where != OwnZeigeSpalten::NotYet) {
        for (const SequenceFrame &frame : sequence.frames)
            expected << wordsLine(frame);
    }
    QCOMPARE(shown, expected);
}

void TestSourceCode::sketchBuildsForAvr()
{
    if (QStandardPaths::findExecutable(QStringLiteral("avr-gcc")).isEmpty())
        QSKIP("avr-gcc is not installed (Debian: gcc-avr and avr-libc)");
    QTemporaryDir folder;
    const Sequence sequence = sampleSequence(PlayMode::Repeat);
    QVERIFY(writeText(folder.filePath(QStringLiteral("herz.ino")),
                      sourceCode(sequence, QStringLiteral("herz"), SourceForm::Arduino)));
    QVERIFY(writeText(folder.filePath(QStringLiteral("herz.h")),
                      sourceCode(sequence, QStringLiteral("herz"), SourceForm::CHeader)));
    QVERIFY(writeText(folder.filePath(QStringLiteral("uses.c")),
                      "#include \"herz.h\"\n#include <avr/pgmspace.h>\n"
                      "unsigned first(void) { return pgm_read_word(&herz_spalten[0][0]); }\n"));
    const QStringList common{
        QStringLiteral("-mmcu=atmega328p"), QStringLiteral("-Os"),     QStringLiteral("-Wall"),
        QStringLiteral("-Wextra"),          QStringLiteral("-Werror"), QStringLiteral("-c")};
    const Run sketch =
        run(QStringLiteral("avr-gcc"),
            common
                + QStringList{QStringLiteral("-I") + standIns, QStringLiteral("-x"),
                              QStringLiteral("c++"), QStringLiteral("-include"),
                              QStringLiteral("Arduino.h"), QStringLiteral("herz.ino")},
            folder.path());
    QVERIFY2(sketch.exitCode == 0, qPrintable(sketch.output));
    const Run header = run(
        QStringLiteral("avr-gcc"),
        common + QStringList{QStringLiteral("-std=c99"), QStringLiteral("uses.c")}, folder.path());
    QVERIFY2(header.exitCode == 0, qPrintable(header.output));
    // The arrays live in the program memory, not in the 2 KiB of RAM.
    const Run sections = run(QStringLiteral("avr-objdump"),
                             {QStringLiteral("-h"), QStringLiteral("herz.o")}, folder.path());
    QCOMPARE(sections.exitCode, 0);
    QVERIFY2(sections.output.contains(QStringLiteral(".progmem.data")),
             qPrintable(sections.output));
}

void TestSourceCode::microPythonPlaysOnItsPlan_data()
{
    QTest::addColumn<PlayMode>("mode");
    QTest::newRow("Einmal") << PlayMode::Once;
    QTest::newRow("Wiederholen") << PlayMode::Repeat;
    QTest::newRow("Hin und zurück") << PlayMode::BackAndForth;
}

void TestSourceCode::microPythonPlaysOnItsPlan()
{
    QFETCH(PlayMode, mode);
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        QSKIP("python3 is not installed");
    QTemporaryDir folder;
    const Sequence sequence = sampleSequence(mode);
    QVERIFY(writeText(folder.filePath(QStringLiteral("herz.py")),
                      sourceCode(sequence, QStringLiteral("herz"), SourceForm::MicroPython)));
    QVERIFY(QFile::copy(standIns + QStringLiteral("/time.py"),
                        folder.filePath(QStringLiteral("time.py"))));
    QVERIFY(QFile::copy(standIns + QStringLiteral("/play_module.py"),
                        folder.filePath(QStringLiteral("play_module.py"))));
    const Run played =
        run(QStringLiteral("python3"),
            {QStringLiteral("play_module.py"), QStringLiteral("herz"), QStringLiteral("12")},
            folder.path());
    QVERIFY2(played.exitCode == 0, qPrintable(played.output));
    QStringList lines = played.output.trimmed().split(u'\n');
    const QList<int> order = shownOrder(mode, 3, 12);
    if (mode == PlayMode::Once) {
        // Once through, then play() returns after the last frame's time.
        QCOMPARE(lines.takeFirst(), QStringLiteral("ended %1").arg(1000 + 150 + 250 + 40 + 350));
    }
    QCOMPARE(lines.size(), order.size());
    int planned = 1000;
    for (int i = 0; i < order.size(); ++i) {
        const SequenceFrame &frame = sequence.frames.at(order.at(i));
        // The third frame's wake-up comes 40 ms late: that frame is shown
        // late, and the next frames keep the plan.
        QCOMPARE(lines.at(i),
                 QString::number(planned + (i == 3 ? 40 : 0)) + u' ' + wordsLine(frame));
        planned += frame.timeMs;
    }
}

QTEST_GUILESS_MAIN(TestSourceCode)
#include "tst_source_code.moc"
