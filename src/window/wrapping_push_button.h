// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>

#include <memory>

class ButtonCaption;
class QPainter;

// A push button whose caption wraps at blanks onto several centred lines,
// as captions did on the board's original window system. text() stays the
// caption exactly as given (double blanks included); only painting wraps.
// Return and Enter press the button while it has the focus.
class WrappingPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit WrappingPushButton(const QString &caption, QWidget *parent = nullptr);
    ~WrappingPushButton() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paintPressedIn(QPainter &painter) const;

    // The caption as last laid out, kept between paints.
    std::unique_ptr<ButtonCaption> m_caption;
};
