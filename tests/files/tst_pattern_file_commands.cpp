// The save and load commands on the real window: the buttons are clicked and
// the program's own file dialog and message boxes are answered as a user
// would answer them.
#include "modal_answerer.h"

#include "column_values.h"
#include "common_dialog.h"
#include "create_form1.h"
#include "form1.h"
#include "pattern_commands.h"
#include "program_lines.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr int TakeOverButton = 1;
constexpr int ClearButton = 2;
constexpr int SaveButton = 6;
constexpr int LoadButton = 7;

// Permission bits do not stop the superuser, as in CI.
bool permissionsHold()
{
#ifdef Q_OS_UNIX
    return geteuid() != 0;
#else
    return false;
#endif
}

QByteArray repeatedBytes(const QByteArray &bytes, int count)
{
    QByteArray all;
    for (int i = 0; i < count; ++i)
        all += bytes;
    return all;
}

QStringList repeated(const QString &entry, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(entry);
    return list;
}

// The 96-byte file of the pattern with only LEDs 1 and 10 on.
const QByteArray Leds1And10File = QByteArray(" 1\r\n 2\r\n") + repeatedBytes(" 0\r\n", 22);

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read ") + QFile::encodeName(path) + '>';
    return file.readAll();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

Pattern patternOf(const QList<int> &ledsOn)
{
    Pattern pattern{};
    for (int led : ledsOn)
        pattern[static_cast<std::size_t>(led - 1)] = true;
    return pattern;
}

// Everything the two commands may change, to compare before and after.
struct WindowState
{
    QStringList entries;
    Pattern grid{};
    QString programLines;
    QString label2;

    explicit WindowState(const Form1 &form)
        : entries(form.byteList()->stringList())
        , grid(readGrid(form))
        , programLines(form.programLines())
        , label2(form.label2()->text())
    {
    }
    bool operator==(const WindowState &other) const
    {
        return entries == other.entries && grid == other.grid
               && programLines == other.programLines && label2 == other.label2;
    }
};

char *describe(const WindowState &state)
{
    return QTest::toString(QStringLiteral("entries %1, program lines %2, Label2 %3")
                               .arg(state.entries.join(QLatin1Char('|')), state.programLines,
                                    state.label2));
}

} // namespace

namespace QTest {
template<>
char *toString(const WindowState &state)
{
    return describe(state);
}
} // namespace QTest

class TestPatternFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveWritesTheByteList_data();
    void saveWritesTheByteList();
    void saveNames_data();
    void saveNames();
    void takeOverSaveClearLoadRestores();
    void loadSetsListGridAndProgramLines_data();
    void loadSetsListGridAndProgramLines();
    void everyByteSurvivesLoadAndSave();
    void cancelledLoadChangesNothing();
    void cancelledSaveWritesNothing();
    void dialogOpensInPatternFolder_data();
    void dialogOpensInPatternFolder();
    void saveFilterStaysForLaterOpens();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void failedLoadChangesNothing_data();
    void failedLoadChangesNothing();
    void noFileStaysOpen();

private:
    // Clicks Command n and checks that every queued answer found its dialog
    // and that no other modal widget came up.
    void click(int command);
    QString inFolder(const QString &name) const { return m_folder->filePath(name); }
    void takeOverWithLedsOn(const QList<int> &leds);

    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Form1> m_form;
    std::unique_ptr<ModalAnswerer> m_answerer;
};

void TestPatternFileCommands::initTestCase()
{
    // The dialogs open in the home folder: a fresh one, not the user's.
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
}

void TestPatternFileCommands::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_form = createForm1();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_answerer = std::make_unique<ModalAnswerer>();
}

void TestPatternFileCommands::cleanup()
{
    m_answerer.reset();
    m_form.reset();
    m_folder.reset();
}

void TestPatternFileCommands::click(int command)
{
    QTest::mouseClick(m_form->command(command), Qt::LeftButton);
    QVERIFY2(m_answerer->unexpected().isEmpty(),
             qPrintable(QStringLiteral("unexpected dialog: ") + m_answerer->unexpected().join(QLatin1String("; "))));
    QCOMPARE(m_answerer->pendingAnswers(), 0);
}

void TestPatternFileCommands::takeOverWithLedsOn(const QList<int> &leds)
{
    for (int led : leds)
        m_form->check(led)->setChecked(true);
    click(TakeOverButton);
}

void TestPatternFileCommands::saveWritesTheByteList_data()
{
    QTest::addColumn<QList<int>>("ledsOn");
    QTest::addColumn<bool>("takeOver");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("LEDs 1 and 10: 96 bytes") << QList<int>{1, 10} << true << Leds1And10File;
    QTest::newRow("all LEDs off") << QList<int>{} << true << repeatedBytes(" 0\r\n", 24);
    QTest::newRow("LED 111 only")
        << QList<int>{111} << true << repeatedBytes(" 0\r\n", 22) + " 1\r\n 0\r\n";
    // The list, not the grid, is saved: without a take-over it is empty.
    QTest::newRow("empty list: 48 bytes") << QList<int>{1, 10} << false << repeatedBytes("\r\n", 24);
}

void TestPatternFileCommands::saveWritesTheByteList()
{
    QFETCH(QList<int>, ledsOn);
    QFETCH(bool, takeOver);
    QFETCH(QByteArray, file);

    if (takeOver)
        takeOverWithLedsOn(ledsOn);
    else
        for (int led : ledsOn)
            m_form->check(led)->setChecked(true);
    const QStringList entriesBefore = m_form->byteList()->stringList();

    m_answerer->chooseFile(inFolder(QStringLiteral("muster")));
    click(SaveButton);

    const QString path = inFolder(QStringLiteral("muster.LED"));
    QCOMPARE(contentOf(path), file);
    QCOMPARE(m_form->label2()->text(), QDir::toNativeSeparators(path));
    QCOMPARE(m_form->byteList()->stringList(), entriesBefore);
}

void TestPatternFileCommands::saveNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("written");

    QTest::newRow("muster becomes muster.LED") << "muster" << "" << "muster.LED";
    QTest::newRow("existing a.LED is replaced, no a.LED.LED") << "a.LED" << "a.LED" << "a.LED";
    QTest::newRow("existing a.led, lower case") << "a.led" << "a.led" << "a.led";
    QTest::newRow("new b.LED") << "b.LED" << "" << "b.LED";
    QTest::newRow("other extension gets .LED") << "muster.txt" << "" << "muster.txt.LED";
}

void TestPatternFileCommands::saveNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, existing);
    QFETCH(QString, written);

    if (!existing.isEmpty())
        QVERIFY(writeFile(inFolder(existing), "stale\r\n"));
    takeOverWithLedsOn({1, 10});

    m_answerer->chooseFile(inFolder(chosen));
    // The dialog asks before it lets an existing file be replaced.
    if (!existing.isEmpty())
        m_answerer->clickMessageBox(QMessageBox::Yes);
    click(SaveButton);

    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(contentOf(inFolder(written)), Leds1And10File);
    QCOMPARE(m_form->label2()->text(), QDir::toNativeSeparators(inFolder(written)));
}

void TestPatternFileCommands::takeOverSaveClearLoadRestores()
{
    const QList<int> leds{1, 10, 15, 28, 60, 99, 111, 120};
    takeOverWithLedsOn(leds);
    const WindowState before(*m_form);

    m_answerer->chooseFile(inFolder(QStringLiteral("lauf")));
    click(SaveButton);
    click(ClearButton);
    QVERIFY(m_form->byteList()->stringList().isEmpty());
    QCOMPARE(readGrid(*m_form), Pattern{});

    const QString path = inFolder(QStringLiteral("lauf.LED"));
    m_form->label2()->setText(QStringLiteral("C:\\LEDs\\"));
    m_answerer->chooseFile(path);
    click(LoadButton);

    QCOMPARE(m_form->byteList()->stringList(), before.entries);
    QCOMPARE(readGrid(*m_form), patternOf(leds));
    QCOMPARE(m_form->programLines(), before.programLines);
    QCOMPARE(m_form->label2()->text(), QDir::toNativeSeparators(path));
}

void TestPatternFileCommands::loadSetsListGridAndProgramLines_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<int>>("ledsOn");

    const QStringList leds1And10 =
        QStringList{QStringLiteral(" 1"), QStringLiteral(" 2")} + repeated(QStringLiteral(" 0"), 22);
    QList<int> column1;
    for (int led = 1; led <= 10; ++led)
        column1.append(led);

    QTest::newRow("the 96-byte file") << Leds1And10File << leds1And10 << QList<int>{1, 10};
    QTest::newRow("25 lines, the last empty: all kept, grid from 24")
        << Leds1And10File + "\r\n" << leds1And10 + QStringList{QString()} << QList<int>{1, 10};
    QTest::newRow("25 lines, the 25th ignored by the grid")
        << repeatedBytes(" 0\r\n", 24) + " 255\r\n"
        << repeated(QStringLiteral(" 0"), 24) + QStringList{QStringLiteral(" 255")} << QList<int>{};
    QTest::newRow("2 lines: column 1 only")
        << QByteArray(" 255\r\n 3\r\n") << QStringList{QStringLiteral(" 255"), QStringLiteral(" 3")}
        << column1;
    QTest::newRow("empty file: empty list, all off") << QByteArray() << QStringList() << QList<int>{};
    QTest::newRow("24 empty lines: all off") << repeatedBytes("\r\n", 24) << repeated(QString(), 24)
                                             << QList<int>{};
    QTest::newRow("LF only") << QByteArray(" 1\n 2\n") << QStringList{QStringLiteral(" 1"), QStringLiteral(" 2")}
                             << QList<int>{1, 10};
    QTest::newRow("CR only, last line without line end")
        << QByteArray(" 1\r 2") << QStringList{QStringLiteral(" 1"), QStringLiteral(" 2")} << QList<int>{1, 10};
    QTest::newRow("lines that are no numbers read as 0")
        << QByteArray("abc\r\n\xe4\0\xff\r\n 4\r\n", 14)
        << QStringList{QStringLiteral("abc"), QString::fromLatin1("\xe4\0\xff", 3), QStringLiteral(" 4")}
        << QList<int>{13};
}

void TestPatternFileCommands::loadSetsListGridAndProgramLines()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, ledsOn);

    // A different pattern stands in the window before, so that every part
    // the load must set is seen to change.
    QList<int> allLeds;
    for (int led = 1; led <= Leds::Count; ++led)
        allLeds.append(led);
    takeOverWithLedsOn(allLeds);

    const QString path = inFolder(QStringLiteral("geladen.LED"));
    QVERIFY(writeFile(path, file));
    m_answerer->chooseFile(path);
    click(LoadButton);

    QCOMPARE(m_form->byteList()->stringList(), entries);
    QCOMPARE(readGrid(*m_form), patternOf(ledsOn));
    QCOMPARE(m_form->programLines(), programLines(patternOf(ledsOn)));
    QCOMPARE(m_form->label2()->text(), QDir::toNativeSeparators(path));
}

void TestPatternFileCommands::everyByteSurvivesLoadAndSave()
{
    QByteArray file;
    for (int line = 0; line < 24; ++line) {
        QByteArray text;
        for (int b = 0; b < 256; ++b)
            if (b % 24 == line && b != '\r' && b != '\n')
                text += static_cast<char>(b);
        file += text + "\r\n";
    }
    const QString original = inFolder(QStringLiteral("alle Bytes.LED"));
    QVERIFY(writeFile(original, file));

    m_answerer->chooseFile(original);
    click(LoadButton);
    m_answerer->chooseFile(inFolder(QStringLiteral("kopie.LED")));
    click(SaveButton);

    QCOMPARE(contentOf(inFolder(QStringLiteral("kopie.LED"))), file);
}

void TestPatternFileCommands::cancelledLoadChangesNothing()
{
    takeOverWithLedsOn({3, 44, 120});
    m_form->check(50)->setChecked(true); // the grid differs from the list now
    m_form->label2()->setText(QStringLiteral("/zuletzt/gespeichert.LED"));
    const WindowState before(*m_form);

    m_answerer->cancelFileDialog();
    click(LoadButton);

    QCOMPARE(WindowState(*m_form), before);
}

void TestPatternFileCommands::cancelledSaveWritesNothing()
{
    takeOverWithLedsOn({3, 44});
    const WindowState before(*m_form);

    m_answerer->cancelFileDialog();
    click(SaveButton);

    QCOMPARE(WindowState(*m_form), before);
    QVERIFY(QDir(m_folder->path()).isEmpty());
    QVERIFY(QDir(m_home.path()).isEmpty(QDir::Files | QDir::NoDotAndDotDot));
}

void TestPatternFileCommands::dialogOpensInPatternFolder_data()
{
    QTest::addColumn<bool>("ledsFolderExists");
    QTest::newRow("~/LEDs exists") << true;
    QTest::newRow("no ~/LEDs: home") << false;
}

void TestPatternFileCommands::dialogOpensInPatternFolder()
{
#ifdef Q_OS_WIN
    QSKIP("On Windows the pattern folder is C:\\LEDs\\");
#else
    QFETCH(bool, ledsFolderExists);
    const QString ledsFolder = QDir(m_home.path()).filePath(QStringLiteral("LEDs"));
    if (ledsFolderExists)
        QVERIFY(QDir().mkpath(ledsFolder));
    const QString expected = ledsFolderExists ? ledsFolder : QDir(m_home.path()).absolutePath();

    // Also after a file elsewhere has been chosen, both dialogs open there.
    m_answerer->chooseFile(inFolder(QStringLiteral("woanders")));
    click(SaveButton);
    const QString saved = inFolder(QStringLiteral("woanders.LED"));
    m_answerer->chooseFile(saved);
    click(LoadButton);
    m_answerer->cancelFileDialog();
    click(SaveButton);
    m_answerer->cancelFileDialog();
    click(LoadButton);

    const QList<SeenDialog> &seen = m_answerer->seen();
    QCOMPARE(seen.size(), 4);
    for (const SeenDialog &dialog : seen)
        QCOMPARE(dialog.directory, expected);
    QDir(ledsFolder).removeRecursively();
#endif
}

void TestPatternFileCommands::saveFilterStaysForLaterOpens()
{
    const QStringList filterOfAnyDialog = QFileDialog().nameFilters();

    m_answerer->cancelFileDialog();
    click(LoadButton);
    m_answerer->cancelFileDialog();
    click(SaveButton);
    m_answerer->cancelFileDialog();
    click(LoadButton);

    const QList<SeenDialog> &seen = m_answerer->seen();
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0].objectName, QLatin1String(CommonDialog::DialogObjectName));
    QVERIFY(!seen[0].forSaving);
    QCOMPARE(seen[0].nameFilters, filterOfAnyDialog);
    QVERIFY(seen[1].forSaving);
    QCOMPARE(seen[1].nameFilters, QStringList{QStringLiteral("*.LED")});
    QVERIFY(!seen[2].forSaving);
    QCOMPARE(seen[2].nameFilters, QStringList{QStringLiteral("*.LED")});
    QCOMPARE(m_form->cmDialog1()->filter(), QStringLiteral("*.LED"));
}

void TestPatternFileCommands::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("oldFile");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("needsPermissions");

    // Fails for every user, the superuser included.
    QTest::newRow("parent is a regular file")
        << "alt.LED/neu.LED" << "alt.LED"
        << "„" + QStringLiteral("%1/alt.LED") + "“ ist eine Datei, kein Ordner." << false;
    QTest::newRow("read-only file") << "alt.LED" << "alt.LED"
                                    << QStringLiteral("Die Datei ist schreibgeschützt.") << true;
    QTest::newRow("read-only folder") << "fest/alt.LED" << "fest/alt.LED"
                                      << QStringLiteral("Im Ordner „%1/fest“ darf nicht geschrieben werden")
                                      << true;
}

void TestPatternFileCommands::failedSaveKeepsOldFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, oldFile);
    QFETCH(QString, reason);
    QFETCH(bool, needsPermissions);
    if (needsPermissions && !permissionsHold())
        QSKIP("permission bits do not hold for this user");

    const QByteArray oldContent = Leds1And10File;
    QVERIFY(QDir().mkpath(QFileInfo(inFolder(oldFile)).absolutePath()));
    QVERIFY(writeFile(inFolder(oldFile), oldContent));
    if (QTest::currentDataTag() == QByteArray("read-only file"))
        QVERIFY(QFile::setPermissions(inFolder(oldFile), QFileDevice::ReadOwner));
    const QString lockedFolder = inFolder(QStringLiteral("fest"));
    if (QTest::currentDataTag() == QByteArray("read-only folder"))
        QVERIFY(QFile::setPermissions(lockedFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    takeOverWithLedsOn({5, 6, 7});
    m_form->label2()->setText(QStringLiteral("/zuletzt/gespeichert.LED"));
    const WindowState before(*m_form);

    m_answerer->chooseFile(inFolder(chosen));
    if (QFileInfo::exists(inFolder(chosen)))
        m_answerer->clickMessageBox(QMessageBox::Yes); // the dialog's "replace?"
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(SaveButton);
    QFile::setPermissions(lockedFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ExeOwner);

    const SeenDialog message = m_answerer->seen().constLast();
    QCOMPARE(message.className, QStringLiteral("QMessageBox"));
    QCOMPARE(message.title, QStringLiteral("Muster speichern"));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(inFolder(chosen))), qPrintable(message.text));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(reason.replace(QLatin1String("%1"), m_folder->path()))),
             qPrintable(message.text));
    QCOMPARE(contentOf(inFolder(oldFile)), oldContent);
    QCOMPARE(WindowState(*m_form), before);

    // The window stays usable: the next save to a good place works.
    m_answerer->chooseFile(inFolder(QStringLiteral("gut")));
    click(SaveButton);
    QCOMPARE(contentOf(inFolder(QStringLiteral("gut.LED"))),
             QByteArray(" 112\r\n") + repeatedBytes(" 0\r\n", 23));
}

void TestPatternFileCommands::failedLoadChangesNothing_data()
{
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("needsPermissions");

    // The file is chosen in the dialog, then changed before the command
    // reads it, as when another program removes it in between.
    QTest::newRow("missing file") << "nothing" << "Die Datei gibt es nicht." << false;
    QTest::newRow("a folder") << "folder" << "ist ein Ordner, keine Datei." << false;
    QTest::newRow("no read permission") << "unreadable" << "keine Leseberechtigung" << true;
}

void TestPatternFileCommands::failedLoadChangesNothing()
{
    QFETCH(QString, replacement);
    QFETCH(QString, reason);
    QFETCH(bool, needsPermissions);
    if (needsPermissions && !permissionsHold())
        QSKIP("permission bits do not hold for this user");

    takeOverWithLedsOn({2, 33, 119});
    m_form->label2()->setText(QStringLiteral("/zuletzt/geladen.LED"));
    const WindowState before(*m_form);

    const QString path = inFolder(QStringLiteral("weg.LED"));
    QVERIFY(writeFile(path, repeatedBytes(" 255\r\n", 24)));
    m_answerer->chooseFile(path, [path, replacement] {
        QFile::remove(path);
        if (replacement == QLatin1String("folder"))
            QDir().mkdir(path);
        if (replacement == QLatin1String("unreadable")) {
            writeFile(path, repeatedBytes(" 255\r\n", 24));
            QFile::setPermissions(path, QFileDevice::WriteOwner);
        }
    });
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(LoadButton);

    const SeenDialog message = m_answerer->seen().constLast();
    QCOMPARE(message.className, QStringLiteral("QMessageBox"));
    QCOMPARE(message.title, QStringLiteral("Muster laden"));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(path)), qPrintable(message.text));
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    QCOMPARE(WindowState(*m_form), before);
}

// After loads and saves that work and that fail, no file descriptor of the
// process points into the folder of the pattern files.
void TestPatternFileCommands::noFileStaysOpen()
{
#ifndef Q_OS_LINUX
    QSKIP("open files are listed in /proc/self/fd on Linux only");
#else
    const QString good = inFolder(QStringLiteral("gut.LED"));
    QVERIFY(writeFile(inFolder(QStringLiteral("datei")), "kein Ordner"));

    m_answerer->chooseFile(good);
    click(SaveButton);
    m_answerer->chooseFile(good);
    click(LoadButton);
    m_answerer->chooseFile(inFolder(QStringLiteral("datei/neu.LED")));
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(SaveButton);
    m_answerer->chooseFile(good, [good] { QFile::remove(good); });
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(LoadButton);
    QCOMPARE(m_answerer->seen().size(), 6);

    const QString folder = QDir(m_folder->path()).canonicalPath();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    const QFileInfoList open =
        descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    QVERIFY(!open.isEmpty()); // at least the standard streams
    for (const QFileInfo &descriptor : open)
        QVERIFY2(!descriptor.symLinkTarget().startsWith(folder), qPrintable(descriptor.symLinkTarget()));
#endif
}

QTEST_MAIN(TestPatternFileCommands)
#include "tst_pattern_file_commands.moc"
