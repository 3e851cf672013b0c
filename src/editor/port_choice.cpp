// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/port_choice.h"

PortChoice::PortChoice(QObject *parent)
    : QObject(parent)
{}

void PortChoice::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged(m_text);
}
