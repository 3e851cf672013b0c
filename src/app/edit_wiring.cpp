// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/edit_wiring.h"

#include "commands/key_overview.h"
#include "editor/pattern_document.h"
#include "editor/pattern_history.h"
#include "editor/port_choice.h"
#include "window/form1.h"
#include "window/led_toggle.h"

#include <QAction>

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

} // namespace

void sendEditsToDocuments(Form1 &form)
{
    PatternDocument &document = form.document();
    QObject::connect(&form, &Form1::ledSwitched, &document, &PatternDocument::setLed);
    QObject::connect(&form, &Form1::programLinesTyped, &document,
                     &PatternDocument::setProgramLines);
    QObject::connect(&form, &Form1::programLinesShownSwitched, &document,
                     &PatternDocument::setProgramLinesShown);
    QObject::connect(&form, &Form1::portTyped, &form.portChoice(), &PortChoice::setText);
}

QList<QAction *> addUndoActions(Form1 &form, PatternHistory &history)
{
    Form1 *window = &form;
    // A click, a stroke or the Space key on an LED.
    for (int n = 1; n <= Leds::Count; ++n) {
        LedToggle *led = window->led(n);
        QObject::connect(led, &LedToggle::editStarted, &history,
                         [&history] { history.beginStep(LedToggle::editStepName()); });
        QObject::connect(led, &LedToggle::editFinished, &history, &PatternHistory::finishStep);
    }
    // The history ended a stroke before it undid or recorded anything else.
    QObject::connect(&history, &PatternHistory::openStepEnded, window,
                     [window] { LedToggle::endStrokesIn(*window); });

    QAction *undo = stepAction(window, QStringLiteral("undo"), UndoVerb,
                               QKeySequence::keyBindings(QKeySequence::Undo));
    QAction *redo = stepAction(window, QStringLiteral("redo"), RedoVerb, redoKeys());
    QObject::connect(undo, &QAction::triggered, &history, &PatternHistory::undo);
    QObject::connect(redo, &QAction::triggered, &history, &PatternHistory::redo);
    QObject::connect(&history, &PatternHistory::changed, window, [&history, undo, redo] {
        undo->setEnabled(history.canUndo());
        undo->setText(stepActionText(UndoVerb, history.undoText()));
        redo->setEnabled(history.canRedo());
        redo->setText(stepActionText(RedoVerb, history.redoText()));
    });
    return {undo, redo};
}
