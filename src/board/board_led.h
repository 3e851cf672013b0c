// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>

// One LED of the virtual board: a round light, red while lit, dark while
// not. It is a checkable button, checked while lit, so that screen readers
// and tests read its state; the user cannot switch it.
class BoardLed : public QAbstractButton
{
    Q_OBJECT

public:
    BoardLed(int column, int row, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // No click switches it, wherever it lands.
    bool hitButton(const QPoint &) const override { return false; }
};
