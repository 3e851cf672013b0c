// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The dialog "Bild übernehmen" driven by real keys on a real X display:
// Ctrl+B in "Ablauf", the picture's path typed into the file dialog, the
// fit, "Invertieren" and the time set with the keyboard, Return for
// "Einfügen"; Escape changes nothing.

#include "commands/sequence_editor.h"
#include "editor/sequence_document.h"
#include "form1_fixture.h"
#include "window/frame_strip.h"
#include "window/picture_dialog.h"
#include "window/sequence_model.h"
#include "window/sequence_window.h"
#include "x_display_test.h"
#include "x_input.h"

#include "test_files.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QImageWriter>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

using namespace Form1Fixture;

namespace {

// One xdotool run to its end, while the program goes on taking events.
bool xdotool(const QStringList &arguments)
{
    return runXdotool(arguments);
}

bool typeText(const QString &text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

// A wide picture, 40 x 10: a white bar down its middle and a white
// column at each end, so that "Einpassen" and "Füllen" light other LEDs.
QByteArray widePicture()
{
    QImage picture(40, 10, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    for (int y = 0; y < 10; ++y) {
        for (int x : {0, 19, 20, 39})
            picture.setPixel(x, y, qRgb(255, 255, 255));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(picture);
    return bytes;
}

} // namespace

class PictureInsertionOnXTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SKIP_UNLESS_ON_PRIVATE_X_DISPLAY();
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        m_picture = m_home.filePath(QStringLiteral("breit.png"));
        QVERIFY(writeFile(m_picture, widePicture()));
    }

    void keysSetThePictureAndReturnInsertsIt()
    {
        auto form = shownForm1();
        SequenceWindow &window = openedWindow(*form);
        Sequence sequence;
        for (int k = 0; k < 2; ++k) {
            SequenceFrame frame;
            frame.timeMs = 1000;
            sequence.frames << frame;
        }
        window.document()->open({}, sequence);
        window.selectRows({0});
        window.strip()->setFocus();

        PictureDialog *dialog = pictureDialogByKeys(window);
        QVERIFY(dialog);
        const QList<SequenceFrame> asOpened = dialog->frames();
        // Alt+P to "Anpassung", Down to "Füllen"; Alt+I ticks
        // "Invertieren"; Alt+Z to "Zeit (ms)", 750.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("alt+p"), QStringLiteral("Down")}));
        QTRY_COMPARE_WITH_TIMEOUT(dialog->fitBox()->currentText(), QStringLiteral("Füllen"), 10000);
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("alt+i")}));
        QTRY_VERIFY_WITH_TIMEOUT(dialog->invertBox()->isChecked(), 10000);
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("alt+z"), QStringLiteral("ctrl+a"),
                         QStringLiteral("BackSpace")}));
        QVERIFY(typeText(QStringLiteral("750")));
        QTRY_COMPARE_WITH_TIMEOUT(dialog->timeBox()->value(), 750, 10000);

        PictureSettings expected;
        expected.fit = PictureFit::Fill;
        expected.invert = true;
        expected.stillTimeMs = 750;
        const QList<SequenceFrame> made =
            pictureFrames(PictureFrames::read(QFile::encodeName(m_picture), 500, 0), expected);
        QCOMPARE(dialog->frames(), made);
        QVERIFY(made != asOpened);

        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QTRY_COMPARE_WITH_TIMEOUT(window.document()->frameCount(), 3, 10000);
        QTRY_VERIFY(!window.findChild<PictureDialog *>());
        const QList<SequenceFrame> frames = window.document()->sequence().frames;
        QCOMPARE(frames.at(0), sequence.frames.at(0));
        QCOMPARE(frames.at(1), made.first());
        QCOMPARE(frames.at(2), sequence.frames.at(1));
        QCOMPARE(window.document()->undoName(), QStringLiteral("Bild einfügen"));
        window.document()->undo();
        QCOMPARE(window.document()->sequence(), sequence);
        window.document()->markSaved();
    }

    // Escape closes the dialog and nothing changes.
    void escapeCancels()
    {
        auto form = shownForm1();
        SequenceWindow &window = openedWindow(*form);
        window.strip()->setFocus();
        PictureDialog *dialog = pictureDialogByKeys(window);
        QVERIFY(dialog);
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QTRY_VERIFY_WITH_TIMEOUT(!window.findChild<PictureDialog *>(), 10000);
        QCOMPARE(window.document()->frameCount(), 0);
        QCOMPARE(window.document()->stepCount(), 0);
    }

private:
    SequenceWindow &openedWindow(Form1 &form)
    {
        auto *editor = form.findChild<SequenceEditor *>();
        editor->showWindow();
        SequenceWindow &window = *editor->existingWindow();
        window.move(40, 40);
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("Ablauf did not become active");
        return window;
    }

    // Ctrl+B, the picture's path typed into the file dialog and Return:
    // the dialog "Bild übernehmen", active, or null. The file dialog runs
    // its own event loop inside the key's command, so it is answered from
    // a timer in that loop, by xdotool runs that are not waited for there:
    // the path typed, the name box's completion list closed with Escape
    // should it be open, then Return. A dialog not answered within 20 s is
    // rejected, so that the test fails rather than hangs.
    PictureDialog *pictureDialogByKeys(SequenceWindow &window)
    {
        QProcess hand;
        QTimer answer;
        QDeadlineTimer limit(20000);
        bool typed = false;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *fileDialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (limit.hasExpired()) {
                answer.stop();
                if (fileDialog)
                    fileDialog->reject();
                return;
            }
            auto *nameBox = fileDialog
                                ? fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                                : nullptr;
            if (!nameBox || hand.state() != QProcess::NotRunning)
                return;
            const auto run = [&](const QStringList &arguments) {
                hand.start(QStringLiteral("xdotool"), arguments);
            };
            if (!typed) {
                if (!fileDialog->isActiveWindow() || QApplication::focusWidget() != nameBox)
                    return;
                typed = true;
                run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                     m_picture});
                return;
            }
            if (nameBox->text() != m_picture)
                return;
            const QCompleter *names = nameBox->completer();
            if (names && names->popup() && names->popup()->isVisible()) {
                run({QStringLiteral("key"), QStringLiteral("Escape")});
                return;
            }
            answer.stop();
            run({QStringLiteral("key"), QStringLiteral("Return")});
        });
        answer.start();
        const bool pressed = xdotool({QStringLiteral("key"), QStringLiteral("ctrl+b")});
        answer.stop();
        hand.waitForFinished(10000);
        if (!pressed || limit.hasExpired())
            return nullptr;
        PictureDialog *dialog = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                dialog = window.findChild<PictureDialog *>();
                return dialog && dialog->isActiveWindow();
            },
            10000);
        return shown ? dialog : nullptr;
    }

    QTemporaryDir m_home;
    QString m_picture;
    // The dialogs here are answered with real keys, not by an answerer.
    ModalAnswerer::AnsweredByTheTest m_answeredWithKeys;
};

QTEST_MAIN(PictureInsertionOnXTest)
#include "tst_picture_insertion_on_x.moc"
