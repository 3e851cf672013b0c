// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QObject>

class QDropEvent;
class QMimeData;
class QWidget;

// The name of the one local regular file that a drag carries, as the file
// system spells it, or empty when it carries anything else: text, several
// files, a folder, a device, a remote address or a file that is not there.
// The name is percent-decoded from the raw address list, byte for byte, so
// that a name that is no valid UTF-8 still names its file.
QByteArray patternFileOf(const QMimeData *mimeData);

// Lets a window take a pattern file dropped anywhere on it. It watches the
// window and every control in it, so that a file dropped on a text box is
// the window's too and not pasted as its name; every other drag is left to
// the control under the cursor or refused, as before.
class PatternFileDrop : public QObject
{
    Q_OBJECT

public:
    // Install once the window's controls exist.
    explicit PatternFileDrop(QWidget *window);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // Emitted from the event loop after the drop has ended, so that a
    // message box of whoever loads the file does not hold up the drag's
    // source.
    void dropped(const QByteArray &nativeName);
};
