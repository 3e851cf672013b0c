// The save and load commands on the real window: the buttons are clicked and
// the program's own file dialog and message boxes are answered as a user
// would answer them.
#include "modal_answerer.h"

#include "bounded_entry_delegate.h"
#include "column_values.h"
#include "common_dialog.h"
#include "entry_value.h"
#include "create_form1.h"
#include "form1.h"
#include "pattern_commands.h"
#include "program_lines.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <sys/sysmacros.h>
#endif

namespace {

using Command = Form1::Command;

// Permission bits do not stop the superuser, as in CI.
bool permissionsHold()
{
#ifdef Q_OS_UNIX
    return geteuid() != 0;
#else
    // Elsewhere the rows that rely on permission bits are skipped as well, since their callers
    // read false as "do not try".
    return false;
#endif
}

// Builds an expected file from equal lines: 22 times " 0\r\n" is 88 bytes. A count of 0 gives an
// empty array.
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

// A file that cannot be opened gives a marker with its path instead of an empty array, so a
// missing file never compares equal to an expected empty one and the failed comparison names the
// path.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read ") + QFile::encodeName(path) + '>';
    return file.readAll();
}

// WriteOnly empties an existing file first. The QFile is closed on return, so the bytes are in the
// file before the next step of a test uses it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Turns LED numbers, which count from 1, into the array, which counts from 0: LED 1 sets index 0
// and LED 120 index 119. The numbers must lie within the pattern; a 0 would wrap round to a huge
// index.
Pattern patternOf(const QList<int> &ledsOn)
{
    // The empty braces start with all LEDs off, so an empty list gives the same pattern as
    // Pattern{}.
    Pattern pattern{};
    for (int led : ledsOn)
        pattern[static_cast<std::size_t>(led - 1)] = true;
    return pattern;
}

#ifdef Q_OS_UNIX
// The type bits of what `path` leads to, or 0 when there is nothing.
mode_t typeOf(const QString &path)
{
    struct stat status {};
    // stat() follows symbolic links, so a link reports the type of its target, and a link that
    // leads nowhere gives 0 like a missing file.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & S_IFMT;
}

// The inode number tells writing in place from replacing: a file whose content is rewritten keeps
// its number, while a new file renamed over the old one brings its own. Gives 0 when there is
// nothing under the path.
ino_t inodeOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_ino;
}

// Makes a named pipe, a socket or a device node like /dev/null under
// `path`; returns false where the system does not let it be made.
bool makeSpecialFile(const QString &kind, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(name.constData(), 0666) == 0;
    // Making a device node needs a privilege that ordinary users lack; the call then fails and the
    // caller skips its row.
    if (kind == QLatin1String("device"))
        return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (kind == QLatin1String("socket")) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The name must leave room for its terminating null byte, hence >= and not >. Without this
        // check the copy below would run past the end of sun_path, because qstrcpy knows no limit.
        if (static_cast<std::size_t>(name.size()) >= sizeof(address.sun_path))
            return false;
        qstrcpy(address.sun_path, name.constData());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // It is bind() that creates the socket file; neither listen() nor a peer is needed for the
        // file to exist. When socket() failed, fd is negative and bind() is not tried.
        const bool bound = fd >= 0
                           && ::bind(fd, reinterpret_cast<const sockaddr *>(&address),
                                     sizeof(address))
                                  == 0;
        if (fd >= 0)
            ::close(fd); // the socket file stays
        return bound;
    }
    return false;
}
#endif

#ifdef Q_OS_LINUX
// A tmpfs of 64 KiB mounted on a folder for one test, unmounted at the end.
// Mounting needs the superuser (as in CI); elsewhere the test is skipped.
class SmallDisk
{
public:
    // The folder is created first because a mount needs an existing mount point. A failed mount
    // does not throw: the object stays unmounted, and the test has to ask isMounted() before it
    // relies on the size limit.
    explicit SmallDisk(const QString &folder)
        : m_folder(QFile::encodeName(folder))
    {
        // The mode 0777 makes the root of the new file system writable for everyone until a test
        // takes that permission away again.
        m_mounted = QDir().mkpath(folder)
                    && ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=64k,mode=0777") == 0;
    }
    // MNT_DETACH takes the mount out of the folder tree at once, even if something still uses it,
    // where a plain unmount would fail as busy. The mount has to be gone before the temporary
    // folder around it is removed.
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time, so there is one object for each mount.
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }

    // Writes a filler file until the disk is full.
    bool fill() const
    {
        QFile filler(QFile::decodeName(m_folder) + QStringLiteral("/fueller"));
        // Unbuffered, so that each write goes straight to the file system and its return value
        // shows when the disk is full. With a buffer, write() would still report success for bytes
        // that never fit.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(1024, 'x');
        // The loop body is empty on purpose: the writing happens in the condition, and the first
        // short or failed write ends it. At 1024 bytes a block, 64 KiB is used up after at most 64
        // rounds.
        while (filler.write(block) == block.size()) {
        }
        return true;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};
#endif

#ifdef Q_OS_UNIX
// For as long as it lives, the process acts as the unprivileged user
// "nobody" when it runs as the superuser, so that a folder's missing write
// permission holds as it does for any user. The saved user id stays 0, so
// that the superuser comes back at the end.
class AsOrdinaryUser
{
public:
    // An ordinary user is left as is. For the superuser the real and effective ids become 65534
    // while the saved ids stay 0, which is what permits the way back in the destructor.
    AsOrdinaryUser()
    {
        if (geteuid() != 0)
            return;
        // The group has to change before the user: once the effective user is no longer 0, the
        // process may not set its group ids freely any more.
        m_switched = ::setresgid(65534, 65534, 0) == 0 && ::setresuid(65534, 65534, 0) == 0;
    }
    ~AsOrdinaryUser()
    {
        // The way back runs in the opposite order: the user becomes 0 first, because only then may
        // the group be set. The results are given names because a destructor has no way to report
        // them.
        if (m_switched) {
            [[maybe_unused]] const int user = ::setresuid(0, 0, 0);
            [[maybe_unused]] const int group = ::setresgid(0, 0, 0);
        }
    }
    // A copy would bring the superuser back when it is destroyed, while the first object is still
    // meant to hold.
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;

    // Whether permissions now stop this process.
    bool holds() const { return geteuid() != 0; }

private:
    // Set only when this object changed the ids itself. For a process that was an ordinary user
    // from the start it stays false and the destructor does nothing, although holds() is true.
    bool m_switched = false;
};
#endif

// Everything the two commands may change, to compare before and after.
struct WindowState
{
    // The four members are copies, so a snapshot keeps its values while the commands change the
    // window afterwards. Tests take one before the click and compare it with a fresh one after it.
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
    // QCOMPARE uses this operator. Something else that a command may change has to be added both
    // here and to the constructor, or the tests for "changes nothing" will not notice it.
    bool operator==(const WindowState &other) const
    {
        return entries == other.entries && grid == other.grid
               && programLines == other.programLines && label2 == other.label2;
    }
};

// Makes the text that a failed comparison prints, with the entries joined by "|". The grid takes
// part in the comparison but not in this text. The returned buffer is allocated by
// QTest::toString, and QtTest frees it after printing.
char *describe(const WindowState &state)
{
    return QTest::toString(QStringLiteral("entries %1, program lines %2, Label2 %3")
                               .arg(state.entries.join(QLatin1Char('|')), state.programLines,
                                    state.label2));
}

} // namespace

namespace QTest {
// QCOMPARE looks for this specialisation to print both sides. It must be in the namespace QTest
// and be declared before the first QCOMPARE of two WindowState objects, since a template may not
// be specialised after it has been instantiated.
template<>
char *toString(const WindowState &state)
{
    return describe(state);
}
} // namespace QTest

// QtTest runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the test of the same name, and init() and cleanup() run around every row, so each
// row has its own window, folder and answerer. A test queues its answers, clicks a command and
// then looks at the files, the window and the dialogs seen. The functions under the plain
// "private" are helpers and are not run as tests.
class PatternFileCommandsTest : public QObject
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

    void overwriteQuestionNamesWrittenFile_data();
    void overwriteQuestionNamesWrittenFile();
    void saveOnFullDiskKeepsOldFile_data();
    void saveOnFullDiskKeepsOldFile();
    void saveRefusesSpecialFiles_data();
    void saveRefusesSpecialFiles();
    void saveThroughLinkKeepsLink();
    void saveInLockedFolderWritesInPlace();
    void failedSaveInPlaceSaysFileMayBeIncomplete();
    void loadRefusesSpecialFiles_data();
    void loadRefusesSpecialFiles();
    void loadRefusesTooLargeFile_data();
    void loadRefusesTooLargeFile();
    void longEntryKeptWholeButShownShort();

private:
    // Clicks Command n and checks that every queued answer found its dialog
    // and that no other modal widget came up.
    void click(Command command);
    QString inFolder(const QString &name) const { return m_folder->filePath(name); }
    void takeOverWithLedsOn(const QList<int> &leds);
    // The test's folders (and the home folder the dialog opens in) may be
    // entered by another user.
    void letOthersIn();

    // Lives as long as the test object, so all rows share one home folder; whatever a test puts
    // there it has to remove itself. The three pointers below are renewed for every row.
    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Form1> m_form;
    std::unique_ptr<ModalAnswerer> m_answerer;
};

void PatternFileCommandsTest::initTestCase()
{
    // The dialogs open in the home folder: a fresh one, not the user's.
    QVERIFY(m_home.isValid());
    // Must come before the first window is made. On Unix Qt takes the home folder from this
    // variable.
    qputenv("HOME", QFile::encodeName(m_home.path()));
}

// Builds everything a row needs, in the order folder, window, answerer. A fresh window means that
// list, grid, Label2 and dialog filter carry nothing over from the row before.
void PatternFileCommandsTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_form = createForm1();
    m_form->show();
    // Waits until the window is really on the screen, so that the simulated clicks meet a window
    // that is laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_answerer = std::make_unique<ModalAnswerer>();
}

// Takes things down in the reverse order of init(): the answerer goes while the window still
// exists, and the folder goes last, after the window. This also runs after a row that failed or
// was skipped.
void PatternFileCommandsTest::cleanup()
{
    m_answerer.reset();
    m_form.reset();
    m_folder.reset();
}

// The dialogs come up and are answered while mouseClick() is still running, so the answers must be
// queued before this call, in the order in which the dialogs will appear. A failed check here
// marks the test as failed but returns only from click(); the calling test goes on with its next
// line.
void PatternFileCommandsTest::click(Command command)
{
    QTest::mouseClick(m_form->command(command), Qt::LeftButton);
    QVERIFY2(m_answerer->unexpected().isEmpty(),
             qPrintable(QStringLiteral("unexpected dialog: ") + m_answerer->unexpected().join(QLatin1String("; "))));
    // An answer left over means that an expected dialog did not come up, for example no question
    // before a file is replaced.
    QCOMPARE(m_answerer->pendingAnswers(), 0);
}

// Only switches LEDs on and never off, so LEDs that were on before remain in the pattern. The
// click then carries the grid over into the byte list, which is what a save writes.
void PatternFileCommandsTest::takeOverWithLedsOn(const QList<int> &leds)
{
    for (int led : leds)
        m_form->check(led)->setChecked(true);
    click(Command::TakeOver);
}

// QTemporaryDir makes its folders accessible to their owner alone, so "nobody" could not even
// reach the files inside. This must be called before AsOrdinaryUser takes effect, because only the
// owner or the superuser may change these permissions.
void PatternFileCommandsTest::letOthersIn()
{
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                      | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(m_folder->path(), open));
    QVERIFY(QFile::setPermissions(m_home.path(), open));
}

// The names and types of the columns must match the QFETCH lines of the test. Each ten LEDs take
// two entries: the first holds LEDs 1 to 8 of the ten as bits 0 to 7, the second the remaining
// two. LED 1 is therefore 1 in entry 1, and LED 10 is 2 in entry 2.
void PatternFileCommandsTest::saveWritesTheByteList_data()
{
    QTest::addColumn<QList<int>>("ledsOn");
    QTest::addColumn<bool>("takeOver");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("LEDs 1 and 10: 96 bytes") << QList<int>{1, 10} << true << Leds1And10File;
    QTest::newRow("all LEDs off") << QList<int>{} << true << repeatedBytes(" 0\r\n", 24);
    // LED 111 is the first of the twelfth ten: 11 tens before it take 22 entries, so it is bit 0
    // of entry 23, and entry 24 stays 0.
    QTest::newRow("LED 111 only")
        << QList<int>{111} << true << repeatedBytes(" 0\r\n", 22) + " 1\r\n 0\r\n";
    // The list, not the grid, is saved: without a take-over it is empty.
    QTest::newRow("empty list: 48 bytes") << QList<int>{1, 10} << false << repeatedBytes("\r\n", 24);
}

void PatternFileCommandsTest::saveWritesTheByteList()
{
    QFETCH(QList<int>, ledsOn);
    QFETCH(bool, takeOver);
    QFETCH(QByteArray, file);

    // Without a take-over the boxes are only ticked. The grid then holds a pattern that the list
    // lacks, and the saved file shows which of the two was used.
    if (takeOver)
        takeOverWithLedsOn(ledsOn);
    else
        for (int led : ledsOn)
            m_form->check(led)->setChecked(true);
    const QStringList entriesBefore = m_form->byteList()->stringList();

    // The name is chosen without an extension; the file is expected under the name with .LED
    // added, and Label2 must show that full name too.
    m_answerer->chooseFile(inFolder(QStringLiteral("muster")));
    click(Command::Save);

    const QString path = inFolder(QStringLiteral("muster.LED"));
    QCOMPARE(contentOf(path), file);
    QCOMPARE(m_form->label2()->text(), QDir::toNativeSeparators(path));
    QCOMPARE(m_form->byteList()->stringList(), entriesBefore);
}

// An extension that already reads LED in either case is kept as typed, while another one is not
// replaced but followed by .LED.
void PatternFileCommandsTest::saveNames_data()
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

void PatternFileCommandsTest::saveNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, existing);
    QFETCH(QString, written);

    // The old content differs from the pattern, so a save that left the file alone would show up
    // in the comparison below.
    if (!existing.isEmpty())
        QVERIFY(writeFile(inFolder(existing), "stale\r\n"));
    takeOverWithLedsOn({1, 10});

    m_answerer->chooseFile(inFolder(chosen));
    // The dialog asks before it lets an existing file be replaced.
    if (!existing.isEmpty())
        m_answerer->clickMessageBox(QMessageBox::Yes);
    click(Command::Save);

    // Exactly one file may be there, so neither a file under the typed name nor a doubled
    // extension goes unnoticed.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(contentOf(inFolder(written)), Leds1And10File);
    QCOMPARE(m_form->label2()->text(), QDir::toNativeSeparators(inFolder(written)));
}

void PatternFileCommandsTest::takeOverSaveClearLoadRestores()
{
    // The LEDs are spread over the whole grid, including the first and the last one and both ends
    // of a ten, such as 1 and 10 or 111 and 120.
    const QList<int> leds{1, 10, 15, 28, 60, 99, 111, 120};
    takeOverWithLedsOn(leds);
    const WindowState before(*m_form);

    m_answerer->chooseFile(inFolder(QStringLiteral("lauf")));
    click(Command::Save);
    click(Command::Clear);
    // List and grid must really be empty here; otherwise the comparisons after the load could
    // succeed with values that were never read from the file.
    QVERIFY(m_form->byteList()->stringList().isEmpty());
    QCOMPARE(readGrid(*m_form), Pattern{});

    const QString path = inFolder(QStringLiteral("lauf.LED"));
    // The save has already put this path into Label2. A different text is set so that the last
    // check proves that the load wrote it.
    m_form->label2()->setText(QStringLiteral("C:\\LEDs\\"));
    m_answerer->chooseFile(path);
    click(Command::Load);

    QCOMPARE(m_form->byteList()->stringList(), before.entries);
    QCOMPARE(readGrid(*m_form), patternOf(leds));
    QCOMPARE(m_form->programLines(), before.programLines);
    QCOMPARE(m_form->label2()->text(), QDir::toNativeSeparators(path));
}

// The expected entries keep their leading blank, since the list takes the lines as they stand and
// only the grid reads them as numbers. The rows cover too few and too many lines, the three kinds
// of line end and lines that are no numbers.
void PatternFileCommandsTest::loadSetsListGridAndProgramLines_data()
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
    // 255 would switch on eight LEDs, so an empty grid shows that the 25th line is not used,
    // although the list still keeps it.
    QTest::newRow("25 lines, the 25th ignored by the grid")
        << repeatedBytes(" 0\r\n", 24) + " 255\r\n"
        << repeated(QStringLiteral(" 0"), 24) + QStringList{QStringLiteral(" 255")} << QList<int>{};
    // 255 sets bits 0 to 7, which are LEDs 1 to 8, and 3 sets the next two, LEDs 9 and 10. The 22
    // missing entries count as off.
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
    // The length 14 has to be given because the second line contains a null byte, at which a plain
    // literal would end: 5 + 5 + 4 bytes. Each byte becomes one Latin-1 character. The third
    // entry, 4, is bit 2 of the second ten, so LED 13.
    QTest::newRow("lines that are no numbers read as 0")
        << QByteArray("abc\r\n\xe4\0\xff\r\n 4\r\n", 14)
        << QStringList{QStringLiteral("abc"), QString::fromLatin1("\xe4\0\xff", 3), QStringLiteral(" 4")}
        << QList<int>{13};
}

void PatternFileCommandsTest::loadSetsListGridAndProgramLines()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, ledsOn);

    // A different pattern stands in the window before, so that every part
    // the load must set is seen to change.
    QList<int> allLeds;
    // All LEDs on differs from every expected pattern in the table, also from the rows that end
    // with all of them off.
    for (int led = 1; led <= Leds::Count; ++led)
        allLeds.append(led);
    takeOverWithLedsOn(allLeds);

    const QString path = inFolder(QStringLiteral("geladen.LED"));
    QVERIFY(writeFile(path, file));
    m_answerer->chooseFile(path);
    click(Command::Load);

    QCOMPARE(m_form->byteList()->stringList(), entries);
    QCOMPARE(readGrid(*m_form), patternOf(ledsOn));
    // The program lines have to follow from the loaded grid, not from the text of the entries, so
    // the expected ones are worked out from the same LEDs.
    QCOMPARE(m_form->programLines(), programLines(patternOf(ledsOn)));
    QCOMPARE(m_form->label2()->text(), QDir::toNativeSeparators(path));
}

// A file with every byte value except CR and LF, which separate the lines, must come back
// unchanged. It has 24 lines, each ended by CR LF, because that is the form the save writes; with
// another number of lines or another line end the copy would differ from the original.
void PatternFileCommandsTest::everyByteSurvivesLoadAndSave()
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
    click(Command::Load);
    m_answerer->chooseFile(inFolder(QStringLiteral("kopie.LED")));
    click(Command::Save);

    QCOMPARE(contentOf(inFolder(QStringLiteral("kopie.LED"))), file);
}

void PatternFileCommandsTest::cancelledLoadChangesNothing()
{
    takeOverWithLedsOn({3, 44, 120});
    m_form->check(50)->setChecked(true); // the grid differs from the list now
    // A text that no command would set here, so that a cleared or rewritten label shows in the
    // comparison.
    m_form->label2()->setText(QStringLiteral("/zuletzt/gespeichert.LED"));
    const WindowState before(*m_form);

    m_answerer->cancelFileDialog();
    click(Command::Load);

    QCOMPARE(WindowState(*m_form), before);
}

void PatternFileCommandsTest::cancelledSaveWritesNothing()
{
    takeOverWithLedsOn({3, 44});
    const WindowState before(*m_form);

    m_answerer->cancelFileDialog();
    click(Command::Save);

    QCOMPARE(WindowState(*m_form), before);
    // Nothing may be written to either folder: not to the one for the pattern files and not to the
    // home folder, where the dialog opened.
    QVERIFY(QDir(m_folder->path()).isEmpty());
    QVERIFY(QDir(m_home.path()).isEmpty(QDir::Files | QDir::NoDotAndDotDot));
}

void PatternFileCommandsTest::dialogOpensInPatternFolder_data()
{
    QTest::addColumn<bool>("ledsFolderExists");
    QTest::newRow("~/LEDs exists") << true;
    QTest::newRow("no ~/LEDs: home") << false;
}

void PatternFileCommandsTest::dialogOpensInPatternFolder()
{
#ifdef Q_OS_WIN
    QSKIP("On Windows the pattern folder is C:\\LEDs\\");
#else
    QFETCH(bool, ledsFolderExists);
    const QString ledsFolder = QDir(m_home.path()).filePath(QStringLiteral("LEDs"));
    if (ledsFolderExists)
        QVERIFY(QDir().mkpath(ledsFolder));
    // Only the folder LEDs in the home folder is looked for; without it the dialog falls back to
    // the home folder itself.
    const QString expected = ledsFolderExists ? ledsFolder : QDir(m_home.path()).absolutePath();

    // Also after a file elsewhere has been chosen, both dialogs open there.
    m_answerer->chooseFile(inFolder(QStringLiteral("woanders")));
    click(Command::Save);
    // The save before this has created the file, so the load that follows can choose it. Both
    // succeed in another folder, which is what could move the starting folder of the next two
    // dialogs.
    const QString saved = inFolder(QStringLiteral("woanders.LED"));
    m_answerer->chooseFile(saved);
    click(Command::Load);
    m_answerer->cancelFileDialog();
    click(Command::Save);
    m_answerer->cancelFileDialog();
    click(Command::Load);

    const QList<SeenDialog> &seen = m_answerer->seen();
    // Four commands with one file dialog each. No message box is among them, so each seen entry
    // has a folder to compare.
    QCOMPARE(seen.size(), 4);
    for (const SeenDialog &dialog : seen)
        QCOMPARE(dialog.directory, expected);
    // The home folder is shared by all rows, so LEDs has to go before a row that expects it to be
    // missing. In that row there is nothing to remove.
    QDir(ledsFolder).removeRecursively();
#endif
}

void PatternFileCommandsTest::saveFilterStaysForLaterOpens()
{
    // Asks Qt for the filters of an untouched file dialog rather than writing them down, since
    // their text belongs to Qt and may be translated.
    const QStringList filterOfAnyDialog = QFileDialog().nameFilters();

    m_answerer->cancelFileDialog();
    click(Command::Load);
    m_answerer->cancelFileDialog();
    click(Command::Save);
    m_answerer->cancelFileDialog();
    click(Command::Load);

    // The order load, save, load is the point: the first load shows the default filter, the save
    // sets *.LED, and the second load still has it because all three use the same dialog object of
    // the window.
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

// The reasons contain %1 for the folder of the row. The data slot runs before init(), when that
// folder does not exist yet, so the test fills in the path later.
void PatternFileCommandsTest::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("oldFile");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("needsPermissions");

    // Fails for every user, the superuser included.
    QTest::newRow("parent is a regular file")
        << "alt.LED/neu.LED" << "alt.LED"
        << QStringLiteral("„") + QStringLiteral("%1/alt.LED") + QStringLiteral("“ ist eine Datei, kein Ordner.") << false;
    QTest::newRow("read-only file") << "alt.LED" << "alt.LED"
                                    << QStringLiteral("Die Datei ist schreibgeschützt.") << true;
    // An existing file there is written in place instead; a new one cannot be.
    QTest::newRow("read-only folder") << "fest/neu.LED" << "fest/alt.LED"
                                      << QStringLiteral("Im Ordner „%1/fest“ darf nicht geschrieben werden")
                                      << true;
}

void PatternFileCommandsTest::failedSaveKeepsOldFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, oldFile);
    QFETCH(QString, reason);
    QFETCH(bool, needsPermissions);
    if (needsPermissions && !permissionsHold())
        QSKIP("permission bits do not hold for this user");

    const QByteArray oldContent = Leds1And10File;
    // Creates the parent of the old file: the folder "fest" for "fest/alt.LED", and for "alt.LED"
    // the test folder, which is there already.
    QVERIFY(QDir().mkpath(QFileInfo(inFolder(oldFile)).absolutePath()));
    QVERIFY(writeFile(inFolder(oldFile), oldContent));
    // currentDataTag() gives a plain C string; comparing it with a QByteArray compares the
    // characters and not two pointers.
    if (QTest::currentDataTag() == QByteArray("read-only file"))
        QVERIFY(QFile::setPermissions(inFolder(oldFile), QFileDevice::ReadOwner));
    const QString lockedFolder = inFolder(QStringLiteral("fest"));
    // The folder may be locked only after the old file has been put into it. Reading and entering
    // stay allowed, so what fails is creating a new file.
    if (QTest::currentDataTag() == QByteArray("read-only folder"))
        QVERIFY(QFile::setPermissions(lockedFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    takeOverWithLedsOn({5, 6, 7});
    m_form->label2()->setText(QStringLiteral("/zuletzt/gespeichert.LED"));
    const WindowState before(*m_form);

    m_answerer->chooseFile(inFolder(chosen));
    // Of the three rows only the read-only file exists under the chosen name, so only there does
    // the question come before the error message. An answer queued without its dialog would fail
    // in click().
    if (QFileInfo::exists(inFolder(chosen)))
        m_answerer->clickMessageBox(QMessageBox::Yes); // the dialog's "replace?"
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(Command::Save);
    // Done before the checks, because a failed check leaves the function at once and the temporary
    // folder could then not be emptied. In the rows without this folder the call has no effect,
    // and its result is not needed.
    QFile::setPermissions(lockedFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ExeOwner);

    const SeenDialog message = m_answerer->seen().constLast();
    QCOMPARE(message.className, QStringLiteral("QMessageBox"));
    QCOMPARE(message.title, QStringLiteral("Muster speichern"));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(inFolder(chosen))), qPrintable(message.text));
    // replace() changes the fetched text itself and puts in the real folder; the separators are
    // then made native, as in the message.
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(reason.replace(QLatin1String("%1"), m_folder->path()))),
             qPrintable(message.text));
    QCOMPARE(contentOf(inFolder(oldFile)), oldContent);
    QCOMPARE(WindowState(*m_form), before);

    // The window stays usable: the next save to a good place works.
    m_answerer->chooseFile(inFolder(QStringLiteral("gut")));
    click(Command::Save);
    // LEDs 5, 6 and 7 are bits 4, 5 and 6 of the first entry: 16 + 32 + 64 = 112. The other 23
    // entries are 0.
    QCOMPARE(contentOf(inFolder(QStringLiteral("gut.LED"))),
             QByteArray(" 112\r\n") + repeatedBytes(" 0\r\n", 23));
}

void PatternFileCommandsTest::failedLoadChangesNothing_data()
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

void PatternFileCommandsTest::failedLoadChangesNothing()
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
    // A file with 255 in every line would switch on far more than the three LEDs taken over, so a
    // load that went through could not be missed.
    QVERIFY(writeFile(path, repeatedBytes(" 255\r\n", 24)));
    // The answerer runs this function once the file has been chosen. Both values are captured by
    // copy. Removing the file is common to all rows; "nothing" stops there, "folder" puts a folder
    // in its place, and "unreadable" writes the file anew and leaves only the permission to write.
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
    click(Command::Load);

    const SeenDialog message = m_answerer->seen().constLast();
    QCOMPARE(message.className, QStringLiteral("QMessageBox"));
    QCOMPARE(message.title, QStringLiteral("Muster laden"));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(path)), qPrintable(message.text));
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    // List, grid, program lines and label must all be as before: an error may not leave the window
    // half loaded.
    QCOMPARE(WindowState(*m_form), before);
}

// After loads and saves that work and that fail, no file descriptor of the
// process points into the folder of the pattern files.
void PatternFileCommandsTest::noFileStaysOpen()
{
#ifndef Q_OS_LINUX
    QSKIP("open files are listed in /proc/self/fd on Linux only");
#else
    const QString good = inFolder(QStringLiteral("gut.LED"));
    // An ordinary file that is used further down as if it were a folder, which makes the third
    // command, a save, fail for every user.
    QVERIFY(writeFile(inFolder(QStringLiteral("datei")), "kein Ordner"));

    m_answerer->chooseFile(good);
    click(Command::Save);
    m_answerer->chooseFile(good);
    click(Command::Load);
    m_answerer->chooseFile(inFolder(QStringLiteral("datei/neu.LED")));
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(Command::Save);
    // The file vanishes between the choice and the reading, so this load fails after its dialog
    // was accepted.
    m_answerer->chooseFile(good, [good] { QFile::remove(good); });
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(Command::Load);
    // Four file dialogs and two error messages. The count makes sure that two commands worked and
    // two failed before the descriptors are looked at.
    QCOMPARE(m_answerer->seen().size(), 6);

    // The links in /proc/self/fd show resolved paths. If the temporary folder itself lies behind a
    // link, its plain path would never match and the check would mean nothing.
    const QString folder = QDir(m_folder->path()).canonicalPath();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    // QDir::System is needed because the descriptors of sockets and pipes look like links that
    // lead nowhere, which the listing would otherwise leave out.
    const QFileInfoList open =
        descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    QVERIFY(!open.isEmpty()); // at least the standard streams
    // A deleted file that is still open keeps its old path in the link, with a note appended.
    // Comparing the beginning only therefore finds it too.
    for (const QFileInfo &descriptor : open)
        QVERIFY2(!descriptor.symLinkTarget().startsWith(folder), qPrintable(descriptor.symLinkTarget()));
#endif
}

void PatternFileCommandsTest::overwriteQuestionNamesWrittenFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("answer"); // 0: no question expected

    const int none = 0;
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    // Four names with three rows each. For the two names that already end in LED, typed and
    // written name are the same. The pairs hold plain C strings, as the %s in addRow() requires.
    for (const auto &[chosen, written] :
         {std::pair{"muster", "muster.LED"}, std::pair{"muster.LED", "muster.LED"},
          std::pair{"muster.led", "muster.led"}, std::pair{"muster.txt", "muster.txt.LED"}}) {
        QTest::addRow("%s, new", chosen) << chosen << "" << written << none;
        QTest::addRow("%s, %s exists, replaced", chosen, written) << chosen << written << written << yes;
        QTest::addRow("%s, %s exists, kept", chosen, written) << chosen << written << written << no;
    }
    // The typed name itself is never written, so it is not asked about.
    QTest::newRow("muster.txt exists, muster.txt.LED new")
        << "muster.txt" << "muster.txt" << "muster.txt.LED" << none;
}

void PatternFileCommandsTest::overwriteQuestionNamesWrittenFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, existing);
    QFETCH(QString, written);
    QFETCH(int, answer);

    const QByteArray stale("stale\r\n");
    if (!existing.isEmpty())
        QVERIFY(writeFile(inFolder(existing), stale));
    takeOverWithLedsOn({1, 10});
    m_form->label2()->setText(QStringLiteral("/zuletzt/gespeichert.LED"));
    const WindowState before(*m_form);

    m_answerer->chooseFile(inFolder(chosen));
    if (answer != 0)
        m_answerer->clickMessageBox(answer);
    click(Command::Save);

    const QList<SeenDialog> &seen = m_answerer->seen();
    // The file dialog alone, or the file dialog followed by one question.
    QCOMPARE(seen.size(), answer != 0 ? 2 : 1);
    if (answer != 0) {
        QCOMPARE(seen[1].className, QStringLiteral("QMessageBox"));
        QCOMPARE(seen[1].standardButtons, int(QMessageBox::Yes | QMessageBox::No));
        // The line break after the path makes sure the name ends there; without it "muster.LED"
        // would also be found in a longer name such as "muster.LED.LED".
        QVERIFY2(seen[1].text.contains(QDir::toNativeSeparators(inFolder(written)) + QLatin1Char('\n')),
                 qPrintable(seen[1].text));
    }

    // Where another file existed, it must still be there beside the written one. Both lists are
    // sorted by name, so their order does not depend on the file system.
    QStringList files{written};
    if (!existing.isEmpty() && existing != written)
        files << existing;
    files.sort();
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files, QDir::Name), files);
    if (answer == QMessageBox::No) {
        QCOMPARE(contentOf(inFolder(written)), stale);
        QCOMPARE(WindowState(*m_form), before);
    } else {
        QCOMPARE(contentOf(inFolder(written)), Leds1And10File);
        QCOMPARE(m_form->label2()->text(), QDir::toNativeSeparators(inFolder(written)));
    }
    if (existing != written && !existing.isEmpty())
        QCOMPARE(contentOf(inFolder(existing)), stale);
}

void PatternFileCommandsTest::saveOnFullDiskKeepsOldFile_data()
{
    QTest::addColumn<bool>("oldFileExists");
    QTest::newRow("over an existing file") << true;
    QTest::newRow("a new file") << false;
}

void PatternFileCommandsTest::saveOnFullDiskKeepsOldFile()
{
#ifndef Q_OS_LINUX
    QSKIP("the full disk is a tmpfs, on Linux only");
#else
    QFETCH(bool, oldFileExists);
    const QString diskFolder = inFolder(QStringLiteral("voll"));
    // The unmounting happens when this object leaves the function, also after a skip or a failed
    // check, and so before cleanup() removes the folder around it.
    const SmallDisk disk(diskFolder);
    if (!disk.isMounted())
        QSKIP("a tmpfs cannot be mounted here (needs the superuser)");

    const QString path = diskFolder + QStringLiteral("/alt.LED");
    const QByteArray oldContent = repeatedBytes(" 9\r\n", 24);
    // The old file has to be written while there is still room, that is before fill().
    if (oldFileExists)
        QVERIFY(writeFile(path, oldContent));
    QVERIFY(disk.fill());
    // Taken after filling, so the filler file belongs to the expected list. Hidden files are
    // included because a temporary file may have a name starting with a dot.
    const QStringList filesBefore = QDir(diskFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    takeOverWithLedsOn({1, 10});
    m_form->label2()->setText(QStringLiteral("/zuletzt/gespeichert.LED"));
    const WindowState before(*m_form);

    m_answerer->chooseFile(path);
    if (oldFileExists)
        m_answerer->clickMessageBox(QMessageBox::Yes);
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(Command::Save);

    const SeenDialog message = m_answerer->seen().constLast();
    QCOMPARE(message.className, QStringLiteral("QMessageBox"));
    QCOMPARE(message.title, QStringLiteral("Muster speichern"));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(path)), qPrintable(message.text));
    QVERIFY2(message.text.contains(QStringLiteral("ist der Datenträger voll?")), qPrintable(message.text));
    // The message may promise this because the old file is not touched until the new content is
    // complete; the checks below hold it to that.
    QVERIFY2(message.text.contains(QStringLiteral("ist unverändert")), qPrintable(message.text));
    QCOMPARE(WindowState(*m_form), before);
    // No empty or partial file, no temporary file left behind.
    QCOMPARE(QDir(diskFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name), filesBefore);
    if (oldFileExists)
        QCOMPARE(contentOf(path), oldContent);
    else
        QVERIFY(!QFileInfo::exists(path));
#endif
}

void PatternFileCommandsTest::saveRefusesSpecialFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QString>("reason");

    QTest::newRow("named pipe") << "pipe" << false << "sondern eine benannte Pipe.";
    QTest::newRow("socket") << "socket" << false << "sondern ein Socket.";
    QTest::newRow("device node") << "device" << false << "sondern ein Gerät.";
    QTest::newRow("link to a named pipe") << "pipe" << true << "sondern eine benannte Pipe.";
    QTest::newRow("link to a device node") << "device" << true << "sondern ein Gerät.";
}

void PatternFileCommandsTest::saveRefusesSpecialFiles()
{
#ifndef Q_OS_UNIX
    QSKIP("pipes, sockets and device nodes as made here exist on Unix only");
#else
    QFETCH(QString, kind);
    QFETCH(bool, throughLink);
    QFETCH(QString, reason);

    const QString special = inFolder(QStringLiteral("spezial.LED"));
    if (!makeSpecialFile(kind, special))
        QSKIP(qPrintable(QStringLiteral("cannot make a %1 here: %2").arg(kind, qt_error_string(errno))));
    // Remembered so that the check at the end can tell whether the pipe, socket or device was
    // replaced by an ordinary file.
    const mode_t type = typeOf(special);
    const QString chosen = throughLink ? inFolder(QStringLiteral("verweis.LED")) : special;
    if (throughLink)
        QVERIFY(QFile::link(special, chosen));
    // QDir::System makes the listing include pipes, sockets and device nodes, which QDir::Files
    // would leave out.
    const QStringList filesBefore = QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);

    takeOverWithLedsOn({1, 10});
    m_form->label2()->setText(QStringLiteral("/zuletzt/gespeichert.LED"));
    const WindowState before(*m_form);

    // Nothing is asked: the target is not a file that could be replaced.
    m_answerer->chooseFile(chosen);
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(Command::Save);

    const SeenDialog message = m_answerer->seen().constLast();
    // Only the file dialog and the error message: a question about replacing in between would make
    // three.
    QCOMPARE(m_answerer->seen().size(), 2);
    QCOMPARE(message.title, QStringLiteral("Muster speichern"));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(chosen)), qPrintable(message.text));
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    QCOMPARE(WindowState(*m_form), before);
    // The special file must keep its type, and a link must stay a link. A save that renamed a new
    // file over the chosen name would break one or the other.
    QCOMPARE(typeOf(special), type);
    QCOMPARE(QFileInfo(chosen).isSymLink(), throughLink);
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             filesBefore);
#endif
}

void PatternFileCommandsTest::saveThroughLinkKeepsLink()
{
    const QString target = inFolder(QStringLiteral("ziel.LED"));
    const QString link = inFolder(QStringLiteral("verweis.LED"));
    QVERIFY(writeFile(target, "stale\r\n"));
    if (!QFile::link(target, link))
        QSKIP("no symbolic links here");
    takeOverWithLedsOn({1, 10});

    m_answerer->chooseFile(inFolder(QStringLiteral("verweis")));
    // The typed name gets .LED added and then meets the link, whose target exists, so the question
    // about replacing comes up here as well.
    m_answerer->clickMessageBox(QMessageBox::Yes);
    click(Command::Save);

    QVERIFY(QFileInfo(link).isSymLink());
    // The new content has to arrive in the target while the link still points to it. Replacing the
    // link itself would leave "stale" in the target.
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(contentOf(target), Leds1And10File);
    // Both names and no third one; a link to a file counts as a file in this listing.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("verweis.LED"), QStringLiteral("ziel.LED")}));
}

// A file that may be written, in a folder that allows no new file: the save
// writes into the file itself.
void PatternFileCommandsTest::saveInLockedFolderWritesInPlace()
{
#ifndef Q_OS_UNIX
    QSKIP("folder permissions as used here exist on Unix only");
#else
    const QString locked = inFolder(QStringLiteral("fest"));
    const QString path = locked + QStringLiteral("/alt.LED");
    QVERIFY(QDir().mkpath(locked));
    // 30 lines of 4 bytes are 120, longer than the 96 bytes to be saved. Writing in place has to
    // cut the file, or the last 24 old bytes would remain and the comparison would fail.
    QVERIFY(writeFile(path, repeatedBytes(" 9\r\n", 30)));
    const ino_t inode = inodeOf(path);
    // The save may run as "nobody", who is neither owner nor group of this file, so the permission
    // to write has to be given to others.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | QFileDevice::WriteOther));
    // Others may list and enter the folder but not write to it. That rules out a temporary file
    // beside the old one, the usual way to replace a file.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther));
    letOthersIn();
    takeOverWithLedsOn({1, 10});

    {
        // The block limits the switch to the click. The process is the superuser again before the
        // folder's permissions are restored and its content is removed.
        const AsOrdinaryUser user;
        if (!user.holds())
            QSKIP("permissions do not hold for this user");
        m_answerer->chooseFile(path);
        m_answerer->clickMessageBox(QMessageBox::Yes);
        click(Command::Save);
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QCOMPARE(m_answerer->seen().size(), 2);
    QCOMPARE(contentOf(path), Leds1And10File);
    // The same inode number proves that the old file was written to and not swapped for a new one.
    QCOMPARE(inodeOf(path), inode);
    QCOMPARE(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("alt.LED")});
    QCOMPARE(m_form->label2()->text(), QDir::toNativeSeparators(path));
#endif
}

// Only when the file is written in place can a failure leave it changed;
// the message says so.
void PatternFileCommandsTest::failedSaveInPlaceSaysFileMayBeIncomplete()
{
#ifndef Q_OS_LINUX
    QSKIP("the full disk is a tmpfs, on Linux only");
#else
    const QString diskFolder = inFolder(QStringLiteral("voll"));
    const SmallDisk disk(diskFolder);
    if (!disk.isMounted())
        QSKIP("a tmpfs cannot be mounted here (needs the superuser)");
    // Only the way to the disk is opened here; the root of the disk gets its own permissions
    // further down.
    letOthersIn();
    const QString path = diskFolder + QStringLiteral("/alt.LED");
    QVERIFY(writeFile(path, repeatedBytes(" 9\r\n", 24)));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | QFileDevice::WriteOther));
    // A full disk alone would not be enough: cutting the old file can free its space again. So the
    // entry below has 100,000 characters, more than the 65,536 bytes of the whole disk, and cannot
    // fit in any case.
    QVERIFY(disk.fill());
    // Taking away the permission to write here is what forces the save to write in place. It
    // applies to the root of the mounted disk, not to the folder underneath.
    QVERIFY(QFile::setPermissions(diskFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther));

    // An entry larger than the whole disk.
    m_form->byteList()->setStringList({QString(100'000, QLatin1Char('7'))});
    m_form->label2()->setText(QStringLiteral("/zuletzt/gespeichert.LED"));
    const WindowState before(*m_form);
    {
        const AsOrdinaryUser user;
        if (!user.holds())
            QSKIP("permissions do not hold for this user");
        m_answerer->chooseFile(path);
        m_answerer->clickMessageBox(QMessageBox::Yes);
        m_answerer->clickMessageBox(QMessageBox::Ok);
        click(Command::Save);
    }

    const SeenDialog message = m_answerer->seen().constLast();
    QCOMPARE(message.title, QStringLiteral("Muster speichern"));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(path)), qPrintable(message.text));
    QVERIFY2(message.text.contains(QStringLiteral("womöglich unvollständig")), qPrintable(message.text));
    // The two wordings exclude each other: a file that was opened for writing in place may no
    // longer be called unchanged.
    QVERIFY2(!message.text.contains(QStringLiteral("ist unverändert")), qPrintable(message.text));
    // The window keeps its state even when the file does not: Label2 must not name the file whose
    // save failed.
    QCOMPARE(WindowState(*m_form), before);
#endif
}

// Either kind or path is filled in: a kind is made in the test folder, a path names a device that
// the system provides. Making a device node would need the superuser, and using an existing one
// does not.
void PatternFileCommandsTest::loadRefusesSpecialFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path"); // a file of the system, or made here
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QString>("reason");

    // A pipe without a writer would block open() for good; the two devices
    // never end.
    QTest::newRow("named pipe") << "pipe" << "" << false << "sondern eine benannte Pipe.";
    QTest::newRow("link to a named pipe") << "pipe" << "" << true << "sondern eine benannte Pipe.";
    QTest::newRow("socket") << "socket" << "" << false << "sondern ein Socket.";
    QTest::newRow("/dev/zero") << "" << "/dev/zero" << false << "sondern ein Gerät.";
    QTest::newRow("/dev/urandom") << "" << "/dev/urandom" << false << "sondern ein Gerät.";
    QTest::newRow("link to /dev/zero") << "" << "/dev/zero" << true << "sondern ein Gerät.";
}

void PatternFileCommandsTest::loadRefusesSpecialFiles()
{
#ifndef Q_OS_UNIX
    QSKIP("pipes, sockets and device nodes as used here exist on Unix only");
#else
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(bool, throughLink);
    QFETCH(QString, reason);

    QString special = path;
    if (!kind.isEmpty()) {
        special = inFolder(QStringLiteral("spezial.LED"));
        // A failure counts here, unlike in the test for saving, because an ordinary user may make
        // pipes and sockets.
        QVERIFY(makeSpecialFile(kind, special));
    } else if (!QFileInfo::exists(special)) {
        QSKIP("the device is missing here");
    }
    const QString chosen = throughLink ? inFolder(QStringLiteral("verweis.LED")) : special;
    if (throughLink)
        QVERIFY(QFile::link(special, chosen));

    takeOverWithLedsOn({2, 33, 119});
    m_form->label2()->setText(QStringLiteral("/zuletzt/geladen.LED"));
    const WindowState before(*m_form);

    m_answerer->chooseFile(chosen);
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(Command::Load);

    const SeenDialog message = m_answerer->seen().constLast();
    QCOMPARE(message.title, QStringLiteral("Muster laden"));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(chosen)), qPrintable(message.text));
    // The reason must name the kind of thing found. Through a link it is the kind of the target,
    // while the path in the message is still the chosen one.
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    QCOMPARE(WindowState(*m_form), before);
#endif
}

void PatternFileCommandsTest::loadRefusesTooLargeFile_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("sizeText");

    // The first factor is a qint64, so the product is worked out in 64 bits: 2,147,483,648 is one
    // more than a 32-bit int can hold. The expected text has German separators, dots between
    // thousands and a comma before the decimal.
    QTest::newRow("2 GiB") << qint64(2) * 1024 * 1024 * 1024 << "2.147.483.648 Bytes (2,0 GiB)";
    // 8,388,609 bytes is the smallest size to be refused. Rounded to one decimal it still reads
    // 8,0 MiB, so only the exact number of bytes shows the difference.
    QTest::newRow("one byte over 8 MiB") << qint64(8 * 1024 * 1024 + 1) << "8.388.609 Bytes (8,0 MiB)";
}

void PatternFileCommandsTest::loadRefusesTooLargeFile()
{
    QFETCH(qint64, size);
    QFETCH(QString, sizeText);

    // Sparse: the file takes no room on the disk.
    const QString path = inFolder(QStringLiteral("riesig.LED"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file starts like a proper pattern file, so its size is what must lead to the refusal.
    QVERIFY(file.write(" 255\r\n") == 6);
    // Extending the file writes no data; the added range reads as null bytes.
    QVERIFY(file.resize(size));
    // Closing writes the buffered first line out and ends the test's own use of the file before
    // the command opens it.
    file.close();

    takeOverWithLedsOn({2, 33, 119});
    m_form->label2()->setText(QStringLiteral("/zuletzt/geladen.LED"));
    const WindowState before(*m_form);

    m_answerer->chooseFile(path);
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(Command::Load);

    const SeenDialog message = m_answerer->seen().constLast();
    QCOMPARE(message.title, QStringLiteral("Muster laden"));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(path)), qPrintable(message.text));
    QVERIFY2(message.text.contains(QStringLiteral("Sie ist ") + sizeText), qPrintable(message.text));
    QVERIFY2(message.text.contains(QStringLiteral("nie größer als 8.388.608 Bytes")), qPrintable(message.text));
    QCOMPARE(WindowState(*m_form), before);
}

// The largest file that is read: one line of 8 MiB. The entry stays whole
// for the number rule and the save; the list shows its beginning only.
void PatternFileCommandsTest::longEntryKeptWholeButShownShort()
{
    // The 10 bytes left free make room for the 8 bytes of the two further lines, so the file ends
    // 2 bytes below the limit of 8,388,608.
    QByteArray longLine(8 * 1024 * 1024 - 10, '7');
    longLine.replace(0, 4, " 259"); // column 1 low byte 3, the rest is text
    // The x ends the number after 259. Without it the following sevens would belong to the number
    // as well.
    longLine[4] = 'x';
    const QByteArray file = longLine + "\r\n 1\r\n 2";
    QCOMPARE(file.size(), 8 * 1024 * 1024 - 2);
    const QString path = inFolder(QStringLiteral("lang.LED"));
    QVERIFY(writeFile(path, file));

    m_answerer->chooseFile(path);
    click(Command::Load);

    const QStringList entries = m_form->byteList()->stringList();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0].size(), longLine.size());
    // Compared with QVERIFY, which does not turn the two texts of eight million characters into
    // output when they differ.
    QVERIFY(entries[0] == QLatin1String(longLine));
    // entryValue() counts the entries from 1, while the list counts from 0.
    QCOMPARE(entryValue(entries, 1), std::int16_t(259));
    // Of 259 the low byte holds 3 (LEDs 1 and 2); entry 2, " 1", is LED 9,
    // entry 3, " 2", LED 12.
    QCOMPARE(readGrid(*m_form), patternOf({1, 2, 9, 12}));

    auto *delegate = qobject_cast<QStyledItemDelegate *>(m_form->list1()->itemDelegate());
    // The cast gives null for a delegate of another type, so this has to be checked before
    // displayText() is called.
    QVERIFY(delegate);
    const QModelIndex first = m_form->byteList()->index(0);
    const QString shown = delegate->displayText(first.data(), QLocale());
    // One character more than the limit, for the ellipsis U+2026 that marks the cut; everything
    // before it must be the true beginning of the entry.
    QCOMPARE(shown.size(), BoundedEntryDelegate::ShownCharacters + 1);
    QVERIFY(entries[0].startsWith(shown.chopped(1)));
    QCOMPARE(shown.back(), QChar(0x2026));
    QCOMPARE(delegate->displayText(m_form->byteList()->index(1).data(), QLocale()), QStringLiteral(" 1"));
    // Paints the list at once with the long entry in it, so that the drawing itself is exercised
    // and not only the text of the delegate.
    m_form->list1()->viewport()->repaint();

    m_answerer->chooseFile(inFolder(QStringLiteral("kopie.LED")));
    click(Command::Save);
    // The save ends the last line, which had no line end, and fills up to 24 lines: 3 entries and
    // 21 empty ones. The long line comes out whole although the list shows it cut.
    QCOMPARE(contentOf(inFolder(QStringLiteral("kopie.LED"))), file + "\r\n" + repeatedBytes("\r\n", 21));
}

// Makes a main() that creates the application object and runs the class. The moc file after it is
// needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PatternFileCommandsTest)
#include "tst_pattern_file_commands.moc"
