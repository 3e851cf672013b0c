#include "font_substitutes.h"

#include <QFont>
#include <QStringList>

void registerFontSubstitutes()
{
    // Liberation Sans has Arial's metrics, the closest widely packaged match
    // for the small Windows sans-serif; the others are fallbacks.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
}
