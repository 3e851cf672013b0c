// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A pattern file opened from outside the window, on the window built as the
// program builds it: named as the program's argument, or dropped on it.
// Either loads the file as the load command does once its dialog has given
// the name; a file that cannot be read is reported in the load command's
// message box and leaves the window as it started.

#include "as_ordinary_user.h"
#include "form1_fixture.h"
#include "modal_answerer.h"
#include "sample_patterns.h"
#include "test_files.h"

#include "app/command_line.h"
#include "app/create_form1.h"
#include "commands/pattern_file_commands.h"
#include "files/file_failure_text.h"
#include "pattern/column_values.h"
#include "pattern/program_lines.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Form1Fixture;

namespace {

// The pattern with LEDs 1, 10 and 120 on: column 1 is 1 + 512, column 12
// holds LED 120 in its top bit.
const QByteArray PatternFile =
    QByteArray(" 1\r\n 2\r\n") + QByteArray(" 0\r\n").repeated(20) + QByteArray(" 0\r\n 2\r\n");
// Has to agree with PatternFile, as checkLoaded() compares the window with both. The file has two
// lines per column, low byte first, and ten LEDs to a column: LED 10 is bit 9 of column 1, so 512,
// which is a 2 in the high byte.
const QList<int> PatternLeds{1, 10, 120};

// Everything a load changes.
QString stateOf(const Form1 &form)
{
    QStringList leds;
    for (int led : ledsOn(form))
        leds << QString::number(led);
    // One string for the whole state lets a single QCOMPARE cover it and show what differs. The
    // four values go into one arg() call, so a "%1" inside a value is not replaced in turn.
    return QStringLiteral("entries [%1] leds [%2] lines [%3] Label2 [%4]")
        .arg(entries(form).join(QLatin1Char('|')), leds.join(QLatin1Char(' ')), form.programLines(),
             form.lastFileLabel()->text());
}

// Sends the two events of a drop straight to the form, with no window system involved. The events
// refer to `mime` without owning it, and it is gone when this function returns, so the form has to
// take the file's name while it handles the drop.
void dropFile(Form1 &form, const QString &path)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    // The middle of an LED, so the drop lies over a child widget and not on bare form.
    const QPointF where = QPointF(form.led(57)->geometry().center());
    QDragEnterEvent enter(where.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    QDropEvent drop(where, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &drop);
}

} // namespace

// init() sets up the three members before each data row: the folder with muster.LED, the answerer
// for message boxes, and the state of an untouched window for comparison.
class OpenPatternFileTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ModalAnswerer> m_answerer;
    QString m_startState;

    QString path(const QString &name) const { return m_folder->filePath(name); }
    // A failing check in these two helpers returns from the helper alone; the calling test is
    // marked as failed but runs on.
    void checkLoaded(const Form1 &form, const QString &file) const;
    void checkRefused(const Form1 &form, const QString &file) const;

private slots:
    void init();
    void cleanup();

    void argumentIsLoaded_data();
    void argumentIsLoaded();
    void unreadableArgumentLeavesTheStartState_data();
    void unreadableArgumentLeavesTheStartState();
    void noArgumentLeavesTheStartState();
    void droppedFileIsLoaded();
    void droppedFileReplacesTheShownPattern();
    void unreadableDroppedFileIsReported();
    void nameThatIsNoUtf8IsOpened_data();
    void nameThatIsNoUtf8IsOpened();
    void missingNameThatIsNoUtf8IsReported();
};

void OpenPatternFileTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(writeFile(path(QStringLiteral("muster.LED")), PatternFile));
    m_answerer = std::make_unique<ModalAnswerer>();
    // Taken from a form held for this statement alone; each test then shows one of its own.
    m_startState = stateOf(*shownForm1());
}

void OpenPatternFileTest::cleanup()
{
    // init() may have returned before the answerer was made. If the comparison fails, the resets
    // below are skipped and the next init() replaces both objects.
    if (m_answerer)
        QCOMPARE(m_answerer->unexpected(), QStringList());
    m_answerer.reset();
    m_folder.reset();
}

void OpenPatternFileTest::checkLoaded(const Form1 &form, const QString &file) const
{
    // A load that worked shows no message box.
    QCOMPARE(m_answerer->seen().size(), 0);
    // The 2 + 20 + 2 entries of PatternFile, each with the leading space it has in the file.
    QStringList expected{QStringLiteral(" 1"), QStringLiteral(" 2")};
    for (int i = 0; i < 20; ++i)
        expected << QStringLiteral(" 0");
    expected << QStringLiteral(" 0") << QStringLiteral(" 2");
    QCOMPARE(entries(form), expected);
    QCOMPARE(ledsOn(form), PatternLeds);
    // Worked out from the LED numbers and not from the file, so an error in reading cannot cancel
    // itself out.
    QCOMPARE(form.programLines(), programLines(patternOf(PatternLeds)));
    QCOMPARE(form.lastFileLabel()->text(), QDir::toNativeSeparators(file));
}

void OpenPatternFileTest::checkRefused(const Form1 &form, const QString &file) const
{
    // The prepared click has been used up, by exactly one box.
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    QCOMPARE(m_answerer->seen().size(), 1);
    const SeenDialog &box = m_answerer->seen().constFirst();
    QCOMPARE(box.title, QStringLiteral("Muster laden"));
    // The load command's own text, with the reason found on the disk.
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(file)), qPrintable(box.text));
    // whyLoadFailed() is asked now, after the load. The file and the user the test runs as must
    // still be as they were then, or the reason may differ from the one in the box.
    QVERIFY2(box.text.contains(FileFailureText::whyLoadFailed(file)), qPrintable(box.text));
    QCOMPARE(stateOf(form), m_startState);
}

void OpenPatternFileTest::argumentIsLoaded_data()
{
    // "%1" stands for the folder, and "|" separates arguments where a row has more than one.
    QTest::addColumn<QString>("argument"); // relative to the scratch folder, or absolute

    QTest::newRow("absolute") << "%1/muster.LED";
    QTest::newRow("relative to the working folder") << "muster.LED";
    QTest::newRow("after --") << "--|muster.LED";
}

void OpenPatternFileTest::argumentIsLoaded()
{
    QFETCH(QString, argument);

    const QString oldFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_folder->path()));
    argument.replace(QLatin1String("%1"), m_folder->path());
    const CommandLine commandLine = parseCommandLine(QStringList{QStringLiteral("mustergenerator")}
                                                     + argument.split(QLatin1Char('|')));
    // The working folder is changed back before the load. A relative name therefore has to be made
    // absolute while parsing, or loadPatternFrom() would look for it in the old folder.
    QVERIFY(QDir::setCurrent(oldFolder));
    QVERIFY(!commandLine.exits);

    const auto form = shownForm1();
    QVERIFY(loadPatternFrom(*form, commandLine.patternFile));
    checkLoaded(*form, path(QStringLiteral("muster.LED")));
}

void OpenPatternFileTest::unreadableArgumentLeavesTheStartState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("needsPermissions");

    QTest::newRow("missing") << "gone.LED" << false;
    QTest::newRow("a folder") << "folder.LED" << false;
    QTest::newRow("not readable") << "locked.LED" << true;
}

void OpenPatternFileTest::unreadableArgumentLeavesTheStartState()
{
    QFETCH(QString, name);
    QFETCH(bool, needsPermissions);

    // The folder and the locked file are made for each row, though a row uses one of them at most.
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("folder.LED")));
    QVERIFY(writeFile(path(QStringLiteral("locked.LED")), PatternFile));
    // Leaves the owner the right to write but not to read.
    QVERIFY(QFile::setPermissions(path(QStringLiteral("locked.LED")), QFileDevice::WriteOwner));
    QVERIFY(AsOrdinaryUser::handOver(m_folder->path()));

    const CommandLine commandLine =
        parseCommandLine({QStringLiteral("mustergenerator"), path(name)});
    QVERIFY(!commandLine.exits);
    const auto form = shownForm1();
    // Prepared before the load, because the message box runs its own event loop and
    // loadPatternFrom() does not return until it is answered.
    m_answerer->clickMessageBox(QMessageBox::Ok);
    // The superuser reads any file: the program runs as the file's owner.
    std::optional<AsOrdinaryUser> user;
    // emplace() runs for the row that needs it and for no other. The object lives to the end of
    // the function, so the checks below run as the same user as the load.
    if (needsPermissions && !user.emplace().holds())
        QSKIP("permission bits do not hold for this user");
    QVERIFY(!loadPatternFrom(*form, commandLine.patternFile));
    checkRefused(*form, path(name));
    if (needsPermissions)
        QVERIFY2(m_answerer->seen().constFirst().text.contains(QStringLiteral(
                     "Die Datei darf nicht gelesen werden (keine Leseberechtigung).")),
                 qPrintable(m_answerer->seen().constFirst().text));
}

void OpenPatternFileTest::noArgumentLeavesTheStartState()
{
    const CommandLine commandLine = parseCommandLine({QStringLiteral("mustergenerator")});
    QVERIFY(!commandLine.exits);
    QCOMPARE(commandLine.patternFile, QByteArray());
    const auto form = shownForm1();
    QCOMPARE(stateOf(*form), m_startState);
    // Spelled out once here, so that the other tests do not compare against a start state that is
    // itself wrong.
    QCOMPARE(m_startState, QStringLiteral("entries [] leds [] lines [] Label2 [C:\\LEDs\\]"));
}

void OpenPatternFileTest::droppedFileIsLoaded()
{
    const auto form = shownForm1();
    dropFile(*form, path(QStringLiteral("muster.LED")));
    // Waits for the label, so a load that is done from the event loop after the drop counts as
    // well.
    QTRY_COMPARE(form->lastFileLabel()->text(),
                 QDir::toNativeSeparators(path(QStringLiteral("muster.LED"))));
    checkLoaded(*form, path(QStringLiteral("muster.LED")));
}

void OpenPatternFileTest::droppedFileReplacesTheShownPattern()
{
    const auto form = shownForm1();
    // checkLoaded() compares exact lists, so LEDs 5, 6 and 7 left on beside the new pattern would
    // fail it.
    clickLeds(*form, {5, 6, 7});
    click(form->command(Form1::Command::TakeOver)); // take over
    QCOMPARE(ledsOn(*form), (QList<int>{5, 6, 7}));
    dropFile(*form, path(QStringLiteral("muster.LED")));
    QTRY_COMPARE(form->lastFileLabel()->text(),
                 QDir::toNativeSeparators(path(QStringLiteral("muster.LED"))));
    checkLoaded(*form, path(QStringLiteral("muster.LED")));
}

void OpenPatternFileTest::unreadableDroppedFileIsReported()
{
    QVERIFY(QFile::setPermissions(path(QStringLiteral("muster.LED")), QFileDevice::WriteOwner));
    QVERIFY(AsOrdinaryUser::handOver(m_folder->path()));
    const auto form = shownForm1();
    m_answerer->clickMessageBox(QMessageBox::Ok);
    // The superuser reads any file: the program runs as the file's owner.
    const AsOrdinaryUser user;
    // Asked before the drop: where permission bits do not hold, the file would simply load.
    if (!user.holds())
        QSKIP("permission bits do not hold for this user");
    dropFile(*form, path(QStringLiteral("muster.LED")));
    QTRY_COMPARE(m_answerer->seen().size(), 1);
    checkRefused(*form, path(QStringLiteral("muster.LED")));
    QVERIFY2(m_answerer->seen().constFirst().text.contains(
                 QStringLiteral("Die Datei darf nicht gelesen werden (keine Leseberechtigung).")),
             qPrintable(m_answerer->seen().constFirst().text));
}

void OpenPatternFileTest::nameThatIsNoUtf8IsOpened_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("absolute argument") << "absolute";
    QTest::newRow("relative argument, in a folder whose name is no UTF-8") << "relative";
    QTest::newRow("dropped, as a file manager lists it") << "dropped";
}

// "bad\xff.LED" decodes to "bad\uFFFD.LED", which names no file: the name
// must reach open() as the bytes it was given.
void OpenPatternFileTest::nameThatIsNoUtf8IsOpened()
{
#ifndef Q_OS_UNIX
    QSKIP("names as bytes are made with open(2)");
#else
    QFETCH(QString, how);

    // "\xe4" followed by "/" is no valid UTF-8, so the relative row needs the bytes of the
    // folder's name kept as well as those of the file's.
    const QByteArray folder = QFile::encodeName(m_folder->path()) + "/ordner\xe4";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    // Removed after the file in it, which goes first.
    const auto removeFolder = qScopeGuard([&] { ::rmdir(folder.constData()); });
    const FileNamedByBytes file(folder + "/bad\xff.LED", PatternFile);
    QVERIFY(file.isMade());

    const auto form = shownForm1();
    if (how == QLatin1String("dropped")) {
        QMimeData mime;
        // The list is built by hand: QUrl::fromLocalFile() takes a QString, in which the byte is
        // already lost. Percent-encoding turns \xff into %FF and leaves the slashes alone.
        mime.setData(QStringLiteral("text/uri-list"),
                     "file://" + file.name().toPercentEncoding("/") + "\r\n");
        // Makes sure that the byte got into the MIME data, so that a later failure is the form's
        // and not the test's.
        QCOMPARE(mime.data(QStringLiteral("text/uri-list")).count("%FF"), 1);
        const QPointF where = QPointF(form->led(57)->geometry().center());
        QDragEnterEvent enter(where.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &enter);
        QDropEvent drop(where, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &drop);
        // Ends on a message box too, so a refused load goes on to checkLoaded() and fails there at
        // once instead of running into the time limit.
        QTRY_VERIFY(!entries(*form).isEmpty() || !m_answerer->seen().isEmpty());
    } else {
        const QByteArray oldFolder = QFile::encodeName(QDir::currentPath());
        const bool relative = how == QLatin1String("relative");
        if (relative)
            QVERIFY(::chdir(folder.constData()) == 0);
        // The list of QByteArray hands the arguments over as bytes; as QString the name would have
        // been decoded.
        const CommandLine commandLine = parseCommandLine(QList<QByteArray>{
            "mustergenerator", relative ? QByteArray("bad\xff.LED") : file.name()});
        QVERIFY(::chdir(oldFolder.constData()) == 0);
        QVERIFY(!commandLine.exits);
        // In the relative row "bad\xff.LED" has become the folder, "/" and the name, byte for
        // byte.
        QCOMPARE(commandLine.patternFile, file.name());
        QVERIFY(loadPatternFrom(*form, commandLine.patternFile));
    }
    checkLoaded(*form, QFile::decodeName(file.name()));
#endif
}

void OpenPatternFileTest::missingNameThatIsNoUtf8IsReported()
{
    const QByteArray name = QFile::encodeName(m_folder->path()) + "/weg\xff.LED";
    const CommandLine commandLine = parseCommandLine(QList<QByteArray>{"mustergenerator", name});
    const auto form = shownForm1();
    // Without a prepared answer the message box would have no click to close it.
    m_answerer->clickMessageBox(QMessageBox::Ok);
    QVERIFY(!loadPatternFrom(*form, commandLine.patternFile));
    QCOMPARE(m_answerer->seen().size(), 1);
    const SeenDialog &box = m_answerer->seen().constFirst();
    // The name as far as it can be shown, the byte that is no character as "\uFFFD".
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(m_folder->path())
                               + QStringLiteral("/weg\uFFFD.LED")),
             qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("Die Datei gibt es nicht.")), qPrintable(box.text));
    QCOMPARE(stateOf(*form), m_startState);
}

// The form is made of widgets, so a full QApplication is needed here.
QTEST_MAIN(OpenPatternFileTest)
#include "tst_open_pattern_file.moc"
