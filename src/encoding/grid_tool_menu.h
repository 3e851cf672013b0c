#pragma once

#include <QList>
#include <QString>

#include <functional>

class Form1;
class QAction;

// Runs one change of the window as a step that can be undone; the window's
// wiring hands in its undo history here.
using StepRunner = std::function<void(const QString &text, const std::function<void()> &change)>;

// Gives the window its grid tools: invert, shift by a column or a row,
// mirror, all on and all off. Each is an action of the window with its
// shortcut, and together they are the context menu of the LED grid. A tool
// switches the LED toggles only, as clicks do; the byte list changes only
// by the take-over. `moreEntries` follow the tools in the menu, after a
// separator.
void addGridTools(Form1 &form, const StepRunner &runStep, const QList<QAction *> &moreEntries);
