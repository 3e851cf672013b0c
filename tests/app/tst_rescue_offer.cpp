// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The offer of an emergency copy at the start, on the window built as the
// program builds it: a copy left by a run that no longer runs is offered
// once the window is shown, "Wiederherstellen" brings it back as one step
// of each document against the copy's saved baseline, "Verwerfen" leaves
// the window as it starts; the copy goes either way (restored, it becomes
// this run's own), and stays when the program ends before an answer. The
// file on the command line comes after the answer, asking first before it
// replaces a restored document not in a file, --port over the port box, and
// no port is opened.

#include "form1_fixture.h"
#include "given_port_listing.h"
#include "modal_answerer.h"
#include "own_state.h"
#include "recording_port_library.h"

#include "app/create_form1.h"
#include "commands/rescue_copy_flow.h"
#include "commands/sequence_editor.h"
#include "editor/pattern_document.h"
#include "editor/sequence_document.h"
#include "editor/sequence_playback.h"
#include "pattern/byte_list.h"
#include "rescue/rescue_copy.h"
#include "rescue/rescue_keeper.h"
#include "rescue/rescue_offer.h"
#include "rescue/rescue_store.h"
#include "window/form1.h"
#include "window/sequence_window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Form1Fixture;

namespace {

// A run of another boot: it no longer runs.
const ProcessIdentity GoneRun{"00000000-0000-0000-0000-000000000000", 4242, 99};

Pattern gridWith(std::initializer_list<int> leds)
{
    Pattern grid{};
    for (int led : leds)
        grid[std::size_t(led - 1)] = true;
    return grid;
}

// What the question looked like and how it was answered.
struct Answered
{
    bool asked = false;
    QString title;
    QString text;
    QStringList buttons;
    QString defaultButton;
};

// Answers the offer's message box with the button of `role`, found by its
// role: "Wiederherstellen" is redo's word too; then each further message
// box with the next button given to thenClick(), and one beyond those
// with its rejection (which the test sees in laterTexts()).
class OfferAnswer : public QObject
{
public:
    explicit OfferAnswer(QMessageBox::ButtonRole role)
        : m_role(role)
    {
        connect(&m_timer, &QTimer::timeout, this, &OfferAnswer::look);
        m_timer.start(10);
    }
    // No answer: the program is asked to end while the question shows, as
    // an ending signal asks it (the event loops end).
    struct EndTheProgram
    {
    };
    explicit OfferAnswer(EndTheProgram)
        : OfferAnswer(QMessageBox::InvalidRole)
    {
        m_endInstead = true;
    }
    const Answered &answered() const { return m_answered; }

    void thenClick(QMessageBox::StandardButton button) { m_then << button; }
    // The texts of the message boxes after the offer, in their order.
    const QStringList &laterTexts() const { return m_laterTexts; }

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == m_offer)
            return;
        if (m_answered.asked) {
            m_laterTexts << box->text();
            if (m_then.isEmpty() || !box->button(m_then.first())) {
                box->reject();
                return;
            }
            box->button(m_then.takeFirst())->click();
            return;
        }
        m_offer = box;
        m_answered.asked = true;
        m_answered.title = box->windowTitle();
        m_answered.text = box->text();
        for (QAbstractButton *button : box->buttons())
            m_answered.buttons << button->text() + QLatin1Char('/')
                                      + QString::number(int(box->buttonRole(button)));
        if (box->defaultButton())
            m_answered.defaultButton = box->defaultButton()->text();
        if (m_endInstead) {
            QCoreApplication::exit();
            return;
        }
        for (QAbstractButton *button : box->buttons()) {
            if (box->buttonRole(button) == m_role) {
                button->click();
                return;
            }
        }
        box->reject();
    }

    ModalAnswerer::AnsweredByTheTest m_byTheTest;
    QMessageBox::ButtonRole m_role;
    bool m_endInstead = false;
    QTimer m_timer;
    Answered m_answered;
    QPointer<QMessageBox> m_offer;
    QList<QMessageBox::StandardButton> m_then;
    QStringList m_laterTexts;
};

// Runs the application's event loop as the program does until `done`, and
// ends it: an exit() called outside it (as an ending signal's) holds for
// every loop until the application's loop has run and ended again.
void runTheApplicationLoop(const std::function<bool()> &done)
{
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&done] {
        if (done())
            QCoreApplication::exit();
    });
    look.start(10);
    // Were it held up, this ends the loop instead.
    QTimer::singleShot(20000, QCoreApplication::instance(), [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

const QString PatternQuestion =
    QStringLiteral("Das Muster ist nicht gespeichert. Soll es gespeichert werden?");
const QString SequenceQuestion =
    QStringLiteral("Der Ablauf ist nicht gespeichert. Soll er gespeichert werden?");

RescueState drawnState()
{
    RescueState state;
    state.grid = gridWith({1, 2, 60, 120});
    state.entries = QStringList{QStringLiteral("&H3"), QStringLiteral("&H0")};
    state.programLines = QStringLiteral("Zeile 1\r\n");
    state.fileLabel = QStringLiteral("/home/schule/alt.LED");
    state.portBox = QStringLiteral("/dev/ttyUSB7");
    // Saved: other entries than those shown.
    state.savedEntriesDigest = Rescue::entriesDigest({QStringLiteral("&H1")});
    return state;
}

Sequence twoFrames()
{
    Sequence sequence;
    sequence.mode = PlayMode::BackAndForth;
    SequenceFrame first;
    first.timeMs = 300;
    first.bytes[0] = 7;
    SequenceFrame second;
    second.bytes[23] = 255;
    sequence.frames = {first, second};
    return sequence;
}

class Started
{
public:
    explicit Started(const EditorStart &start)
        : library(std::make_shared<RecordingPortLibrary>())
    {
        ModalAnswerer::failOnUnansweredDialogs();
        form = createForm1(library, std::make_shared<GivenPortListing>(QList<FoundPort>{}), start);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("Form1 was not exposed");
    }
    QAction *undo() const { return form->findChild<QAction *>(QStringLiteral("undo")); }
    SequenceWindow *sequenceWindow() const { return form->findChild<SequenceWindow *>(); }

    std::shared_ptr<RecordingPortLibrary> library;
    std::unique_ptr<Form1> form;
};

} // namespace

class TestRescueOffer : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_state.emplace();
        m_store.emplace(m_state->folder());
    }
    void cleanup()
    {
        m_store.reset();
        m_state.reset();
    }

    void theQuestionAfterTheWindow()
    {
        const QString copy = leaveCopy(drawnState());
        EditorStart start;
        start.rescueStore = &*m_store;
        OfferAnswer answer(QMessageBox::DestructiveRole);
        Started window(start);
        QTRY_VERIFY(answer.answered().asked);
        QCOMPARE(answer.answered().title, QStringLiteral("Mustergenerator"));
        QVERIFY2(answer.answered().text.startsWith(QStringLiteral(
                     "Beim letzten Mal wurde das Programm beendet, bevor alles gespeichert war. "
                     "Soll der Stand vom ")),
                 qPrintable(answer.answered().text));
        QVERIFY(answer.answered().text.endsWith(QStringLiteral(" Uhr wiederhergestellt werden?")));
        QCOMPARE(
            answer.answered().buttons,
            (QStringList{QStringLiteral("Wiederherstellen/%1").arg(int(QMessageBox::AcceptRole)),
                         QStringLiteral("Verwerfen/%1").arg(int(QMessageBox::DestructiveRole))}));
        QCOMPARE(answer.answered().defaultButton, QStringLiteral("Wiederherstellen"));
        // "Verwerfen": the window as it starts, the copy gone.
        QTRY_VERIFY(!QFile::exists(copy));
        QCOMPARE(window.form->document().grid(), Pattern{});
        QVERIFY(window.form->document().entries().isEmpty());
        QCOMPARE(window.form->portBox()->text(), QStringLiteral("3"));
        QVERIFY(!window.undo()->isEnabled());
        QVERIFY(!window.sequenceWindow());
    }

    // The program asked to end while the offer shows: no answer, so
    // nothing comes back and the copy stays, whole, for the next start.
    void endedBeforeAnAnswerKeepsTheCopy()
    {
        const QString copy = leaveCopy(drawnState());
        QFile before(copy);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        EditorStart start;
        start.rescueStore = &*m_store;
        {
            OfferAnswer answer{OfferAnswer::EndTheProgram{}};
            Started window(start);
            runTheApplicationLoop([&window] { return window.form->findChild<RescueKeeper *>(); });
            QVERIFY(answer.answered().asked);
            QCOMPARE(window.form->document().grid(), Pattern{});
            QVERIFY(!window.undo()->isEnabled());
            QVERIFY(!window.sequenceWindow());
        }
        QFile after(copy);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
        // The next start offers it again.
        RescueStore next(m_state->folder());
        const std::optional<RescueStore::Found> found = next.findOffer();
        QVERIFY(found);
        QCOMPARE(found->path, copy);
    }

    void restoredAsOneStep_data()
    {
        QTest::addColumn<bool>("withSequence");
        QTest::addColumn<bool>("sequenceSaved");
        QTest::newRow("pattern alone") << false << false;
        QTest::newRow("an unsaved sequence") << true << false;
        QTest::newRow("a sequence in its file") << true << true;
    }
    void restoredAsOneStep()
    {
        QFETCH(bool, withSequence);
        QFETCH(bool, sequenceSaved);
        RescueState state = drawnState();
        if (withSequence)
            state.sequence =
                RescuedSequence{twoFrames(), QStringLiteral("/tmp/lauf.LEDA"), sequenceSaved};
        const QString copy = leaveCopy(state);
        EditorStart start;
        start.rescueStore = &*m_store;
        OfferAnswer answer(QMessageBox::AcceptRole);
        Started window(start);
        QTRY_VERIFY(!QFile::exists(copy));
        // In the same step the copy became this run's own: the restored
        // state is on disk before any write of the keeper.
        QCOMPARE(QDir(m_state->folder()).entryList(QDir::Files),
                 QStringList{QFileInfo(m_store->ownCopyPath()).fileName()});
        QCOMPARE(ownCopy(), std::optional(state));
        const PatternDocument &pattern = window.form->document();
        QCOMPARE(pattern.grid(), state.grid);
        QCOMPARE(pattern.entries().toStringList(), state.entries);
        QCOMPARE(pattern.programLines(), state.programLines);
        QCOMPARE(window.form->lastFileLabel()->text(), state.fileLabel);
        QCOMPARE(window.form->portBox()->text(), state.portBox);
        QCOMPARE(pattern.savedEntriesDigest(), state.savedEntriesDigest);
        QVERIFY(!pattern.isInFile());
        QCOMPARE(window.undo()->text(), QStringLiteral("Rückgängig: ") + rescueStepName());
        // Nothing touched the port.
        QVERIFY2(window.library->calls().isEmpty(),
                 qPrintable(window.library->calls().join(QLatin1Char(','))));

        SequenceWindow *sequenceWindow = window.sequenceWindow();
        QCOMPARE(sequenceWindow != nullptr, withSequence);
        if (withSequence) {
            QVERIFY(sequenceWindow->isVisible());
            const SequenceDocument &sequence = *sequenceWindow->document();
            QCOMPARE(sequence.sequence(), state.sequence->sequence);
            QCOMPARE(sequence.filePath(), state.sequence->fileName);
            QCOMPARE(sequence.isModified(), !sequenceSaved);
            QVERIFY(sequence.canUndo());
        }

        // Undone, the pattern is as the window starts, yet still not in the
        // copy's file: its baseline stays, so the close question would ask
        // and a copy would be kept.
        window.undo()->trigger();
        QCOMPARE(pattern.grid(), Pattern{});
        QVERIFY(pattern.entries().isEmpty());
        QVERIFY(!window.undo()->isEnabled());
        QVERIFY(!pattern.isInFile());
        QVERIFY(rescueStateOf(*window.form, *window.form->findChild<SequenceEditor *>()));
    }

    void theSequenceBaselineOutlivesItsUndo()
    {
        RescueState state;
        state.sequence = RescuedSequence{twoFrames(), QString(), false};
        leaveCopy(state);
        EditorStart start;
        start.rescueStore = &*m_store;
        OfferAnswer answer(QMessageBox::AcceptRole);
        Started window(start);
        QTRY_VERIFY(window.sequenceWindow());
        SequenceDocument &sequence = *window.sequenceWindow()->document();
        QCOMPARE(sequence.sequence(), twoFrames());
        sequence.undo();
        QCOMPARE(sequence.frameCount(), 0);
        QVERIFY(sequence.isModified());
        sequence.markSaved();
        QVERIFY(!sequence.isModified());
    }

    void theFileAndThePortComeAfter()
    {
        const QString copy = leaveCopy(drawnState());
        QTemporaryDir files;
        const QString file = files.filePath(QStringLiteral("neu.LED"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(" 1\r\n") + QByteArray(" 0\r\n").repeated(23));
        }
        EditorStart start;
        start.rescueStore = &*m_store;
        start.patternFile = QFile::encodeName(file);
        start.portName = QStringLiteral("/dev/ttyACM1");
        OfferAnswer answer(QMessageBox::AcceptRole);
        // The restored pattern is not in a file: the close question asks
        // before the file replaces it.
        answer.thenClick(QMessageBox::Discard);
        Started window(start);
        QTRY_COMPARE(window.form->lastFileLabel()->text(), file);
        QCOMPARE(answer.laterTexts(), QStringList{PatternQuestion});
        QVERIFY(!QFile::exists(copy));
        const PatternDocument &pattern = window.form->document();
        QCOMPARE(pattern.grid(), gridWith({1}));
        QVERIFY(pattern.isInFile());
        QCOMPARE(window.form->portBox()->text(), QStringLiteral("/dev/ttyACM1"));
        // One step more: undoing the load brings the restored state back.
        window.undo()->trigger();
        QCOMPARE(pattern.grid(), drawnState().grid);
        QCOMPARE(pattern.entries().toStringList(), drawnState().entries);
        QVERIFY(window.library->calls().isEmpty());
    }

    // A file named on the command line would replace a restored document
    // that is not in a file: its close question asks first, and
    // "Abbrechen" keeps what came back (and its copy), with nothing opened.
    void theNamedFileAsksBeforeReplacingARestoredState_data()
    {
        QTest::addColumn<bool>("sequenceFile");
        QTest::addColumn<bool>("restoredSequenceSaved");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("opened");
        QTest::newRow("a pattern file, Abbrechen")
            << false << true << int(QMessageBox::Cancel) << PatternQuestion << false;
        QTest::newRow("a sequence file over an unsaved sequence, Abbrechen")
            << true << false << int(QMessageBox::Cancel) << SequenceQuestion << false;
        QTest::newRow("a sequence file over an unsaved sequence, Verwerfen")
            << true << false << int(QMessageBox::Discard) << SequenceQuestion << true;
        QTest::newRow("a sequence file over one in its file")
            << true << true << int(QMessageBox::NoButton) << QString() << true;
    }
    void theNamedFileAsksBeforeReplacingARestoredState()
    {
        QFETCH(bool, sequenceFile);
        QFETCH(bool, restoredSequenceSaved);
        QFETCH(int, button);
        QFETCH(QString, question);
        QFETCH(bool, opened);
        RescueState state = drawnState();
        state.sequence =
            RescuedSequence{twoFrames(), QStringLiteral("/tmp/lauf.LEDA"), restoredSequenceSaved};
        leaveCopy(state);
        QTemporaryDir files;
        const QString file = files.filePath(sequenceFile ? QStringLiteral("anders.LEDA")
                                                         : QStringLiteral("neu.LED"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(sequenceFile ? QByteArray("Mustergenerator-Ablauf 1\r\nModus: Einmal\r\n80:")
                                         + QByteArray(" 9").repeated(24) + "\r\n"
                                   : QByteArray(" 1\r\n") + QByteArray(" 0\r\n").repeated(23));
        }
        EditorStart start;
        start.rescueStore = &*m_store;
        start.patternFile = QFile::encodeName(file);
        OfferAnswer answer(QMessageBox::AcceptRole);
        if (button != QMessageBox::NoButton)
            answer.thenClick(QMessageBox::StandardButton(button));
        Started window(start);
        QTRY_VERIFY(window.form->findChild<RescueKeeper *>());
        QCOMPARE(answer.laterTexts(), question.isEmpty() ? QStringList() : QStringList{question});

        const PatternDocument &pattern = window.form->document();
        const SequenceDocument &sequence = *window.sequenceWindow()->document();
        if (sequenceFile) {
            QCOMPARE(sequence.filePath(), opened ? file : state.sequence->fileName);
            QCOMPARE(sequence.frameCount(), opened ? 1 : 2);
            QCOMPARE(sequence.isModified(), !opened && !restoredSequenceSaved);
            QCOMPARE(window.sequenceWindow()->windowTitle().endsWith(QStringLiteral(" *")),
                     sequence.isModified());
        } else {
            QCOMPARE(sequence.sequence(), twoFrames());
        }
        if (!sequenceFile && opened) {
            QCOMPARE(pattern.grid(), gridWith({1}));
        } else {
            QCOMPARE(pattern.grid(), state.grid);
            QCOMPARE(window.form->lastFileLabel()->text(), state.fileLabel);
            QVERIFY(!pattern.isInFile());
        }
        if (!opened) {
            // Nothing changed since the restore: its copy holds it.
            QCOMPARE(ownCopy(), std::optional(state));
            QCOMPARE(window.undo()->text(), QStringLiteral("Rückgängig: ") + rescueStepName());
        }
    }

    void playingIsNoChange()
    {
        RescueState state = drawnState();
        Sequence sequence = twoFrames();
        sequence.mode = PlayMode::Repeat;
        for (SequenceFrame &frame : sequence.frames)
            frame.timeMs = SequenceFrame::ShortestTime;
        state.sequence = RescuedSequence{sequence, QString(), false};
        leaveCopy(state);
        EditorStart start;
        start.rescueStore = &*m_store;
        OfferAnswer answer(QMessageBox::AcceptRole);
        Started window(start);
        QTRY_VERIFY(window.form->findChild<RescueKeeper *>());
        RescueKeeper *keeper = window.form->findChild<RescueKeeper *>();
        // The restored state is written once its 2 s have passed.
        QTRY_VERIFY_WITH_TIMEOUT(!keeper->isPending(), 10000);
        QVERIFY(QFile::exists(m_store->ownCopyPath()));

        auto *editor = window.form->findChild<SequenceEditor *>();
        SequencePlayback *playback = editor->playback();
        QVERIFY(playback);
        QSignalSpy shown(playback, &SequencePlayback::frameShown);
        playback->play();
        QTRY_VERIFY(shown.count() >= 3);
        QVERIFY(window.form->document().grid() != state.grid);
        // The frames shown restart no timer; the copy's grid is the one
        // from before playing.
        QVERIFY(!keeper->isPending());
        const std::optional<RescueState> kept = rescueStateOf(*window.form, *editor);
        QVERIFY(kept);
        QCOMPARE(kept->grid, state.grid);
        // A change by the user stops playing, and counts.
        window.form->document().setProgramLines(QStringLiteral("x"));
        playback->stop();
        QVERIFY(keeper->isPending());
    }

    void theRideAlongsMakeNoCopyAlone_data()
    {
        QTest::addColumn<int>("what");
        QTest::newRow("the port box") << 0;
        QTest::newRow("Text3") << 1;
        QTest::newRow("nothing") << 2;
    }
    void theRideAlongsMakeNoCopyAlone()
    {
        QFETCH(int, what);
        EditorStart start;
        start.rescueStore = &*m_store;
        Started window(start);
        QTRY_VERIFY(window.form->findChild<RescueKeeper *>());
        if (what == 0)
            typePortText(*window.form, QStringLiteral("/dev/ttyUSB0"));
        else if (what == 1)
            window.form->document().setProgramLines(QStringLiteral("Notiz\r\n"));
        auto *editor = window.form->findChild<SequenceEditor *>();
        QVERIFY(!rescueStateOf(*window.form, *editor));
        // Once the pattern is not in a file, they ride along.
        clickLeds(*window.form, {5});
        const std::optional<RescueState> kept = rescueStateOf(*window.form, *editor);
        QVERIFY(kept);
        QCOMPARE(kept->portBox, window.form->portBox()->text());
        QCOMPARE(kept->programLines, window.form->document().programLines());
        QVERIFY(!kept->sequence);
    }

    void noCopyNoQuestion()
    {
        EditorStart start;
        start.rescueStore = &*m_store;
        Started window(start);
        // The start's look into the folder is done once the event loop ran.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(window.form->document().grid(), Pattern{});
    }

private:
    std::optional<RescueState> ownCopy() const
    {
        QFile file(m_store->ownCopyPath());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return RescueCopy::read(file.readAll()).state;
    }

    QString leaveCopy(const RescueState &state)
    {
        RescueStore gone(m_state->folder(), GoneRun);
        if (!gone.write(state))
            qFatal("the copy could not be written");
        return gone.ownCopyPath();
    }

    std::optional<OwnState> m_state;
    std::optional<RescueStore> m_store;
};

QTEST_MAIN(TestRescueOffer)
#include "tst_rescue_offer.moc"
