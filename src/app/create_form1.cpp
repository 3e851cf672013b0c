// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/create_form1.h"

#include "app/ending_signals.h"
#include "commands/close_question.h"
#include "commands/grid_tool_menu.h"
#include "commands/key_overview.h"
#include "commands/live_sending_action.h"
#include "commands/named_file.h"
#include "commands/pattern_file_commands.h"
#include "commands/port_commands.h"
#include "commands/rescue_copy_flow.h"
#include "commands/sequence_editor.h"
#include "commands/window_keys.h"
#include "editor/live_sending.h"
#include "editor/pattern_document.h"
#include "editor/pattern_history.h"
#include "editor/sequence_document.h"
#include "editor/sequence_playback.h"
#include "icon/window_icon.h"
#include "link/port_listing.h"
#include "link/port_thread.h"
#include "link/serial_port_library.h"
#include "picture/input_kind.h"
#include "rescue/rescue_keeper.h"
#include "rescue/rescue_store.h"
#include "window/form1.h"
#include "window/led_bits_view.h"
#include "window/led_toggle.h"
#include "window/port_box_completer.h"
#include "window/recent_files_menu.h"
#include "window/text_box_keys.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// "Rückgängig: Werte übernehmen", or the verb alone while there is no step.
QString stepActionText(const QString &verb, const QString &step)
{
    return step.isEmpty() ? verb : verb + QStringLiteral(": ") + step;
}

// The verbs as Qt's German translation has them in the text boxes' own
// context menus, so that theirs and the window's agree.
const QString UndoVerb = QStringLiteral("Rückgängig");
const QString RedoVerb = QStringLiteral("Wiederherstellen");

QAction *stepAction(Form1 *window, const QString &name, const QString &verb,
                    const QList<QKeySequence> &keys)
{
    auto *action = new QAction(verb, window);
    // The text names the step; the key overview names the verb alone.
    action->setToolTip(verb);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setEnabled(false);
    window->addAction(action);
    return action;
}

// Undo and redo over the window's pattern: every change the user makes to
// the LEDs, the byte list or the program lines is one step of `history`.
void wireUndo(Form1 *window, PatternHistory *history, SequenceEditor *sequences,
              const QList<QAction *> &moreGridEntries)
{
    // A click, a stroke or the Space key on an LED.
    for (int n = 1; n <= Leds::Count; ++n) {
        auto *led = qobject_cast<LedToggle *>(window->led(n));
        QObject::connect(led, &LedToggle::editStarted, history,
                         [history] { history->beginStep(LedToggle::editStepName()); });
        QObject::connect(led, &LedToggle::editFinished, history, &PatternHistory::finishStep);
    }
    // The history ended a stroke before it undid or recorded anything else.
    QObject::connect(history, &PatternHistory::openStepEnded, window,
                     [window] { LedToggle::endStrokesIn(*window); });

    QAction *undo = stepAction(window, QStringLiteral("undo"), UndoVerb,
                               QKeySequence::keyBindings(QKeySequence::Undo));
    QAction *redo = stepAction(window, QStringLiteral("redo"), RedoVerb, redoKeys());
    QObject::connect(undo, &QAction::triggered, history, &PatternHistory::undo);
    QObject::connect(redo, &QAction::triggered, history, &PatternHistory::redo);
    QObject::connect(history, &PatternHistory::changed, window, [history, undo, redo] {
        undo->setEnabled(history->canUndo());
        undo->setText(stepActionText(UndoVerb, history->undoText()));
        redo->setEnabled(history->canRedo());
        redo->setText(stepActionText(RedoVerb, history->redoText()));
    });

    // The files used last, loaded from there as the load command loads the
    // file chosen in its dialog; a sequence file among them opens in
    // "Ablauf", as a dropped one does.
    const auto openRecent = [window, history, sequences](const RecentFile &file) {
        openNamedFile(*window, *history, *sequences, file.nativeName);
    };
    auto *recentFiles = new RecentFilesMenu(window, openRecent, openRecent);
    addGridTools(*window, *history,
                 QList<QAction *>{undo, redo}
                     << moreGridEntries << QList<QAction *>{nullptr, recentFiles->menuAction()});
    // In a text box these keys are the box's; installed once every action
    // of the window has its keys.
    new TextBoxKeys(window);
}

// A file dropped on the window, in InputKind's order: a sequence file
// opens in "Ablauf", a picture (by its content) opens "Ablauf" with the
// dialog "Bild übernehmen", and any other file is loaded as the load
// command loads the file chosen in its dialog.
void openDroppedFile(Form1 &form, PatternHistory &history, SequenceEditor &sequences,
                     const QByteArray &nativeName)
{
    if (InputKind::ofFile(nativeName) == InputKind::Kind::Picture) {
        sequences.openPictureFile(nativeName);
        return;
    }
    openNamedFile(form, history, sequences, nativeName);
}

// This run's emergency copy: kept while the close question would ask,
// 2 s after the last change, at once when the program is asked to end by a
// signal, and removed when the window closes after its questions.
void keepRescueCopy(Form1 *window, SequenceEditor *sequences, CloseQuestion *closeQuestion,
                    RescueStore &store, EndingSignals *endingSignals)
{
    auto *keeper = new RescueKeeper(
        store, [window, sequences] { return rescueStateOf(*window, *sequences); }, window);
    PatternDocument &pattern = window->document();
    // The frames a playing sequence shows are no change: the copy keeps the
    // grid from before playing.
    QObject::connect(&pattern, &PatternDocument::gridChanged, keeper, [keeper, sequences] {
        const SequencePlayback *playback = sequences->playback();
        if (!playback || !playback->isPlaying())
            keeper->changed();
    });
    for (auto signal : {&PatternDocument::entriesChanged, &PatternDocument::programLinesChanged,
                        &PatternDocument::lastFileChanged})
        QObject::connect(&pattern, signal, keeper, &RescueKeeper::changed);
    QObject::connect(window->portBox(), &QLineEdit::textChanged, keeper, &RescueKeeper::changed);
    SequenceDocument &sequence = sequences->document();
    for (auto signal : {&SequenceDocument::framesReset, &SequenceDocument::framesChanged,
                        &SequenceDocument::modifiedChanged})
        QObject::connect(&sequence, signal, keeper, &RescueKeeper::changed);
    QObject::connect(&sequence, &SequenceDocument::modeChanged, keeper, &RescueKeeper::changed);
    const auto watchPlayback = [keeper, sequences] {
        if (SequencePlayback *playback = sequences->playback())
            // Once playing ends the grid shown counts again.
            QObject::connect(playback, &SequencePlayback::playingChanged, keeper,
                             [keeper](bool playing) {
                                 if (!playing)
                                     keeper->changed();
                             });
    };
    if (sequences->existingWindow())
        watchPlayback();
    else
        QObject::connect(sequences, &SequenceEditor::windowMade, keeper, [keeper, watchPlayback] {
            watchPlayback();
            keeper->changed();
        });
    if (endingSignals)
        QObject::connect(endingSignals, &EndingSignals::endRequested, keeper,
                         &RescueKeeper::writeNow);
    // A quit that closes the window without its questions (the session
    // ends) keeps the copy up to date too.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, keeper, &RescueKeeper::writeNow);
    QObject::connect(closeQuestion, &CloseQuestion::closingNormally, keeper,
                     &RescueKeeper::endNormally);
    // What is there now (a restored state, a file not in a file) counts.
    keeper->changed();
}

} // namespace

std::unique_ptr<Form1> createForm1(std::shared_ptr<PortLibrary> portLibrary,
                                   std::shared_ptr<PortListing> portListing,
                                   const QByteArray &patternFile, qsizetype historyMemoryBound)
{
    EditorStart start;
    start.patternFile = patternFile;
    return createForm1(std::move(portLibrary), std::move(portListing), start, historyMemoryBound);
}

std::unique_ptr<Form1> createForm1(std::shared_ptr<PortLibrary> portLibrary,
                                   std::shared_ptr<PortListing> portListing,
                                   const EditorStart &start, qsizetype historyMemoryBound)
{
    const QByteArray &patternFile = start.patternFile;
    // The pattern document, shown by the window; it lives as long as the
    // window, and goes after the window's controls.
    auto *document = new PatternDocument;
    auto form = std::make_unique<Form1>(*document);
    document->setParent(form.get());
    form->setWindowIcon(windowIcon());
    Form1 *window = form.get();
    auto *history = new PatternHistory(*document, historyMemoryBound, window);
    // The steps that the buttons make, recorded by the history.
    const auto asStep = [window, history](Form1::Command command, void (*change)(Form1 &)) {
        QObject::connect(window->command(command), &QPushButton::clicked, window,
                         [window, history, command, change] {
                             history->record(window->stepName(command),
                                             [window, change] { change(*window); });
                         });
    };

    // The port library runs on a thread of its own, for as long as the
    // window lives; at the window's end the queued frames still go out.
    auto *port = new PortThread(std::move(portLibrary), window);
    QObject::connect(port, &PortThread::lineStalled, window,
                     [window] { reportStalledLine(*window); });

    // Every button's command, in one place.
    asStep(Form1::Command::TakeOver, [](Form1 &form) { form.document().takeOver(); });
    asStep(Form1::Command::Clear, [](Form1 &form) { form.document().clear(); });
    QObject::connect(window->command(Form1::Command::Transmit), &QPushButton::clicked, window,
                     [window, port] { transmitPattern(*window, *port); });
    QObject::connect(window->command(Form1::Command::OpenPort), &QPushButton::clicked, window,
                     [window, port, portListing] { openPort(*window, *port, *portListing); });
    QObject::connect(window->command(Form1::Command::ClosePort), &QPushButton::clicked, window,
                     [window, port] { closePort(*window, *port); });
    QObject::connect(window->command(Form1::Command::Save), &QPushButton::clicked, window,
                     [window] { savePattern(*window); });
    asStep(Form1::Command::Load, loadPattern);
    // Live sending: every change of the grid goes to the open port; a port
    // opened while it is on gets the grid at once. Its entry (Ctrl+L) and
    // the window's title follow it.
    auto *live = new LiveSending(*document, *port, window);
    QAction *liveAction = addLiveSendingAction(*window, *live);
    QObject::connect(window->command(Form1::Command::OpenPort), &QPushButton::clicked, live,
                     &LiveSending::sendGrid);
    // Closing the window asks before an unsaved pattern is lost.
    auto *closeQuestion = new CloseQuestion(*window);
    // The sequence document, kept by its editor, which lets its window
    // "Ablauf" (made on first use) go before it; its player sends beside
    // live sending.
    auto *sequence = new SequenceDocument;
    auto *sequences =
        new SequenceEditor(*window, *sequence, *history, *closeQuestion, *port, *live);
    sequence->setParent(sequences);
    // A file dropped on the window: a sequence, a picture or a pattern.
    QObject::connect(window, &Form1::patternFileDropped, window,
                     [window, history, sequences](const QByteArray &nativeName) {
                         openDroppedFile(*window, *history, *sequences, nativeName);
                     });
    if (start.portName)
        window->portBox()->setText(*start.portName);
    // Once the window is shown and the event loop runs, so that a message
    // stands over the window: the offer of an emergency copy, then a file
    // named on the command line over what it brought back, then this run's
    // own copy.
    if (!patternFile.isEmpty() || start.rescueStore) {
        QTimer::singleShot(0, window, [window, history, sequences, closeQuestion, start] {
            if (start.rescueStore)
                offerRescueCopy(*window, *history, *sequences, *start.rescueStore,
                                start.portName.has_value());
            if (!start.patternFile.isEmpty())
                openNamedFile(*window, *history, *sequences, start.patternFile);
            if (start.rescueStore)
                keepRescueCopy(window, sequences, closeQuestion, *start.rescueStore,
                               start.endingSignals);
        });
    }
    // The port box suggests the ports found.
    attachPortSuggestions(*window->portBox(), portListing);
    addWindowKeys(*window);
    // "Bits zeigen": which bit of which entry each LED is.
    auto *bits = new LedBitsView(*window);
    wireUndo(window, history, sequences,
             {nullptr, liveAction, bits->action(), nullptr, sequences->openWindowAction()});
    return form;
}

std::unique_ptr<Form1> createForm1(std::shared_ptr<PortLibrary> portLibrary)
{
    return createForm1(std::move(portLibrary), makeSystemPortListing());
}

std::unique_ptr<Form1> createForm1(const QByteArray &patternFile)
{
    return createForm1(makeSerialPortLibrary(), makeSystemPortListing(), patternFile);
}

std::unique_ptr<Form1> createForm1(const EditorStart &start)
{
    return createForm1(makeSerialPortLibrary(), makeSystemPortListing(), start);
}

std::unique_ptr<Form1> createForm1()
{
    return createForm1(QByteArray());
}
