// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/create_form1.h"

#include "app/edit_wiring.h"
#include "app/rescue_copy_wiring.h"
#include "commands/close_question.h"
#include "commands/grid_tool_menu.h"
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
#include "editor/port_choice.h"
#include "editor/sequence_document.h"
#include "icon/window_icon.h"
#include "link/port_listing.h"
#include "link/port_thread.h"
#include "link/serial_port_library.h"
#include "picture/input_kind.h"
#include "rescue/rescue_store.h"
#include "window/form1.h"
#include "window/led_bits_view.h"
#include "window/port_box_completer.h"
#include "window/recent_files_menu.h"
#include "window/text_box_keys.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The grid's context menu: undo and redo, `moreGridEntries`, the grid tools
// and the files used last.
void addGridMenu(Form1 *window, PatternHistory *history, SequenceEditor *sequences,
                 const QList<QAction *> &undoRedo, const QList<QAction *> &moreGridEntries)
{
    // The files used last, loaded from there as the load command loads the
    // file chosen in its dialog; a sequence file among them opens in
    // "Ablauf", as a dropped one does.
    const auto openRecent = [window, history, sequences](const RecentFile &file) {
        openNamedFile(*window, *history, *sequences, file.nativeName);
    };
    auto *recentFiles = new RecentFilesMenu(window, openRecent, openRecent);
    addGridTools(*window, *history,
                 undoRedo + moreGridEntries + QList<QAction *>{nullptr, recentFiles->menuAction()});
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
    // The pattern document and the port choice, shown by the window; they
    // live as long as the window, and go after the window's controls.
    auto *document = new PatternDocument;
    auto *portChoice = new PortChoice;
    auto form = std::make_unique<Form1>(*document, *portChoice);
    document->setParent(form.get());
    portChoice->setParent(form.get());
    form->setWindowIcon(windowIcon());
    Form1 *window = form.get();
    // A click, a stroke or typing goes to the document, in steps of its
    // history (the LEDs' strokes, addUndoActions() below; the typing into
    // Text3 by the history itself), and the window follows the document.
    sendEditsToDocuments(*window);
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
        portChoice->setText(*start.portName);
    // Once the window is shown and the event loop runs, so that a message
    // stands over the window: the offer of an emergency copy, then a file
    // named on the command line over what it brought back (asking first
    // before it replaces a restored document not in a file, which would
    // otherwise be left in the undo history alone, asked about by nothing),
    // then this run's own copy.
    if (!patternFile.isEmpty() || start.rescueStore) {
        QTimer::singleShot(0, window, [window, history, sequences, closeQuestion, start] {
            const bool restored =
                start.rescueStore
                && offerRescueCopy(*window, *history, *sequences, *start.rescueStore,
                                   start.portName.has_value());
            if (!start.patternFile.isEmpty())
                openNamedFile(*window, *history, *sequences, start.patternFile,
                              restored ? AskFirst::IfUnsaved : AskFirst::No);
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
    const QList<QAction *> undoRedo = addUndoActions(*window, *history);
    addGridMenu(window, history, sequences, undoRedo,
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
