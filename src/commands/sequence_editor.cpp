// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/sequence_editor.h"

#include "commands/close_question.h"
#include "commands/picture_insertion.h"
#include "commands/sequence_file_commands.h"
#include "editor/pattern_document.h"
#include "editor/pattern_history.h"
#include "editor/sequence_document.h"
#include "editor/sequence_playback.h"
#include "window/form1.h"
#include "window/frame_strip.h"
#include "window/sequence_model.h"
#include "window/sequence_window.h"
#include "window/text_box_keys.h"
#include "window/text_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QSpinBox>
#include <QTimer>

// Ties the sequence window to the editor. window() builds the window on first use and passes it to
// wire(), which creates the player and joins the buttons to the document and the file commands.
// Grids become frames on "Aufnehmen" and "Ersetzen", and a chosen frame becomes the grid again as
// a history step. m_window and m_playback are both null until that first use. Closing has two
// routes that share mayDiscardSequence(): the functions given to the close question when the
// editor closes, and eventFilter() when the window is closed alone; m_closingWithEditor keeps the
// second from asking again during the first.
SequenceEditor::SequenceEditor(Form1 &form, SequenceDocument &document, PatternHistory &history,
                               CloseQuestion &closeQuestion, PortThread &port, LiveSending &live)
    : QObject(&form)
    , m_form(form)
    , m_document(document)
    , m_history(history)
    , m_closeQuestion(closeQuestion)
    , m_port(port)
    , m_live(live)
    , m_pictures(new PictureInsertion(this))
{
    m_openWindow = new QAction(QStringLiteral("Ablauf …"), &form);
    m_openWindow->setObjectName(QStringLiteral("openSequenceWindow"));
    // What the key overview says of the key.
    m_openWindow->setToolTip(
        QStringLiteral("Das Fenster „Ablauf“ öffnen (wo auch immer der Fokus steht)"));
    m_openWindow->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    // No text box uses the key: it opens the window wherever the focus is,
    // in the editor's text boxes and in the sequence window too.
    m_openWindow->setShortcutContext(Qt::ApplicationShortcut);
    TextBoxKeys::actWhereverTheFocusIs(*m_openWindow);
    form.addAction(m_openWindow);
    connect(m_openWindow, &QAction::triggered, this, &SequenceEditor::showWindow);

    // The first function tells whether the sequence may go: true while no window exists, else the
    // answer of mayDiscardSequence(). The second closes the window.
    closeQuestion.askAfterwards([this] { return !m_window || mayDiscardSequence(*m_window); },
                                [this] {
                                    if (!m_window)
                                        return;
                                    // Needed here, since the flag set below makes eventFilter()
                                    // return before its own stop().
                                    if (m_playback)
                                        m_playback->stop();
                                    // close() delivers its close event before it returns, so the
                                    // flag is up for exactly this one event, and eventFilter()
                                    // lets it pass without a second question.
                                    m_closingWithEditor = true;
                                    m_window->close();
                                    m_closingWithEditor = false;
                                });
}

SequenceEditor::~SequenceEditor()
{
    // The QPointer is null when no window was made and also when the window has already been
    // deleted elsewhere, so it is never deleted twice.
    if (!m_window)
        return;
    // Its last events are no close of the user's.
    SequenceWindow *window = m_window;
    window->removeEventFilter(this);
    delete window;
}

SequenceWindow &SequenceEditor::window()
{
    if (!m_window) {
        // Made on first use: the editor's start pays nothing for it.
        m_window = new SequenceWindow(m_document, &m_form);
        m_window->setWindowIcon(m_form.windowIcon());
        // Wired before the signal goes out, so that a receiver of windowMade() finds playback()
        // set.
        wire(*m_window);
        emit windowMade(*m_window);
    }
    return *m_window;
}

void SequenceEditor::showWindow()
{
    SequenceWindow &shown = window();
    shown.show();
    shown.raise();
    shown.activateWindow();
}

// Shown before the file is read, so that a failure message has a visible window under it. On false
// the window stays open with the sequence it had.
bool SequenceEditor::openFile(const QByteArray &nativeName)
{
    showWindow();
    return openSequenceFrom(window(), nativeName);
}

bool SequenceEditor::openFile(const FileToOpen &file)
{
    showWindow();
    return openSequenceFrom(window(), file);
}

void SequenceEditor::openPictureFile(const QByteArray &nativeName)
{
    showWindow();
    m_pictures->insertFrom(window(), nativeName);
}

// Runs once for each window made. A second run on the same window would connect every button twice
// and replace m_playback.
void SequenceEditor::wire(SequenceWindow &window)
{
    using Action = SequenceWindow::Action;
    SequenceDocument *model = window.document();
    SequenceWindow *shown = &window;
    Form1 *form = &m_form;
    m_playback =
        new SequencePlayback(m_form.document(), m_document, m_history, m_port, m_live, &window);
    // The window shows what the player does.
    connect(m_playback, &SequencePlayback::playingChanged, &window, &SequenceWindow::setPlaying);
    connect(m_playback, &SequencePlayback::playingRowChanged, window.strip(),
            &FrameStrip::setPlayingRow);
    // toggled() comes only with a change, so the box's present state is handed over first.
    m_playback->setSendingToBoard(window.sendToBoardBox()->isChecked());
    connect(window.sendToBoardBox(), &QCheckBox::toggled, m_playback,
            &SequencePlayback::setSendingToBoard);

    // Selection, grid and time box are read at the click, so the frame goes by the rows selected
    // then.
    connect(window.action(Action::Record), &QAction::triggered, this, [shown, form, model] {
        model->insertFrame(shown->selectedRows(),
                           frameOf(form->document().grid(), shown->timeBox()->value()));
    });
    connect(window.action(Action::Replace), &QAction::triggered, this, [shown, form, model] {
        model->replaceFrames(shown->selectedRows(), frameOf(form->document().grid()));
    });
    connect(window.action(Action::InsertText), &QAction::triggered, this,
            [shown] { openTextDialog(*shown); });
    connect(window.action(Action::InsertPicture), &QAction::triggered, m_pictures,
            [this, shown] { m_pictures->choose(*shown); });
    connect(window.action(Action::Play), &QAction::triggered, m_playback,
            &SequencePlayback::toggle);
    connect(window.action(Action::Open), &QAction::triggered, this,
            [shown] { openSequence(*shown); });
    connect(window.action(Action::Save), &QAction::triggered, this,
            [shown] { saveSequence(*shown); });
    connect(window.action(Action::SaveFrames), &QAction::triggered, this,
            [shown] { saveFramesAsPatterns(*shown); });
    connect(window.action(Action::CopyLines), &QAction::triggered, this,
            [shown] { copyProgramLines(*shown); });
    connect(window.action(Action::SaveSource), &QAction::triggered, this,
            [shown] { saveSequenceSource(*shown); });
    // After the drop has ended, so that a message box does not hold up the
    // drag's source.
    connect(&window, &SequenceWindow::filesDropped, this,
            [this, shown](const QList<QByteArray> &names) {
                // The names are captured by value because the signal's list may be gone when the
                // timer fires. With `shown` as context, the call is dropped if the window is
                // destroyed first.
                QTimer::singleShot(0, shown, [this, shown, names] {
                    addDroppedFiles(*shown, names, [this](const QByteArray &picture) {
                        openPictureFile(picture);
                    });
                });
            });
    // stop() precedes setGrid(), or a running player could draw its next frame over the chosen
    // one.
    connect(&window, &SequenceWindow::frameChosen, this, [this, shown, form](int row) {
        // Browsing while playing: the user's choice wins.
        m_playback->stop();
        const Pattern pattern = patternOf(shown->document()->frame(row));
        m_history.recordJoining(showFrameStepName(),
                                [form, pattern] { form->document().setGrid(pattern); });
    });
    // eventFilter() uses m_playback without a null check, so the filter goes in only after the
    // player has been made above.
    window.installEventFilter(this);
}

void SequenceEditor::openTextDialog(SequenceWindow &window)
{
    // Window-modal: the sequence stands still while the dialog is open.
    auto *dialog = new TextDialog(window.document()->frameCount(), &window);
    // open() returns at once and the dialog outlives this function, so it has to delete itself.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The selected rows are read on acceptance. The frame count given to the dialog above still
    // holds then, as the window is blocked meanwhile.
    connect(dialog, &QDialog::accepted, &window, [&window, dialog] {
        window.document()->insertFrames(window.selectedRows(), dialog->frames(),
                                        TextDialog::stepName());
    });
    dialog->open();
}

// Returning true swallows the event before the window handles it; false lets the close go ahead.
bool SequenceEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::Close)
        return false;
    if (m_closingWithEditor || m_closeQuestion.isQuitting()) {
        return false;
    }
    if (!mayDiscardSequence(*m_window)) {
        // An ignored close event tells Qt that the close was refused, so the window stays.
        event->ignore();
        return true;
    }
    // Stopped only once the close is settled: after "cancel" or a failed save this line is not
    // reached. A sequence still modified below was discarded, since a successful save has gone
    // through markSaved().
    m_playback->stop();
    // Discarded: the window opens with a new sequence next time.
    if (m_window->document()->isModified())
        m_window->document()->startAfresh();
    return false;
}
