// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QStringView>

// The port the user has named for the board, as typed into the port box:
// a number n for the n-th serial port, a short name such as "USB0", or a
// path. "OPEN  COM" opens it, Label1 names it, and an emergency copy keeps
// it. The window's port box shows it and hands the user's typing to it; no
// widget holds the text on its own.
class PortChoice : public QObject
{
    Q_OBJECT

public:
    explicit PortChoice(QObject *parent = nullptr);

    // The text the port box starts with: the third serial port.
    static constexpr QStringView StartText = u"3";

    const QString &text() const { return m_text; }
    // Signals textChanged() only when the text changes.
    void setText(const QString &text);

signals:
    void textChanged(const QString &text);

private:
    QString m_text = StartText.toString();
};
