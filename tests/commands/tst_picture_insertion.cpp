// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Pictures into the window "Ablauf", on the window built as the program
// builds it: "Bild …" and Ctrl+B through the window's file dialog to the
// dialog "Bild übernehmen", "Einfügen" after the last selected frame as one
// undo step, the settings kept for the next picture, what is refused and
// why, and a file dropped on either window taken in one order: sequence,
// picture, pattern.

#include "commands/key_overview.h"
#include "commands/picture_insertion.h"
#include "commands/sequence_editor.h"
#include "editor/sequence_document.h"
#include "files/pattern_file.h"
#include "form1_fixture.h"
#include "window/frame_strip.h"
#include "window/picture_dialog.h"
#include "window/sequence_model.h"
#include "window/sequence_window.h"

#include "gif_writer.h"
#include "test_files.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QImageWriter>
#include <QMessageBox>
#include <QMimeData>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUrl>

using namespace Form1Fixture;
using Action = SequenceWindow::Action;

namespace {

// A 12 x 10 picture, black but for the LEDs named (1 to 120), white.
QImage pictureOf(std::initializer_list<int> leds)
{
    QImage picture(12, 10, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    for (int led : leds)
        picture.setPixel((led - 1) / 10, (led - 1) % 10, qRgb(255, 255, 255));
    return picture;
}

QByteArray pngOf(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(picture);
    return bytes;
}

// Three frames lighting LED 1, 2 and 3, shown 300, 500 and 200 ms.
QByteArray threeFrameGif()
{
    const auto frame = [](int led, int centiseconds) {
        return GifWriter::Frame{pictureOf({led}), centiseconds, GifWriter::Disposal::Unspecified,
                                QPoint()};
    };
    return GifWriter::write({12, 10}, {frame(1, 30), frame(2, 50), frame(3, 20)});
}

Sequence sequenceOf(int count)
{
    Sequence sequence;
    for (int i = 0; i < count; ++i) {
        SequenceFrame frame;
        frame.timeMs = 1000 + i % 1000;
        sequence.frames << frame;
    }
    return sequence;
}

QList<int> timesOf(const QList<SequenceFrame> &frames)
{
    QList<int> times;
    for (const SequenceFrame &frame : frames)
        times << frame.timeMs;
    return times;
}

QList<int> litIn(const SequenceFrame &frame)
{
    QList<int> lit;
    const Pattern pattern = patternOf(frame);
    for (int led = 1; led <= Leds::Count; ++led) {
        if (pattern[std::size_t(led - 1)])
            lit << led;
    }
    return lit;
}

// A local file dropped on `target` as a file manager drops it.
void dropFile(QWidget *target, const QString &path)
{
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
}

} // namespace

class PictureInsertionTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bildInsertsAfterTheLastSelectedFrame_data();
    void bildInsertsAfterTheLastSelectedFrame();
    void settingsStayForTheNextPicture();
    void refusedFilesSayWhyAndChangeNothing_data();
    void refusedFilesSayWhyAndChangeNothing();
    void dropsFollowOneOrder_data();
    void dropsFollowOneOrder();
    void aPictureAmongSeveralDroppedFilesAddsNothing();

private:
    SequenceEditor &editor() { return *m_form->findChild<SequenceEditor *>(); }
    SequenceWindow &openedWindow();
    QString write(const QString &name, const QByteArray &bytes);
    // The dialog "Bild übernehmen" once the answerer has seen it open.
    PictureDialog *shownDialog(SequenceWindow &window);

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<ModalAnswerer> m_answerer;
    std::unique_ptr<Form1> m_form;
};

void PictureInsertionTest::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("HOME", QFile::encodeName(m_home->path()));
    m_answerer = std::make_unique<ModalAnswerer>();
    m_form = shownForm1();
}

void PictureInsertionTest::cleanup()
{
    if (SequenceWindow *window = editor().existingWindow())
        window->document()->markSaved();
    m_form.reset();
    m_answerer.reset();
    m_home.reset();
}

SequenceWindow &PictureInsertionTest::openedWindow()
{
    editor().showWindow();
    SequenceWindow &window = *editor().existingWindow();
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning("Ablauf was not exposed");
    return window;
}

QString PictureInsertionTest::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_home->filePath(name);
    if (!writeFile(path, bytes))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

PictureDialog *PictureInsertionTest::shownDialog(SequenceWindow &window)
{
    if (!QTest::qWaitFor([this] { return m_answerer->pendingAnswers() == 0; }, 10000))
        return nullptr;
    auto *dialog = window.findChild<PictureDialog *>();
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// "Bild …" or Ctrl+B: the window's file dialog offers the pictures and
// every file; "Einfügen" puts the frames after the last selected one (at
// the end when none is), with their own times, as one step "Bild
// einfügen" that undo takes back with the selection.
void PictureInsertionTest::bildInsertsAfterTheLastSelectedFrame_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<int>>("times");
    QTest::newRow("after the last selected, by key")
        << true << QList<int>{0, 1} << QList<int>{1000, 1001, 300, 500, 200, 1002};
    QTest::newRow("after the last frame, selected, by button")
        << false << QList<int>{2} << QList<int>{1000, 1001, 1002, 300, 500, 200};
    QTest::newRow("at the end, none selected, by key")
        << true << QList<int>{} << QList<int>{1000, 1001, 1002, 300, 500, 200};
}

void PictureInsertionTest::bildInsertsAfterTheLastSelectedFrame()
{
    QFETCH(bool, byKey);
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, times);
    SequenceWindow &window = openedWindow();
    window.document()->open({}, sequenceOf(3));
    window.selectRows(selected);
    const QString path = write(QStringLiteral("drei.gif"), threeFrameGif());
    m_answerer->chooseFile(path);
    m_answerer->leaveOpen(QStringLiteral("pictureDialog"));
    if (byKey) {
        window.strip()->setFocus();
        QTest::keyClick(window.strip(), Qt::Key_B, Qt::ControlModifier);
    } else {
        QCOMPARE(window.button(Action::InsertPicture)->text(), QStringLiteral("Bild …"));
        click(window.button(Action::InsertPicture));
    }
    PictureDialog *dialog = shownDialog(window);
    QVERIFY(dialog);
    // The window's own file dialog, for opening, with the pictures and
    // every file on offer.
    const SeenDialog &fileDialog = m_answerer->seen().first();
    QVERIFY(!fileDialog.forSaving);
    QCOMPARE(fileDialog.nameFilters.size(), 2);
    for (const char *ending : {"*.png", "*.gif", "*.jpg", "*.bmp", "*.svg"}) {
        QVERIFY2(fileDialog.nameFilters.first().contains(QLatin1String(ending)),
                 qPrintable(fileDialog.nameFilters.first()));
    }
    QVERIFY(fileDialog.nameFilters.first().startsWith(QStringLiteral("Bilder (")));
    QCOMPARE(fileDialog.nameFilters.last(), QStringLiteral("Alle Dateien (*)"));
    QCOMPARE(QDir(fileDialog.directory), QDir(m_home->path()));

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Bild übernehmen"));
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->parentWidget(), &window);
    QCOMPARE(dialog->frames().size(), 3);
    click(dialog->insertButton());
    QTRY_VERIFY(!window.findChild<PictureDialog *>());

    const QList<SequenceFrame> frames = window.document()->sequence().frames;
    QCOMPARE(timesOf(frames), times);
    const int at = int(times.indexOf(300));
    QCOMPARE(litIn(frames.at(at)), QList<int>{1});
    QCOMPARE(litIn(frames.at(at + 1)), QList<int>{2});
    QCOMPARE(litIn(frames.at(at + 2)), QList<int>{3});
    QCOMPARE(window.selectedRows(), (QList<int>{at, at + 1, at + 2}));
    SequenceDocument *history = window.document();
    QCOMPARE(history->stepCount(), 2); // the opening, the picture
    QCOMPARE(history->undoName(), QStringLiteral("Bild einfügen"));
    history->undo();
    QCOMPARE(window.document()->sequence(), sequenceOf(3));
    QCOMPARE(window.selectedRows(), selected);
    history->redo();
    QCOMPARE(window.document()->sequence().frames, frames);
    QCOMPARE(m_answerer->unexpected(), QStringList());
    // The key overview names the key.
    QVERIFY(keyOverviewText(*m_form).contains(QStringLiteral("Strg+B Bild")));
}

// The settings with which frames were inserted come back in the next
// dialog of the run, and in the next file dialog the picture's folder;
// what was changed before "Abbrechen" does not stay, and nothing changes.
void PictureInsertionTest::settingsStayForTheNextPicture()
{
    SequenceWindow &window = openedWindow();
    const QString first = write(QStringLiteral("eins.png"), pngOf(pictureOf({1, 2})));
    QVERIFY(QDir(m_home->path()).mkdir(QStringLiteral("bilder")));
    const QString second = write(QStringLiteral("bilder/zwei.png"), pngOf(pictureOf({5})));
    const auto openPicture = [&](const QString &path) -> PictureDialog * {
        m_answerer->chooseFile(path);
        m_answerer->leaveOpen(QStringLiteral("pictureDialog"));
        window.action(Action::InsertPicture)->trigger();
        return shownDialog(window);
    };

    PictureDialog *dialog = openPicture(second);
    QVERIFY(dialog);
    // The first dialog of the run starts as documented.
    QCOMPARE(dialog->fitBox()->currentText(), QStringLiteral("Einpassen"));
    QVERIFY(dialog->automaticBox()->isChecked());
    QVERIFY(!dialog->invertBox()->isChecked());
    QVERIFY(!dialog->ditherBox()->isChecked());
    QCOMPARE(dialog->timeBox()->value(), 500);
    dialog->fitBox()->setCurrentIndex(dialog->fitBox()->findText(QStringLiteral("Strecken")));
    dialog->automaticBox()->setChecked(false);
    dialog->thresholdSlider()->setValue(200);
    dialog->invertBox()->setChecked(true);
    dialog->timeBox()->setValue(900);
    click(dialog->insertButton());
    QTRY_VERIFY(!window.findChild<PictureDialog *>());
    QCOMPARE(window.document()->frameCount(), 1);
    QCOMPARE(window.document()->frame(0).timeMs, 900);
    QCOMPARE(litIn(window.document()->frame(0)).size(), 119);

    dialog = openPicture(first);
    QVERIFY(dialog);
    QCOMPARE(QDir(m_answerer->seen().at(2).directory),
             QDir(m_home->filePath(QStringLiteral("bilder"))));
    QCOMPARE(dialog->fitBox()->currentText(), QStringLiteral("Strecken"));
    QVERIFY(!dialog->automaticBox()->isChecked());
    QCOMPARE(dialog->thresholdSlider()->value(), 200);
    QVERIFY(dialog->invertBox()->isChecked());
    QVERIFY(!dialog->ditherBox()->isChecked());
    QCOMPARE(dialog->timeBox()->value(), 900);
    QCOMPARE(litIn(dialog->frames().at(0)).size(), 118);
    // Changed and cancelled: not kept, and the sequence stays.
    dialog->ditherBox()->setChecked(true);
    dialog->timeBox()->setValue(2000);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!window.findChild<PictureDialog *>());
    QCOMPARE(window.document()->frameCount(), 1);
    QCOMPARE(window.document()->stepCount(), 1);
    QVERIFY(!editor().pictures()->settings().dither);
    QCOMPARE(editor().pictures()->settings().stillTimeMs, 900);

    // A cancelled file dialog ends the command.
    m_answerer->cancelFileDialog();
    window.action(Action::InsertPicture)->trigger();
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    QVERIFY(!window.findChild<PictureDialog *>());
    QCOMPARE(m_answerer->unexpected(), QStringList());
}

// A file that does not read as a picture is refused with its German
// reason, before any frame changes; no dialog opens.
void PictureInsertionTest::refusedFilesSayWhyAndChangeNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("present");
    QTest::addColumn<QString>("reason");
    QTest::newRow("cut short") << QStringLiteral("kurz.png") << pngOf(pictureOf({1})).left(60) << 0
                               << QStringLiteral("beschädigt oder abgeschnitten");
    QTest::newRow("too large") << QStringLiteral("breit.png")
                               << pngOf(QImage(4097, 1, QImage::Format_RGB32)) << 0
                               << QStringLiteral("größer als 4.096 × 4.096 Pixel");
    QTest::newRow("no picture") << QStringLiteral(
        "muster.LED") << PatternFile::bytesFromEntries(QStringList(24, QStringLiteral(" 0")))
                                << 0 << QStringLiteral("kein Bild in einem bekannten Format");
    QTest::newRow("too many frames beside those there")
        << QStringLiteral("drei.gif") << threeFrameGif() << 9998
        << QStringLiteral("höchstens 10.000 Bilder");
}

void PictureInsertionTest::refusedFilesSayWhyAndChangeNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, present);
    QFETCH(QString, reason);
    SequenceWindow &window = openedWindow();
    window.document()->open({}, sequenceOf(present));
    window.selectRows(present > 0 ? QList<int>{0} : QList<int>{});
    const Sequence before = window.document()->sequence();
    const int stepsBefore = window.document()->stepCount();
    const QString path = write(name, bytes);
    m_answerer->chooseFile(path);
    m_answerer->clickMessageBox(QMessageBox::Ok);
    window.action(Action::InsertPicture)->trigger();
    QTRY_COMPARE(m_answerer->pendingAnswers(), 0);

    QCOMPARE(m_answerer->seen().size(), 2);
    const SeenDialog &box = m_answerer->seen().last();
    QCOMPARE(box.title, QStringLiteral("Bild einfügen"));
    QVERIFY2(
        box.text.startsWith(QStringLiteral("Das Bild „%1“ kann nicht gelesen werden: ").arg(path)),
        qPrintable(box.text));
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    QVERIFY2(box.text.endsWith(QStringLiteral("Der Ablauf bleibt, wie er war."))
                 && box.text.count(QStringLiteral("Der Ablauf bleibt")) == 1,
             qPrintable(box.text));
    QVERIFY(!window.findChild<PictureDialog *>());
    QVERIFY(window.document()->sequence() == before);
    QCOMPARE(window.document()->stepCount(), stepsBefore);
    QCOMPARE(m_answerer->unexpected(), QStringList());
}

// Dropped on Form1 or on "Ablauf": the sequence rule first, then a picture
// by its content (it opens "Ablauf" with the dialog), then a pattern file,
// as before.
void PictureInsertionTest::dropsFollowOneOrder_data()
{
    QTest::addColumn<bool>("onForm1");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("takenAs");
    const QByteArray png = pngOf(pictureOf({1, 120}));
    const QByteArray pattern = PatternFile::bytesFromEntries(
        {QStringLiteral(" 1"), QStringLiteral(" 0"), QStringLiteral(" 0"), QStringLiteral(" 2")});
    const QByteArray sequence = "Mustergenerator-Ablauf 1\r\nModus: Einmal\r\n"
                                "700: 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n";
    for (bool onForm1 : {true, false}) {
        const char *where = onForm1 ? "on Form1: " : "on Ablauf: ";
        const auto row = [&](const char *what, const char *name, const QByteArray &bytes,
                             const char *takenAs) {
            QTest::newRow(qPrintable(QLatin1String(where) + QLatin1String(what)))
                << onForm1 << QString::fromLatin1(name) << bytes << QString::fromLatin1(takenAs);
        };
        row("a picture", "herz.png", png, "picture");
        row("a picture named .LED", "herz.LED", png, "picture");
        row("a picture named .LEDA", "herz.LEDA", png, "refused sequence");
        row("a sequence named .png", "lauf.png", sequence, "sequence");
        row("a pattern named .png", "muster.png", pattern, "pattern");
    }
}

void PictureInsertionTest::dropsFollowOneOrder()
{
    QFETCH(bool, onForm1);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, takenAs);
    const QString path = write(name, bytes);
    // "Ablauf" is not open yet for a drop on Form1.
    QWidget *target = onForm1 ? static_cast<QWidget *>(m_form.get()) : &openedWindow();
    if (!onForm1)
        editor().existingWindow()->document()->open({}, sequenceOf(2));
    const int stepsBefore = onForm1 ? 0 : 1;
    if (takenAs == QLatin1String("picture"))
        m_answerer->leaveOpen(QStringLiteral("pictureDialog"));
    else if (takenAs == QLatin1String("refused sequence"))
        m_answerer->clickMessageBox(QMessageBox::Ok);
    dropFile(target, path);

    if (takenAs == QLatin1String("picture")) {
        QTRY_VERIFY(editor().existingWindow());
        SequenceWindow &window = *editor().existingWindow();
        PictureDialog *dialog = shownDialog(window);
        QVERIFY(dialog);
        QVERIFY(window.isVisible());
        QCOMPARE(dialog->pictureLabel()->accessibleName(), QStringLiteral("Bild: ") + path);
        QCOMPARE(litIn(dialog->frames().at(0)), (QList<int>{1, 120}));
        click(dialog->insertButton());
        QTRY_VERIFY(!window.findChild<PictureDialog *>());
        QCOMPARE(litIn(window.document()->sequence().frames.last()), (QList<int>{1, 120}));
        QCOMPARE(window.document()->frameCount(), stepsBefore * 2 + 1);
        QCOMPARE(window.document()->undoName(), QStringLiteral("Bild einfügen"));
        QVERIFY(entries(*m_form).isEmpty());
    } else if (takenAs == QLatin1String("refused sequence")) {
        QTRY_COMPARE(m_answerer->pendingAnswers(), 0);
        QCOMPARE(m_answerer->seen().last().title, QStringLiteral("Ablauf öffnen"));
        QVERIFY(entries(*m_form).isEmpty());
        QVERIFY(!editor().existingWindow()->findChild<PictureDialog *>());
        QCOMPARE(editor().existingWindow()->document()->stepCount(), stepsBefore);
    } else if (takenAs == QLatin1String("sequence")) {
        QTRY_VERIFY(editor().existingWindow()
                    && editor().existingWindow()->document()->frameCount() == 1);
        QCOMPARE(editor().existingWindow()->document()->frame(0).timeMs, 700);
        QVERIFY(entries(*m_form).isEmpty());
    } else if (onForm1) {
        QTRY_COMPARE(entries(*m_form), PatternFile::entriesFromBytes(bytes));
        QVERIFY(!editor().existingWindow());
    } else {
        SequenceWindow &window = *editor().existingWindow();
        QTRY_COMPARE(window.document()->frameCount(), 3);
        QCOMPARE(patternOf(window.document()->frame(2)),
                 patternFromEntries(PatternFile::entriesFromBytes(bytes)));
        QVERIFY(entries(*m_form).isEmpty());
    }
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    QCOMPARE(m_answerer->unexpected(), QStringList());
}

void PictureInsertionTest::aPictureAmongSeveralDroppedFilesAddsNothing()
{
    SequenceWindow &window = openedWindow();
    const QString pattern = write(QStringLiteral("bild1.LED"), " 1\r\n 0\r\n");
    const QString picture = write(QStringLiteral("bild2.LED"), pngOf(pictureOf({1})));
    m_answerer->clickMessageBox(QMessageBox::Ok);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(pattern), QUrl::fromLocalFile(picture)});
    const QPoint at = window.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &drop);
    QTRY_COMPARE(m_answerer->pendingAnswers(), 0);
    const SeenDialog &box = m_answerer->seen().last();
    QCOMPARE(box.title, QStringLiteral("Bilder hinzufügen"));
    QVERIFY2(box.text.contains(QStringLiteral("„%1“ ist ein Bild, kein Muster").arg(picture)),
             qPrintable(box.text));
    QCOMPARE(window.document()->frameCount(), 0);
    QVERIFY(!window.findChild<PictureDialog *>());
}

QTEST_MAIN(PictureInsertionTest)
#include "tst_picture_insertion.moc"
