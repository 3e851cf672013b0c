#include "number_text.h"

QString numberText(int value)
{
    // The sign position holds a blank for values of 0 or more.
    if (value >= 0)
        return QLatin1Char(' ') + QString::number(value);
    return QString::number(value);
}
