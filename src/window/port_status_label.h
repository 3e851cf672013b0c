// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

class QFontMetrics;

// Label1, the port's status: "COM <port box> geöffnet." or "… geschlossen".
// text() stays that text exactly; only painting shortens it. Where it is
// wider than the label (a port named by a path, such as a virtual board's
// link), the name is elided in the middle, so that "COM" and the word that
// tells the state always show: "COM /run/…platine geöffnet.". Texts that fit
// are painted as any label paints them.
class PortStatusLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PortStatusLabel(QWidget *parent = nullptr);

    // The text as painted at the label's present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;
};

// `text` as it fits into `width`: unchanged where it fits; else what
// stands between its first and its last blank (the port's name) is elided
// in the middle, the start ("COM ") and the end (" geöffnet.") kept whole.
// A text with fewer than two blanks is elided in the middle as a whole.
QString elidePortStatus(const QString &text, const QFontMetrics &metrics, int width);
