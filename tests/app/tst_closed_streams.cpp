// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program started with some of its standard streams closed, as
// `<&-` and `>&-` start it. The modes that read stdin or write their
// result to stdout refuse at once, with status 1 and a line on stderr; the
// others run as ever, and nothing the program opens takes a closed
// stream's number.

#include "program_errors.h"
#include "pseudo_terminal.h"
#include "sample_patterns.h"
#include "without_display.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

Q_DECLARE_METATYPE(QList<int>)

namespace {

constexpr int Limit = 20000;

// The frame of leds1And10File(), as it goes out and as a script writes it.
QByteArray sampleFrame()
{
    return QByteArray("\x01\x02", 2) + QByteArray(22, '\0');
}

QByteArray sampleFrameLine()
{
    QByteArrayList values;
    for (const char value : sampleFrame())
        values << QByteArray::number(quint8(value));
    return values.join(' ') + '\n';
}

const QString StdinClosed = QStringLiteral(
    "mustergenerator: Die Standardeingabe ist geschlossen: von ihr können keine Muster gelesen "
    "werden.\n");
const QString StdoutClosed = QStringLiteral(
    "mustergenerator: Die Standardausgabe ist geschlossen: die Ausgabe kann nicht geschrieben "
    "werden.\n");

} // namespace

class ClosedStreamsTest : public QObject
{
    Q_OBJECT

private slots:
    void modesWithClosedStreams_data();
    void modesWithClosedStreams();
};

void ClosedStreamsTest::modesWithClosedStreams_data()
{
    // PORT stands for a pseudo-terminal, FILE for a pattern file, OUT for
    // a file in a folder of the test's own.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("closed"); // descriptors closed at the start
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outputStart"); // empty: nothing on stdout
    QTest::addColumn<QString>("errors");      // all of stderr
    QTest::addColumn<bool>("sends");          // the sample frame reaches the line

    const QString send = QStringLiteral("--send");
    const QString port = QStringLiteral("PORT");
    const QString file = QStringLiteral("FILE");
    const QString script = QStringLiteral("-");
    const QStringList exportC{QStringLiteral("--export"), QStringLiteral("c"), file};

    QTest::newRow("a script's stdin closed") << QStringList{send, port, script} << QList<int>{0}
                                             << 1 << QString() << StdinClosed << false;
    QTest::newRow("a script's stdout closed") << QStringList{send, port, script} << QList<int>{1}
                                              << 1 << QString() << StdoutClosed << false;
    QTest::newRow("a script's stdin and stdout closed")
        << QStringList{send, port, script} << QList<int>{0, 1} << 1 << QString() << StdinClosed
        << false;
    QTest::newRow("a script's stderr closed")
        << QStringList{send, port, script} << QList<int>{2} << 0 << "gesendet 1\n"
        << QString() << true;
    QTest::newRow("--export's stdout closed")
        << exportC << QList<int>{1} << 1 << QString() << StdoutClosed << false;
    QTest::newRow("--export's stdin and stderr closed")
        << exportC << QList<int>{0, 2} << 0 << "/* file.h: frames" << QString() << false;
    QTest::newRow("--virtual-board --print's stdout closed")
        << QStringList{QStringLiteral("--virtual-board"), QStringLiteral("--print")}
        << QList<int>{1} << 1 << QString() << StdoutClosed << false;
    QTest::newRow("--send with files, stdin and stdout closed")
        << QStringList{send, port, file} << QList<int>{0, 1} << 0 << QString() << QString() << true;
    QTest::newRow("--send with files, every stream closed")
        << QStringList{send, port, file} << QList<int>{0, 1, 2} << 0 << QString() << QString()
        << true;
    QTest::newRow("--output with stdin and stdout closed")
        << QStringList{QStringLiteral("--output"), QStringLiteral("OUT"), file} << QList<int>{0, 1}
        << 0 << QString() << QString() << false;
    // The help that never arrived is told as before.
    QTest::newRow("--help's stdout closed")
        << QStringList{QStringLiteral("--help")} << QList<int>{1} << 1 << QString()
        << "mustergenerator: Die Ausgabe konnte nicht geschrieben werden: Bad file descriptor\n"
        << false;
}

void ClosedStreamsTest::modesWithClosedStreams()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, closed);
    QFETCH(int, status);
    QFETCH(QString, outputStart);
    QFETCH(QString, errors);
    QFETCH(bool, sends);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString patternFile = folder.filePath(QStringLiteral("FILE"));
    QFile pattern(patternFile);
    QVERIFY(pattern.open(QIODevice::WriteOnly));
    pattern.write(leds1And10File());
    pattern.close();
    const QString outputFile = folder.filePath(QStringLiteral("ablauf.LEDA"));
    QTemporaryDir runtime; // the virtual board's link, and nothing else
    QVERIFY(runtime.isValid());

    PseudoTerminal line;
    QVERIFY(line.isOpen());
    for (QString &argument : arguments) {
        if (argument == QLatin1String("PORT"))
            argument = line.devicePath();
        else if (argument == QLatin1String("FILE"))
            argument = patternFile;
        else if (argument == QLatin1String("OUT"))
            argument = outputFile;
    }

    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.remove(QStringLiteral("LC_ALL"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    QProcess program;
    program.setProcessEnvironment(environment);
    // The program is started with them closed, as the shell's `<&-` and
    // `>&-` start it.
    program.setChildProcessModifier([closed] {
        for (const int descriptor : closed)
            ::close(descriptor);
    });
    program.setWorkingDirectory(folder.path());
    program.start(QStringLiteral(MUSTERGENERATOR_PROGRAM), arguments);
    QVERIFY(program.waitForStarted(Limit));
    if (!closed.contains(STDIN_FILENO))
        program.write(sampleFrameLine());
    program.closeWriteChannel();
    if (!program.waitForFinished(Limit)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program did not end");
    }
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QString told = QString::fromUtf8(programErrors(program.readAllStandardError()));
    QVERIFY2(program.exitCode() == status,
             qPrintable(QStringLiteral("status %1: %2").arg(program.exitCode()).arg(told)));
    QCOMPARE(told, errors);
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    if (outputStart.isEmpty())
        QCOMPARE(output, QString());
    else
        QVERIFY2(output.startsWith(outputStart), qPrintable(output.left(200)));

    QCOMPARE(line.receiveAll(100), sends ? sampleFrame() : QByteArray());
    if (arguments.first() == QLatin1String("--output"))
        QVERIFY(QFile::exists(outputFile));
    // A board that refused left no link behind.
    QCOMPARE(QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

QTEST_GUILESS_MAIN(ClosedStreamsTest)
#include "tst_closed_streams.moc"
