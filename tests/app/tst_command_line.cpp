// What the program's arguments ask for, decided without any window.

#include "command_line.h"

#include <QDir>
#include <QTest>

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void opensTheWindow_data();
    void opensTheWindow();
    void exitsBeforeTheWindow_data();
    void exitsBeforeTheWindow();
    void helpNamesTheProgramAndItsArgument();
    void argumentsAreDecodedAsFileNames();
};

void CommandLineTest::opensTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("patternFile");

    const QString here = QDir::currentPath();
    QTest::newRow("no argument") << QStringList() << QString();
    QTest::newRow("empty argument") << QStringList{QString()} << QString();
    QTest::newRow("absolute path") << QStringList{"/tmp/muster.LED"} << "/tmp/muster.LED";
    QTest::newRow("relative path is made absolute")
        << QStringList{"muster.LED"} << here + "/muster.LED";
    QTest::newRow("dot segments are resolved")
        << QStringList{"./a/../muster.led"} << here + "/muster.led";
    QTest::newRow("name with blanks and umlauts")
        << QStringList{"/tmp/Lauflicht grün.LED"} << "/tmp/Lauflicht grün.LED";
    // After "--" a name that starts with a dash is a file, not an option.
    QTest::newRow("file after --") << QStringList{"--", "-x.LED"} << here + "/-x.LED";
    // The file need not exist here: the load command says why it cannot
    // be read, in the window.
    QTest::newRow("missing file") << QStringList{"/nowhere/muster.LED"} << "/nowhere/muster.LED";
}

void CommandLineTest::opensTheWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, patternFile);

    const CommandLine commandLine =
        parseCommandLine(QStringList{QStringLiteral("mustergenerator")} + arguments);
    QVERIFY(!commandLine.exits);
    QCOMPARE(commandLine.patternFile, patternFile);
    QCOMPARE(commandLine.output, QString());
    QCOMPARE(commandLine.error, QString());
}

void CommandLineTest::exitsBeforeTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outputStart");
    QTest::addColumn<QString>("errorPart");

    const QString usage = QStringLiteral("Usage: mustergenerator [options] [file]");
    const QString version = QStringLiteral("mustergenerator " MUSTERGENERATOR_VERSION "\n");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << QString();
    QTest::newRow("--help wins over a file") << QStringList{"a.LED", "--help"} << 0 << usage
                                             << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QString();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QString();

    const QString tryHelp = QStringLiteral("Try 'mustergenerator --help'");
    QTest::newRow("unknown long option")
        << QStringList{"--bogus"} << 2 << QString() << "Unknown option 'bogus'.";
    QTest::newRow("unknown short option")
        << QStringList{"-x", "a.LED"} << 2 << QString() << "Unknown option 'x'.";
    QTest::newRow("a value for --version")
        << QStringList{"--version=2"} << 2 << QString() << "Unexpected value after '--version'.";
    QTest::newRow("two files") << QStringList{"a.LED", "b.LED"} << 2 << QString()
                               << "only one pattern file can be opened at a time.";
    QTest::newRow("two files, no hint lost") << QStringList{"a.LED", "b.LED"} << 2 << QString()
                                             << tryHelp;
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
    if (errorPart.isEmpty()) {
        QCOMPARE(commandLine.error, QString());
    } else {
        QVERIFY2(commandLine.error.startsWith(QStringLiteral("mustergenerator: ")),
                 qPrintable(commandLine.error));
        QVERIFY2(commandLine.error.contains(errorPart), qPrintable(commandLine.error));
        QVERIFY(commandLine.error.endsWith(QLatin1Char('\n')));
    }
    QCOMPARE(commandLine.patternFile, QString());
}

void CommandLineTest::helpNamesTheProgramAndItsArgument()
{
    const QString help = parseCommandLine({"mustergenerator", "--help"}).output;
    QVERIFY2(!help.contains(QLatin1String("executable_name")), qPrintable(help));
    QVERIFY2(help.contains(QLatin1String("-h, --help")), qPrintable(help));
    QVERIFY2(help.contains(QLatin1String("-v, --version")), qPrintable(help));
    QVERIFY2(help.contains(QLatin1String(".LED")), qPrintable(help));
    // Qt's own options are not taken, so they are not offered either.
    QVERIFY2(!help.contains(QLatin1String("--help-all")), qPrintable(help));
}

void CommandLineTest::argumentsAreDecodedAsFileNames()
{
    QByteArray name = QFile::encodeName(QStringLiteral("/tmp/Lauflicht grün.LED"));
    char program[] = "mustergenerator";
    char *argv[] = {program, name.data()};
    QCOMPARE(commandLineArguments(2, argv),
             (QStringList{"mustergenerator", "/tmp/Lauflicht grün.LED"}));
}

QTEST_APPLESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
