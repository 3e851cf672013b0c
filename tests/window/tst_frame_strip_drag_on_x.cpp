// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Dragging a frame in the strip of the window "Ablauf" on a real X display:
// the button held on frame 1, the pointer moved past frame 3, released. The
// drag runs its own event loop, so the whole gesture is one xdotool run in
// the background, as a user's hand would be.

#include "commands/sequence_editor.h"
#include "form1_fixture.h"
#include "window/frame_strip.h"
#include "window/sequence_model.h"
#include "window/sequence_window.h"
#include "x_display_test.h"
#include "x_input.h"

#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Form1Fixture;

class FrameStripDragOnXTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SKIP_UNLESS_ON_PRIVATE_X_DISPLAY();
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
    }

    void aDraggedFrameMovesWhereItIsDropped()
    {
        auto form = shownForm1();
        SequenceWindow *shown = activeSequenceWindow(*form, QPoint(40, 40));
        QVERIFY(shown);
        SequenceWindow &window = *shown;
        Sequence sequence;
        for (int k = 0; k < 4; ++k) {
            SequenceFrame frame;
            frame.timeMs = 100 * (k + 1);
            sequence.frames << frame;
        }
        window.document()->open({}, sequence);

        FrameStrip *strip = window.strip();
        const auto onScreen = [strip](int row, double across) {
            const QRect place = strip->visualRect(strip->model()->index(row, 0));
            return strip->viewport()->mapToGlobal(
                QPoint(place.left() + int(place.width() * across), place.center().y()));
        };
        const QPoint from = onScreen(0, 0.5);
        const QPoint to = onScreen(2, 0.8); // right half of frame 3: after it
        QStringList gesture{QStringLiteral("mousemove"), QString::number(from.x()),
                            QString::number(from.y()), QStringLiteral("mousedown"),
                            QStringLiteral("1")};
        for (int step = 1; step <= 10; ++step) {
            gesture << QStringLiteral("sleep") << QStringLiteral("0.05")
                    << QStringLiteral("mousemove")
                    << QString::number(from.x() + (to.x() - from.x()) * step / 10)
                    << QString::number(from.y());
        }
        gesture << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup")
                << QStringLiteral("1");
        QString error;
        QVERIFY2(runXdotool(gesture, &error), qPrintable(error));

        const auto times = [&window] {
            QList<int> shown;
            for (const SequenceFrame &frame : window.document()->sequence().frames)
                shown << frame.timeMs;
            return shown;
        };
        QTRY_COMPARE_WITH_TIMEOUT(times(), (QList<int>{200, 300, 100, 400}), 5000);
        QCOMPARE(window.selectedRows(), QList<int>{2});
        // One step of the window's history, and nothing was removed.
        window.document()->undo();
        QCOMPARE(window.document()->sequence(), sequence);
        window.document()->markSaved();
    }

private:
    QTemporaryDir m_home;
};

QTEST_MAIN(FrameStripDragOnXTest)
#include "tst_frame_strip_drag_on_x.moc"
