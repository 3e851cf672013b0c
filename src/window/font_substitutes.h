#pragma once

// The window's fonts are named "MS Sans Serif", which most systems other
// than Windows lack. Registers metric-alike sans-serif faces for that name;
// safe to call more than once. Runs once as the application object of any
// program with the window starts (see form1.cpp).
void registerFontSubstitutes();
