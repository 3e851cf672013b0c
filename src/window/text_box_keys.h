// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QAction;
class QWidget;

// While a text box of `window` has the focus, the keys of the window's own
// actions (the grid tools, undo and redo) are the box's: Ctrl+I or
// Ctrl+Up do nothing to the grid, and the undo and redo keys undo and redo
// the typing. Elsewhere the actions keep their keys, and their menu entries
// work whatever has the focus.
//
// Ctrl+Y and Ctrl+Shift+Z both redo in the box, as they do on the grid,
// also where the platform's text boxes know only one of them.
//
// An action marked by actWhereverTheFocusIs() keeps its keys in the boxes
// too: keys that no text box uses, such as saving or the key overview.
class TextBoxKeys : public QObject
{
    Q_OBJECT

public:
    // Watches every QLineEdit and QPlainTextEdit among `window`'s children.
    explicit TextBoxKeys(QWidget *window);

    // `action`'s keys stay the window's in the text boxes too: for keys that
    // no text box uses (Ctrl+S, Ctrl+L, F1), so that they act wherever the
    // focus is.
    static void actWhereverTheFocusIs(QAction &action);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isWindowShortcut(const class QKeyEvent &key) const;

    QWidget *m_window;
};
