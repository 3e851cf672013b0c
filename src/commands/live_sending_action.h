// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class LiveSending;
class QAction;
class QWidget;

// The window's side of live sending: the checkable entry "Live an
// Controller senden", Ctrl+L, an action of `window` whose key acts wherever
// the focus is, checked exactly while `live` is on (toggling it switches
// live sending, and switching live sending checks or unchecks it), and
// the window's title, "Form1 – Live" while live sending is on, else
// "Form1". The action belongs to `window`; `live` outlives it.
QAction *addLiveSendingAction(QWidget &window, LiveSending &live);
