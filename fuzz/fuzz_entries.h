// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

#include <cstddef>
#include <cstdint>

// The byte list that a fuzz input stands for: its bytes as Latin-1 text,
// one entry per LF (a CR stays part of its entry). An empty input is an
// empty list.
inline QStringList entriesFromInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return {};
    return QString::fromLatin1(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size))
        .split(QLatin1Char('\n'));
}
