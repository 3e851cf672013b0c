// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/text_box_keys.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

// Decides, key by key, whether a text box or an action of the window gets the key. Qt first sends
// the focused box a ShortcutOverride; accepting it turns the key into an ordinary press, which
// passes through the same filter and is answered here if it is a redo key the platform lacks. The
// window's actions are looked up at each key, so later ones count too, but only boxes that exist
// at construction are watched.
const char WhereverTheFocusIs[] = "actsWhereverTheFocusIs";

bool isRedoKey(const QKeyEvent &key)
{
    const QKeySequence pressed(key.keyCombination());
    return pressed == QKeySequence(Qt::CTRL | Qt::Key_Y)
           || pressed == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

} // namespace

TextBoxKeys::TextBoxKeys(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // The search goes through all levels, so the line edits inside spin boxes are watched as well.
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (qobject_cast<QLineEdit *>(control) || qobject_cast<QPlainTextEdit *>(control))
            control->installEventFilter(this);
    }
}

void TextBoxKeys::actWhereverTheFocusIs(QAction &action)
{
    // The mark is a dynamic property of the action itself, so it can be set before or after the
    // filter is made.
    action.setProperty(WhereverTheFocusIs, true);
}

bool TextBoxKeys::isWindowShortcut(const QKeyEvent &key) const
{
    const QKeySequence pressed(key.keyCombination());
    const QList<QAction *> actions = m_window->actions();
    for (const QAction *action : actions) {
        if (action->property(WhereverTheFocusIs).toBool())
            continue;
        for (const QKeySequence &shortcut : action->shortcuts()) {
            // A shortcut of several keys matches its first key only partially and does not count.
            if (shortcut.matches(pressed) == QKeySequence::ExactMatch)
                return true;
        }
    }
    return false;
}

bool TextBoxKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepted here, the key goes to the box as an ordinary key press
        // instead of triggering the window's action.
        auto *key = static_cast<QKeyEvent *>(event);
        // Left unaccepted, the key can still trigger a marked action.
        if (!isWindowShortcut(*key))
            return false;
        key->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The box redoes by the platform's redo key itself; the other one
        // is done here.
        if (isRedoKey(*key) && !key->matches(QKeySequence::Redo)) {
            // The two classes share no base with redo(), so each is tried in turn.
            if (auto *line = qobject_cast<QLineEdit *>(watched))
                line->redo();
            else if (auto *text = qobject_cast<QPlainTextEdit *>(watched))
                text->redo();
            key->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
