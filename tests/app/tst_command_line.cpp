// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What the program's arguments ask for, decided without any window.

#include "app/command_line.h"
#include "app/command_line_options.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

// Feeds argument lists to parseCommandLine and compares the CommandLine that comes back, without
// starting the program or opening a file. The table-driven cases cover the possible results: the
// window opens with a file or a port, the virtual board runs in its place, or the program exits
// with a status and text. Two further cases read the option table and the help text, so they check
// the parser against its own description of itself. The remaining two look at the byte level,
// where argv is copied and where UTF-8 is checked. No case keeps state for another, so they can
// run singly and in any order.
class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs these slots by name: it runs the one ending in _data first, then calls its
    // partner once for each row. Renaming one without the other leaves the test without its rows.
    void opensTheWindow_data();
    void opensTheWindow();
    void exitsBeforeTheWindow_data();
    void exitsBeforeTheWindow();
    void helpNamesTheProgramAndItsArgument();
    void everyRowOfTheTableIsTaken();
    void virtualBoardRunsInsteadOfTheWindow_data();
    void virtualBoardRunsInsteadOfTheWindow();
    void argumentsKeepTheirBytes();
    void utf8CheckAgreesWithQtsDecoder();
    void portOptionNamesTheStartPort_data();
    void portOptionNamesTheStartPort();
};

// The rows hold bytes rather than QString, because a file name need not be valid UTF-8 and must
// reach patternFile unaltered.
void CommandLineTest::opensTheWindow_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QByteArray>("patternFile");

    // Relative names are expected below the working directory, so both sides of the comparison
    // depend on it staying the same between this line and the parse.
    const QByteArray here = QFile::encodeName(QDir::currentPath());
    QTest::newRow("no argument") << QList<QByteArray>() << QByteArray();
    // An empty argument counts as no file. Made absolute like other relative names, it would
    // wrongly name the working directory.
    QTest::newRow("empty argument") << QList<QByteArray>{QByteArray("")} << QByteArray();
    QTest::newRow("absolute path")
        << QList<QByteArray>{"/tmp/muster.LED"} << QByteArray("/tmp/muster.LED");
    QTest::newRow("relative path is made absolute")
        << QList<QByteArray>{"muster.LED"} << here + "/muster.LED";
    // Nothing here creates the folder "a", so the path has to be resolved as text:
    // "./a/../muster.led" loses "." and "a/.." and becomes "muster.led" below the working
    // directory.
    QTest::newRow("dot segments are resolved")
        << QList<QByteArray>{"./a/../muster.led"} << here + "/muster.led";
    QTest::newRow("name with blanks and umlauts")
        << QList<QByteArray>{QFile::encodeName(QStringLiteral("/tmp/Lauflicht grün.LED"))}
        << QFile::encodeName(QStringLiteral("/tmp/Lauflicht grün.LED"));
    // Bytes that are no UTF-8 stay as they are: no text could carry them.
    QTest::newRow("name that is no UTF-8")
        << QList<QByteArray>{"/tmp/bad\xff.LED"} << QByteArray("/tmp/bad\xff.LED");
    // A hex escape in a C++ literal runs on as long as hex digits follow. Here the next backslash
    // and the dot end the two escapes; a letter from a to f in the dot's place would be swallowed.
    QTest::newRow("relative name that is no UTF-8, after --")
        << QList<QByteArray>{"--", "-\xe4\xff.LED"} << here + "/-\xe4\xff.LED";
    QTest::newRow("a lone dash is a name") << QList<QByteArray>{"-"} << here + "/-";
    // After "--" a name that starts with a dash is a file, not an option.
    QTest::newRow("file after --") << QList<QByteArray>{"--", "-x.LED"} << here + "/-x.LED";
    QTest::newRow("a second -- after -- is the file")
        << QList<QByteArray>{"--", "--"} << here + "/--";
    // The file need not exist here: the load command says why it cannot
    // be read, in the window.
    QTest::newRow("missing file") << QList<QByteArray>{"/nowhere/muster.LED"}
                                  << QByteArray("/nowhere/muster.LED");
}

void CommandLineTest::opensTheWindow()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QByteArray, patternFile);

    // The program's own name goes first, as in argv, since the parser expects it there. The byte
    // lists select the QByteArray overload; the tests with QStringList go through the other one.
    const CommandLine commandLine =
        parseCommandLine(QList<QByteArray>{"mustergenerator"} + arguments);
    QVERIFY(!commandLine.exits);
    QCOMPARE(commandLine.patternFile, patternFile);
    QCOMPARE(commandLine.output, QString());
    QCOMPARE(commandLine.error, QString());
}

// Each row is judged by the start of the output and by a part of the error. An empty outputStart
// matches whatever the output is, while an empty errorPart demands that there be no error at all.
void CommandLineTest::exitsBeforeTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outputStart");
    QTest::addColumn<QString>("errorPart");

    const QString usage = QStringLiteral("Aufruf: mustergenerator [Optionen] [Datei]\n");
    // MUSTER_VERSION has to be a macro that expands to a string literal, because it is joined to
    // its neighbours at compile time.
    const QString version = QStringLiteral("mustergenerator " MUSTER_VERSION "\n");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << usage << QString();
    QTest::newRow("--help wins over a file")
        << QStringList{QStringLiteral("a.LED"), QStringLiteral("--help")} << 0 << usage
        << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0 << version
                               << QString();
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << 0 << version << QString();

    // The leading line break is part of what is looked for: the hint must stand on a line of its
    // own after the message.
    const QString tryHelp = QStringLiteral("\n„mustergenerator --help“ zeigt alle Optionen.\n");
    QTest::newRow("unknown long option") << QStringList{QStringLiteral("--bogus")} << 2 << QString()
                                         << QStringLiteral("Unbekannte Option „--bogus“.");
    QTest::newRow("unknown short option")
        << QStringList{QStringLiteral("-x"), QStringLiteral("a.LED")} << 2 << QString()
        << QStringLiteral("Unbekannte Option „-x“.");
    QTest::newRow("a value for --version")
        << QStringList{QStringLiteral("--version=2")} << 2 << QString()
        << QStringLiteral("„--version“ nimmt keinen Wert.");
    QTest::newRow("two files") << QStringList{QStringLiteral("a.LED"), QStringLiteral("b.LED")} << 2
                               << QString() << "Es kann nur eine Datei auf einmal geöffnet werden.";
    // The same arguments as in the row before, since a row can look for only one part of the
    // error; this one looks for the hint.
    QTest::newRow("two files, no hint lost")
        << QStringList{QStringLiteral("a.LED"), QStringLiteral("b.LED")} << 2 << QString()
        << tryHelp;
    QTest::newRow("--port without a name")
        << QStringList{QStringLiteral("--port")} << 2 << QString()
        << QStringLiteral("Nach „--port“ fehlt der Wert NAME.");
    // "USB0" is taken as the port's value and does not count as a file, which leaves exactly two
    // files to be refused.
    QTest::newRow("--port and two files")
        << QStringList{QStringLiteral("--port"), QStringLiteral("USB0"), QStringLiteral("a.LED"),
                       QStringLiteral("b.LED")}
        << 2 << QString() << "Es kann nur eine Datei auf einmal geöffnet werden.";
    QTest::newRow("--print without --virtual-board")
        << QStringList{QStringLiteral("--print")} << 2 << QString()
        << QStringLiteral("--print geht nur zusammen mit --virtual-board.");
    QTest::newRow("--print with a file but no --virtual-board")
        << QStringList{QStringLiteral("a.LED"), QStringLiteral("--print")} << 2 << QString()
        << QStringLiteral("--print geht nur zusammen mit --virtual-board.");
    QTest::newRow("--send with --virtual-board")
        << QStringList{QStringLiteral("--send"), QStringLiteral("3"),
                       QStringLiteral("--virtual-board")}
        << 2 << QString() << QStringLiteral("--send und --virtual-board gehen nicht zusammen.");
    QTest::newRow("--send with --virtual-board and a file")
        << QStringList{QStringLiteral("--virtual-board"), QStringLiteral("--send"),
                       QStringLiteral("3"), QStringLiteral("a.LED")}
        << 2 << QString() << QStringLiteral("--send und --virtual-board gehen nicht zusammen.");
    QTest::newRow("--port with --virtual-board")
        << QStringList{QStringLiteral("--port"), QStringLiteral("USB0"),
                       QStringLiteral("--virtual-board")}
        << 2 << QString() << QStringLiteral("--port und --virtual-board gehen nicht zusammen.");
    // Short options written together are taken apart letter by letter. The unknown "x" is named
    // alone, and it outweighs the valid "-h" before it: status 2, not the help.
    QTest::newRow("an unknown option among short ones")
        << QStringList{QStringLiteral("-hx")} << 2 << QString()
        << QStringLiteral("Unbekannte Option „-x“.");
    // The message names the option without "=3", so the value has to be split off before the name
    // is looked up.
    QTest::newRow("an unknown option with a value")
        << QStringList{QStringLiteral("--bogus=3")} << 2 << QString()
        << QStringLiteral("Unbekannte Option „--bogus“.");
    QTest::newRow("a value for a switch")
        << QStringList{QStringLiteral("--virtual-board=1")} << 2 << QString()
        << QStringLiteral("„--virtual-board“ nimmt keinen Wert.");
    // Help wins over the version even though "v" comes first.
    QTest::newRow("short options in one")
        << QStringList{QStringLiteral("-vh")} << 0 << usage << QString();
    QTest::newRow("--virtual-board with a file")
        << QStringList{QStringLiteral("--virtual-board"), QStringLiteral("a.LED")} << 2 << QString()
        << QStringLiteral("--virtual-board öffnet keine Datei.");
}

void CommandLineTest::exitsBeforeTheWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, outputStart);
    QFETCH(QString, errorPart);

    const CommandLine commandLine =
        parseCommandLine(QStringList{QStringLiteral("mustergenerator")} + arguments);
    QVERIFY(commandLine.exits);
    QCOMPARE(commandLine.exitCode, exitCode);
    QVERIFY2(commandLine.output.startsWith(outputStart), qPrintable(commandLine.output));
    // Without an expected error the text must be empty. Otherwise it must carry the program's name
    // in front and end with a line break, so that it can go to stderr as it is.
    if (errorPart.isEmpty()) {
        QCOMPARE(commandLine.error, QString());
    } else {
        QVERIFY2(commandLine.error.startsWith(QStringLiteral("mustergenerator: ")),
                 qPrintable(commandLine.error));
        QVERIFY2(commandLine.error.contains(errorPart), qPrintable(commandLine.error));
        QVERIFY(commandLine.error.endsWith(QLatin1Char('\n')));
    }
    // Holds for the rows that name a file too: a command line that exits hands on no file to open.
    QCOMPARE(commandLine.patternFile, QByteArray());
}

void CommandLineTest::virtualBoardRunsInsteadOfTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("printFrames");
    QTest::newRow("in its window") << QStringList{QStringLiteral("--virtual-board")} << false;
    QTest::newRow("printing") << QStringList{QStringLiteral("--virtual-board"),
                                             QStringLiteral("--print")}
                              << true;
    // --print needs --virtual-board, but that can only be judged once all the arguments are read,
    // as the option it needs may come later.
    QTest::newRow("printing, options in either order")
        << QStringList{QStringLiteral("--print"), QStringLiteral("--virtual-board")} << true;
}

void CommandLineTest::virtualBoardRunsInsteadOfTheWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, printFrames);
    const CommandLine commandLine =
        parseCommandLine(QStringList{QStringLiteral("mustergenerator")} + arguments);
    QVERIFY(!commandLine.exits);
    QVERIFY(commandLine.virtualBoard);
    QCOMPARE(commandLine.printFrames, printFrames);
    QCOMPARE(commandLine.patternFile, QByteArray());
}

// The help is ours and German, whatever Qt's translations hold: every
// option of the table with its value, wrapped to 79 columns.
void CommandLineTest::helpNamesTheProgramAndItsArgument()
{
    const QString help =
        parseCommandLine({QStringLiteral("mustergenerator"), QStringLiteral("--help")}).output;
    QVERIFY2(help.startsWith(QLatin1String("Aufruf: mustergenerator [Optionen] [Datei]\n")),
             qPrintable(help));
    // Each entry begins with the line break and indentation of its row and the options end with a
    // blank, so a mention of the name inside another option's description does not count as its
    // row.
    for (const char *entry :
         {"\n  -h, --help ", "\n  -v, --version ", "\n  --port <NAME> ", "\n  --send <PORT> ",
          "\n  --settle <MS> ", "\n  --interval <MS> ", "\n  --loop ", "\n  --virtual-board ",
          "\n  --print ", "\nOptionen:\n", "\nArgumente:\n  Datei "})
        QVERIFY2(help.contains(QString::fromUtf8(entry)), entry);
    QVERIFY2(help.contains(QLatin1String("Zeigt diese Hilfe und endet.")), qPrintable(help));
    QVERIFY2(help.contains(QLatin1String(".LEDA")), qPrintable(help));
    // size() counts UTF-16 units, so an umlaut counts as one column here, although it takes two
    // bytes in UTF-8.
    for (const QString &line : help.split(QLatin1Char('\n')))
        QVERIFY2(line.size() <= 79, qPrintable(line));
    // No word of Qt's own help, and none of its options.
    for (const char *word : {"Usage", "Options", "Arguments", "Displays", "--help-all"})
        QVERIFY2(!help.contains(QLatin1String(word)), word);
}

// Each option of the table, with what it needs and a file where its mode
// wants one, is taken; its names are its own. A new row is checked here
// without a line of this test.
void CommandLineTest::everyRowOfTheTableIsTaken()
{
    QStringList longNames;
    QList<char> shortNames;
    for (const OptionRow &row : optionTable()) {
        QVERIFY2(!longNames.contains(row.name), qPrintable(row.name));
        longNames << row.name;
        // '\0' marks an option without a short name. It may occur in many rows and is therefore
        // kept out of the check for duplicates.
        if (row.shortName != '\0') {
            QVERIFY(!shortNames.contains(row.shortName));
            shortNames << row.shortName;
        }
        QVERIFY2(!row.help.isEmpty(), qPrintable(row.name));

        // A check on the value makes sense only for an option that takes one, and such an option
        // must bring an example, which is used as its value below.
        QVERIFY2(!(row.checkValue || row.checkBytes) || !row.valueName.isEmpty(),
                 qPrintable(row.name));
        QVERIFY2(row.valueName.isEmpty() == row.example.isEmpty(), qPrintable(row.name));

        // The option, what it needs (the first of each choice), and the
        // files its mode wants unless an option stands in their place.
        QStringList arguments{QStringLiteral("mustergenerator")};
        const OptionRow *mode = nullptr;
        bool insteadOfFiles = false;
        // Follows the chain of needed options, taking the first choice each time. For --print this
        // gives "--print --virtual-board". The loop ends at an option that needs nothing, so rows
        // that need each other in a circle would keep it running forever.
        for (const OptionRow *option = &row; option != nullptr;) {
            arguments << QStringLiteral("--") + option->name;
            if (!option->valueName.isEmpty())
                arguments << option->example;
            // The first option in the chain that has a rule for files decides how many are wanted;
            // later ones do not replace it.
            if (option->files && mode == nullptr)
                mode = option;
            insteadOfFiles = insteadOfFiles || option->insteadOfFiles;
            // Keeps a pointer to the row that optionRow returns, so it must return a reference to
            // a row that outlives the call.
            option = option->needsOneOf.empty() ? nullptr : &optionRow(option->needsOneOf.front());
        }
        // An option standing in for the files brings the number down to 0. Otherwise the mode's
        // minimum counts or, without a mode, that of the window.
        const int least = insteadOfFiles ? 0 : mode ? mode->files->least : windowFiles().least;
        for (int i = 0; i < least; ++i)
            arguments << QStringLiteral("a%1.LED").arg(i);
        const CommandLine commandLine = parseCommandLine(arguments);
        // Looks at the status and the error rather than at exits, because --help and --version are
        // taken and still end the program with status 0.
        QVERIFY2(commandLine.exitCode == 0 && commandLine.error.isEmpty(),
                 qPrintable(arguments.join(u' ') + QLatin1String(": ") + commandLine.error));
    }
}

void CommandLineTest::argumentsKeepTheirBytes()
{
    // Both strings are writable arrays because argv consists of char pointers. The list has no
    // closing null pointer, so the count of 2 is what bounds the reading.
    QByteArray name("/tmp/bad\xff.LED");
    char program[] = "mustergenerator";
    char *argv[] = {program, name.data()};
    QCOMPARE(commandLineArguments(2, argv), (QList<QByteArray>{"mustergenerator", name}));
}

// --text's check of UTF-8 over many short byte strings, most of them of
// the bytes that begin or continue characters: bytes are UTF-8 exactly when
// Qt's decoder gives them back unchanged, and what stands before the byte
// named is UTF-8 while that byte begins no character.
void CommandLineTest::utf8CheckAgreesWithQtsDecoder()
{
    // The fixed seed gives the same byte strings in every run, so a failure can be repeated.
    QRandomGenerator random(20261225);
    // The length must be given, since the first byte is zero and would otherwise end the string at
    // once. It has to be changed along with the list. Many of the bytes lie at the edges of
    // allowed ranges: after E0 a second byte must be at least A0, after ED at most 9F, after F0 at
    // least 90 and after F4 at most 8F.
    const QByteArray interesting("\x00\x41\x7F\x80\x8F\x90\x9F\xA0\xBF\xC0\xC1\xC2\xDF\xE0\xE1"
                                 "\xEC\xED\xEE\xEF\xF0\xF1\xF3\xF4\xF5\xFF",
                                 25);
    int valid = 0;
    for (int round = 0; round < 100000; ++round) {
        QByteArray bytes;
        // The upper bound is excluded, so the strings have 1 to 6 bytes: enough for a whole
        // four-byte character with something around it.
        const int length = random.bounded(1, 7);
        // About one byte in four is drawn from all 256 values, the others from the list. Evenly
        // drawn bytes would seldom form longer characters.
        for (int i = 0; i < length; ++i)
            bytes += random.bounded(4) == 0 ? char(random.bounded(256))
                                            : interesting.at(random.bounded(interesting.size()));
        const qsizetype bad = firstNonUtf8Byte(bytes);
        // The decoder puts U+FFFD in place of malformed bytes, and that encodes as EF BF BD, so
        // such input does not come back as it was.
        const bool roundTrips = QString::fromUtf8(bytes).toUtf8() == bytes;
        QVERIFY2((bad < 0) == roundTrips, bytes.toHex(' ').constData());
        if (bad < 0) {
            ++valid;
            continue;
        }
        // For 41 80 the byte named is at index 1: "41" before it must pass, and "80" from there on
        // must fail at index 0. When the first byte is already the bad one, the part before it is
        // empty and has to pass as well.
        QCOMPARE(firstNonUtf8Byte(bytes.left(bad)), qsizetype(-1));
        // No character begins there: the rest from that byte on is no UTF-8
        // at its start.
        QCOMPARE(firstNonUtf8Byte(bytes.mid(bad)), qsizetype(0));
    }
    // Makes sure the loop met plenty of both kinds. Were nearly all strings valid or nearly all
    // invalid, the comparison would prove little about the rarer kind.
    QVERIFY2(valid > 1000 && valid < 99000, qPrintable(QString::number(valid)));
}

// portGiven is a column of its own because portName is optional: a missing --port must leave it
// unset, not merely empty.
void CommandLineTest::portOptionNamesTheStartPort_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<bool>("portGiven");
    QTest::addColumn<QString>("portName");
    QTest::addColumn<QByteArray>("patternFile");

    const QByteArray here = QFile::encodeName(QDir::currentPath());
    QTest::newRow("no --port") << QList<QByteArray>{"muster.LED"} << false << QString()
                               << here + "/muster.LED";
    QTest::newRow("--port NAME") << QList<QByteArray>{"--port", "USB0"} << true
                                 << QStringLiteral("USB0") << QByteArray();
    QTest::newRow("--port=NAME") << QList<QByteArray>{"--port=/dev/serial/by-id/usb-FTDI-if00"}
                                 << true << QStringLiteral("/dev/serial/by-id/usb-FTDI-if00")
                                 << QByteArray();
    // The argument after --port belongs to it whatever it looks like, so no pattern file is left
    // over.
    QTest::newRow("a name like a file is the port's")
        << QList<QByteArray>{"--port", "muster.LED"} << true << QStringLiteral("muster.LED")
        << QByteArray();
    QTest::newRow("port and file") << QList<QByteArray>{"--port", "3", "muster.LED"} << true
                                   << QStringLiteral("3") << here + "/muster.LED";
    QTest::newRow("file before the port") << QList<QByteArray>{"muster.LED", "--port", "ACM0"}
                                          << true << QStringLiteral("ACM0") << here + "/muster.LED";
    // The value is no file name: the file's bytes still stand as they are.
    QTest::newRow("port and a file that is no UTF-8")
        << QList<QByteArray>{"--port", "ACM0", "/tmp/bad\xff.LED"} << true << QStringLiteral("ACM0")
        << QByteArray("/tmp/bad\xff.LED");
    QTest::newRow("the last --port counts") << QList<QByteArray>{"--port", "1", "--port", "2"}
                                            << true << QStringLiteral("2") << QByteArray();
    // After "--" the option loses its meaning and turns into a file name in the working directory.
    QTest::newRow("after --, --port is a file")
        << QList<QByteArray>{"--", "--port"} << false << QString() << here + "/--port";
}

void CommandLineTest::portOptionNamesTheStartPort()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(bool, portGiven);
    QFETCH(QString, portName);
    QFETCH(QByteArray, patternFile);

    const CommandLine commandLine =
        parseCommandLine(QList<QByteArray>{"mustergenerator"} + arguments);
    QVERIFY2(!commandLine.exits, qPrintable(commandLine.error));
    QCOMPARE(commandLine.portName.has_value(), portGiven);
    // The optional may be read only when it holds a value; the line before has already compared
    // its presence with the row.
    if (portGiven)
        QCOMPARE(*commandLine.portName, portName);
    QCOMPARE(commandLine.patternFile, patternFile);
}

// Creates no application object, so the parser and the option table have to work without one. The
// .moc file is included below because the class with Q_OBJECT is defined in this source file
// rather than in a header.
QTEST_APPLESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
