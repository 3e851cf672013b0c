#include "create_form1.h"

#include "close_question.h"
#include "form1.h"
#include "grid_tool_menu.h"
#include "led_toggle.h"
#include "pattern_commands.h"
#include "pattern_file_commands.h"
#include "pattern_history.h"
#include "port_commands.h"
#include "port_listing.h"
#include "port_suggestions.h"
#include "port_thread.h"
#include "serial_port_library.h"
#include "window_icon.h"

#include <QAction>
#include <QPushButton>
#include <QUndoStack>

namespace {

// "Rückgängig: Werte übernehmen", or the verb alone while there is no step.
QString stepActionText(const QString &verb, const QString &step)
{
    return step.isEmpty() ? verb : verb + QStringLiteral(": ") + step;
}

QAction *stepAction(Form1 *window, const QString &name, const QString &verb)
{
    auto *action = new QAction(verb, window);
    action->setObjectName(name);
    return action;
}

// Undo and redo over the window's pattern: every change the user makes to
// the LEDs, the byte list or the program lines is one step of `history`.
void wireUndo(Form1 *window, PatternHistory *history)
{
    // A click, a stroke or the Space key on an LED.
    for (int n = 1; n <= Leds::Count; ++n) {
        auto *led = qobject_cast<LedToggle *>(window->check(n));
        QObject::connect(led, &LedToggle::editStarted, history, &PatternHistory::beginStep);
        QObject::connect(led, &LedToggle::editFinished, history,
                         [history] { history->finishStep(QStringLiteral("LEDs schalten")); });
    }

    // Window-wide keys; a focused text box takes its own undo keys first and
    // so keeps undoing the typing.
    QUndoStack *stack = history->undoStack();
    QAction *undo = stepAction(window, QStringLiteral("undo"), QStringLiteral("Rückgängig"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->setEnabled(stack->canUndo());
    QObject::connect(undo, &QAction::triggered, stack, &QUndoStack::undo);
    QObject::connect(stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    QObject::connect(stack, &QUndoStack::undoTextChanged, undo, [undo](const QString &step) {
        undo->setText(stepActionText(QStringLiteral("Rückgängig"), step));
    });
    QAction *redo = stepAction(window, QStringLiteral("redo"), QStringLiteral("Wiederholen"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                        QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setEnabled(stack->canRedo());
    QObject::connect(redo, &QAction::triggered, stack, &QUndoStack::redo);
    QObject::connect(stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    QObject::connect(stack, &QUndoStack::redoTextChanged, redo, [redo](const QString &step) {
        redo->setText(stepActionText(QStringLiteral("Wiederholen"), step));
    });
    window->addAction(undo);
    window->addAction(redo);

    addGridTools(
        *window,
        [history](const QString &text, const std::function<void()> &change) {
            history->record(text, change);
        },
        {undo, redo});
}

} // namespace

std::unique_ptr<Form1> createForm1(std::shared_ptr<PortLibrary> portLibrary,
                                   std::shared_ptr<PortListing> portListing)
{
    auto form = std::make_unique<Form1>();
    form->setWindowIcon(windowIcon());
    Form1 *window = form.get();
    auto *history = new PatternHistory(window);

    // The port library runs on a thread of its own, for as long as the
    // window lives; at the window's end the queued frames still go out.
    auto *port = new PortThread(std::move(portLibrary), window);
    QObject::connect(port, &PortThread::lineStalled, window,
                     [window] { reportStalledLine(*window); });

    // Every button's command, in one place.
    QObject::connect(window->command(Form1::Command::TakeOver), &QPushButton::clicked, window,
                     [window, history] {
                         history->record(QStringLiteral("Werte übernehmen"),
                                         [window] { takeOver(*window); });
                     });
    QObject::connect(window->command(Form1::Command::Clear), &QPushButton::clicked, window,
                     [window, history] {
                         history->record(QStringLiteral("Bytes und Muster löschen"),
                                         [window] { window->clearBytesAndPattern(); });
                     });
    QObject::connect(window->command(Form1::Command::Transmit), &QPushButton::clicked, window,
                     [window, port] { transmitPattern(*window, *port); });
    QObject::connect(window->command(Form1::Command::OpenPort), &QPushButton::clicked, window,
                     [window, port, portListing] {
                         openPort(*window, *port, *portListing);
                     });
    QObject::connect(window->command(Form1::Command::ClosePort), &QPushButton::clicked, window,
                     [window, port] { closePort(*window, *port); });
    QObject::connect(window->command(Form1::Command::Save), &QPushButton::clicked, window,
                     [window] { savePattern(*window); });
    QObject::connect(window->command(Form1::Command::Load), &QPushButton::clicked, window,
                     [window] { loadAsOneStep(*window, [window] { loadPattern(*window); }); });
    // A pattern file dropped on the window is loaded as the load command
    // loads the file chosen in its dialog.
    QObject::connect(window, &Form1::patternFileDropped, window,
                     [window](const QByteArray &nativeName) { openPatternFile(*window, nativeName); });
    QObject::connect(window->check121(), &QPushButton::toggled, window,
                     [window](bool on) { window->showProgramLines(on); });
    // Closing the window asks before an unsaved pattern is lost.
    new CloseQuestion(*window);
    // The port box suggests the ports found.
    attachPortSuggestions(*window->text1(), portListing);
    wireUndo(window, history);
    return form;
}

bool openPatternFile(Form1 &form, const QByteArray &nativeName)
{
    bool loaded = false;
    loadAsOneStep(form, [&] { loaded = loadPatternFrom(form, nativeName); });
    return loaded;
}

std::unique_ptr<Form1> createForm1(std::shared_ptr<PortLibrary> portLibrary)
{
    return createForm1(std::move(portLibrary), makeSystemPortListing());
}

std::unique_ptr<Form1> createForm1()
{
    return createForm1(makeSerialPortLibrary());
}
