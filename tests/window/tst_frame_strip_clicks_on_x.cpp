// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Clicking frames in the strip of the window "Ablauf" on a real X display,
// right after a sequence file was opened: no frame is selected then, so the
// first click on frame 1 shows it in the editor's grid, and a click on it
// while it is the only one selected shows it again.

#include "commands/sequence_editor.h"
#include "commands/sequence_file_commands.h"
#include "form1_fixture.h"
#include "sequence/sequence_file.h"
#include "window/frame_strip.h"
#include "window/sequence_model.h"
#include "window/sequence_window.h"
#include "x_display_test.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace Form1Fixture;

class FrameStripClicksOnXTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SKIP_UNLESS_ON_PRIVATE_X_DISPLAY();
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
    }

    void theFirstClickAfterOpeningShowsFrameOne()
    {
        auto form = shownForm1();
        SequenceWindow *shown = activeSequenceWindow(*form, QPoint(40, 420));
        QVERIFY(shown);
        SequenceWindow &window = *shown;

        // Frame 1 shows LEDs 1 and 10, frame 2 LED 2.
        Sequence sequence;
        SequenceFrame frame;
        frame.bytes[0] = 1;
        frame.bytes[1] = 2;
        sequence.frames << frame;
        frame.bytes[0] = 2;
        frame.bytes[1] = 0;
        sequence.frames << frame;
        const QString path = m_home.filePath(QStringLiteral("lauf.LEDA"));
        QVERIFY(!SequenceFile::save(path, sequence));
        clickLeds(*form, {5});
        QVERIFY(openSequenceFrom(window, QFile::encodeName(path)));
        QVERIFY(window.selectedRows().isEmpty());
        QCOMPARE(ledsOn(*form), QList<int>{5});

        FrameStrip *strip = window.strip();
        const QRect place = strip->visualRect(strip->model()->index(0, 0));
        const QPoint frameOne = strip->viewport()->mapToGlobal(place.center());
        const auto clickFrameOne = [&frameOne] {
            QProcess hand;
            hand.start(QStringLiteral("xdotool"),
                       {QStringLiteral("mousemove"), QString::number(frameOne.x()),
                        QString::number(frameOne.y()), QStringLiteral("click"),
                        QStringLiteral("1")});
            return QTest::qWaitFor([&hand] { return hand.state() == QProcess::NotRunning; }, 20000)
                   && hand.exitCode() == 0;
        };
        QVERIFY(clickFrameOne());
        QTRY_COMPARE_WITH_TIMEOUT(ledsOn(*form), (QList<int>{1, 10}), 5000);
        QCOMPARE(window.selectedRows(), QList<int>{0});

        // The grid changes; frame 1 is still the only one selected.
        clickLeds(*form, {7});
        QCOMPARE(ledsOn(*form), (QList<int>{1, 7, 10}));
        QVERIFY(clickFrameOne());
        QTRY_COMPARE_WITH_TIMEOUT(ledsOn(*form), (QList<int>{1, 10}), 5000);
        QCOMPARE(window.selectedRows(), QList<int>{0});
        window.document()->markSaved();
    }

private:
    QTemporaryDir m_home;
};

QTEST_MAIN(FrameStripClicksOnXTest)
#include "tst_frame_strip_clicks_on_x.moc"
