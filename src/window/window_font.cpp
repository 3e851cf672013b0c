// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/window_font.h"

#include <QStringList>

namespace {

const QString FontName = QStringLiteral("MS Sans Serif");

} // namespace

QFont windowFont(qreal pointSize, bool bold)
{
    QFont font(FontName);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

void registerFontSubstitutes()
{
    // Liberation Sans has Arial's metrics, the closest widely packaged match
    // for the small Windows sans-serif; the others are fallbacks.
    QFont::insertSubstitutions(FontName,
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
}
