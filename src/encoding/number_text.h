#pragma once

#include <QString>

// A value as the program writes it: one blank and the decimal digits for 0
// or more (" 0", " 255", " 1023"), "-" and the digits for a negative value.
QString numberText(int value);
