// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program asked for help, for its version or given wrong
// arguments with no display at all: no X or Wayland display and no platform
// plugin chosen. It must answer and end without making a window, where a
// QApplication would abort with status 134.

#include "without_display.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString output;
    QString error;
};

// `standardOutput`: a file the program's stdout goes to instead of a pipe.
Run runWithoutDisplay(const QStringList &arguments, const QString &standardOutput = QString())
{
    QProcessEnvironment environment = withoutDisplay();
    // The texts are the program's own, German whatever the locale says.
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.remove(QStringLiteral("LC_ALL"));

    QProcess program;
    program.setProcessEnvironment(environment);
    if (!standardOutput.isEmpty())
        program.setStandardOutputFile(standardOutput);
    program.start(QStringLiteral(MUSTERGENERATOR_PROGRAM), arguments);
    Run run;
    if (!program.waitForStarted() || !program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        run.error = QStringLiteral("<did not end: %1>").arg(program.errorString());
        return run;
    }
    run.exitCode = program.exitCode();
    run.exitStatus = program.exitStatus();
    run.output = QString::fromUtf8(program.readAllStandardOutput());
    run.error = QString::fromUtf8(program.readAllStandardError());
    return run;
}

} // namespace

class CommandLineWithoutDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void outputThatCannotBeWrittenFails_data();
    void outputThatCannotBeWrittenFails();
};

void CommandLineWithoutDisplayTest::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outputStart");
    QTest::addColumn<QString>("errorPart");

    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0
                            << "Aufruf: mustergenerator [Optionen] [Datei]" << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << "mustergenerator " MUSTER_VERSION "\n"
                               << QString();
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")} << 2 << QString()
                                    << "mustergenerator: Unbekannte Option „--bogus“.";
    QTest::newRow("two files") << QStringList{QStringLiteral("a.LED"), QStringLiteral("b.LED")} << 2
                               << QString() << "mustergenerator: Es kann nur eine Datei auf einmal";
}

void CommandLineWithoutDisplayTest::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, outputStart);
    QFETCH(QString, errorPart);

    const Run run = runWithoutDisplay(arguments);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QVERIFY2(run.exitCode == exitCode,
             qPrintable(QStringLiteral("status %1, stderr: %2").arg(run.exitCode).arg(run.error)));
    if (outputStart.isEmpty())
        QCOMPARE(run.output, QString());
    else
        QVERIFY2(run.output.startsWith(outputStart), qPrintable(run.output));
    if (errorPart.isEmpty())
        QCOMPARE(run.error, QString());
    else
        QVERIFY2(run.error.contains(errorPart), qPrintable(run.error));
}

void CommandLineWithoutDisplayTest::outputThatCannotBeWrittenFails_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("--help") << "--help";
    QTest::newRow("--version") << "--version";
}

// A help that never arrived is no success: status 1 and one line saying so.
void CommandLineWithoutDisplayTest::outputThatCannotBeWrittenFails()
{
    QFETCH(QString, option);
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");

    const Run run = runWithoutDisplay({option}, QStringLiteral("/dev/full"));
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QVERIFY2(run.exitCode == 1,
             qPrintable(QStringLiteral("status %1, stderr: %2").arg(run.exitCode).arg(run.error)));
    QVERIFY2(run.error.startsWith(
                 QStringLiteral("mustergenerator: Die Ausgabe konnte nicht geschrieben werden: ")),
             qPrintable(run.error));
    QCOMPARE(run.error.count(QLatin1Char('\n')), 1);
    QVERIFY(run.error.endsWith(QLatin1Char('\n')));
}

QTEST_GUILESS_MAIN(CommandLineWithoutDisplayTest)
#include "tst_command_line_without_display.moc"
