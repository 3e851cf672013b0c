// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Dropping on the window: one local regular file is taken, from anywhere on
// the window, and handed on; every other drag is refused.

#include "test_files.h"
#include "window/form1.h"
#include "window/pattern_file_drop.h"
#include "window_on_documents.h"

#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>
#include <vector>

namespace {

// What a drag carries, built by a test row from the scratch folder.
enum class Carried {
    RegularFile,
    LinkToFile,
    TwoFiles,
    Folder,
    Device,
    MissingFile,
    RemoteFile,
    Text,
    FileAsText
};

// Only names paths and makes no file: init() has put muster.LED, other.LED and link.LED into the
// folder. The caller owns the result and must keep it alive while the drag events point at it.
std::unique_ptr<QMimeData> mimeDataOf(Carried carried, const QString &folder)
{
    auto mime = std::make_unique<QMimeData>();
    const QString file = folder + QStringLiteral("/muster.LED");
    switch (carried) {
    case Carried::RegularFile:
        mime->setUrls({QUrl::fromLocalFile(file)});
        // File managers offer the path as text as well.
        mime->setText(file);
        break;
    case Carried::LinkToFile:
        mime->setUrls({QUrl::fromLocalFile(folder + QStringLiteral("/link.LED"))});
        break;
    case Carried::TwoFiles:
        mime->setUrls({QUrl::fromLocalFile(file),
                       QUrl::fromLocalFile(folder + QStringLiteral("/other.LED"))});
        break;
    case Carried::Folder:
        mime->setUrls({QUrl::fromLocalFile(folder)});
        break;
    case Carried::Device:
        mime->setUrls({QUrl::fromLocalFile(QStringLiteral("/dev/null"))});
        break;
    case Carried::MissingFile:
        // init() makes no gone.LED, so the address is well formed and local but leads nowhere.
        mime->setUrls({QUrl::fromLocalFile(folder + QStringLiteral("/gone.LED"))});
        break;
    case Carried::RemoteFile:
        mime->setUrls({QUrl(QStringLiteral("https://example.org/muster.LED"))});
        break;
    case Carried::Text:
        // The same bytes init() writes into muster.LED: even a pattern's own contents are refused
        // when no file address comes with them.
        mime->setText(QStringLiteral(" 1\r\n 2\r\n"));
        break;
    case Carried::FileAsText:
        // Unlike RegularFile, this sets no address list, so the path as text has to stand by
        // itself.
        mime->setText(file);
        break;
    }
    return mime;
}

// Enters, moves and drops as a drag over `target` does; true for each step
// that was accepted.
struct DragSteps
{
    bool entered = false;
    bool moved = false;
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Sends the events straight to `target`, one after the other. Entering comes first, as Qt lets a
// widget take part in a drag only once it has accepted that. Moving and dropping are sent even
// after a refusal, so that each step gives an answer of its own.
DragSteps dragOnto(QWidget *target, const QMimeData *mime,
                   Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
{
    // Event positions count from the target's own top left corner, so this is its middle wherever
    // it lies in the window.
    const QPoint middle = target->rect().center();
    DragSteps steps;
    QDragEnterEvent enter(middle, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    steps.entered = enter.isAccepted();
    QDragMoveEvent move(middle, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    steps.moved = move.isAccepted();
    QDropEvent drop(QPointF(middle), actions, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    steps.dropped = drop.isAccepted();
    steps.action = drop.dropAction();
    return steps;
}

} // namespace

// Lets the enum travel in a test data column and come back through QFETCH. The macro has to stand
// outside the namespace.
Q_DECLARE_METATYPE(Carried)

class PatternFileDropTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<WindowOnDocuments> m_window;
    // Points into m_window and owns nothing; valid from init() to cleanup().
    Form1 *m_form = nullptr;

    QString path(const char *name) const { return m_folder->filePath(QLatin1String(name)); }

private slots:
    void init();
    void cleanup();

    void onlyOneLocalRegularFileIsTaken_data();
    void onlyOneLocalRegularFileIsTaken();
    void takenAnywhereOnTheWindow_data();
    void takenAnywhereOnTheWindow();
    void textDroppedOnATextBoxStaysItsOwn();
    void aDragThatCannotCopyIsRefused();
    void addressListIsReadAsItsBytes_data();
    void addressListIsReadAsItsBytes();
};

// Qt Test runs this before each data row, so no row sees the files, texts or signals of another. A
// QVERIFY failing here keeps the test function from running on a half-made setup.
void PatternFileDropTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(writeFile(path("muster.LED"), " 1\r\n 2\r\n"));
    QVERIFY(writeFile(path("other.LED"), " 3\r\n"));
    // The existing file comes first, the name of the new link second.
    QVERIFY(QFile::link(path("muster.LED"), path("link.LED")));
    m_window = std::make_unique<WindowOnDocuments>();
    m_form = &m_window->form;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void PatternFileDropTest::cleanup()
{
    // The form lives inside m_window, so the pointer is dropped before the window goes; the folder
    // goes last, after the window that was given its files.
    m_form = nullptr;
    m_window.reset();
    m_folder.reset();
}

void PatternFileDropTest::onlyOneLocalRegularFileIsTaken_data()
{
    QTest::addColumn<Carried>("carried");
    QTest::addColumn<QString>("taken"); // file name in the folder, empty when refused

    QTest::newRow("a .LED file") << Carried::RegularFile << "muster.LED";
    // The link's own name is expected, not muster.LED: the path is handed on as dropped, without
    // following the link.
    QTest::newRow("a link to a file") << Carried::LinkToFile << "link.LED";
    // Either file would be taken alone; their number is what refuses them.
    QTest::newRow("two files") << Carried::TwoFiles << QString();
    QTest::newRow("a folder") << Carried::Folder << QString();
    QTest::newRow("a device") << Carried::Device << QString();
    QTest::newRow("a file that is not there") << Carried::MissingFile << QString();
    QTest::newRow("a remote file") << Carried::RemoteFile << QString();
    QTest::newRow("text") << Carried::Text << QString();
    QTest::newRow("a path as text") << Carried::FileAsText << QString();
}

void PatternFileDropTest::onlyOneLocalRegularFileIsTaken()
{
    QFETCH(Carried, carried);
    QFETCH(QString, taken);

    const auto mime = mimeDataOf(carried, m_folder->path());
    // An empty name must not go through filePath(), which would give the folder's path instead of
    // nothing. With "muster.LED" the result is the full path, with "" it stays empty, and
    // patternFileOf() has to be empty as well.
    const QString expected = taken.isEmpty() ? QString() : m_folder->filePath(taken);
    QCOMPARE(patternFileOf(mime.get()), QFile::encodeName(expected));

    // Over the grid's LEDs the drag reaches the window itself.
    QSignalSpy spy(m_form, &Form1::patternFileDropped);
    const DragSteps steps = dragOnto(m_form, mime.get());
    QCOMPARE(steps.entered, !taken.isEmpty());
    QCOMPARE(steps.moved, !taken.isEmpty());
    QCOMPARE(steps.dropped, !taken.isEmpty());
    if (taken.isEmpty()) {
        // The signal comes from the event loop, so a count taken right after the drop would be 0
        // even for a file wrongly accepted. The wait gives a late signal time to arrive.
        QTest::qWait(50);
        QCOMPARE(spy.count(), 0);
        return;
    }
    // The drag offered both copying and moving; copying leaves the source its file.
    QCOMPARE(steps.action, Qt::CopyAction);
    // Handed on from the event loop, after the drop has ended.
    QCOMPARE(spy.count(), 0);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QFile::encodeName(expected));
}

void PatternFileDropTest::takenAnywhereOnTheWindow_data()
{
    QTest::addColumn<QString>("control");

    QTest::newRow("an LED") << "Check57";
    QTest::newRow("Check121") << "Check121";
    QTest::newRow("the port box") << "Text1";
    QTest::newRow("the folder box") << "Text2";
    QTest::newRow("the byte list") << "List1";
    QTest::newRow("the program lines") << "Text3";
}

void PatternFileDropTest::takenAnywhereOnTheWindow()
{
    QFETCH(QString, control);

    m_form->programLinesToggle()->click(); // shows Text3
    // The row's text is the control's object name.
    auto *widget = m_form->findChild<QWidget *>(control);
    QVERIFY(widget != nullptr);
    // Text boxes take drops in their viewport, if they have one.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        widget = area->viewport();
    // The separators keep the boxes apart: "12" beside an empty box gives "12|", while "1" and "2"
    // give "1|2", so text moving between boxes shows too.
    const QString textBefore = m_form->portBox()->text() + u'|' + m_form->folderBox()->text() + u'|'
                               + m_form->programLines();

    // This drag carries the path as text too, which a text box could insert by itself.
    const auto mime = mimeDataOf(Carried::RegularFile, m_folder->path());
    QSignalSpy spy(m_form, &Form1::patternFileDropped);
    // Real drags go to the innermost control that takes drops, else to the
    // window; a control that takes none is never asked.
    QWidget *target = widget->acceptDrops() ? widget : m_form;
    const DragSteps steps = dragOnto(target, mime.get());
    QVERIFY(steps.entered);
    QVERIFY(steps.dropped);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QFile::encodeName(path("muster.LED")));
    // The file's name was not typed into a text box.
    QCOMPARE(m_form->portBox()->text() + u'|' + m_form->folderBox()->text() + u'|'
                 + m_form->programLines(),
             textBefore);
}

void PatternFileDropTest::textDroppedOnATextBoxStaysItsOwn()
{
    // The port box still takes typed-in text by drag, as text boxes do.
    const auto mime = mimeDataOf(Carried::Text, m_folder->path());
    QSignalSpy spy(m_form, &Form1::patternFileDropped);
    const DragSteps steps = dragOnto(m_form->portBox(), mime.get());
    QVERIFY(steps.entered);
    QTest::qWait(50);
    QCOMPARE(spy.count(), 0);
}

void PatternFileDropTest::aDragThatCannotCopyIsRefused()
{
    // The file is only read; a source that allows nothing but moving it
    // would have it deleted after the drop.
    const auto mime = mimeDataOf(Carried::RegularFile, m_folder->path());
    QSignalSpy spy(m_form, &Form1::patternFileDropped);
    // Replaces the default of copy or move by move alone.
    const DragSteps steps = dragOnto(m_form, mime.get(), Qt::MoveAction);
    QVERIFY(!steps.entered);
    QVERIFY(!steps.dropped);
    QTest::qWait(50);
    QCOMPARE(spy.count(), 0);
    QVERIFY(QFile::exists(path("muster.LED")));
}

void PatternFileDropTest::addressListIsReadAsItsBytes_data()
{
    // The raw text/uri-list a file manager sends, after "file://" and the
    // test's folder; the name taken, as bytes, empty when refused.
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("taken");

    // The byte 0xFF occurs in no valid UTF-8, so the name survives only if it is kept as bytes all
    // the way.
    QTest::newRow("a name that is no UTF-8")
        << QByteArray("/bad%FF.LED\r\n") << QByteArray("bad\xff.LED");
    QTest::newRow("Latin-1 umlaut, no line end")
        << QByteArray("/gr%FCn.LED") << QByteArray("gr\xfcn.LED");
    QTest::newRow("UTF-8 umlaut and a blank")
        << QByteArray("/Lauflicht%20gr%C3%BCn.LED\r\n") << QByteArray("Lauflicht gr\xc3\xbcn.LED");
    // In a text/uri-list, a line starting with "#" is a comment and must not count as a second
    // address.
    QTest::newRow("a comment line besides the file")
        << QByteArray("/bad%FF.LED\r\n# von einem Dateimanager\r\n") << QByteArray("bad\xff.LED");
    // "%25" stands for "%", so one decoding gives the name "bad%FF.LED", which is not in the
    // folder. Decoding twice would arrive at the file with the byte 0xFF and wrongly take it.
    QTest::newRow("the same name undecoded is another file")
        << QByteArray("/bad%25FF.LED\r\n") << QByteArray();
}

void PatternFileDropTest::addressListIsReadAsItsBytes()
{
#ifndef Q_OS_UNIX
    QSKIP("names as bytes are made with open(2)");
#else
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, taken);

    const QByteArray folder = QFile::encodeName(m_folder->path());
    // Every row finds all three files, so a name decoded wrongly can meet a real neighbour. The
    // vector holds them until the test function ends, before cleanup() removes the folder.
    std::vector<std::unique_ptr<FileNamedByBytes>> files;
    for (const QByteArray &name : {QByteArray("bad\xff.LED"), QByteArray("gr\xfcn.LED"),
                                   QByteArray("Lauflicht gr\xc3\xbcn.LED")}) {
        files.push_back(std::make_unique<FileNamedByBytes>(folder + '/' + name, " 1\r\n 2\r\n"));
        QVERIFY(files.back()->isMade());
    }
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"), "file://" + folder.toPercentEncoding("/") + list);
    const QByteArray expected = taken.isEmpty() ? QByteArray() : folder + '/' + taken;
    QCOMPARE(patternFileOf(&mime), expected);

    QSignalSpy spy(m_form, &Form1::patternFileDropped);
    const DragSteps steps = dragOnto(m_form, &mime);
    QCOMPARE(steps.dropped, !taken.isEmpty());
    if (taken.isEmpty())
        return;
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), expected);
#endif
}

QTEST_MAIN(PatternFileDropTest)
#include "tst_pattern_file_drop.moc"
