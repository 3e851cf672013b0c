// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <functional>

class Form1;

// Before the window's pattern is thrown away (its window closed): when the
// pattern is not in a file, asks "Das Muster ist nicht gespeichert. Soll es
// gespeichert werden?" with "Speichern", "Verwerfen" and "Abbrechen" (the
// default). "Speichern" shows the save command's dialog; once it has given
// a name, the grid is taken over (one step) when it was drawn but not taken
// over, and saved there. A cancelled dialog changes nothing. Returns whether
// the pattern may go: true when it is in a file, saved now or discarded;
// false for "Abbrechen", a cancelled save dialog or a failed save.
bool mayDiscardPattern(Form1 &form);

// Asks mayDiscardPattern() whenever the window is about to close, and keeps
// it open when the answer is no. Closing because the application quits (a
// signal that ends the program) does not ask: nobody may be there to
// answer.
class CloseQuestion : public QObject
{
    Q_OBJECT

public:
    explicit CloseQuestion(Form1 &form);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Set from the application's Quit event until the windows have closed.
    void setQuitting(bool quitting) { m_quitting = quitting; }
    bool isQuitting() const { return m_quitting; }

    // A question asked after the pattern's, about what else the window's
    // close throws away (the sequence window's frames): `mayClose` says
    // whether it may go, and a no keeps the window open as "Abbrechen"
    // does; `closing` runs once the window closes.
    void askAfterwards(std::function<bool()> mayClose, std::function<void()> closing);

signals:
    // The window closes after every question was answered (or there was
    // nothing to ask): the program ends normally. Not for a close because
    // the application quits.
    void closingNormally();

private:
    Form1 &m_form;
    bool m_quitting = false;
    std::function<bool()> m_laterQuestion;
    std::function<void()> m_closing;
};
